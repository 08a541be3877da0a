#pragma once

#include "data/dataset/errors.h"
#include "data/dataset/index.h"
#include "data/dataset/provider.h"
#include "data/dataset/record_events.h"
#include "data/history/history_step.h"

#include <functional>
#include <memory>
#include <span>

namespace kovalt {

class TlmDataView;
class TlmHistoryList;
class TlmViewColumn;

/// A table in memory: fields, records, indexes, the changes since the last save and their undo history.
/// RecordTable adds a record class to it; guards.h has the scope guards for its brackets.
class TlmDataSet : public RecordEvents
{
public:
    explicit TlmDataSet(QString name = {}, std::span<const FieldSpec> fields = {});
    virtual ~TlmDataSet();
    Q_DISABLE_COPY_MOVE(TlmDataSet)

    /// Makes the records; plain ones when it is not set.
    std::function<std::unique_ptr<TlmDataRecord>(TlmDataSet&)> OnGetRecordClass;
    TlmRecordEvent BeforeRecordUpdate;
    TlmRecordEvent AfterRecordUpdated;
    std::function<void()> AfterOpen;
    std::function<void()> AfterClose;

    /// The name in error messages and logs.
    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& TableName() const { return m_tableName; }
    void SetTableName(const QString& name) { m_tableName = name; }

    TlmFieldList& Fields() { return m_fields; }
    const TlmFieldList& Fields() const { return m_fields; }
    int FieldCount() const { return m_fields.Count(); }
    TlmField* FindField(QStringView name) const { return m_fields.FindField(name); }
    bool HasKeyFields() const;

    IlmProvider* Provider() const { return m_provider; }
    void SetProvider(IlmProvider* provider);
    /// The same for a provider that the dataset is to own.
    void SetProvider(std::unique_ptr<IlmProvider> provider);
    /// Closes, and forgets the provider.
    void ReleaseProvider();

    bool Active() const { return m_active; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    void CheckActive() const;
    /// Loads again, dropping unsaved changes and what could be undone.
    void Refresh();
    /// The provider's filter. Setting Filtered reloads.
    const QString& Filter() const { return m_filter; }
    void SetFilter(const QString& filter) { m_filter = filter; }
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);

    /// While loading there are no events and no history, and records count as stored.
    bool Loading() const { return m_loadCount > 0; }
    void BeginLoad() { ++m_loadCount; }
    void EndLoad();
    /// The quick way to add a record while loading.
    TlmDataRecord& AppendStoredRecord();
    /// Tells an open table how many texts its records are about to hold in all, repeats counted once, so that
    /// their pool makes room for them at once instead of growing as they come.
    void ReserveTexts(qsizetype count);
    /// The texts that the records hold, repeats counted once.
    qsizetype TextCount() const;

    int RecordCount() const { return m_records.Count(); }
    TlmDataRecord* GetRecord(int position) const;
    int IndexOfRecord(const TlmDataRecord* record) const;
    RecordRange<> Records() const;
    RecordList GetRecordList() const { return ListOf(m_records); }

    /// Null when a handler vetoed or cancelled it.
    TlmDataRecord* AddRecord(EditState edit = EditState::Closed);
    bool DeleteRecord(TlmDataRecord* record);
    bool DeleteAt(int position);
    /// Without record events; it cannot be undone.
    void DeleteAll();

    TlmIndexList& IndexList() { return m_indexes; }
    const TlmIndexList& IndexList() const { return m_indexes; }
    TlmIndex& AddIndex(QStringView name, QStringView fieldNames);
    TlmIndex* FindIndex(QStringView name) const { return m_indexes.FindIndex(name); }
    void ClearIndexes() { m_indexes.Clear(); }
    void RebuildIndexes() { m_indexes.RebuildAll(); }

    // Field names are lists such as "Code;Name". Locate uses an index that begins with them, if there is one.
    TlmDataRecord* Locate(QStringView fieldNames, const KeyValues& values) const;
    TlmDataRecord* LocateByScan(QStringView fieldNames, const KeyValues& values) const;
    /// One field of the located record, or null. For several, call GetValues on the record.
    Variant Lookup(QStringView keyFields, const KeyValues& values, QStringView resultField) const;
    TlmDataRecord* FindRecordByIndex(QStringView indexName, const KeyValues& key) const;
    RecordList GetRecordsByIndex(QStringView indexName, const KeyValues& key) const;
    RecordList Select(const QString& filter, QStringView sortFields = {}) const;
    RecordList Select(const std::function<bool(const TlmDataRecord&)>& accepts, QStringView sortFields = {}) const;
    /// Ascending with null first; ties keep the dataset's order.
    RecordList SortRecords(QStringView sortFields) const;
    void SortList(RecordList& records, QStringView sortFields) const;

    /// In a bulk update, new records and changed keys reach indexes and views only at its outermost end.
    void BeginUpdate() { ++m_bulkCount; }
    void EndUpdate();
    bool IsUpdating() const { return m_bulkCount > 0; }
    /// While controls are disabled, views do not pass row changes on to their listeners.
    void DisableControls() { ++m_controlsDisabledCount; }
    void EnableControls();
    bool ControlsDisabled() const { return m_controlsDisabledCount > 0; }

    /// The view through which the running record operation came, and its record.
    TlmDataView* GetEventView() const { return m_eventView; }
    TlmDataRecord* GetEventRecord() const { return m_eventRecord.get(); }
    void ClearEventRecord();

    bool HasChanges() const { return m_changed.Count() > 0 || m_deleted.Count() > 0; }
    /// Records added or changed since the last save, in the order of their first change.
    RecordList ChangedRecords() const { return ListOf(m_changed); }
    /// Stored records deleted since the last save.
    RecordList DeletedRecords() const { return ListOf(m_deleted); }
    /// For providers: both lists have been written, but for the records given.
    void AcceptChanges(const RecordList& unwritten = {});
    /// A failed save keeps the change lists, leaves an image of the table in the Log folder, and throws.
    void Save();
    void EndAllEdits();
    void SaveToXmlFile(const QString& fileName) const;

    bool UseSavePoint() const { return m_useSavePoint; }
    void SetUseSavePoint(bool use);
    int GetSavePoint() const;
    void UndoToSavePoint(int point);
    void RedoToSavePoint(int point);
    /// The value changes of one record between these two are undone as one entry.
    void BeginHistoryGroup(TlmDataRecord& record);
    void EndHistoryGroup();
    /// Files a step of an outside object, such as a tree's move, among the record changes.
    void RecordExternalOperation(HistoryKind kind, IlmHistoryObject& object, std::any data);
    /// An object that is destroyed before the dataset calls this; the hooks still get its steps.
    void ForgetHistoryObject(const IlmHistoryObject& object);
    void SuspendHistory();
    void ResumeHistory();

private:
    friend class TlmDataRecord;
    friend class TlmDataView;
    friend class TlmFieldList;
    friend class TlmHistoryList;
    friend class TlmIndex;
    friend class TlmIndexList;
    friend class TlmOperationManager;
    friend class TlmViewColumn;

    const QExplicitlySharedDataPointer<RecordStore>& Store();
    TlmDataRecord& RecordAt(RecordSlot slot) const { return *m_store->RecordAt(slot); }
    RecordList ListOf(const SlotList& list) const;
    RecordRange<> RangeOf(const SlotList& list) const;
    TlmDataRecord* RecordIn(const SlotList& list, int position) const;
    TlmDataRecord* FirstMatch(const SlotList& list, std::span<const int> fields, const KeyValues& values) const;
    bool Holds(const TlmDataRecord* record) const;

    void LoadFromProvider();
    void ClearRecords();
    void DropProviderFields();
    void WriteFailureLog() const noexcept;
    void CheckSavePoints() const;

    RecordPtr CreateRecord();
    bool InsertRecord(TlmDataRecord& record);
    void CheckHeld(const TlmDataRecord& record) const;
    bool RunAddEvents(TlmDataRecord& record);
    void Enlist(TlmDataRecord& record);
    void Delist(TlmDataRecord& record);
    void Discard(TlmDataRecord& record);
    void ReleaseRetired();
    void Reinsert(TlmDataRecord& record);
    void Withdraw(TlmDataRecord& record);
    void RestoreValue(TlmDataRecord& record, int index, CellContent content);

    bool RecordsHistory() const;
    void RecordChanged(TlmDataRecord& record, DataChange change, const TlmField* field = nullptr);
    void NotifyViews(DataChange change, TlmDataRecord* record = nullptr, const TlmField* field = nullptr);
    void RefreshViewsInPlace(DataChange change);
    void QueueFieldNotification(int index);
    void FlushFieldNotifications();

    const RecordEvents* EventViewOf(const TlmDataRecord& record) const;
    void Raise(TlmRecordEvent RecordEvents::*event, TlmDataRecord& record);
    void RaiseOwn(const TlmRecordEvent& event, TlmDataRecord& record);
    bool Allows(TlmAllowRecordEvent RecordEvents::*event, TlmDataRecord& record);
    bool AllowsValueChange(TlmDataRecord& record, int index, CellContent content);
    void RaiseValueChanged(TlmDataRecord& record, int index);

    QString m_name;
    QString m_tableName;
    QString m_filter;
    TlmFieldList m_fields;
    TlmIndexList m_indexes;
    IlmProvider* m_provider = nullptr;
    std::unique_ptr<IlmProvider> m_ownedProvider;
    std::unique_ptr<TlmHistoryList> m_history;

    QExplicitlySharedDataPointer<RecordStore> m_store;
    std::vector<RecordPtr> m_owned;    // by slot
    std::vector<RecordSlot> m_retired; // removed records, kept until the next save
    SlotList m_records;
    SlotList m_changed;
    SlotList m_deleted;
    std::int64_t m_nextOrder = 0;
    std::vector<TlmDataRecord::KeptCell> m_spareSnapshot; // saves an allocation for each edit

    std::vector<TlmDataView*> m_views;
    std::vector<TlmViewColumn*> m_lookupColumns; // of any view, showing fields of this dataset
    std::vector<int> m_pendingFields;
    TlmDataView* m_eventView = nullptr;
    RecordPtr m_eventRecord;

    int m_loadCount = 0;
    int m_bulkCount = 0;
    int m_controlsDisabledCount = 0;
    int m_openEdits = 0;
    bool m_active = false;
    bool m_filtered = false;
    bool m_fieldsFromProvider = false;
    bool m_keepViewPositions = false;
    bool m_useSavePoint = false;
};

} // namespace kovalt
