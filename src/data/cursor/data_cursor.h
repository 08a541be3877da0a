#pragma once

#include "data/dataset/data_view.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <set>

namespace kovalt {

/// A place in a dataset from which small tables are walked and edited one record at a time, with rules that run when a
/// record is inserted or posted. Cursors over one dataset share its records; order, filter, place, marks and hooks are
/// each one's own. The cursor stays on its record when others come, go or are sorted past it.
///
/// A grid shows `View()`, and moving the view's current row moves the cursor. A RecordPtr serves as a bookmark.
class DataCursor : public QObject, private IlmDataViewListener
{
    Q_OBJECT

public:
    enum class State { Browse, Edit, Insert };
    using Fill = std::function<void(TlmDataRecord&)>;
    using Predicate = std::function<bool(const TlmDataRecord&)>;

    /// Closed, until Open.
    explicit DataCursor(TlmDataSet* dataSet = nullptr, const QString& indexFieldNames = {});
    ~DataCursor() override;

    std::function<void()> AfterOpen;
    /// The cursor has come to another record.
    std::function<void()> AfterScroll;
    /// Gives a new record its first values.
    TlmRecordEvent AfterInsert;
    /// A value of the record being edited has changed, and its field has been marked.
    TlmValueEvent OnFieldChange;
    /// May still write to the record. An exception leaves the edit open.
    TlmRecordEvent BeforePost;
    TlmRecordEvent AfterPost;
    TlmRecordEvent BeforeDelete;
    std::function<void()> AfterDelete;

    TlmDataSet* DataSet() const { return m_view.DataSet(); }
    void SetDataSet(TlmDataSet* dataSet);
    /// For grids, formats and OnGetText or OnSetText. Its order, range, filter and AfterValueChanged are the cursor's.
    TlmDataView& View() { return m_view; }
    /// Opens over the other's records, without order, range or filter.
    void CloneCursor(const DataCursor& source);
    bool Active() const { return m_view.Active(); }
    /// Opens the dataset too. Closing leaves the dataset open; closing the dataset closes all of its cursors.
    void Open();
    void Close();

    /// Orders by a list such as "ProjID;YearNo", and drops the range. Empty for the dataset's own order.
    void SetIndexFieldNames(const QString& names);
    // These take effect at once and move to the first record.
    void SetFilter(Predicate accepts);
    void ClearFilter() { SetFilter({}); }
    /// Leading values of the index, both ends included.
    void SetRange(const KeyValues& low, const KeyValues& high);
    void CancelRange() { SetRange({}, {}); }
    /// Shows the records whose leading index fields equal those fields of the master's record, and fills them into new
    /// records. Nothing is shown while the master has no record.
    void SetMaster(DataCursor* master, const QString& masterFields);

    int RecordCount() const { return m_view.RecordCount(); }
    bool IsEmpty() const { return RecordCount() == 0; }
    /// For a loop that does not move the cursor.
    RecordRange<> Records() const { return m_view.Records(); }
    /// Null when there is none.
    TlmDataRecord* Current() const { return m_editing ? m_editing.get() : m_current.get(); }
    /// Throws for an unknown field or without a record.
    TlmValue FieldByName(QStringView name) const;
    /// Counts from 1; 0 without a record.
    int RecNo() const { return m_view.IndexOf(Current()) + 1; }

    // Every move first posts an open edit. Bof and Eof tell that a move has run into the end.
    bool Bof() const { return m_bof || IsEmpty(); }
    bool Eof() const { return m_eof || IsEmpty(); }
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    /// Gives the distance covered.
    int MoveBy(int distance);
    // The cursor stays where it is when these find nothing.
    bool GotoRecord(const TlmDataRecord* record);
    bool Locate(QStringView fieldNames, const KeyValues& values) { return GotoRecord(Find(fieldNames, values)); }
    /// By leading values of the index.
    bool FindKey(const KeyValues& key);
    /// The first match among the cursor's records, without moving.
    TlmDataRecord* Find(QStringView fieldNames, const KeyValues& values) const;

    State GetState() const { return m_state; }
    /// On an empty cursor it inserts.
    TlmDataRecord& Edit();
    /// A new record before the current one or at the end, until posting sorts it. Throws when the dataset refuses.
    TlmDataRecord& Insert();
    TlmDataRecord& Append();
    /// Nothing without an open edit.
    void Post();
    void Cancel();
    // Edit or append, fill, and post; an exception cancels.
    void Modify(const Fill& fill);
    TlmDataRecord& Append(const Fill& fill);
    /// Moves on to the next record, or to the last. False when the dataset refuses or there is none.
    bool Delete();
    /// Every record that the cursor shows.
    void DeleteAll();

    /// A field is marked when its value changes in an edit of this cursor, and stays so until a rule clears the mark or
    /// the edit is cancelled.
    bool IsMarked(int field) const { return m_marks.contains(field); }
    void SetMarked(int field, bool marked);

    bool HasChanges() const { return DataSet() && DataSet()->HasChanges(); }
    /// Posts, and saves the dataset through its provider.
    void ApplyUpdates();

signals:
    /// Comes before AfterOpen. Unlike the view's notice, it waits until the filter and the range apply.
    void Opened();
    /// Another record is current, or the current one has been posted.
    void RecordChanged();

private:
    void ClearDataView() override {}
    void Refresh() override;
    void UpdateRowCount() override { StayOnRecord(); }
    void RefreshRow(int) override { StayOnRecord(); }
    void RefreshColumn(const QString&) override {}
    void LocateRow(int row) override;

    void StayOnRecord();
    void Arrive(TlmDataRecord* record);
    void GotoRow(int row);
    void BindIndex();
    void Reselect();
    KeyValues MasterKey() const;
    void FollowMaster();
    TlmDataRecord* FirstShownWithKey(const KeyValues& key) const;
    void CheckActive() const;

    TlmDataRecord& InsertAt(int row);
    void RememberOuterEdit();
    void LeaveEdit(void (TlmDataRecord::*end)());
    void FillAndPost(TlmDataRecord& record, const Fill& fill);

    TlmDataView m_view;
    QString m_indexFieldNames;
    Predicate m_filter;
    KeyValues m_rangeLow;
    KeyValues m_rangeHigh;
    QPointer<DataCursor> m_master;
    QString m_masterFields;
    QMetaObject::Connection m_followingMaster;

    RecordPtr m_current;
    RecordPtr m_editing;
    State m_state = State::Browse;
    std::set<int> m_marks;
    std::set<int> m_marksBeforeEdit;
    // The edit of another cursor inside which this one's began.
    QPointer<TlmDataView> m_outerView;
    RecordPtr m_outerRecord;
    bool m_bof = true;
    bool m_eof = false;
    bool m_reselecting = false;
};

/// A cursor over records of one class: `cursor->Name()`.
template <class Record>
class RecordCursor : public DataCursor
{
public:
    using DataCursor::DataCursor;

    Record* Current() const { return static_cast<Record*>(DataCursor::Current()); }
    Record* operator->() const { return Current(); }
    RecordRange<Record> Records() const { return RecordRange<Record>(DataCursor::Records()); }
    Record* Find(QStringView fieldNames, const KeyValues& values) const
    {
        return static_cast<Record*>(DataCursor::Find(fieldNames, values));
    }

    Record& Edit() { return static_cast<Record&>(DataCursor::Edit()); }
    Record& Insert() { return static_cast<Record&>(DataCursor::Insert()); }
    Record& Append() { return static_cast<Record&>(DataCursor::Append()); }
    void Modify(const std::function<void(Record&)>& fill) { DataCursor::Modify(Untyped(fill)); }
    Record& Append(const std::function<void(Record&)>& fill)
    {
        return static_cast<Record&>(DataCursor::Append(Untyped(fill)));
    }
    void SetFilter(std::function<bool(const Record&)> accepts)
    {
        DataCursor::SetFilter([accepts](const TlmDataRecord& r) { return accepts(static_cast<const Record&>(r)); });
    }

private:
    static Fill Untyped(const std::function<void(Record&)>& fill)
    {
        return [&fill](TlmDataRecord& record) { fill(static_cast<Record&>(record)); };
    }
};

} // namespace kovalt
