#pragma once

#include "data/dataset/dataset.h"
#include "data/dataset/view_column.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kovalt {

class TlmLogicalExprs;

/// A grid adapter, or whoever else shows a view.
class IlmDataViewListener
{
public:
    virtual ~IlmDataViewListener() = default;

    /// The view is being destroyed.
    virtual void ClearDataView() = 0;
    /// It was opened or closed.
    virtual void Refresh() = 0;
    virtual void UpdateRowCount() = 0;
    /// -1 for every row; the number of rows may then have changed too.
    virtual void RefreshRow(int row) = 0;
    /// What a lookup column shows has changed.
    virtual void RefreshColumn(const QString& fieldName) = 0;
    virtual void LocateRow(int row) = 0;
};

/// The records of a dataset as a grid edits them: ordered, ranged and filtered, with a current one and with columns.
/// Its RecordEvents run for what is added, deleted or typed through this view.
class TlmDataView : public QObject, public RecordEvents
{
    Q_OBJECT

public:
    explicit TlmDataView(TlmDataSet* dataSet = nullptr, const QString& indexName = {});
    ~TlmDataView() override;

    /// While Filtered, has the last word after the filter text and the predicate.
    std::function<void(TlmDataRecord&, bool& allow)> OnFilterRecord;
    /// May rewrite a cell's text. The value is empty for a column without one.
    std::function<void(QString& text, TlmDataRecord&, TlmValue, const TlmViewColumn&, TextPurpose)> OnGetText;
    /// May rewrite typed text, or refuse it by returning false.
    std::function<bool(QString& text, TlmDataRecord&, TlmValue, const TlmViewColumn&)> OnSetText;
    /// Text was typed into a lookup column whose key finds no record.
    std::function<void(TlmDataRecord&, const TlmViewColumn&, const QString& text)> OnNeedLookupRecord;
    /// May reorder the rows.
    std::function<void(RecordList&)> OnCustomSort;
    /// The new record stands at its row, inside its edit: the place to give it its sort keys.
    TlmRecordEvent BeforeSortAddedRecord;
    std::function<void(TlmDataRecord*)> BeforeCurrentChange;
    std::function<void(TlmDataRecord*)> OnCurrentChanged;
    std::function<void()> AfterOpen;
    std::function<void()> AfterClose;

    TlmDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TlmDataSet* dataSet);
    bool Active() const { return m_active; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    const QString& IndexName() const { return m_indexName; }
    void SetIndexName(const QString& name);
    TlmIndex* GetIndex() const { return m_index; }

    /// Only stores the text; SetFiltered and Refilter apply it.
    void SetFilter(const QString& filter) { m_filter = filter; }
    const QString& Filter() const { return m_filter; }
    /// A filter in code, which takes effect like the text and together with it.
    void SetFilterPredicate(std::function<bool(const TlmDataRecord&)> accepts) { m_predicate = std::move(accepts); }
    bool Filtered() const { return m_filtered; }
    /// Like a new index, this lists the records without regard to the range until that is next applied.
    void SetFiltered(bool filtered);
    void Refilter();

    void SetRange(const KeyValues& low, const KeyValues& high);
    void CancelRange();

    /// A detail view shows the records whose KeyField equals MasterField of the master's current record.
    TlmDataView* MasterDataView() const { return m_master; }
    void SetMasterDataView(TlmDataView* master);
    const QString& MasterField() const { return m_masterField; }
    void SetMasterField(const QString& name) { m_masterField = name; }
    const QString& KeyField() const { return m_keyField; }
    void SetKeyField(const QString& name) { m_keyField = name; }
    bool IsMasterLinked() const;

    /// A view that opens without columns gets one for each field until it closes.
    TlmViewColumn& AddColumn(const QString& fieldName);
    void ClearColumns();
    void ResetColumns();
    /// Copies the names and formats of another view's columns.
    void AssignColumns(const TlmDataView& source);
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    TlmViewColumn* GetColumn(int position) const;
    TlmViewColumn* FindColumn(QStringView fieldName) const;

    int RecordCount() const { return m_rows.Count(); }
    TlmDataRecord* GetRecord(int row) const;
    int IndexOf(const TlmDataRecord* record) const;
    RecordRange<> Records() const;
    TlmDataRecord* FindRecord(QStringView columnNames, const KeyValues& values) const;

    TlmDataRecord* CurrentRecord() const { return GetRecord(m_current); }
    int GetCurrentIndex() const { return m_current; }
    void SetCurrentIndex(int row);
    bool GotoRecord(const TlmDataRecord* record);
    bool Locate(QStringView columnNames, const KeyValues& values);
    void First();
    void Last();
    /// The record to make current when the position is next adjusted, as after a deletion.
    void SetPendingCurrentRecord(TlmDataRecord* record) { m_pendingCurrent = record; }

    /// Empty when the cell has no value.
    TlmValue GetCellValue(int row, int column) const;
    QString GetCellDisplayText(int row, int column) const { return CellText(row, column, TextPurpose::Display); }
    QString GetCellEditText(int row, int column) const { return CellText(row, column, TextPurpose::Edit); }
    void SetCellText(int row, int column, const QString& text);

    /// Null when a handler vetoed or cancelled it. Without an index the record goes to the end.
    TlmDataRecord* InsertRecord(int row, EditState edit = EditState::Closed);
    TlmDataRecord* AppendRecord(EditState edit = EditState::Closed) { return InsertRecord(RecordCount(), edit); }
    bool DeleteRecord(TlmDataRecord* record);
    bool DeleteAt(int row) { return DeleteRecord(GetRecord(row)); }
    /// Swaps the index keys of two rows and gives the first record's new position in the index, or -1.
    int ExchangeRecords(int rowA, int rowB);
    /// Makes this view's handlers run for the record until its edit ends. RecordEdit(view, record) does both.
    void SetEventRecord(TlmDataRecord* record);

    void AddListener(IlmDataViewListener* listener);
    void RemoveListener(IlmDataViewListener* listener);

signals:
    /// Follows OnCurrentChanged, for those who watch a view that they do not own.
    void CurrentChanged(kovalt::TlmDataRecord* record);

private:
    friend class TlmDataSet;
    friend class TlmIndexList;

    class EventRoute;
    enum class Notify { IfMoved, Always };
    struct Cell
    {
        TlmValue value;
        bool lookupMissed = false;
    };

    void LeaveDataSet();
    void OpenRows();
    void CloseRows();
    void CompileFilter();
    bool AcceptRecord(TlmDataRecord& record) const;
    void Fill(int first, int end);
    void Refill();
    void ApplyRange();
    void ApplyMasterRange(TlmDataRecord* master);
    void SortCustom();
    void DropIndex();

    void DataChanged(DataChange change, TlmDataRecord* record, const TlmField* field);
    void RecordTouched(TlmDataRecord& record, const TlmField* field);
    void UpdateRecordPosition(TlmDataRecord& record);
    int SortedRowOf(const TlmDataRecord& record) const;
    void ResetCurrent();
    void MoveTo(int row, Notify notify);
    void AdjustCurrent(Notify notify);
    void RaiseBeforeCurrentChange(TlmDataRecord* record);
    void CurrentRecordChanged();

    Cell FindCell(TlmDataRecord& record, const TlmViewColumn& column) const;
    QString CellText(int row, int column, TextPurpose purpose) const;
    void StoreCellText(TlmDataRecord& record, const TlmViewColumn& column, TlmValue value, QString text);
    void PlaceNewRecord(TlmDataRecord& record, int row);

    void Tell(const std::function<void(IlmDataViewListener&)>& notice) const;
    bool HasAudience() const;
    void TellRowCount() const;
    void TellRow(int row) const;

    TlmDataSet* m_dataSet = nullptr;
    TlmIndex* m_index = nullptr;
    QString m_indexName;
    std::vector<std::unique_ptr<TlmViewColumn>> m_columns;
    std::vector<IlmDataViewListener*> m_listeners;
    SlotList m_rows;

    QString m_filter;
    std::unique_ptr<TlmLogicalExprs> m_expression;
    std::function<bool(const TlmDataRecord&)> m_predicate;
    KeyValues m_rangeLow; // empty for no bound
    KeyValues m_rangeHigh;

    TlmDataView* m_master = nullptr;
    std::vector<TlmDataView*> m_details;
    QString m_masterField;
    QString m_keyField;

    int m_current = -1;
    RecordPtr m_pendingCurrent;
    std::optional<RecordPtr> m_currentBeforeInsert;
    bool m_beforeCurrentChangeRaised = false;
    bool m_active = false;
    bool m_filtered = false;
    bool m_defaultColumns = false;
};

} // namespace kovalt
