/*
 * Turns an owner's project, fee-rate and unit-price files into what bidders receive, and marks a
 * priced bill file as final. The functions at the end each open one file in a TStaticBills, run
 * its steps and save. The steps share one connection, that of the file opened last, and all their
 * changes go through Run. Each step returns false on failure and the callers chain them with &&,
 * so the first failure skips the rest, the saving included. Tables that a file may lack are mostly
 * tested for first, which lets one list of tables serve all three kinds of file.
 */
#include "projects/packages/static_bills.h"

#include "data/archive/database_archivers.h"
#include "foundation/messages/message_boxes.h"
#include "model/formulas/exprs_data.h"
#include "model/project/fixed_bill.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <algorithm>
#include <array>

namespace kovalt {

namespace {

const QString kOpenFailed = u"打开文件错误！"_s;
const QString kOpenThrew = u"打开固化清单文件错误！"_s;
const QString kClearFailed = u"表数据清0出错！"_s;
const QString kDeleteFailed = u"表数据清除出错！"_s;
const QString kSaveFailed = u"保存文件失败，请尝试用其它名称另存！"_s;
const QString kNoBidTotal = u"无法导出最终报价清单!请填入报价单价和报价金额后，再进行上交最终报价"_s;

const QString kPropertyTable = u"ProjProperty"_s;
// The formula rows of quantity lines, keyed by the line's ID.
constexpr int kDrawingLineFormulas = 4;
// Stored and looked up in upper case, so both SetFinalDataFlag and HasProperty convert it first.
const QString kFinalDataProperty = u"IsFinalData"_s;

// In the order of their codes, from 1.
constexpr std::array<const char16_t*, 18> kFeeKinds{u"土方",
                                                    u"石方",
                                                    u"运输",
                                                    u"路面",
                                                    u"隧道",
                                                    u"构造物Ⅰ",
                                                    u"构造物Ⅰ(不计冬)",
                                                    u"构造物Ⅱ",
                                                    u"构造物Ⅲ(桥梁)",
                                                    u"构造物Ⅲ(除桥以外不计雨夜)",
                                                    u"技术复杂大桥",
                                                    u"钢材及钢结构(桥梁)",
                                                    u"钢材及钢结构(除桥以外不计夜)",
                                                    u"费率为0",
                                                    u"路面(不计雨)",
                                                    u"构造物Ⅰ(不计雨)",
                                                    u"构造物Ⅲ(除桥以外)",
                                                    u"钢材及钢结构(除桥以外)"};

// One setting for a block of FeeParams rows. Both ends of the ID and MinorID ranges are included,
// so 101 to 110 with minor 0 stands for ten rows.
struct FeeParamRange
{
    int firstId;
    int lastId;
    int firstMinor;
    int lastMinor;
    const char16_t* param;
    const char16_t* caption;
};

// The nine ranges cover 27 rows. ID 302 appears twice on purpose of its minors: minor 0 gets "0",
// while minors 1 to 4 get "4".
constexpr std::array<FeeParamRange, 9> kFeeParams{{
    {1, 1, 0, 0, u"27", u"广东"},
    {2, 2, 0, 0, u"500", u"部颁概预算-交办公路[2016]66号"},
    {101, 110, 0, 0, u"0", u"不计"},
    {111, 111, 0, 0, u"0", u"0"},
    {201, 205, 0, 0, u"0", u"0"},
    {301, 301, 0, 0, u"0", u"不计"},
    {302, 302, 0, 0, u"0", u"0"},
    {302, 302, 1, 4, u"4", u"4"},
    {303, 305, 0, 0, u"0", u"不计"},
}};

// What a bidder must price himself: a locked bill keeps the owner's figures, any other loses them.
const QString kOwnerBillFigures = u"IndirectFee = 0, BuildingFee = 0, RationBuildingFee = 0, DesignPrice = 0, "
                                  "LimitedPrice = 0, SourceUnitPrice = 0"_s;
// Unlike the figures above, these are zeroed for locked bills too.
const QString kTenderBillFigures = u"TenderBuildingFee = 0, TenderRationBuildingFee = 0, TenderRationTotalPrice = 0, "
                                   "TenderDesignPrice = 0"_s;

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QStringList& StaticBillTables()
{
    static const QStringList tables{u"Bills"_s};
    return tables;
}

// Fees and FeeParams are absent because they are refilled with standard values, not left empty.
// Names that a file does not have do no harm, as EmptyTable passes over them.
const QStringList& StaticClearedTables()
{
    static const QStringList tables{
        u"CoeAdjust"_s, u"CountPriceList"_s, u"ElectricityCalc"_s, u"EstimateFeeRate"_s, u"ExprCalcList"_s,
        u"FTBills"_s, u"FTCalcList"_s, u"FTRation"_s, u"FZAdjust"_s, u"FZGLJ"_s, u"GLJCategory"_s, u"GLJList"_s,
        u"GLJPriceAdjust"_s, u"GradeStat"_s, u"GradeStatTotal"_s, u"GroundCompensate"_s, u"MachinePrice"_s,
        u"MaterialDatas"_s, u"MaterialGLJList"_s, u"MaterialMinorRation"_s, u"MaterialOrgPrice"_s, u"MaterialPrice"_s,
        u"MultiMinorRation"_s, u"MaterialTransPrice"_s, u"MaterialXSAdjust"_s, u"MultiMinorGLJ"_s, u"PBAdjust"_s,
        u"ProjectGLJ"_s, u"RationCalcList"_s, u"ReportTempNew08"_s, u"XSAdjust"_s, u"YearLoan"_s, u"YSRate"_s,
        u"HistoryProjects"_s, u"FeeTax"_s, u"StdFiles"_s, u"Proporties"_s, u"Property"_s, u"MaterialRationLibs"_s,
        u"MaterialRations"_s,
        // Prices and cached fees that our files hold besides.
        u"FeesStdCache"_s, u"CompositeGLJ"_s, u"Place"_s, u"Remote"_s, u"MachineDetail"_s, u"MaterialConveyance"_s,
        u"MachineLabours"_s};
    return tables;
}

TStaticBills::TStaticBills() = default;
// Destroying the archivers held by unique_ptr needs their complete types, which
// database_archivers.h brings in here.
TStaticBills::~TStaticBills() = default;

// Every later statement runs on the file opened last, because each success redirects m_connection.
// A failure warns the user and leaves both the archiver and the connection as they were.
template <class Archiver>
bool TStaticBills::Open(std::unique_ptr<Archiver>& archiver, const QString& fileName)
{
    try {
        auto opened = std::make_unique<Archiver>();
        if (!opened->SetFileName(fileName.trimmed()) || !opened->Open(CheckNotes::No)) {
            ShowWarningMessage(kOpenFailed);
            return false;
        }
        // Taken before the move, after which opened is null. The archiver itself stays at the same
        // address, so the pointer remains good.
        m_connection = &opened->GetConnection();
        archiver = std::move(opened);
        return true;
    } catch (const Error&) {
        ShowWarningMessage(kOpenThrew);
        return false;
    }
}

bool TStaticBills::OpenProjectFile(const QString& fileName)
{
    return Open(m_projectFile, fileName);
}

bool TStaticBills::OpenFeeRateFile(const QString& fileName)
{
    return Open(m_feeRateFile, fileName);
}

bool TStaticBills::OpenUnitPriceFile(const QString& fileName)
{
    return Open(m_unitPriceFile, fileName);
}

// Saves whichever of the three files are open, in the order project, fee rates, unit prices. It
// stops at the first failure, so files earlier in that order have been saved by then.
bool TStaticBills::SaveFiles()
{
    for (TKvMDBArchiver* archiver :
         std::initializer_list<TKvMDBArchiver*>{m_projectFile.get(), m_feeRateFile.get(), m_unitPriceFile.get()}) {
        if (!archiver)
            continue;
        try {
            // Deleting rows does not by itself shrink an SQLite database, so the compacting comes
            // after all the deletions and before the save.
            archiver->GetConnection().Compact();
            if (archiver->Save())
                continue;
        } catch (const Error&) {
        }
        // Reached both when Save returns false and when an exception is caught, so the two give
        // the same message.
        ErrorMessageBox(kSaveFailed, u"错误"_s);
        return false;
    }
    return true;
}

// The values fill the question marks in order. A statement that matches no row still counts as
// success; false means that no file is open, which gives no message, or that SQL failed, which
// shows the given one.
bool TStaticBills::Run(const QString& sql, std::initializer_list<Variant> values, const QString& failure)
{
    if (!IsOpened())
        return false;
    try {
        m_connection->Execute(sql, values);
        return true;
    } catch (const SqlError&) {
        ShowWarningMessage(failure);
        return false;
    }
}

bool TStaticBills::TableExists(const QString& name) const
{
    return IsOpened() && m_connection->TableExists(name);
}

bool TStaticBills::EmptyTable(const QString& name)
{
    if (!IsOpened())
        return false;
    // A missing table counts as emptied. The name is quoted because it cannot be bound as a value.
    return !TableExists(name) || Run(u"DELETE FROM %1"_s.arg(QuoteIdentifier(name)), {}, kDeleteFailed);
}

bool TStaticBills::EmptyTables(const QStringList& names)
{
    // Stops at the first table that fails, leaving the later ones untouched.
    return std::ranges::all_of(names, [this](const QString& name) { return EmptyTable(name); });
}

// Zeroes the owner's figures of unlocked bills, then the bidder's figures of all bills. Flag ends
// up mirroring Locked: 1 for a locked bill, 0 for any other. The last statement clears the totals
// of bill 9 in Bills even when that bill is locked.
bool TStaticBills::ClearBills(const QString& table, const QString& priceField)
{
    const QString bills = QuoteIdentifier(table);
    const QString price = QuoteIdentifier(priceField);
    // The form of arg with several strings fills all markers in one pass, so text put in for one
    // is not searched for the next.
    return Run(u"UPDATE %1 SET %2 = 0, TotalPrice = 0, RationTotalPrice = 0, %3 WHERE Locked = 0"_s.arg(
                   bills, price, kOwnerBillFigures),
               {}, kClearFailed) &&
           Run(u"UPDATE %1 SET Flag = ? WHERE Locked = ?"_s.arg(bills), {1, true}, kClearFailed) &&
           Run(u"UPDATE %1 SET Flag = ? WHERE Locked = ?"_s.arg(bills), {0, false}, kClearFailed) &&
           Run(u"UPDATE %1 SET HaveBookmark = 0"_s.arg(bills), {}, kClearFailed) &&
           Run(u"UPDATE %1 SET TenderUnitPrice = 0, TenderTotalPrice = 0, TenderTargetPrice = 0, "
               "TenderTargetUnitPrice = 0, IsTender_Labour = 0, IsTender_Material = 0, IsTender_Machine = 0, "
               "XS_Labour = 0, XS_Material = 0, XS_Machine = 0, XS_FeeRate = 0, XS_LabourPrice = 0, "
               "XS_MaterialPrice = 0, XS_MachinePrice = 0, %2"_s.arg(bills, kTenderBillFigures),
               {}, kClearFailed) &&
           Run(u"UPDATE Bills SET TotalPrice = 0, RationTotalPrice = 0 WHERE ID = 9"_s, {}, kClearFailed);
}

// Quantity lines of a ration or of a bill the bidder prices with their formulas, and the fees and loan amounts left
// over from the owner's calculation.
bool TStaticBills::ClearOwnerLines(const QString& billTable)
{
    // A line stays only when its RationID is 0 and its bill is locked. On a locked bill, a line
    // with RationID 0 is kept and one with RationID 5 goes.
    const bool hasLines = TableExists(u"DrawingQuantity"_s);
    if (hasLines && !Run(u"DELETE FROM DrawingQuantity WHERE RationID <> 0 OR BillsID NOT IN "
                         "(SELECT ID FROM %1 WHERE Locked <> 0)"_s.arg(QuoteIdentifier(billTable)),
                         {}, kDeleteFailed))
        return false;
    // Built after the lines are deleted, so that the formulas of deleted lines go with them.
    // Without the table there are no lines to keep formulas for, the condition is empty and all
    // formulas of this kind are deleted.
    const QString keptLines = hasLines ? u" AND RecdID NOT IN (SELECT ID FROM DrawingQuantity)"_s : QString();
    if (TableExists(u"Exprs"_s) &&
        !Run(u"DELETE FROM Exprs WHERE MajorID = %1%2"_s.arg(kDrawingLineFormulas).arg(keptLines), {}, kDeleteFailed))
        return false;
    if (TableExists(u"ProjInfo"_s) && !Run(u"UPDATE ProjInfo SET BankMoney = 0"_s, {}, kClearFailed))
        return false;
    if (!TableExists(u"FeeOthers"_s))
        return true;
    return Run(u"UPDATE FeeOthers SET EquipmentFee = 0, Profit = 0, Tax = 0, TenderEquipmentFee = 0, "
               "TenderProfit = 0, TenderTax = 0"_s,
               {}, kClearFailed);
}

// The progressive bases sum the owner's rations, and the labour prices are his, re-applied when the bidder opens it.
bool TStaticBills::ClearOwnerProperties()
{
    // The two bases keep their rows with the value 0, while the labour price rows are removed
    // altogether.
    return Run(u"UPDATE ProjProperty SET ItemValue = 0 WHERE Name IN ('CACHEPROGRESSIVEBASE1', "
               "'CACHEPROGRESSIVEBASE2')"_s,
               {}, kClearFailed) &&
           Run(u"DELETE FROM ProjProperty WHERE Name IN ('LABOURPRICE', 'MACHINELABOURPRICE')"_s, {}, kDeleteFailed);
}

// The remarks that the calculation wrote from the bills' expressions (see RemarkGoesToBidders): a formula's spells out
// the owner's totals, which the copy drops, and a plain expression's the amount of a bill the bidder prices.
bool TStaticBills::ClearFormulaRemarks(const QString& billTable)
{
    if (!TableExists(u"Exprs"_s))
        return true;
    // A live formula starts with "=", as BillFormulas takes it.
    const QString live = u"(LENGTH(TRIM(Exprs)) > 1 AND TRIM(Exprs) LIKE '=%')"_s;
    // The condition is filled in last, and its LIKE pattern survives because a percent sign
    // without a digit after it is no marker for arg.
    const auto amountExpressions = [](const QString& condition) {
        return u"SELECT RecdID FROM Exprs WHERE MajorID = %1 AND MinorID = %2 AND %3"_s
            .arg(static_cast<int>(ExprOwner::Bill))
            .arg(static_cast<int>(ExprKind::Amount))
            .arg(condition);
    };
    const QString bills = QuoteIdentifier(billTable);
    // Live formulas lose their remark on locked bills too, with the loan-interest bill as the one
    // exception. Plain expressions lose it on unlocked bills only.
    return Run(u"UPDATE %1 SET MemoStr = NULL WHERE ID <> ? AND ID IN (%2)"_s.arg(bills, amountExpressions(live)),
               {FixedBill::LoanInterest}, kClearFailed) &&
           Run(u"UPDATE %1 SET MemoStr = NULL WHERE Locked = 0 AND ID IN (%2)"_s.arg(
                   bills, amountExpressions(u"NOT "_s + live)),
               {}, kClearFailed);
}

bool TStaticBills::DeleteFormulas(bool keepLocked)
{
    if (!keepLocked)
        return Run(u"DELETE FROM Exprs"_s, {}, kDeleteFailed);
    // Formulas of quantity lines, under MajorID 4, are not touched here; ClearOwnerLines deletes
    // those whose line has gone. Which bills are locked is read from Bills.
    return Run(u"DELETE FROM Exprs WHERE MajorID = 2 OR MajorID = 3 OR "
               "(MajorID = 1 AND RecdID IN (SELECT ID FROM Bills WHERE Locked = 0))"_s,
               {}, kDeleteFailed);
}

bool TStaticBills::ResetFees()
{
    if (!TableExists(u"Fees"_s))
        return true;
    // Emptying the table first means that the inserts below cannot double a code that was there
    // before.
    if (!Run(u"DELETE FROM Fees"_s, {}, kClearFailed))
        return false;
    // Codes count from 1 and the array from 0, so code 1 takes entry 0 and code 18 the last one.
    for (int code = 1; code <= int(kFeeKinds.size()); ++code) {
        if (!Run(u"INSERT INTO Fees (Code, Name) VALUES (?, ?)"_s, {code, kFeeKinds[code - 1]}, kClearFailed))
            return false;
    }
    return true;
}

bool TStaticBills::ResetFeeParams()
{
    if (!TableExists(u"FeeParams"_s))
        return true;
    // Only updates rows: an ID and MinorID that the table lacks are not added, and that is no
    // failure.
    const QString sql = u"UPDATE FeeParams SET Param = ?, Caption = ? WHERE ID = ? AND MinorID = ?"_s;
    for (const FeeParamRange& range : kFeeParams) {
        for (int id = range.firstId; id <= range.lastId; ++id) {
            for (int minor = range.firstMinor; minor <= range.lastMinor; ++minor) {
                if (!Run(sql, {range.param, range.caption, id, minor}, kClearFailed))
                    return false;
            }
        }
    }
    return true;
}

// A missing table, a missing row and a failed query all give false, without a message.
bool TStaticBills::HasProperty(const QString& name) const
{
    if (!TableExists(kPropertyTable))
        return false;
    try {
        return m_connection->Prepare(u"SELECT 1 FROM ProjProperty WHERE Name = ?"_s, {name.toUpper()}).Step();
    } catch (const SqlError&) {
        return false;
    }
}

// Updates the flag's row if there is one, else adds it, so repeated calls do not pile up rows.
bool TStaticBills::SetFinalDataFlag(int flag)
{
    const QString name = kFinalDataProperty.toUpper();
    const QString value = QString::number(flag);
    if (HasProperty(kFinalDataProperty))
        return Run(u"UPDATE ProjProperty SET ItemValue = ? WHERE Name = ?"_s, {value, name}, kClearFailed);
    if (!IsOpened())
        return false;
    try {
        const Variant maxId = m_connection->QueryValue(u"SELECT MAX(ID) FROM ProjProperty"_s);
        // The new row follows the highest ID: after 41 comes 42, and an empty table starts at 0.
        const int id = maxId.IsNull() ? 0 : maxId.ToInt() + 1;
        return Run(u"INSERT INTO ProjProperty (ID, Name, ItemValue) VALUES (?, ?, ?)"_s, {id, name, value},
                   kClearFailed);
    } catch (const Error&) {
        ShowWarningMessage(kClearFailed);
        return false;
    }
}

// Looks at the bid total of bill 1 alone. NULL, zero, a negative total, a missing row or table and
// a failed query all count as no bid.
bool TStaticBills::HasBidTotal(const QString& table) const
{
    if (!TableExists(table))
        return false;
    try {
        const Variant total =
            m_connection->QueryValue(u"SELECT TenderTotalPrice FROM %1 WHERE ID = 1"_s.arg(QuoteIdentifier(table)));
        return !total.IsNull() && total.ToDouble() > 0;
    } catch (const Error&) {
        return false;
    }
}

// The order matters at the start: ClearFormulaRemarks finds its bills through the formulas, so it
// must finish for all the tables before DeleteFormulas removes any. The final flag is set to 0, so
// a file marked final earlier no longer is.
bool TStaticBills::Convert(const QStringList& billTables, const QStringList& emptyTables)
{
    if (!IsOpened())
        return false;
    for (const QString& table : billTables) {
        if (!ClearFormulaRemarks(table))
            return false;
    }
    if (!DeleteFormulas(true))
        return false;
    for (const QString& table : billTables) {
        if (!ClearBills(table, u"UnitPrice"_s) || !ClearOwnerLines(table))
            return false;
    }
    return EmptyTables(emptyTables) && ClearOwnerProperties() && SetFinalDataFlag(0) && ResetFees() && ResetFeeParams();
}

bool TStaticBills::MarkFinal(const QStringList& billTables)
{
    if (!IsOpened())
        return false;
    for (const QString& table : billTables) {
        // A bill table that the file lacks is passed over, but one that is there without a
        // positive total refuses the marking.
        if (TableExists(table) && !HasBidTotal(table)) {
            WarningMessageBox(kNoBidTotal, u"警告"_s);
            return false;
        }
    }
    return SetFinalDataFlag(1);
}

// When any step fails, SaveFiles is not called and the result is false.
bool MakeStaticBills(const QString& fileName)
{
    TStaticBills bills;
    return bills.OpenProjectFile(fileName) && bills.Convert(StaticBillTables(), StaticClearedTables()) &&
           bills.SaveFiles();
}

// Clears nothing: the bidder's prices stay, and the flag is the one change.
bool MakeFinalBills(const QString& fileName)
{
    TStaticBills bills;
    return bills.OpenProjectFile(fileName) && bills.MarkFinal(StaticBillTables()) && bills.SaveFiles();
}

bool ClearUnitPriceFile(const QString& fileName)
{
    TStaticBills bills;
    // A unit-price file has no bills to convert, so the shared list of tables is all that is
    // applied.
    return bills.OpenUnitPriceFile(fileName) && bills.EmptyTables(StaticClearedTables()) && bills.SaveFiles();
}

// Besides its own tables the rates cached from the owner's fee standard, and whatever else of the section's list the
// file holds.
bool ClearFeeRateFile(const QString& fileName)
{
    // The rates are emptied and then refilled with the same standard fee kinds and parameters that
    // Convert gives a section, so the two files agree.
    TStaticBills bills;
    return bills.OpenFeeRateFile(fileName) && bills.EmptyTables({u"SandTips"_s, u"StdList"_s}) &&
           bills.EmptyTables(StaticClearedTables()) && bills.ResetFees() && bills.ResetFeeParams() && bills.SaveFiles();
}

} // namespace kovalt
