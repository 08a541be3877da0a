/*
 * Writes the bills of one section as nested Item elements into a buffer of its own and hands that
 * back in chunks. Write first loads the bills and drawing quantities into maps and sums the fees
 * of each bill, then walks the tree from the top-level nodes. For each bill it writes the
 * attributes, the cost composition of a leaf in a bid, the fees, the design details and then the
 * children. The prepared statements are shared by all bills, so each use has to leave them ready
 * for the next. Resources that cannot be found are collected on the way and reported together at
 * the end.
 */
#include "interchange/xml/national_bills.h"

#include "foundation/codes/value_maps.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "interchange/xml/adjust_notation.h"
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/adjust_records.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/fees/fee_rates.h"
#include "model/formulas/exprs_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_catalogue.h"
#include "model/project/project_properties.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QRegularExpression>

namespace kovalt {
namespace {

constexpr int kItemsDepth = 3; // CprjInfo, EprjInfo, Items
constexpr int kPercent = 100;
constexpr int kProfitDigits = 2;
constexpr int kTaxDigits = 3;
// StandardFormula accepts references in this range, 500 and 999 included, without asking whether
// such a bill exists.
constexpr int kFirstFreeReference = 500;
constexpr int kLastFreeReference = 999;
constexpr int kOtherNewCostsBill = 39;

// The columns of a priced row that the standard carries, in the order of the statement.
enum RationColumn {
    // These values are used as column indexes into the result of RationStatement, so a new column
    // needs its place both here and in kRationColumns. FirstFee is no column of its own: it marks
    // where the fee columns begin.
    ID,
    Type,
    Code,
    Name,
    Specs,
    Unit,
    Quantity,
    GLJID,
    IsMECalc,
    UnitPrice,
    RationUnitDirectFee,
    UnitDirectFee,
    YZFeeRate,
    YBFeeRate,
    CBFeeRate,
    GetFeeKind,
    CountPriceType,
    IsCalcProfit,
    IsCalcTax,
    LibID,
    BuildingFee,
    AdjustState,
    FirstFee
};
constexpr QStringView kRationColumns[] = {u"ID",
                                          u"Type",
                                          u"Code",
                                          u"Name",
                                          u"Specs",
                                          u"Unit",
                                          u"Quantity",
                                          u"GLJID",
                                          u"IsMECalc",
                                          u"UnitPrice",
                                          u"RationUnitDirectFee",
                                          u"UnitDirectFee",
                                          u"YZFeeRate",
                                          u"YBFeeRate",
                                          u"CBFeeRate",
                                          u"GetFeeKind",
                                          u"CountPriceType",
                                          u"IsCalcProfit",
                                          u"IsCalcTax",
                                          u"LibID",
                                          u"BuildingFee",
                                          u"AdjustState"};
// Catches a column added to one list only. It cannot see two names swapped, which would put values
// under the wrong attributes.
static_assert(std::size(kRationColumns) == FirstFee);

constexpr int kDirectlyPriced = 1; // RationCalcList.Type of a resource priced under the bill

QString RationStatement()
{
    QStringList columns;
    for (const QStringView column : kRationColumns)
        columns += column.toString();
    // The fee columns follow in the order of CostItems, and WriteRowFees counts on from FirstFee
    // in that same order.
    for (const CostItem& item : CostItems())
        columns += item.fee.toString();
    return u"SELECT %1 FROM RationCalcList WHERE BillsItemID = ? ORDER BY SerialNo, ID"_s.arg(columns.join(u", "));
}

QString Braceless(QString code)
{
    // "{D100Z700}" becomes "D100Z700": FormulaCode carries the bare code, whereas the terms inside
    // a formula keep their braces.
    return code.remove(u'{').remove(u'}');
}

QString RateText(double fraction, int digits)
{
    // The fraction is turned into a percentage before rounding, so the digits count places of the
    // percentage: 0.03413 with three digits gives 3.413.
    return FloatToStr(RoundToDigits(fraction * kPercent, digits));
}

} // namespace

// The statements are prepared once and bound anew for each bill, ration or resource. The one for
// consumption lines finds the code in Port_Prj by resource, type, calculation type and price,
// counting a calculation type of -1 as 0. Its left join keeps a line that has no match, with an
// empty code, and lines of type 9 are left out. The profit and tax rates are also formatted only
// once, because they are the same for all rows of the project.
TQGXMLPort::BillsWriter::BillsWriter(TQGXMLPort& port)
    : m_port(port)
    , m_project(port.Project())
    , m_out(m_buffer,
            [&] {
                XmlFormat format = port.Document().Format();
                // The output is a fragment that goes under Items. An XML declaration or byte order
                // mark in the middle of a document would make it malformed, and the depth
                // continues the outer indentation.
                format.declaration = false;
                format.byteOrderMark = false;
                format.depth = kItemsDepth;
                return format;
            }())
    , m_rations(port.Connection().Prepare(RationStatement()))
    , m_lines(port.Connection().Prepare(uR"(SELECT P.Code, G.Quantity FROM GLJList AS G
            LEFT JOIN Port_Prj AS P ON G.GLJID = P.GLJID AND G.Type = P.Type
                AND CASE WHEN G.CalculateType = -1 THEN 0 ELSE G.CalculateType END = P.CalculateType
                AND G.RationPrice = P.RationPrice
            WHERE G.RationID = ? AND G.Type <> 9 ORDER BY G.Type, G.Code, G.RGLJID)"))
    , m_portCode(port.Connection().Prepare(
          u"SELECT Code, Specs FROM Port_Prj WHERE GLJID = ? ORDER BY Type, CalculateType, RationPrice"))
    , m_profitRate(RateText(m_project.FeeRates().GetRate(RateType::Profit), kProfitDigits))
    , m_taxRate(RateText(m_project.FeeRates().GetRate(RateType::Tax), kTaxDigits))
{
}

TQGXMLPort::BillsWriter::~BillsWriter() = default;

std::vector<QByteArray> TQGXMLPort::BillsWriter::Write()
{
    // The loading steps come before the sums because a leaf without rations takes its totals from
    // the bill rows.
    ReadBills();
    ReadDrawings();
    SumBillFees();
    StepProgress(10, u"导出清单..."_s);
    for (const TKvBillsItem* top : m_project.BillsTree().TopLevelNodes())
        WriteBill(*top);
    // The writer must be finished before the chunks are taken, or the end of the text could be
    // lacking.
    m_out.Finish();
    ReportMissingResources();
    return m_buffer.TakeChunks();
}

void TQGXMLPort::BillsWriter::ReadBills()
{
    SqlStatement row = m_port.Connection().Prepare(uR"(SELECT ID, Code, B_Code, Name, Units, Quantity, DesignQuantity,
            DesignQuantity2, UnitPrice, DesignPrice, TotalPrice, InterimType, MemoStr, XS_Labour, XS_Material,
            XS_Machine, TenderUnitPrice, TenderTotalPrice, IsQDYS, RationTotalPrice FROM Bills ORDER BY ID)");
    // Columns are read by position, so the numbers below must follow the SELECT list. Most values
    // stay text and reach the attributes as stored; TotalPrice is read a second time as currency,
    // and RationTotalPrice only as currency, because SumBillFees calculates with them.
    const auto text = [&row](int column) { return row.ValueAt(column).ToString(); };
    while (row.Step()) {
        m_bills[row.IntAt(0)] = {.code = text(1),
                                 .bCode = text(2),
                                 .name = text(3),
                                 .units = NormalizeUnit(text(4)),
                                 .quantity = text(5),
                                 .designQuantity = text(6),
                                 .designQuantity2 = text(7),
                                 .unitPrice = text(8),
                                 .designPrice = text(9),
                                 .totalPrice = text(10),
                                 .interimType = text(11),
                                 .memo = text(12),
                                 .labourRatio = text(13),
                                 .materialRatio = text(14),
                                 .machineRatio = text(15),
                                 .tenderUnitPrice = text(16),
                                 .tenderTotalPrice = text(17),
                                 .isQDYS = text(18),
                                 .total = row.CurrencyAt(10),
                                 .rationTotal = row.CurrencyAt(19)};
    }
    m_billCount = static_cast<int>(m_bills.size());
}

void TQGXMLPort::BillsWriter::ReadDrawings()
{
    // The sort order matters: rows are appended as they arrive, and WriteDesignDetails numbers
    // them in that order.
    SqlStatement row = m_port.Connection().Prepare(
        u"SELECT BillsID, Name, Units, ExprsMemo, DQuantity1, MemoContext FROM DrawingQuantity "
        "ORDER BY BillsID, SerinalNo, ID");
    while (row.Step()) {
        m_drawings[row.IntAt(0)].push_back({.name = row.ValueAt(1).ToString(),
                                            .unit = NormalizeUnit(row.ValueAt(2).ToString()),
                                            .express = row.ValueAt(3).ToString(),
                                            .quantity = row.ValueAt(4).ToString(),
                                            .remark = row.ValueAt(5).ToString()});
    }
}

// Every export starts from zero: a leaf sums its rations, or without rations carries its own totals, and a parent
// sums its children.
void TQGXMLPort::BillsWriter::SumBillFees()
{
    // These two are positions in BillFeeSums, which WriteBillFees pairs by index with CostItems.
    // Reordering that list without changing them would put a bill's own totals under other items.
    constexpr std::size_t kRationBuildingFee = 12;
    constexpr std::size_t kBuildingFee = 13;
    const BillFeeTable rations = m_port.SumRationFees(Side::Budget);
    std::vector<const TKvBillsItem*> order;
    for (const TKvBillsItem* bill : m_project.BillsTree().Nodes())
        order.push_back(bill);
    int counter = 0;
    // Going backwards reaches the children before their parent, provided that Nodes lists a parent
    // before its children. Two leaves of 100 and 50 then give their parent 150; in forward order
    // it would add sums that are still zero.
    for (const TKvBillsItem* bill : std::views::reverse(order)) {
        StepProgress(1, u"汇总清单各项费用[%1/%2] %3 %4"_s.arg(++counter)
                            .arg(order.size())
                            .arg(bill->GetCode() + bill->GetB_Code(), bill->GetName()));
        BillFeeSums& fees = m_fees[bill->ID()];
        if (!bill->IsLeaf()) {
            for (const TKvBillsItem* child = bill->FirstChild(); child; child = child->NextSibling()) {
                const BillFeeSums& childFees = m_fees[child->ID()];
                for (std::size_t fee = 0; fee < fees.size(); ++fee)
                    fees[fee] += childFees[fee];
            }
        } else if (const auto own = rations.find(bill->ID()); own != rations.end()) {
            // Sums from rations take the place of the bill's stored totals and are not added to
            // them.
            fees = own->second;
        } else if (const auto row = m_bills.find(bill->ID()); row != m_bills.end()) {
            // Only these two fees are known for a leaf without rations; the others stay zero. A
            // leaf without a row in m_bills stays zero throughout.
            fees[kRationBuildingFee] = row->second.rationTotal;
            fees[kBuildingFee] = row->second.total;
        }
    }
}

QString TQGXMLPort::BillsWriter::Expression(int owner, int id) const
{
    // Gives the quantity formula only; the callers fetch formulas for amounts and design
    // quantities from ExprsData themselves.
    return m_project.ExprsData().GetExpr({static_cast<ExprOwner>(owner), ExprKind::Quantity, id});
}

void TQGXMLPort::BillsWriter::WriteBill(const TKvBillsItem& bill)
{
    const auto found = m_bills.find(bill.ID());
    // A bill without a loaded row is skipped together with its whole subtree. The return has to
    // come before WriteBillItem, since no element has been opened yet that would need closing.
    if (found == m_bills.end())
        return;
    const BillRow& row = found->second;
    StepProgress(1, u"导出清单[%1/%2] %3 %4"_s.arg(++m_written).arg(m_billCount).arg(row.code + row.bCode, row.name));
    WriteBillItem(bill, row);
    // Only a leaf of a bid shows how its price is made up; tender and control price files carry no
    // rations and resources under the bill.
    if (bill.IsLeaf() && m_port.GetExportKind() == ExportKind::Bid)
        WriteCostComposition(bill, row);
    WriteBillFees(bill.ID());
    WriteDesignDetails(bill.ID());
    // The children are written while the parent's Item is still open, which is what nests them.
    // The element that WriteBillItem opened is closed only after the last child.
    for (const TKvBillsItem* child = bill.FirstChild(); child; child = child->NextSibling())
        WriteBill(*child);
    m_out.EndElement();
}

// Opens the Item element and leaves it open for WriteBill to close. All attributes have to be
// written here, before the first child element begins.
void TQGXMLPort::BillsWriter::WriteBillItem(const TKvBillsItem& bill, const BillRow& row)
{
    const auto attribute = [this](const QString& name, const QString& value) { m_out.Attribute(name, value); };
    const bool bid = m_port.GetExportKind() == ExportKind::Bid;
    const ProjectType type = m_project.GetProjType();
    const int id = bill.ID();
    m_out.StartElement(u"Item"_s);
    attribute(u"ListCode"_s, row.code);
    attribute(u"ListName"_s, row.name);
    attribute(u"Unit"_s, row.units);
    // Num and Num1 both carry the first design quantity, and Num2 the second. Budget projects use
    // this for all their bills, a combined project only for those without a B_Code.
    const auto designQuantities = [&] {
        attribute(u"Num"_s, ZeroIfEmpty(row.designQuantity));
        attribute(u"Num1"_s, ZeroIfEmpty(row.designQuantity));
        attribute(u"Num2"_s, ZeroIfEmpty(row.designQuantity2));
        attribute(u"NumExpression"_s, m_project.ExprsData().GetExpr({ExprOwner::Bill, ExprKind::DesignQuantity, id}));
    };
    if (IsBudgetType(type)) {
        designQuantities();
    } else if (type == ProjectType::Bills) {
        attribute(u"Num"_s, ZeroIfEmpty(row.quantity));
        attribute(u"Num1"_s, ZeroIfEmpty(row.quantity));
        attribute(u"NumExpression"_s, Expression(1, id));
    } else if (type == ProjectType::BillsBudget) {
        if (!row.bCode.isEmpty()) {
            QString quantity = ZeroIfEmpty(row.quantity);
            // A leaf priced by its total alone would show quantity 0 beside an amount. With unit
            // price mode 1, no quantity formula and a total of, say, 5000, the quantity is written
            // as 1. If one of the conditions fails, the 0 stays.
            if (quantity == u"0" && Expression(1, id).isEmpty() && ZeroIfEmpty(row.totalPrice) != u"0" &&
                m_project.Property().GetUnitPriceMode() == 1 && bill.IsLeaf())
                quantity = u"1"_s;
            attribute(u"Num"_s, quantity);
            attribute(u"Num1"_s, quantity);
            attribute(u"NumExpression"_s, Expression(1, id));
        } else {
            designQuantities();
        }
        attribute(u"BillBudgetFlag"_s, BoolTo01(row.isQDYS));
    }
    // The unit price counts in a bills project, the design price in the other types. Both price
    // and sum are replaced by 0 unless a bid is exported.
    const QString price = type == ProjectType::Bills ? row.unitPrice : row.designPrice;
    attribute(u"Price"_s, bid ? ZeroIfEmpty(price) : u"0"_s);
    attribute(u"Sum"_s, bid ? ZeroIfEmpty(row.totalPrice) : u"0"_s);
    // The standard counts from zero where the table counts from one: 3 is written as 2. For 0, an
    // empty value or text that is no number, the attribute is left out.
    if (const int interim = StrToIntDef(row.interimType, 0); interim > 0)
        attribute(u"ProvisionalType"_s, QString::number(interim - 1));
    attribute(u"Remarks"_s, row.memo);
    attribute(u"MpRatio"_s, ZeroIfEmpty(row.labourRatio));
    attribute(u"MaterialRatio"_s, ZeroIfEmpty(row.materialRatio));
    attribute(u"MechRatio"_s, ZeroIfEmpty(row.machineRatio));
    attribute(u"AdjustedPrice"_s, ZeroIfEmpty(row.tenderUnitPrice));
    attribute(u"AdjustedSums"_s, ZeroIfEmpty(row.tenderTotalPrice));
    attribute(u"ItemType"_s, ItemTypeOf(bill));
    attribute(u"FormulaCode"_s, FormulaCodeOf(id));
}

QString TQGXMLPort::BillsWriter::ItemTypeOf(const TKvBillsItem& bill) const
{
    const ProjectType type = m_project.GetProjType();
    if (type == ProjectType::Bills)
        return u"1"_s;
    if (IsBudgetType(type))
        return u"0"_s;
    // A combined project holds rows of both types, told apart by B_Code. A row with neither code
    // is judged by its previous sibling, or by the next one if it is the first. If that sibling is
    // lacking or has no code either, the parent decides. For example, a note row after a bill with
    // a B_Code gives 1.
    const auto uncoded = [](const TKvBillsItem* item) {
        return item->GetCode().isEmpty() && item->GetB_Code().isEmpty();
    };
    const TKvBillsItem* reference = &bill;
    if (uncoded(&bill)) {
        reference = bill.PrevSibling() ? bill.PrevSibling() : bill.NextSibling();
        if (!reference || uncoded(reference))
            reference = bill.Parent();
    }
    // The reference is null for a top-level row without a usable sibling, and the result is then
    // 0.
    return reference && !reference->GetB_Code().isEmpty() ? u"1"_s : u"0"_s;
}

QString TQGXMLPort::BillsWriter::FormulaCodeOf(int id) const
{
    const bool bills = m_project.IsBillsProject();
    // This bill has a fixed code for each project type and does not go through the value map.
    if (id == FixedBill::Chapters)
        return bills ? u"D100Z700"_s : u"DYBF"_s;
    const QString reference = u"@%1"_s.arg(id);
    const QString code = LookupValue(GetValueMap(bills ? u"Map_Formula_Bill" : u"Map_Formula_Budget"), reference, 0, 2);
    // A bill without an entry in the map keeps its reference: with no entry for 812 the result is
    // "@812".
    return code.isEmpty() ? reference : Braceless(code);
}

void TQGXMLPort::BillsWriter::WriteCostComposition(const TKvBillsItem& bill, const BillRow& row)
{
    const int id = bill.ID();
    const QString formula = m_project.ExprsData().GetExpr({ExprOwner::Bill, ExprKind::Amount, id});
    // A formula takes precedence over rows: if the bill has one, its rations and resources are not
    // written.
    const bool formulaBill = !formula.isEmpty() || IsFixedFormulaBill(m_project, id);
    m_rations.BindInteger(0, id);
    // This step does more than test for rows: it leaves the statement on the first one, from which
    // WriteRations goes on.
    const bool hasRows = m_rations.Step();
    if (!formulaBill && !hasRows) {
        // The statement is shared, so it is reset on the paths that do not read its rows to the
        // end; the next bill binds its own number to it.
        m_rations.Reset();
        return;
    }
    m_out.StartElement(u"CostComposition"_s);
    if (formulaBill) {
        m_rations.Reset();
        m_out.StartElement(u"Formula"_s);
        m_out.Attribute(u"Name"_s, row.name);
        m_out.Attribute(u"Formulas"_s, StandardFormula(bill));
        m_out.Attribute(u"Ratio"_s, u"1"_s);
        m_out.Attribute(u"Sum"_s, row.totalPrice);
        m_out.Attribute(u"Remarks"_s, row.memo);
        m_out.EndElement();
        // The loan details belong inside CostComposition, after the Formula element, and only the
        // loan interest bill has them.
        if (id == FixedBill::LoanInterest)
            WriteLoanDetails();
    } else {
        WriteRations();
    }
    m_out.EndElement();
}

QString TQGXMLPort::BillsWriter::StandardFormula(const TKvBillsItem& bill) const
{
    const int id = bill.ID();
    QString formula = m_project.ExprsData().GetExpr({ExprOwner::Bill, ExprKind::Amount, id});
    // Bills whose formula is built into the program have no stored expression, so their text is
    // given here. In the last case the term {QTXZFY} is added only if the project has bill 39;
    // otherwise the formula would name a bill that does not exist.
    if (formula.isEmpty() && IsFixedFormulaBill(m_project, id)) {
        if (id == FixedBill::SpecialInterim)
            return u"{ZXZDHJ}"_s;
        if (id == FixedBill::ChaptersLessInterim)
            return u"{GZQDHJ}-{ZXZDHJ}"_s;
        return m_port.FindBill(kOtherNewCostsBill) ? u"{D100Z700}+{JRG}+{ZLJE}+{QTXZFY}"_s
                                                   : u"{D100Z700}+{JRG}+{ZLJE}"_s;
    }
    const qsizetype equals = formula.indexOf(u'=');
    // Text without an equals sign is passed on as it is, with any references left untranslated.
    if (equals < 0)
        return formula;
    formula.remove(equals, 1);
    // Each reference is replaced in turn and the text between them is copied. Take "=@600+@12" in
    // a project without bill 12 and a map without an entry for 600. The equals sign goes, 600 lies
    // in the free range and becomes "{@600}", and 12 becomes 0, which gives "{@600}+0".
    static const QRegularExpression kReference(u"@\\d+"_s);
    const ValueMap& map = GetValueMap(m_project.IsBillsProject() ? u"Map_Formula_Bill" : u"Map_Formula_Budget");
    QString standard;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : kReference.globalMatch(formula)) {
        // The match positions refer to the unchanged formula, so the result is built in a separate
        // string.
        standard += formula.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QString reference = match.captured();
        const std::optional<int> number = TryStrToInt(reference.mid(1));
        const bool known =
            number && ((*number >= kFirstFreeReference && *number <= kLastFreeReference) || m_port.FindBill(*number));
        // An unknown bill, or a number that does not convert, counts as 0. This keeps the formula
        // complete, as dropping the reference would leave an operator without its operand.
        if (!known) {
            standard += u'0';
            continue;
        }
        const QString code = LookupValue(map, reference, 0, 2);
        standard += code.isEmpty() ? u'{' + reference + u'}' : code;
    }
    return standard + formula.mid(last);
}

void TQGXMLPort::BillsWriter::WriteLoanDetails()
{
    const auto property = [this](const QString& name) {
        return m_port.QueryScalar(u"SELECT ItemValue FROM ProjProperty WHERE Name = ? ORDER BY ID", {name});
    };
    // The calculation mode is tested first: 1 gives method 3 whatever the other property says.
    // Otherwise expression mode 0 gives method 1, and all other values, missing ones included,
    // leave method 2.
    QString method = u"2"_s;
    if (property(u"BUILDLOANCALCMODE"_s) == u"1")
        method = u"3"_s;
    else if (property(u"BUILDLOANEXPMODE"_s) == u"0")
        method = u"1"_s;
    m_out.StartElement(u"LoanDetails"_s);
    m_out.Attribute(u"LoanMethod"_s, method);
    m_out.Attribute(u"LoanRatio"_s, property(u"BUILDLOANTOTALPROPORTION"_s));
    m_out.Attribute(u"SubsidyDeduction"_s, property(u"DEDUCTEXPR"_s));
    // TotalLoans is an attribute of LoanDetails and must be written before the first Banks element
    // opens. The table is therefore read twice, first for the sum and then for the banks.
    SqlStatement total = m_port.Connection().Prepare(u"SELECT BankMoney FROM ProjInfo ORDER BY ProjID");
    Currency loans;
    while (total.Step())
        loans += total.CurrencyAt(0);
    m_out.Attribute(u"TotalLoans"_s, loans.ToString());
    SqlStatement bank = m_port.Connection().Prepare(
        u"SELECT ProjID, ProjName, BankProportion, BankMoney, Years FROM ProjInfo ORDER BY ProjID");
    SqlStatement year = m_port.Connection().Prepare(u"SELECT YearNo, YearName, YearProportion, Principal, "
                                                    "InterestRate, Interest FROM YearLoan WHERE ProjID = ? "
                                                    "ORDER BY YearNo");
    static constexpr QStringView kBankNames[] = {u"BankName", u"BankRatio", u"BankLoanAmount", u"InterestBearingYear"};
    static constexpr QStringView kYearNames[] = {u"Annual",           u"AnnualName",   u"AnnualRatio",
                                                 u"AnnualLoanAmount", u"InterestRate", u"Interest"};
    while (bank.Step()) {
        m_out.StartElement(u"Banks"_s);
        // The offset of one skips ProjID, which is selected only to find the bank's years. The
        // names must stay in the order of the selected columns; the years below need no offset.
        for (int column = 0; column < static_cast<int>(std::size(kBankNames)); ++column)
            m_out.Attribute(kBankNames[column].toString(), bank.ValueAt(column + 1).ToString());
        year.BindInteger(0, bank.IntAt(0));
        while (year.Step()) {
            m_out.StartElement(u"InterestDetails"_s);
            for (int column = 0; column < static_cast<int>(std::size(kYearNames)); ++column)
                m_out.Attribute(kYearNames[column].toString(), year.ValueAt(column).ToString());
            m_out.EndElement();
        }
        m_out.EndElement();
    }
    m_out.EndElement();
}

QString TQGXMLPort::BillsWriter::Column(int column) const
{
    // Reads the row on which the shared statement stands at the moment, so it is valid only
    // between a successful step and the next one.
    return m_rations.ValueAt(column).ToString();
}

// The statement stands on the bill's first row.
void TQGXMLPort::BillsWriter::WriteRations()
{
    // The loop tests at its end because WriteCostComposition has already stepped onto the first
    // row; a test at the start would lose that row.
    do {
        if (m_rations.IntAt(Type) == kDirectlyPriced)
            WriteCost();
        else
            WriteNorm();
    } while (m_rations.Step());
}

void TQGXMLPort::BillsWriter::WriteCost()
{
    const auto attribute = [this](const QString& name, const QString& value) { m_out.Attribute(name, value); };
    const bool equipment = m_rations.BoolAt(IsMECalc);
    QString code;
    QString specs = Column(Specs);
    // A row without a resource number keeps an empty code and its own specification.
    if (!m_rations.IsNull(GLJID)) {
        m_portCode.BindInteger(0, m_rations.IntAt(GLJID));
        // Port_Prj can hold a resource several times, with different prices or calculation types.
        // The first in the statement's order supplies the code, and its specification is used only
        // if the row has none.
        if (m_portCode.Step()) {
            code = m_portCode.ValueAt(0).ToString();
            if (specs.isEmpty())
                specs = m_portCode.ValueAt(1).ToString();
        }
        // Only one row is read, so the statement is reset before the next resource is bound.
        m_portCode.Reset();
    }
    m_out.StartElement(u"Cost"_s);
    attribute(u"Code"_s, code);
    attribute(u"Name"_s, Column(Name));
    attribute(u"Spec"_s, specs);
    attribute(u"Unit"_s, NormalizeUnit(Column(Unit)));
    attribute(u"Num"_s, Column(Quantity));
    attribute(u"NumExpression"_s, Expression(static_cast<int>(ExprOwner::Item), m_rations.IntAt(ID)));
    // Equipment is based on its unit price, other resources on the direct fee per unit. The three
    // rates for transport, insurance and storage follow for equipment alone.
    attribute(u"BasePrice"_s, Column(equipment ? UnitPrice : RationUnitDirectFee));
    attribute(u"Price"_s, Column(UnitDirectFee));
    attribute(u"IsEquipment"_s, equipment ? u"1"_s : u"0"_s);
    if (equipment) {
        attribute(u"TransMiscRate"_s, Column(YZFeeRate));
        attribute(u"TransInsuRate"_s, Column(YBFeeRate));
        attribute(u"ProcuStorRate"_s, Column(CBFeeRate));
    }
    attribute(u"CostTypeNo"_s, m_port.FeeKindCode(Column(GetFeeKind)));
    attribute(u"ProfitRate"_s, m_profitRate);
    attribute(u"TaxRate"_s, m_taxRate);
    // The whole price counts as one kind: 1 is labour, 2 material and 3 machinery. A value of 2
    // gives the ratios 0, 100 and 0, and any other number gives 0 for all three.
    const int counted = m_rations.IntAt(CountPriceType);
    attribute(u"MpRatio"_s, counted == 1 ? u"100"_s : u"0"_s);
    attribute(u"MaterialRatio"_s, counted == 2 ? u"100"_s : u"0"_s);
    attribute(u"MechRatio"_s, counted == 3 ? u"100"_s : u"0"_s);
    attribute(u"LR"_s, m_rations.BoolAt(IsCalcProfit) ? u"1"_s : u"0"_s);
    attribute(u"SJ"_s, m_rations.BoolAt(IsCalcTax) ? u"1"_s : u"0"_s);
    WriteRowFees();
    m_out.EndElement();
}

void TQGXMLPort::BillsWriter::WriteNorm()
{
    const auto attribute = [this](const QString& name, const QString& value) { m_out.Attribute(name, value); };
    const int rationId = m_rations.IntAt(ID);
    const int libId = m_rations.IntAt(LibID);
    const QString code = Column(Code);
    TKvRAdjustData& adjustments = m_project.AdjustData();
    // The shares are joined in the order in which they are returned, so 5 and 95 give "5:95", the
    // text that replaces a mix part of the adjustments.
    QStringList shares;
    for (const TKvPBAdjustRecord& share : adjustments.ProportionsOf(rationId))
        shares += FloatToStr(share.Proportion());
    const TKvYSRateRecord* ratio = adjustments.FindYSRate(rationId);
    // A ratio of 0 means that the ration has none, and the notation then looks up the resource's
    // code instead. The lookup captures local variables by reference, so these facts must not
    // outlive this method.
    const RationAdjustFacts facts{.adjustState = Column(AdjustState),
                                  .code = code,
                                  .mixText = shares.join(u':'),
                                  .ratioValue = ratio ? ratio->YSRate() : 0,
                                  .lineCode = [&](const QString& name) -> std::optional<QString> {
                                      const TKvGLJRecord* line = m_project.GLJData().FindLineByCode(rationId, name);
                                      return line ? std::optional(line->Code()) : std::nullopt;
                                  }};
    QStringList missing;
    const QString adjustText = StandardAdjustText(facts, missing);
    for (const QString& name : missing) {
        const TKvProjBaseData& file = m_project.BaseData();
        m_missing += u"找不到工料机 %1 ：[标段]%2 [定额]%3 [工程量]%4"_s.arg(
            name, file.Catalogue().GetProjectName(file.GetManagerRecordID()), code, Column(Quantity));
    }

    m_out.StartElement(u"Norm"_s);
    attribute(u"NormLibNo"_s, m_port.LibraryCode(libId));
    // Rations of the municipal library get a D before their code: 1-1-1 is shown as D1-1-1.
    attribute(u"DisplayCode"_s, libId == m_port.m_municipalLibId ? u'D' + code : code);
    attribute(u"Name"_s, Column(Name));
    attribute(u"Unit"_s, NormalizeUnit(Column(Unit)));
    attribute(u"Num"_s, Column(Quantity));
    attribute(u"NumExpression"_s, Expression(static_cast<int>(ExprOwner::Ration), rationId));
    attribute(u"CostTypeNo"_s, m_port.FeeKindCode(Column(GetFeeKind)));
    attribute(u"ProfitRate"_s, m_profitRate);
    attribute(u"TaxRate"_s, m_taxRate);
    attribute(u"FabricationCost"_s, Column(BuildingFee));
    attribute(u"AdjustStatus"_s, adjustText);
    // Rations always count for profit and tax, unlike the resources in WriteCost, which have a
    // flag for each.
    attribute(u"LR"_s, u"1"_s);
    attribute(u"SJ"_s, u"1"_s);
    WriteRowFees();
    m_out.StartElement(u"Consume"_s);
    // The lines are those of this ration alone. One without a match in Port_Prj is still written
    // with its quantity, so an empty code is possible here.
    m_lines.BindInteger(0, rationId);
    while (m_lines.Step()) {
        m_out.StartElement(u"ConsumeItem"_s);
        attribute(u"Code"_s, m_lines.ValueAt(0).ToString());
        attribute(u"Consumption"_s, m_lines.ValueAt(1).ToString());
        m_out.EndElement();
    }
    m_out.EndElement();
    m_out.EndElement();
}

void TQGXMLPort::BillsWriter::WriteRowFees()
{
    const bool bid = m_port.GetExportKind() == ExportKind::Bid;
    m_out.StartElement(u"CostStructure"_s);
    // The column moves on with each item, which works because RationStatement appended the fee
    // columns in this same order. An empty column is written as 0.
    int column = FirstFee;
    for (const CostItem& item : CostItems()) {
        m_out.StartElement(u"CostItem"_s);
        m_out.Attribute(u"ItemNo"_s, item.code.toString());
        m_out.Attribute(u"Sum"_s, bid ? ZeroIfEmpty(Column(column)) : u"0"_s);
        m_out.EndElement();
        ++column;
    }
    m_out.EndElement();
}

void TQGXMLPort::BillsWriter::WriteBillFees(int id)
{
    const bool bid = m_port.GetExportKind() == ExportKind::Bid;
    // SumBillFees must have run before, since this only reads its sums. Parents are written as
    // well as leaves, and CostItems needs at least as many entries as the sums have. Outside a bid
    // all the items are still listed, each with the sum 0.
    const BillFeeSums& fees = m_fees[id];
    m_out.StartElement(u"CostStructure"_s);
    for (std::size_t fee = 0; fee < fees.size(); ++fee) {
        m_out.StartElement(u"CostItem"_s);
        m_out.Attribute(u"ItemNo"_s, CostItems()[fee].code.toString());
        m_out.Attribute(u"Sum"_s, bid ? fees[fee].ToString() : u"0"_s);
        m_out.EndElement();
    }
    m_out.EndElement();
}

void TQGXMLPort::BillsWriter::WriteDesignDetails(int id)
{
    // The element is written even when the bill has no drawing quantities.
    m_out.StartElement(u"DesignDetails"_s);
    if (const auto drawings = m_drawings.find(id); drawings != m_drawings.end()) {
        // The order number starts again at 1 for each bill and is counted here, so gaps in the
        // stored serial numbers do not show.
        int number = 0;
        for (const DrawingRow& row : drawings->second) {
            m_out.StartElement(u"DesignDetail"_s);
            m_out.Attribute(u"OrderNumber"_s, QString::number(++number));
            m_out.Attribute(u"Name"_s, row.name);
            m_out.Attribute(u"Unit"_s, row.unit);
            m_out.Attribute(u"Express"_s, row.express);
            m_out.Attribute(u"DesignQuantity"_s, row.quantity);
            m_out.Attribute(u"Remark"_s, row.remark);
            m_out.EndElement();
        }
    }
    m_out.EndElement();
}

// One box for all, where each ration once had its own.
void TQGXMLPort::BillsWriter::ReportMissingResources()
{
    // Nothing is shown when all resources were found; otherwise each one has its own line in the
    // box.
    if (!m_missing.isEmpty())
        ShowWarningMessage(m_missing.join(u'\n'));
}

} // namespace kovalt
