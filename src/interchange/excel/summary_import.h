#pragma once

#include "interchange/excel/excel_importer.h"
#include "interchange/excel/summary_trees.h"

#include <QStringList>

namespace kovalt {

/// The project's fee-rate class of a 费率号 text.
int MapFeeRateNumber(const QString& text);

/// The base of the importers of printed summary tables, which rebuild the bills below the first top-level bill
/// with their rations.
class TReportImportor : public TExcelImportor
{
public:
    using TExcelImportor::TExcelImportor;

    /// `head` is the text before the first marker, or all of it; true when the marker was there.
    static bool SplitAtMarker(const QString& text, const QString& marker, QString& head);

protected:
    bool HasResult() const override;
    std::optional<BillsImportFault> WriteToProject() override;
    virtual BillsImportMode Mode() const = 0;
    virtual bool WithDrawings() const { return false; }
    /// What every row that places a node gives it: the mark, its code below the top, a name where it has none.
    void FillNode(TXlsNode& node, const QString& code, const QString& name, const QString& units) const;
    /// The cell's "a/b" as the two design quantities; false, changing nothing, for a cell without "/".
    bool ReadDesignQuantities(const SheetGrid& sheet, int row, int column, TXlsNode& node);
    void ShowImportNotes() override;
    /// Rows that could not be placed or were passed over, told in one message at the end.
    QStringList m_refused;
    /// Where the reading of the sheet stopped before its end, and what it left.
    QString m_unread;

private:
    QString RefusedText() const;
    /// The bills that worked out a figure of their own, such as the template's 专项费用, which the table's rows took
    /// the place of, with the figures they had.
    QString ReplacedText(const std::vector<int>& replaced) const;

    QString m_replacedText;
};

/// Table 08-1: parts, 项, 目, 节 and 细目 with the rations, calculated items and equipment under them.
class TReport08_1Importor : public TReportImportor
{
public:
    using TReportImportor::TReportImportor;

protected:
    enum Column { Marker, Xiang, Mu, Jie, Ximu, Name, Units, Quantity, FeeRate, Memo, ColumnCount };
    static constexpr Column kCodeColumns[] = {Xiang, Mu, Jie, Ximu};

    void ImportRows(const SheetGrid& sheet, int firstRow, int lastRow) override;
    virtual TXlsNode* AddLevelNode(const QString& code, const QString& name, RowKind kind) = 0;
    virtual bool IsBillsTable() const = 0;

private:
    bool ScanHeader(const SheetGrid& sheet, int row);
    int FindHeaderRow(const SheetGrid& sheet, int row) const;
    RowKind ClassifyRow(const SheetGrid& sheet, int& row, QString& code, QString& name);
    RowKind DetailLevel(const SheetGrid& sheet, int row) const;
    bool IsLevelKind(RowKind kind) const;
    bool IsDetailKind(RowKind kind) const;
    void ImportLevelRow(const SheetGrid& sheet, int row, RowKind kind, const QString& code, const QString& name);
    void ImportDetailRow(const SheetGrid& sheet, int row);
    QString Cell(const SheetGrid& sheet, int row, Column column) const;
    std::optional<double> Number(const SheetGrid& sheet, int row, Column column);
    /// "code name", by the first of 项, 目, 节 and 细目 that holds a code.
    QString RowText(const SheetGrid& sheet, int row) const;
    bool HoldsARow(const SheetGrid& sheet, int row) const;
    /// Names the rows after the empty one that no header followed.
    void NoteUnreadRows(const SheetGrid& sheet, int emptyRow);
    void RestartCounters();

    int m_columns[ColumnCount] = {};
    int m_emptyRow = -1;  // the empty row that ended the last table, until a header follows it
    QString m_refusedRow; // a row that found no place, whose rations find none either
    bool m_headerComplete = false;
    bool m_headerFound = false;
    int m_nextRationNo = 1;
    int m_nextItemNo = 200;
    int m_nextEquipmentNo = 0;
};

/// Table 08-1 of a budget (layout 4); its rows are placed by their codes.
class TReportBudget08_1Importor : public TReport08_1Importor
{
public:
    using TReport08_1Importor::TReport08_1Importor;

protected:
    std::unique_ptr<TXlsTree> CreateTree() override;
    TXlsNode* AddLevelNode(const QString& code, const QString& name, RowKind kind) override;
    bool IsBillsTable() const override { return false; }
    BillsImportMode Mode() const override { return BillsImportMode::Drawings4; }
};

/// Table 08-1 of a bills project (layout 3); its rows are placed by their kinds.
class TReportBills08_1Importor : public TReportBudget08_1Importor
{
public:
    using TReportBudget08_1Importor::TReportBudget08_1Importor;

protected:
    std::unique_ptr<TXlsTree> CreateTree() override;
    TXlsNode* AddLevelNode(const QString& code, const QString& name, RowKind kind) override;
    bool IsBillsTable() const override { return true; }
    BillsImportMode Mode() const override { return BillsImportMode::Drawings; }
};

/// The drawing-quantity table (layout 5), with the rations and the drawing-quantity lines under each bill.
class TDrawingExcelImportor : public TReportImportor
{
public:
    using ColumnSet = TXlsIptDrawingTree::ColumnSet;

    TDrawingExcelImportor(TKvProject& project, ColumnSet columns);

protected:
    enum Column {
        Code,
        ListCode,
        RationCode,
        Name,
        Units,
        Quantity,
        Design1,
        Design2,
        ListPrice,
        Amount,
        FeeRate,
        Memo,
        ColumnCount
    };

    std::unique_ptr<TXlsTree> CreateTree() override;
    bool FindDataRange(int& firstRow, int& lastRow, const SheetGrid& sheet) override;
    void ImportRows(const SheetGrid& sheet, int firstRow, int lastRow) override;
    BillsImportMode Mode() const override { return BillsImportMode::Drawings5; }
    bool WithDrawings() const override { return true; }

private:
    TXlsIptDrawingTree& DrawingTree() const { return static_cast<TXlsIptDrawingTree&>(Tree()); }
    void ReadHeader(const SheetGrid& sheet, int row);
    RowKind ClassifyRow(const SheetGrid& sheet, int row) const;
    void ImportLevelRow(const SheetGrid& sheet, int row, RowKind kind);
    /// Names the row among those refused when no bill above it could take it.
    bool HasBillAbove(const SheetGrid& sheet, int row);
    void ImportDetailRow(const SheetGrid& sheet, int row);
    void ImportDrawingRow(const SheetGrid& sheet, int row);
    QString Cell(const SheetGrid& sheet, int row, Column column) const;
    std::optional<double> Number(const SheetGrid& sheet, int row, Column column);

    ColumnSet m_columnSet;
    int m_columns[ColumnCount] = {};
    int m_nextRationNo = 1;
};

} // namespace kovalt
