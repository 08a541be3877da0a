/*
 * Ties a view to a dataset and decides which rows it lists. The view enters itself in the
 * dataset's list of views, finds its index there by name, and fills its rows on opening. A change
 * of index or filter fills them again and then reports the row count. A master's current record
 * can set the range of its detail views, and listeners hear of changes through Tell.
 */
#include "data/dataset/data_view.h"

#include "data/dataset/detail/element_at.h"
#include "data/dataset/filter_expression.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

// Binding, columns, ranges and listeners. Keeping the rows current, and editing, have files of their own.

namespace kovalt {

TlmDataView::TlmDataView(TlmDataSet* dataSet, const QString& indexName)
    : m_indexName(indexName)
{
    SetDataSet(dataSet);
}

TlmDataView::~TlmDataView()
{
    // Master and details hold plain pointers to each other, so both directions are undone; a link
    // left behind would dangle.
    if (m_master)
        std::erase(m_master->m_details, this);
    for (TlmDataView* detail : m_details)
        detail->m_master = nullptr;
    Tell(&IlmDataViewListener::ClearDataView);
    LeaveDataSet();
}

void TlmDataView::LeaveDataSet()
{
    if (!m_dataSet)
        return;
    if (m_dataSet->m_eventView == this)
        m_dataSet->ClearEventRecord();
    std::erase(m_dataSet->m_views, this);
}

void TlmDataView::SetDataSet(TlmDataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // Needs the old dataset still bound, since SetActive does nothing without one. The view then
    // stays closed until it is opened on the new one.
    Close();
    LeaveDataSet();
    m_expression.reset();
    m_dataSet = dataSet;
    m_index = dataSet ? dataSet->FindIndex(m_indexName) : nullptr;
    if (dataSet)
        dataSet->m_views.push_back(this);
    TellRowCount();
}

void TlmDataView::SetActive(bool active)
{
    if (!m_dataSet || active == m_active)
        return;
    if (active)
        OpenRows();
    else
        CloseRows();
    if (const auto& event = active ? AfterOpen : AfterClose)
        event();
    Tell(&IlmDataViewListener::Refresh);
}

void TlmDataView::OpenRows()
{
    m_dataSet->Open();
    if (m_columns.empty()) {
        ResetColumns();
        // Set after ResetColumns, whose call to ClearColumns resets it. CloseRows removes the
        // columns only when this is set.
        m_defaultColumns = true;
    }
    m_index = m_dataSet->FindIndex(m_indexName);
    // Set before the range is applied, because ApplyMasterRange does nothing while it is false. A
    // failure takes it back through CloseRows.
    m_active = true;
    try {
        Refill();
        if (m_master)
            ApplyMasterRange(m_master->CurrentRecord());
    } catch (...) {
        CloseRows();
        throw;
    }
}

void TlmDataView::CloseRows()
{
    m_active = false;
    m_current = 0;
    m_rows.Clear();
    m_index = nullptr;
    m_pendingCurrent = nullptr;
    m_currentBeforeInsert.reset();
    if (m_defaultColumns)
        ClearColumns();
}

void TlmDataView::SetIndexName(const QString& name)
{
    // The same name still counts as a change when its index was not found before, so that it is
    // looked up again.
    if (SameText(name, m_indexName) && (m_index || name.isEmpty()))
        return;
    m_indexName = name;
    m_index = m_dataSet ? m_dataSet->FindIndex(name) : nullptr;
    Refill();
    TellRowCount();
}

void TlmDataView::DropIndex()
{
    m_index = nullptr;
}

void TlmDataView::SetFiltered(bool filtered)
{
    m_filtered = filtered;
    Refill();
    TellRowCount();
}

void TlmDataView::Refilter()
{
    // Leaves filtering on even if it was off before, and fills the rows twice.
    SetFiltered(false);
    SetFiltered(true);
}

void TlmDataView::SetRange(const KeyValues& low, const KeyValues& high)
{
    // A closed view does not store the bounds either, so a range has to be set after opening.
    if (!m_active)
        return;
    if (!m_index)
        throw ElmDataView(u"Can not set range without an index"_s);
    if (low.size() != high.size())
        throw ElmDataView(u"Parameter number not matched"_s);
    m_rangeLow = low;
    m_rangeHigh = high;
    if (m_dataSet->RecordCount() > 0)
        ApplyRange();
    else
        ResetCurrent();
}

void TlmDataView::CancelRange()
{
    m_rangeLow.clear();
    m_rangeHigh.clear();
    Refill();
    TellRowCount();
}

void TlmDataView::SetMasterDataView(TlmDataView* master)
{
    if (m_master)
        std::erase(m_master->m_details, this);
    m_master = master;
    if (!master)
        return;
    master->m_details.push_back(this);
    // MasterField and KeyField must be set by now, as their setters only store the names and do
    // not apply the range.
    ApplyMasterRange(master->CurrentRecord());
}

bool TlmDataView::IsMasterLinked() const
{
    return m_master && m_index && m_index->MatchesFields(m_keyField);
}

void TlmDataView::ApplyMasterRange(TlmDataRecord* master)
{
    if (!m_active || !IsMasterLinked())
        return;
    const TlmValue key = master ? master->ValueByName(m_masterField) : TlmValue();
    // A master record that yields no such value leaves the range as it was. A key of 7 gives the
    // range 7 to 7, and no master record gives a null bound.
    if (master && !key)
        return;
    const KeyValues bound = key ? key.GetAsVariant() : Variant();
    SetRange(bound, bound);
}

TlmViewColumn& TlmDataView::AddColumn(const QString& fieldName)
{
    return *m_columns.emplace_back(std::make_unique<TlmViewColumn>(*this, fieldName));
}

void TlmDataView::ClearColumns()
{
    m_columns.clear();
    m_defaultColumns = false;
}

void TlmDataView::ResetColumns()
{
    ClearColumns();
    for (int position = 0; m_dataSet && position < m_dataSet->FieldCount(); ++position)
        AddColumn(m_dataSet->Fields().GetField(position)->FieldName());
}

void TlmDataView::AssignColumns(const TlmDataView& source)
{
    if (&source == this)
        return;
    ClearColumns();
    for (const auto& original : source.m_columns) {
        TlmViewColumn& column = AddColumn(original->FieldName());
        column.SetDisplayFormat(original->DisplayFormat());
        column.SetEditFormat(original->EditFormat());
    }
}

TlmViewColumn* TlmDataView::GetColumn(int position) const
{
    return ElementAt(m_columns, position);
}

TlmViewColumn* TlmDataView::FindColumn(QStringView fieldName) const
{
    const auto found =
        std::ranges::find_if(m_columns, [&](const auto& column) { return SameText(column->FieldName(), fieldName); });
    return found != m_columns.end() ? found->get() : nullptr;
}

void TlmDataView::AddListener(IlmDataViewListener* listener)
{
    // A listener added twice is told once, and one removal is enough.
    if (std::ranges::find(m_listeners, listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void TlmDataView::RemoveListener(IlmDataViewListener* listener)
{
    std::erase(m_listeners, listener);
}

// A listener may remove itself, or another one, when it is told.
void TlmDataView::Tell(const std::function<void(IlmDataViewListener&)>& notice) const
{
    const QVarLengthArray<IlmDataViewListener*, 4> listeners(m_listeners.begin(), m_listeners.end());
    for (IlmDataViewListener* listener : listeners) {
        // A listener removed since the copy was made may no longer exist. One added since then
        // waits for the next notice.
        if (std::ranges::find(m_listeners, listener) != m_listeners.end())
            notice(*listener);
    }
}

void TlmDataView::TellRowCount() const
{
    Tell(&IlmDataViewListener::UpdateRowCount);
}

void TlmDataView::TellRow(int row) const
{
    if (HasAudience())
        Tell([row](IlmDataViewListener& listener) { listener.RefreshRow(row); });
}

bool TlmDataView::HasAudience() const
{
    // Row notices stop while controls are disabled; TellRowCount does not ask here, so its notices
    // still go out.
    return !m_listeners.empty() && m_dataSet && !m_dataSet->ControlsDisabled();
}

} // namespace kovalt
