#pragma once

#include "data/dataset/record_table.h"

#include <span>

// clang-format off
#define KOVALT_DRAWING_QUANTITY_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) \
    COLUMN(BillsID, Integer) \
    COLUMN(RationID, Integer) \
    COLUMN(DQuantity1, Float) \
    COLUMN(DQuantity2, Float) \
    COLUMN(Value1, Float) \
    COLUMN(Value2, Float) \
    COLUMN(Value3, Float) \
    COLUMN(IsGatherQ, Boolean) \
    COLUMN(Flag, Integer) \
    COLUMN(Name, WideString, .size = 200) \
    COLUMN(Units, WideString, .size = 50) \
    COLUMN(MemoContext, WideString, .size = 200) \
    COLUMN(SerinalNo, Integer) \
    COLUMN(ExprsMemo, WideString, .size = 255)
// clang-format on

namespace kovalt {

class TKvBillsItem;
class TKvProject;
class XmlElement;

class TKvDrawingQuantityRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_DRAWING_QUANTITY_COLUMNS)
};

/// A line that an import brings.
struct TDrawingQuantityItem
{
    int id = 0;
    int billsId = 0;
    QString name;
    QString units;
    double quantity1 = 0;
    double quantity2 = 0;
    QString memo;
};

/// The quantities taken off the drawings, line by line, for each bill. The view shows those of the current bill.
class TDrawingQuantityDM
{
public:
    enum class Fill { Add, Set, SetAndSelectNext };

    explicit TDrawingQuantityDM(TKvProject& project);

    RecordTable<TKvDrawingQuantityRecord>& lmsDrawingQuantity() { return m_lines; }
    RecordView<TKvDrawingQuantityRecord>& lmvDrawingQuantity() { return m_view; }

    void SetActive(bool active);
    void Save();

    int GetNextID() const;
    RecordRange<TKvDrawingQuantityRecord> LinesOfBill(int billId) const { return m_byBill.Range(billId); }
    void FilterByBill(int billId);
    bool LocateLine(int billId, int id);

    void AddLines(std::span<const TDrawingQuantityItem> items);
    void AddLine(const TDrawingQuantityItem& item, int serialNo);
    /// They go to the recycle bin.
    void DeleteLinesOfBill(int billId);
    void RemoveZeroLines();

    // From the current line to the current bill or ration.
    bool CanFillBillQuantity() const;
    void AddToBillQuantity();
    void SetBillQuantity();
    void FillRationQuantity(Fill fill);
    void CopyNameToCurrentRation();

    // The children of the list are the drawings.
    void ImportDrawings(const TKvBillsItem& bill, const XmlElement& list);
    void UpdateDrawings(const TKvBillsItem& bill, const XmlElement& list);

    /// The cells as text for the clipboard, with a quantity as the expression that was typed.
    QString CellsAsText(int firstRow, int lastRow, const QStringList& fieldNames) const;

private:
    void PlaceNewLine(TKvDrawingQuantityRecord& line);
    bool TakeQuantityText(QString& text, TKvDrawingQuantityRecord& line);
    QString QuantityEditText(const TKvDrawingQuantityRecord& line) const;
    void FollowGatherMark(TKvDrawingQuantityRecord& line);
    void FillBillQuantity(Fill fill);

    TKvProject& m_project;
    RecordTable<TKvDrawingQuantityRecord> m_lines;
    RecordIndex<TKvDrawingQuantityRecord> m_byBill;
    RecordIndex<TKvDrawingQuantityRecord> m_byId;
    RecordView<TKvDrawingQuantityRecord> m_view;
};

} // namespace kovalt
