#pragma once

#include "reporting/workbook/workbook.h"

#include <QStringList>

namespace kovalt {

class TKvBillsItem;
class TKvBillsRecord;
class TKvProject;

/// Writes the bill-of-quantities list of a project to a workbook for reading and printing: one sheet with the
/// drawing-quantity lines under each bill, one without.
class TBillsExportor
{
public:
    explicit TBillsExportor(TKvProject& project);
    virtual ~TBillsExportor() = default;
    Q_DISABLE_COPY_MOVE(TBillsExportor)

    /// .xls or .xlsx by the name's extension. Throws on failure, and then the file that was there stays.
    void Export(const QString& fileName);
    /// The texts too long for a cell, which the workbook holds cut to what a cell takes: the bill and the column of
    /// each.
    const QStringList& CutTexts() const { return m_cutTexts; }

protected:
    TKvProject& Project() const { return m_project; }
    Workbook& Book() { return m_workbook; }

    virtual void WriteSheets();
    virtual void WriteHeader(Worksheet& sheet, bool withDetails);
    virtual void WriteBillRow(Worksheet& sheet, bool withDetails, const TKvBillsItem& bill);
    /// The bill, then all below it.
    void WriteNode(Worksheet& sheet, bool withDetails, const TKvBillsItem& start);

    void HeaderCell(Worksheet& sheet, int column, const QString& text, int widthPixels);
    void TextCell(Worksheet& sheet, int row, int column, const QString& text, bool wrap = false);
    void NumberCell(Worksheet& sheet, int row, int column, double value);
    void UnitCell(Worksheet& sheet, int row, int column, const QString& units);
    void CentredCell(Worksheet& sheet, int row, int column, const QString& text);

private:
    void WriteDrawingQuantities(Worksheet& sheet, int billId);
    void WriteSheet(bool withDetails);

    TKvProject& m_project;
    Workbook m_workbook;
    const TKvBillsItem* m_writtenBill = nullptr;
    QStringList m_cutTexts;
    int m_headerFormat = 0;
    int m_textFormat = 0;
    int m_wrapFormat = 0;
    int m_centredFormat = 0;
};

/// Writes the current bill with everything below it, rations and their adjustments included, in the block sheet
/// that the Excel block import reads back.
class TBillsBlockExportor : public TBillsExportor
{
public:
    /// The name of the block sheet; its cell A1 reads "层次".
    static QString SheetName();

    TBillsBlockExportor(TKvProject& project, const TKvBillsItem& start);

protected:
    void WriteSheets() override;
    void WriteHeader(Worksheet& sheet, bool withDetails) override;
    void WriteBillRow(Worksheet& sheet, bool withDetails, const TKvBillsItem& bill) override;

private:
    void WriteRations(Worksheet& sheet, int billId);

    const TKvBillsItem& m_start;
};

/// What a block sheet's adjustment column holds for an equipment item (JD) or a quantity-price item (SL).
QString EquipmentAdjustText(double unitDirectFee, double unitPrice, double rate1, double rate2, double rate3,
                            bool calcTax);
QString ItemAdjustText(double unitDirectFee, double rationUnitDirectFee, bool calcProfit, bool calcTax,
                       int countPriceType);

} // namespace kovalt
