/*
 * Reads and writes a view's cells as text and sends row inserts, deletes and swaps on to the
 * dataset or index. FindCell resolves a cell to a value of the row's own record or, for a lookup
 * column, of the record that Locate finds; reading and writing both start there. For text edits,
 * inserts and deletes, the view enters itself and the record as the event view and event record of
 * the dataset concerned. EventRoute does so for one scope and can bring the former pair back.
 */
#include "data/dataset/data_view.h"
#include "platform/strings.h"

#include <QPointer>
#include <QScopeGuard>

// Cells as text, and the edits that come through a view.

namespace kovalt {

// Routes a dataset's events about one record through a view for a while.
class TlmDataView::EventRoute
{
public:
    // The former pair is swapped out so that routes can nest, and m_record keeps the earlier
    // record alive meanwhile.
    EventRoute(TlmDataSet& dataSet, TlmDataView& view, TlmDataRecord& record)
        : m_dataSet(dataSet)
        , m_view(std::exchange(dataSet.m_eventView, &view))
        , m_record(std::exchange(dataSet.m_eventRecord, &record))
    {
    }
    ~EventRoute()
    {
        m_dataSet.ClearEventRecord();
        // What was under way before goes on, if it still is.
        if (m_view && m_dataSet.Holds(m_record.get()) && (m_record->IsUpdating() || m_record->InEvent())) {
            m_dataSet.m_eventView = m_view;
            m_dataSet.m_eventRecord = m_record;
        }
    }
    Q_DISABLE_COPY_MOVE(EventRoute)

private:
    TlmDataSet& m_dataSet;
    QPointer<TlmDataView> m_view;
    RecordPtr m_record;
};

void TlmDataView::SetEventRecord(TlmDataRecord* record)
{
    if (!m_dataSet)
        return;
    m_dataSet->m_eventView = this;
    m_dataSet->m_eventRecord = record;
}

TlmDataView::Cell TlmDataView::FindCell(TlmDataRecord& record, const TlmViewColumn& column) const
{
    if (!column.IsLookup()) {
        const TlmField* field = column.Field();
        return {field ? record.GetValue(field->GetIndex()) : TlmValue()};
    }
    const TlmField* result = column.LookupField();
    if (!result || !column.LookupDataSet()->Active())
        return {};
    const TlmDataRecord* found =
        column.LookupDataSet()->Locate(column.LookupKeyFields(), record.GetValues(column.KeyFields()));
    // A key without a match sets lookupMissed, which makes SetCellText call OnNeedLookupRecord if
    // it is set. The value belongs to the found record, not to the row's.
    return {.value = found ? found->GetValue(result->GetIndex()) : TlmValue(), .lookupMissed = !found};
}

TlmValue TlmDataView::GetCellValue(int row, int column) const
{
    TlmDataRecord* record = GetRecord(row);
    return record && GetColumn(column) ? FindCell(*record, *GetColumn(column)).value : TlmValue();
}

QString TlmDataView::CellText(int row, int columnPosition, TextPurpose purpose) const
{
    TlmDataRecord* record = GetRecord(row);
    const TlmViewColumn* column = GetColumn(columnPosition);
    if (!record || !column)
        return {};
    const TlmValue value = FindCell(*record, *column).value;
    QString text = column->FormatValue(value, purpose);
    if (OnGetText)
        OnGetText(text, *record, value, *column, purpose);
    return text;
}

void TlmDataView::SetCellText(int row, int columnPosition, const QString& text)
{
    const RecordPtr record = GetRecord(row);
    const TlmViewColumn* column = GetColumn(columnPosition);
    if (!record || !column)
        return;
    const Cell cell = FindCell(*record, *column);
    // On a missed lookup the value is empty, so StoreCellText offers the text to OnSetText and
    // writes nothing. It works on a copy, so OnNeedLookupRecord still receives the text as it was
    // passed in.
    StoreCellText(*record, *column, cell.value, text);
    if (cell.lookupMissed && OnNeedLookupRecord)
        OnNeedLookupRecord(*record, *column, text);
}

void TlmDataView::StoreCellText(TlmDataRecord& record, const TlmViewColumn& column, TlmValue value, QString text)
{
    TlmDataSet& dataSet = *m_dataSet;
    // Editing a lookup cell changes the record that was looked up, not the row's own. If this
    // dataset is busy with the events of a third record, the edit is refused with an exception.
    const RecordPtr target = value ? &value.GetRecord() : &record;
    const TlmDataRecord* busy = dataSet.GetEventRecord();
    if (busy && busy != &record && busy != target.get())
        throw ElmDataView(u"DataSet.FEventRec is assigned"_s);

    SetEventRecord(&record);
    const auto forget = qScopeGuard([&] {
        if (!record.IsUpdating())
            dataSet.ClearEventRecord();
    });
    // Declared after forget and so destroyed before it: the lookup route is undone first, then the
    // row's record is forgotten unless its edit is still open.
    std::optional<EventRoute> lookupRoute;
    if (target.get() != &record)
        lookupRoute.emplace(*target->GetDataSet(), *this, *target);

    if (OnSetText && !OnSetText(text, record, value, column))
        return;
    if (!value)
        return;
    // OnSetText may have edited the record, and the end of an edit forgets the event view.
    if (TlmDataSet* owner = target->GetDataSet()) {
        owner->m_eventView = this;
        owner->m_eventRecord = target;
    }
    value.SetAsString(text);
}

TlmDataRecord* TlmDataView::InsertRecord(int row, EditState edit)
{
    if (!m_dataSet)
        return nullptr;
    m_dataSet->CheckActive();
    const RecordPtr record = m_dataSet->CreateRecord();
    record->m_inserting = true;
    SetEventRecord(record.get());
    record->BeginUpdate();
    if (!m_dataSet->InsertRecord(*record))
        return nullptr;

    try {
        PlaceNewRecord(*record, row);
    } catch (...) {
        // The record is in the dataset by now with its edit open, so a placement that throws has
        // to abandon that edit.
        record->AbandonUpdate();
        throw;
    }
    if (edit == EditState::Closed)
        record->EndUpdate();
    TellRow(-1);
    // The record may have left the dataset by the time its edit has ended, and the caller then
    // gets null.
    return record->IsInDataSet() ? record.get() : nullptr;
}

void TlmDataView::PlaceNewRecord(TlmDataRecord& record, int row)
{
    if (m_active && !m_rows.Contains(record.m_slot)) {
        m_currentBeforeInsert = CurrentRecord();
        // Without an index the record goes last, whatever row was asked for. With one the row is
        // clamped: in a view of 5 rows, 9 becomes 5 and -1 becomes 0.
        m_rows.Insert(m_index ? std::clamp(row, 0, RecordCount()) : RecordCount(), record.m_slot);
    }
    if (BeforeSortAddedRecord)
        BeforeSortAddedRecord(record);
}

bool TlmDataView::DeleteRecord(TlmDataRecord* record)
{
    if (!m_dataSet || !record)
        return false;
    const EventRoute route(*m_dataSet, *this, *record);
    return m_dataSet->DeleteRecord(record);
}

int TlmDataView::ExchangeRecords(int rowA, int rowB)
{
    TlmDataRecord* a = GetRecord(rowA);
    TlmDataRecord* b = GetRecord(rowB);
    if (!m_index || !a || !b)
        return -1;
    const int current = m_current;
    const int position = m_index->ExchangeKeys(*a, *b);
    // The current row follows its record: with rows 2 and 5 exchanged, a current row of 2 becomes
    // 5, 5 becomes 2, and 3 stays.
    MoveTo(current == rowA ? rowB : current == rowB ? rowA : current, Notify::Always);
    return position;
}

} // namespace kovalt
