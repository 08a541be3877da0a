/*
 * Takes a table in memory through its life: a provider fills it, edits pile up, Save hands the
 * changes back and closing empties it. Opening and refreshing both load through LoadFromProvider,
 * which raises m_loadCount so that history is held off and CheckActive passes before m_active is
 * set. Load and bulk counters nest, and indexes and views catch up when the outermost bracket
 * ends. ClearRecords is the shared way down for closing, reloading, failed loads and destruction.
 */
#include "data/dataset/dataset.h"

#include "data/dataset/data_view.h"
#include "data/dataset/detail/unwinding.h"
#include "data/history/history_list.h"
#include "data/history/operation_manager.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QScopeGuard>

// Opening, closing, saving and the history. Records, queries and events have files of their own.

namespace kovalt {

TlmDataSet::TlmDataSet(QString name, std::span<const FieldSpec> fields)
    : m_name(std::move(name))
    , m_fields(*this)
    , m_indexes(*this)
    , m_history(std::make_unique<TlmHistoryList>(*this))
{
    // The three helpers receive *this before the members declared after them exist, so the fields
    // are added here, once the whole object is built.
    m_fields.Add(fields);
}

TlmDataSet::~TlmDataSet()
{
    if (m_provider)
        m_provider->DetachDataSet();
    if (TlmOperationManager* manager = m_history->Manager())
        manager->RemoveDataSet(*this);
    ClearRecords();
    m_active = false;
    while (!m_views.empty())
        m_views.back()->SetDataSet(nullptr);
    for (TlmViewColumn* column : m_lookupColumns)
        column->m_lookupDataSet = nullptr;
}

bool TlmDataSet::HasKeyFields() const
{
    return std::ranges::any_of(m_fields.m_fields, &TlmField::IsKey);
}

void TlmDataSet::SetProvider(IlmProvider* provider)
{
    if (provider == m_provider)
        return;
    if (m_provider)
        m_provider->DetachDataSet();
    // Comes after the detach, because the old provider may be the owned one and is destroyed here.
    m_ownedProvider.reset();
    m_provider = provider;
    if (m_provider)
        m_provider->SetDataSet(this);
}

void TlmDataSet::SetProvider(std::unique_ptr<IlmProvider> provider)
{
    SetProvider(provider.get());
    m_ownedProvider = std::move(provider);
}

void TlmDataSet::ReleaseProvider()
{
    // Cleared first, so that handlers and views find no provider during Close. An owned provider
    // object stays in m_ownedProvider until it is replaced or the dataset is destroyed.
    m_provider = nullptr;
    Close();
}

void TlmDataSet::CheckActive() const
{
    if (!m_active && !Loading())
        throw ElmDataSet(u"Cannot perform this operation on a closed dataset"_s);
}

void TlmDataSet::SetActive(bool active)
{
    if (active == m_active)
        return;
    if (active) {
        for (int position = 0; position < FieldCount(); ++position) {
            TlmField& field = *m_fields.GetField(position);
            field.RequestDefinition(field.FieldName());
        }
        // With no fields declared, those that appear during the load count as the provider's, and
        // closing drops them again.
        m_fieldsFromProvider = FieldCount() == 0;
        LoadFromProvider();
    } else {
        ClearRecords();
        DropProviderFields();
    }
    // Set after the load, so a load that throws leaves the dataset closed and raises no AfterOpen.
    m_active = active;
    RunAndFinish(
        [&] {
            if (const auto& event = active ? AfterOpen : AfterClose)
                event();
        },
        [&] { NotifyViews(DataChange::OpenedOrClosed); });
}

void TlmDataSet::LoadFromProvider()
{
    if (!m_provider)
        throw ElmDataSet(u"No provider"_s);
    ++m_loadCount;
    // Lowers the counter directly instead of calling EndLoad, as the indexes are rebuilt below. A
    // BeginLoad and EndLoad pair inside the provider goes from 1 to 2 and back, and so triggers no
    // rebuild of its own.
    const auto endLoad = qScopeGuard([this] { --m_loadCount; });
    try {
        m_provider->SetFilter(m_filtered ? m_filter : QString());
        if (!m_provider->Load())
            throw ElmDataSet(u"Can not load data"_s);
        m_indexes.RebuildAll();
    } catch (...) {
        ClearRecords();
        // A failed open drops the provider's fields; a failed refresh keeps them, since the
        // dataset stays open, though empty.
        if (!m_active)
            DropProviderFields();
        throw;
    }
}

void TlmDataSet::Refresh()
{
    if (!m_provider)
        throw ElmDataSet(u"No provider"_s);
    if (!m_active)
        return;
    ClearRecords();
    RunAndFinish([this] { LoadFromProvider(); }, [this] { NotifyViews(DataChange::Refreshed); });
}

void TlmDataSet::SetFiltered(bool filtered)
{
    m_filtered = filtered;
    // Reloads even when the flag is unchanged, so a new filter text takes effect by setting
    // Filtered again.
    if (m_active)
        Refresh();
}

void TlmDataSet::EndLoad()
{
    if (m_loadCount == 0 || --m_loadCount > 0)
        return;
    m_indexes.RebuildAll();
    // Inside a bulk update the views are left to EndUpdate.
    if (!IsUpdating())
        RefreshViewsInPlace(DataChange::Refreshed);
}

// Records that someone still holds live on, readable but cut off from the dataset.
void TlmDataSet::ClearRecords()
{
    if (!m_store)
        return;
    m_store->DetachDataSet();
    for (TlmDataRecord* record : m_store->Records()) {
        if (record)
            record->m_inDataSet = false;
    }
    // View rows and change lists hold slots, which mean nothing once m_owned and m_store are gone,
    // so they are emptied first.
    for (TlmDataView* view : m_views)
        view->m_rows.Clear();
    m_indexes.ClearAllNodes();
    m_records.Clear();
    m_changed.Clear();
    m_deleted.Clear();
    m_retired.clear();
    m_openEdits = 0;
    ClearEventRecord();
    m_history->Clear();
    m_owned = std::vector<RecordPtr>();
    m_store.reset();
}

void TlmDataSet::DropProviderFields()
{
    // The flag is taken down as it is read, so a second call cannot drop fields that were declared
    // since.
    if (std::exchange(m_fieldsFromProvider, false))
        m_fields.Drop();
}

void TlmDataSet::EndUpdate()
{
    if (m_bulkCount == 0 || --m_bulkCount > 0 || !m_active)
        return;
    // Indexes come first, since a view may be tied to one.
    m_indexes.CatchUp();
    RefreshViewsInPlace(DataChange::Refreshed);
}

void TlmDataSet::EndAllEdits()
{
    if (m_openEdits == 0)
        return;
    for (TlmDataRecord& record : Records()) {
        // Cuts nested edits to one level, so that a single EndUpdate closes them: a count of 3
        // becomes 1, while 0 stays 0.
        record.m_updateCount = std::min<std::uint16_t>(record.m_updateCount, 1);
        record.EndUpdate();
    }
}

void TlmDataSet::Save()
{
    try {
        // First, since what an open edit has changed is not listed yet.
        EndAllEdits();
        // Without changes, Save needs neither an open dataset nor a provider.
        if (HasChanges()) {
            CheckActive();
            if (!m_provider)
                throw ElmDataSet(u"No provider"_s);
            if (!m_provider->Save())
                throw ElmDataSet(u"Can not save data"_s);
        }
    } catch (...) {
        WriteFailureLog();
        throw;
    }
    ReleaseRetired();
}

void TlmDataSet::AcceptChanges(const RecordList& unwritten)
{
    // Copies, because the lists are cleared and then refilled with what was not written. If A and
    // B were deleted and B is unwritten, B goes back to m_deleted while A is marked unstored and
    // retired.
    const RecordList deleted = DeletedRecords();
    const RecordList changed = ChangedRecords();
    m_deleted.Clear();
    m_changed.Clear();
    for (TlmDataRecord* record : deleted) {
        if (std::ranges::count(unwritten, record) > 0) {
            m_deleted.Append(record->m_slot);
        } else {
            record->MarkUnstored();
            m_retired.push_back(record->m_slot);
        }
    }
    for (TlmDataRecord* record : changed) {
        if (std::ranges::count(unwritten, record) > 0)
            m_changed.Append(record->m_slot);
        else
            record->ClearChanges();
    }
}

void TlmDataSet::WriteFailureLog() const noexcept
{
    // Save calls this from its catch block and then rethrows, so trouble with the log must not
    // replace the original error.
    CleanUpQuietly([this] {
        const QString time = DateTime::Now().Format(u"yyyy-mm-dd hh.nn.ss.zzz");
        CreateFolder(LogFolder());
        SaveToXmlFile(WithTrailingSlash(LogFolder()) + SanitizeFileName(u"lmLog[%1](%2).log"_s.arg(m_name, time)));
    });
}

void TlmDataSet::SaveToXmlFile(const QString& fileName) const
{
    XmlDocument document(u"VelmoDataSet_data_list"_s, XmlEncoding::Gbk);
    document.Root().SetAttribute(u"DataSet"_s, m_name);
    for (const TlmDataRecord& record : Records()) {
        XmlElement& element = document.Root().AddChild(u"Record"_s);
        for (int index = 0; index < record.ValueCount(); ++index) {
            if (const TlmValue value = record.GetValue(index); !value.GetIsNull())
                element.SetAttribute(value.GetFieldName(), value.GetAsString());
        }
    }
    document.Save(fileName);
}

void TlmDataSet::SetUseSavePoint(bool use)
{
    m_useSavePoint = use;
    if (!use)
        m_history->Clear();
}

void TlmDataSet::CheckSavePoints() const
{
    if (!m_useSavePoint)
        throw ElmDataSet(u"Can not use SavePoint when UseSavePoint is False"_s);
    if (!m_active)
        throw ElmDataSet(u"Can not use SavePoint on a closed dataset"_s);
}

int TlmDataSet::GetSavePoint() const
{
    CheckSavePoints();
    return m_history->GetSavePoint();
}

void TlmDataSet::UndoToSavePoint(int point)
{
    CheckSavePoints();
    m_history->UndoTo(point);
}

void TlmDataSet::RedoToSavePoint(int point)
{
    CheckSavePoints();
    m_history->RedoTo(point);
}

bool TlmDataSet::RecordsHistory() const
{
    return m_useSavePoint && !Loading() && !m_history->IsSuspended();
}

void TlmDataSet::BeginHistoryGroup(TlmDataRecord& record)
{
    // A group is opened only with a manager attached, while EndHistoryGroup passes its call on
    // regardless, so EndGroup can arrive without a BeginGroup.
    if (RecordsHistory() && m_history->Manager())
        m_history->BeginGroup(record);
}

void TlmDataSet::EndHistoryGroup()
{
    m_history->EndGroup();
}

void TlmDataSet::RecordExternalOperation(HistoryKind kind, IlmHistoryObject& object, std::any data)
{
    // RecordsHistory does not look at m_active, so it is tested here; a step on a closed dataset
    // is dropped.
    if (m_active && RecordsHistory())
        m_history->RecordExternal(kind, object, std::move(data));
}

void TlmDataSet::ForgetHistoryObject(const IlmHistoryObject& object)
{
    m_history->Forget(object);
}

void TlmDataSet::SuspendHistory()
{
    m_history->Suspend();
}

void TlmDataSet::ResumeHistory()
{
    m_history->Resume();
}

} // namespace kovalt
