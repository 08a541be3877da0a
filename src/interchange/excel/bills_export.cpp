#include "interchange/excel/bills_export.h"

#include "foundation/text/text_helpers.h"
#include "interchange/excel/excel_texts.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/bills/drawing_quantities.h"
#include "model/project/project.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "reporting/workbook/sheet_grid.h"
#include "reporting/workbook/workbook_file.h"

namespace kovalt {
namespace {

/// Column widths are given in pixels; a sheet counts them in digits of eight.
constexpr double kPixelsPerDigit = 8;

const SheetFont kHeaderFont{.name = u"黑体"_s, .size = 10, .bold = true};
const SheetFont kCellFont{.name = u"MS Sans Serif"_s, .size = 9};

QString CommaJoined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(u',');
}

enum class SheetKind { Bills, Budget, Other };

SheetKind KindOf(const TKvProject& project)
{
    if (project.IsBillsProject())
        return SheetKind::Bills;
    return project.IsBudgetType() ? SheetKind::Budget : SheetKind::Other;
}

/// Row kinds of a block sheet's first column.
const QString kEquipmentRow = u"JD"_s;
const QString kItemRow = u"SL"_s;
const QString kRationRow = u"DE"_s;

} // namespace

QString EquipmentAdjustText(double unitDirectFee, double unitPrice, double rate1, double rate2, double rate3,
                            bool calcTax)
{
    return CommaJoined({FloatToStr(unitDirectFee), FloatToStr(unitPrice), FloatToStr(rate1), FloatToStr(rate2),
                        FloatToStr(rate3), BoolText(calcTax)});
}

QString ItemAdjustText(double unitDirectFee, double rationUnitDirectFee, bool calcProfit, bool calcTax,
                       int countPriceType)
{
    return CommaJoined({FloatToStr(unitDirectFee), FloatToStr(rationUnitDirectFee), BoolText(calcProfit),
                        BoolText(calcTax), QString::number(countPriceType)});
}

TBillsExportor::TBillsExportor(TKvProject& project)
    : m_project(project)
{
    m_headerFormat = m_workbook.AddFormat(
        {.font = kHeaderFont, .horizontal = SheetHorizontal::Center, .vertical = SheetVertical::Center});
    m_textFormat = m_workbook.AddFormat({.font = kCellFont});
    m_wrapFormat = m_workbook.AddFormat({.font = kCellFont, .wrap = true});
    m_centredFormat = m_workbook.AddFormat({.font = kCellFont, .horizontal = SheetHorizontal::Center});
}

void TBillsExportor::Export(const QString& fileName)
{
    WriteSheets();
    SaveWorkbook(m_workbook, fileName, WorkbookKindOf(fileName));
}

void TBillsExportor::WriteSheets()
{
    WriteSheet(true);
    WriteSheet(false);
}

void TBillsExportor::WriteSheet(bool withDetails)
{
    const SheetKind kind = KindOf(m_project);
    QString name = kind == SheetKind::Bills ? u"工程量清单"_s : kind == SheetKind::Budget ? u"项目节"_s : QString();
    if (withDetails)
        name += u"(含细目)"_s;
    Worksheet& sheet = m_workbook.AddSheet(name);
    WriteHeader(sheet, withDetails);
    if (const TKvBillsItem* start = m_project.BillsTree().FirstNode())
        WriteNode(sheet, withDetails, *start);
}

void TBillsExportor::WriteNode(Worksheet& sheet, bool withDetails, const TKvBillsItem& start)
{
    m_writtenBill = &start;
    WriteBillRow(sheet, withDetails, start);
    for (const TKvBillsItem* bill : start.Descendants()) {
        m_writtenBill = bill;
        WriteBillRow(sheet, withDetails, *bill);
    }
    m_writtenBill = nullptr;
}

void TBillsExportor::HeaderCell(Worksheet& sheet, int column, const QString& text, int widthPixels)
{
    sheet.SetCell(0, column, text, m_headerFormat);
    sheet.SetColumnWidth(column, widthPixels / kPixelsPerDigit);
}

void TBillsExportor::TextCell(Worksheet& sheet, int row, int column, const QString& text, bool wrap)
{
    const int format = wrap ? m_wrapFormat : m_textFormat;
    if (text.size() <= kLongestCellText) {
        sheet.SetCell(row, column, text, format);
        return;
    }
    // A remark may be longer than any cell, and the rest of the list is still worth having.
    sheet.SetCell(row, column, CutToCharacters(text, kLongestCellText).toString(), format);
    const QString where = m_writtenBill ? m_writtenBill->GetFullCode() + u' ' + m_writtenBill->GetName() : QString();
    const auto* header = std::get_if<QString>(&sheet.Cell(0, column).value);
    // Both sheets of the list hold the bill: it is named once.
    const QString cut = u"%1 %2（%3 个字符）"_s.arg(where, header ? *header : QString()).arg(text.size());
    if (!m_cutTexts.contains(cut))
        m_cutTexts.append(cut);
}

void TBillsExportor::NumberCell(Worksheet& sheet, int row, int column, double value)
{
    sheet.SetCell(row, column, value, m_textFormat);
}

void TBillsExportor::UnitCell(Worksheet& sheet, int row, int column, const QString& units)
{
    CentredCell(sheet, row, column, QString(units).replace(u"à"_s, u"m3"_s));
}

void TBillsExportor::CentredCell(Worksheet& sheet, int row, int column, const QString& text)
{
    sheet.SetCell(row, column, text, m_centredFormat);
}

void TBillsExportor::WriteHeader(Worksheet& sheet, bool)
{
    struct Header
    {
        QString text;
        int width;
    };
    static const std::vector<Header> kBills = {{u"编号"_s, 40}, {u"名称"_s, 400}, {u"单位"_s, 50}, {u"清单数量"_s, 70},
                                               {u"单价"_s, 70}, {u"合价"_s, 70},  {u"备注"_s, 100}};
    static const std::vector<Header> kBudget = {{u"编号"_s, 70},  {u"名称"_s, 70}, {u"单位"_s, 70}, {u"数量1"_s, 70},
                                                {u"数量2"_s, 70}, {u"单价"_s, 70}, {u"合价"_s, 70}, {u"备注"_s, 70}};
    const SheetKind kind = KindOf(m_project);
    static const std::vector<Header> kNone;
    const auto& headers = kind == SheetKind::Bills ? kBills : kind == SheetKind::Budget ? kBudget : kNone;
    for (int column = 0; column < static_cast<int>(headers.size()); ++column)
        HeaderCell(sheet, column, headers[column].text, headers[column].width);
}

void TBillsExportor::WriteBillRow(Worksheet& sheet, bool withDetails, const TKvBillsItem& bill)
{
    const TKvBillsRecord& record = bill.Record();
    const SheetKind kind = KindOf(m_project);
    const int row = sheet.RowCount();
    int column = 0;
    TextCell(sheet, row, column++, record.Code());
    TextCell(sheet, row, column++, record.Name());
    UnitCell(sheet, row, column++, record.Units());
    if (kind == SheetKind::Bills) {
        NumberCell(sheet, row, column++, record.Quantity());
    } else if (kind == SheetKind::Budget) {
        NumberCell(sheet, row, column++, record.DesignQuantity());
        NumberCell(sheet, row, column++, record.DesignQuantity2());
    }
    NumberCell(sheet, row, column++, kind == SheetKind::Budget ? record.DesignPrice() : record.UnitPrice().ToDouble());
    NumberCell(sheet, row, column++, record.TotalPrice().ToDouble());
    TextCell(sheet, row, column, record.MemoStr());
    if (withDetails)
        WriteDrawingQuantities(sheet, bill.ID());
}

void TBillsExportor::WriteDrawingQuantities(Worksheet& sheet, int billId)
{
    const bool bills = KindOf(m_project) == SheetKind::Bills;
    for (const TKvDrawingQuantityRecord& line : m_project.BillsData().DrawingQuantities().LinesOfBill(billId)) {
        if (line.Name().trimmed().isEmpty())
            continue;
        const int row = sheet.RowCount();
        int column = 1;
        TextCell(sheet, row, column++, line.Name());
        UnitCell(sheet, row, column++, line.Units());
        NumberCell(sheet, row, column++, line.DQuantity1());
        column += bills ? 2 : 3;
        TextCell(sheet, row, column, line.MemoContext(), true);
    }
}

QString TBillsBlockExportor::SheetName()
{
    return u"Kovalt-Excel 块文件"_s;
}

TBillsBlockExportor::TBillsBlockExportor(TKvProject& project, const TKvBillsItem& start)
    : TBillsExportor(project)
    , m_start(start)
{
}

void TBillsBlockExportor::WriteSheets()
{
    Worksheet& sheet = Book().AddSheet(SheetName());
    WriteHeader(sheet, false);
    WriteNode(sheet, false, m_start);
}

void TBillsBlockExportor::WriteHeader(Worksheet& sheet, bool)
{
    const SheetKind kind = KindOf(Project());
    const bool budget = kind == SheetKind::Budget;
    const bool bills = kind == SheetKind::Bills;
    const struct
    {
        QString text;
        int width;
    } headers[] = {
        {u"层次"_s, 40},
        {budget ? u"项目节编号"_s : u"编号"_s, 90},
        {u"B_Code"_s, 0},
        {u"费率编号"_s, 60},
        {u"定额代号"_s, 70},
        {u"项或目或节或细目或定额的名称"_s, 300},
        {u"单位"_s, 50},
        {u"数量"_s, 70},
        {u"设计数量1"_s, budget ? 70 : 0},
        {u"设计数量2"_s, budget ? 70 : 0},
        {u"定额调整状态"_s, 150},
        {u"规格"_s, 50},
        {u"定额库"_s, 180},
        {u"备注"_s, 100},
        {u"单价分析"_s, bills ? 60 : 0},
        {u"专项暂定"_s, bills ? 60 : 0},
    };
    for (int column = 0; column < static_cast<int>(std::size(headers)); ++column)
        HeaderCell(sheet, column, headers[column].text, headers[column].width);
}

void TBillsBlockExportor::WriteBillRow(Worksheet& sheet, bool, const TKvBillsItem& bill)
{
    const TKvBillsRecord& record = bill.Record();
    const SheetKind kind = KindOf(Project());
    const int row = sheet.RowCount();
    CentredCell(sheet, row, 0, QString::number(bill.Level()));
    TextCell(sheet, row, 1, record.Code());
    // The list code rides in its hidden column, so that the block comes back with it.
    TextCell(sheet, row, 2, record.B_Code());
    TextCell(sheet, row, 5, record.Name());
    UnitCell(sheet, row, 6, record.Units());
    if (kind == SheetKind::Bills)
        NumberCell(sheet, row, 7, record.Quantity());
    if (kind == SheetKind::Budget) {
        NumberCell(sheet, row, 8, record.DesignQuantity());
        NumberCell(sheet, row, 9, record.DesignQuantity2());
    }
    TextCell(sheet, row, 13, record.MemoStr());
    if (kind == SheetKind::Bills) {
        CentredCell(sheet, row, 14, BoolText(record.IsCreatePriceAnalysis()));
        if (record.IsSpecialInterim())
            NumberCell(sheet, row, 15, record.InterimType());
    }
    if (bill.IsLeaf() && bill.HasOwnRations())
        WriteRations(sheet, bill.ID());
}

void TBillsBlockExportor::WriteRations(Worksheet& sheet, int billId)
{
    TKvProject& project = Project();
    for (const TKvRationRecord& ration : project.RationData().ListBillRations(billId)) {
        const int row = sheet.RowCount();
        const bool equipment = ration.IsMECalc();
        const bool item = !equipment && ration.Type() == RowType::Item;
        CentredCell(sheet, row, 0, equipment ? kEquipmentRow : item ? kItemRow : kRationRow);
        NumberCell(sheet, row, 3, ration.GetFeeKind());
        TextCell(sheet, row, 4, ration.Code());
        TextCell(sheet, row, 5, ration.Name());
        UnitCell(sheet, row, 6, ration.Unit());
        NumberCell(sheet, row, 7, ration.Quantity());
        QString adjustment;
        if (equipment)
            adjustment =
                EquipmentAdjustText(ration.UnitDirectFee().ToDouble(), ration.UnitPrice().ToDouble(),
                                    ration.YZFeeRate(), ration.YBFeeRate(), ration.CBFeeRate(), ration.IsCalcTax());
        else if (item)
            adjustment = ItemAdjustText(ration.UnitDirectFee().ToDouble(), ration.RationUnitDirectFee().ToDouble(),
                                        ration.IsCalcProfit(), ration.IsCalcTax(), ration.CountPriceType());
        else
            adjustment = FormatAdjustText(ration.AdjustState());
        TextCell(sheet, row, 10, adjustment);
        TextCell(sheet, row, 11, ration.Specs());
        if (const TKvProjectRationLib* lib = project.RationLibs().LibByID(ration.LibID()))
            TextCell(sheet, row, 12, lib->GetLibName());
    }
}

} // namespace kovalt
