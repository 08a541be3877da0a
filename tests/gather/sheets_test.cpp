/*
 * Tests the gathers that bring the sections of one construction project together: chapter totals,
 * unit prices, resources, land compensation, dayworks and price differences. Each test creates its
 * sections in order, and a field name that ends in a section index, counted from 0, belongs to the
 * section created at that place. Most results are left in the sheets of Module(), which the next
 * run fills again; the resource and price difference gathers are objects of their own. Many
 * expected figures depend on where rounding happens, as a unit price is rounded before a total is
 * recomputed from it.
 */
#include "gather_fixture.h"

#include "gather/price_diff_gather.h"
#include "gather/resource_gather.h"
#include "model/bills/bills_item.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/sqlite.h"

#include <gmock/gmock.h>

#include <array>
#include <map>
#include <set>

namespace kovalt {
namespace {

// ID of the chapter 100 bill in a new bills project, used as the parent of added items.
constexpr int kChapter100 = 51;
constexpr int kChapter200 = 52;

// A标 has items in chapter 200 alone, with dayworks and a provisional sum; B标 has a single item in
// chapter 100. In both, the total recomputed from rounded unit prices differs from the plain sum,
// so a mix-up of the two shows.
class StandardOne : public GatherFixture
{
protected:
    void SetUp() override
    {
        NewProject(ProjectType::Bills, u"A标"_s);
        AddFigured(u"202-1"_s, {1000, 7}, kChapter200);
        AddFigured(u"202-2"_s, {10000, 3000}, kChapter200);
        SetFigures(Bill(FixedBill::DayWork), {500.4});
        SetFigures(Bill(FixedBill::ProvisionalSum), {2000});
        // A new project becomes the current one, so the item below goes to B标 and A标 has to be
        // finished first.
        NewProject(ProjectType::Bills, u"B标"_s);
        AddFigured(u"101-1"_s, {1000.5, 2}, kChapter100);
    }

    double Sheet(const QString& field)
    {
        // All sections share the first row and differ by the index in the field name.
        GatherTable& sheet = Module().StandardOne();
        return sheet.Number(sheet.Row(0), field);
    }
};

TEST_F(StandardOne, ChaptersFromRoundedUnitPricesAndPlainSums)
{
    ASSERT_TRUE(Module().GatherStandardOne(BuildProjectID(), AllSections(), true, GatherRule::ByCode));
    // 1000 / 7 is rounded to 142.86, and times 7 gives 1000.02, so 1000. 10000 / 3000 is rounded
    // to 3.33 and gives 9990. Together they make 10990, against a plain sum of 11000.
    EXPECT_EQ(Sheet(u"2ProjPrice0"_s), 10990);
    EXPECT_EQ(Sheet(u"Sum2ProjPrice0"_s), 11000);
    // 500.25 × 2 is a half, which the recomputed total takes to the even yuan and the plain sum away from zero.
    EXPECT_EQ(Sheet(u"1ProjPrice1"_s), 1000);
    EXPECT_EQ(Sheet(u"Sum1ProjPrice1"_s), 1001);
    EXPECT_EQ(Sheet(u"FirSecFee0"_s), 10990);
    // The dayworks total of 500.4 in whole yuan.
    EXPECT_EQ(Sheet(u"DatallerFee0"_s), 500);
    EXPECT_EQ(Sheet(u"ProvisionalFee0"_s), 2000);
    // B标 has no provisional sum; its field still exists and reads zero.
    EXPECT_EQ(Sheet(u"ProvisionalFee1"_s), 0);
    EXPECT_EQ(Sheet(u"2GatherPrice"_s), 10990);
    EXPECT_EQ(Sheet(u"Sum1GatherPrice"_s), 1001);
    // The plain sums of both chapters over both sections: 11000 + 1001.
    EXPECT_EQ(Sheet(u"SumFirSecGather"_s), 12001);
}

TEST_F(StandardOne, TheReportHasOneRowPerSection)
{
    ASSERT_TRUE(Module().GatherStandardOne(BuildProjectID(), AllSections(), false, GatherRule::ByCode));
    GatherTable& report = Module().StandardOneForReport();
    ASSERT_EQ(report.RowCount(), 2);
    EXPECT_EQ(report.Number(report.Row(0), u"2ProjPrice"_s), 10990);
    EXPECT_EQ(report.Number(report.Row(1), u"1ProjPrice"_s), 1000);
    // The total over all sections is in this row as well: B标 has nothing in chapter 200, but its
    // row shows the 10990 that A标 brought.
    EXPECT_EQ(report.Number(report.Row(1), u"2GatherPrice"_s), 10990);
    EXPECT_EQ(report.Text(report.Row(1), u"ProjectName"_s), "B标");
    // The place of the field is checked too, not just its name: 1ProjPrice has to stand at index
    // 2.
    EXPECT_EQ(report.Table().Fields().GetField(2)->FieldName(), "1ProjPrice");
}

// One item number in two places is priced as one group: 15000 over 4000 is 3.75 a unit, where the two bills alone
// (3.33 × 3000 and 5.00 × 1000) would give 14990. With names, Latin letters in either case name the same item.
TEST_F(GatherFixture, StandardOneGroupsTheBillsOfOneItem)
{
    // A rule, the name of the second 202-1 (the first is called Ab) and the chapter 200 total that
    // the rule should lead to.
    struct Case
    {
        GatherRule rule;
        QString secondName;
        double recomputed;
    };
    const Case cases[] = {
        {GatherRule::ByCode, u"Ac"_s, 15000},
        {GatherRule::ByCodeAndName, u"aB"_s, 15000},
        {GatherRule::ByCodeAndName, u"Ac"_s, 14990},
    };
    // All three sections exist before the first gather, so section k has column k in each run. A
    // run gathers every section by one rule, and only the column of its own case is read.
    for (int k = 0; k < std::ssize(cases); ++k) {
        NewProject(ProjectType::Bills, u"第%1标段"_s.arg(k + 1));
        // Holds the second 202-1, which puts the same number at two places in the tree of chapter
        // 200.
        const TKvBillsItem& group = AddBill({.code = u"202"_s, .name = u"组"_s, .parentId = kChapter200});
        SetFigures(AddBill({.code = u"202-1"_s, .name = u"Ab"_s, .units = u"m3"_s, .parentId = kChapter200}),
                   {10000, 3000});
        SetFigures(AddBill({.code = u"202-1"_s, .name = cases[k].secondName, .units = u"m3"_s, .parentId = group.ID()}),
                   {5000, 1000});
    }
    for (int k = 0; k < std::ssize(cases); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(Module().GatherStandardOne(BuildProjectID(), AllSections(), false, cases[k].rule));
        GatherTable& sheet = Module().StandardOne();
        EXPECT_EQ(sheet.Number(sheet.Row(0), u"2ProjPrice%1"_s.arg(k)), cases[k].recomputed);
        // Grouping changes the recomputed total alone. The plain sum is 10000 + 5000 under either
        // rule.
        EXPECT_EQ(sheet.Number(sheet.Row(0), u"Sum2ProjPrice%1"_s.arg(k)), 15000);
    }
}

// A leaf without a number counts in chapter 100 only when asked for; alone, its total is its recomputed one.
TEST_F(GatherFixture, StandardOneCountsUnnumberedItemsInTheFirstChapter)
{
    NewProject(ProjectType::Bills, u"A标"_s);
    // The leaf sits under chapter 200 but has no number to be placed by. Without a quantity there
    // is no unit price, so 100.5 is rounded as it stands: to the even 100 in the recomputed total
    // and up to 101 in the plain sum.
    SetFigures(AddBill({.code = QString(), .name = u"未编号"_s, .parentId = kChapter200}), {100.5, 0});
    ASSERT_TRUE(Module().GatherStandardOne(BuildProjectID(), AllSections(), true, GatherRule::ByCode));
    GatherTable& sheet = Module().StandardOne();
    EXPECT_EQ(sheet.Number(sheet.Row(0), u"1ProjPrice0"_s), 100);
    EXPECT_EQ(sheet.Number(sheet.Row(0), u"Sum1ProjPrice0"_s), 101);
    EXPECT_EQ(sheet.Number(sheet.Row(0), u"2ProjPrice0"_s), 0);

    // With false as the third argument the unnumbered leaf is left out. The reference taken before
    // still names the sheet, now filled by this run.
    ASSERT_TRUE(Module().GatherStandardOne(BuildProjectID(), AllSections(), false, GatherRule::ByCode));
    EXPECT_EQ(sheet.Number(sheet.Row(0), u"Sum1ProjPrice0"_s), 0);
}

} // namespace
} // namespace kovalt

namespace kovalt {
namespace {

// Adds resource and land rows by SQL to the current section's database, and reads the unit-price
// sheet back by key instead of by position.
class SideSheets : public GatherFixture
{
protected:
    void AddSection(const QString& title)
    {
        NewProject(ProjectType::Bills, title);
        Project().BaseData().FlushData();
    }

    void AddResource(const QString& code, const QString& name, int type, double amount, double price)
    {
        // Each ID is 1000 above the largest present. The price serves as base, budget and tender
        // price, and no resource added here is a main material.
        Project().GetConnection().Execute(
            u"INSERT INTO ProjectGLJ (ID, Code, LibID, Name, Specs, Unit, Amount, BasePrice, BudgetPrice, Main, New, "
            "Type, DetailType, SortParam, TenderAmount, TenderPrice) "
            "VALUES ((SELECT COALESCE(MAX(ID), 0) + 1000 FROM ProjectGLJ), ?, 0, ?, '', 't', ?, ?, ?, 0, 0, ?, 0, 0, "
            "?, ?)",
            {code, name, amount, price, price, type, amount, price});
    }

    void AddDetailRow(int billId, const QString& code, double quantity, double total, int type, int parentId = -1)
    {
        // In an empty table the IDs count up from 1, so a later row can name the first one as
        // parent 1. A parentId of -1 puts the row at the top level.
        Project().GetConnection().Execute(
            u"INSERT INTO GroundCompensate (ID, BillID, ParentID, NextSiblingID, Code, Name, Units, Quantity, "
            "TotalPrice, Type) VALUES ((SELECT COALESCE(MAX(ID), 0) + 1 FROM GroundCompensate), ?, ?, -1, ?, ?, "
            "'亩', ?, ?, ?)",
            {billId, parentId, code, u"用地"_s + code, quantity, total, type});
    }

    /// The rows of the unit-price sheet by their code, or by their name when they have none.
    std::map<QString, TlmDataRecord*> UnitPriceRows()
    {
        GatherTable& sheet = Module().ProjGather();
        std::map<QString, TlmDataRecord*> rows;
        for (TlmDataRecord* row : sheet.Rows()) {
            const QString code = sheet.Text(*row, u"B_Code"_s);
            // Rows with the same key replace one another, so a key proves that a row exists but
            // not that it is the only one.
            rows[code.isEmpty() ? sheet.Text(*row, u"Name"_s) : code] = row;
        }
        return rows;
    }

    std::set<QString> Keys(const std::map<QString, TlmDataRecord*>& rows)
    {
        // Comparing the whole set of keys also catches rows that should not be there.
        std::set<QString> keys;
        for (const auto& [key, row] : rows)
            keys.insert(key);
        return keys;
    }

    void AddGroundItem(const QString& code, double total)
    {
        // A top-level row of type 1 that has a total but no quantity.
        Project().GetConnection().Execute(
            u"INSERT INTO GroundCompensate (ID, BillID, ParentID, NextSiblingID, Code, Name, Units, TotalPrice, Type) "
            "VALUES ((SELECT COALESCE(MAX(ID), 0) + 1 FROM GroundCompensate), 1, -1, -1, ?, '征地', '亩', ?, 1)",
            {code, total});
    }
};

TEST_F(SideSheets, ResourceColumnsAddUpAcrossSections)
{
    AddSection(u"A标"_s);
    AddResource(u"5509001"_s, u"水泥"_s, 4, 10, 300);
    AddSection(u"B标"_s);
    AddResource(u"5509001"_s, u"水泥"_s, 4, 30, 320);
    TKvProjGLJGather gather(GetWorkspace().Catalogue());
    ASSERT_TRUE(gather.GatherResourceReport(BuildProjectID(), AllSections()));
    GatherTable& columns = gather.Columns();
    ASSERT_EQ(columns.RowCount(), 1);
    const TlmDataRecord& cement = columns.Row(0);
    // Amounts and sums add up first: 10 + 30 = 40 t, and 3000 + 9600 = 12600. The average price is
    // weighted by them, 12600 / 40 = 315, where the mean of 300 and 320 would be 310.
    EXPECT_EQ(columns.Number(cement, u"SumAmount"_s), 40);
    EXPECT_EQ(columns.Number(cement, u"BuildSumPrice"_s), 12600);
    EXPECT_EQ(columns.Number(cement, u"AvgBudgetPrice"_s), 315);
    EXPECT_EQ(columns.Number(cement, u"SumPrice1"_s), 9600);
    // Cement is the only material of A标, so it makes up all of that section's material cost.
    EXPECT_EQ(columns.Number(cement, u"MatePercent0"_s), 100);
    // The report form has a row for the cement of each section, while the column sheet has one for
    // both.
    EXPECT_EQ(gather.Report().RowCount(), 2);
}

TEST_F(SideSheets, GroundCompensationInWholeYuan)
{
    AddSection(u"A标"_s);
    AddGroundItem(u"01"_s, 1000.4);
    AddSection(u"B标"_s);
    AddGroundItem(u"01"_s, 2000.6);
    RunGather(GatherKind::GroundCompensation);
    GatherTable& sheet = Module().ProjGather();
    const std::vector<TlmDataRecord*> rows = sheet.Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Each section is shown in whole yuan, 1000.4 as 1000 and 2000.6 as 2001, and the two add up
    // to the 3001 in Gather.
    EXPECT_EQ(sheet.Number(*rows[0], u"ProjPrice0"_s), 1000);
    EXPECT_EQ(sheet.Number(*rows[0], u"ProjPrice1"_s), 2001);
    EXPECT_EQ(sheet.Number(*rows[0], u"Gather"_s), 3001);
    // The second row has the code 39 and carries the sheet's total.
    EXPECT_EQ(sheet.Text(*rows[1], u"B_Code"_s), "39");
    EXPECT_EQ(sheet.Number(*rows[1], u"Gather"_s), 3001);
}

TEST_F(SideSheets, UnitPricesOfAnItemAcrossSections)
{
    AddSection(u"A标"_s);
    AddFigured(u"202-1"_s, {1000, 7}, kChapter200);
    // Proportion is measured against the grand totals of the sections: 1330 of 2000 + 2000 is
    // 33.25 %.
    SetFigures(Bill(FixedBill::GrandTotal), {2000});
    AddSection(u"B标"_s);
    AddFigured(u"202-1"_s, {330, 3}, kChapter200);
    SetFigures(Bill(FixedBill::GrandTotal), {2000});
    RunGather(GatherKind::UnitPrices);
    GatherTable& sheet = Module().ProjGather();
    TlmDataRecord* item = nullptr;
    for (TlmDataRecord* row : sheet.Rows()) {
        if (sheet.Text(*row, u"B_Code"_s) == u"202-1")
            item = row;
    }
    ASSERT_TRUE(item);
    // 1000 / 7 is 142.857…, which prices the item at 7 × 142.86 = 1000.02.
    EXPECT_EQ(sheet.Number(*item, u"ProjEcoLine0"_s), 142.86);
    EXPECT_EQ(sheet.Number(*item, u"ProjPrice0"_s), 1000);
    EXPECT_EQ(sheet.Number(*item, u"ProjEcoLine1"_s), 110);
    EXPECT_EQ(sheet.Number(*item, u"Gather"_s), 1330);
    EXPECT_EQ(sheet.Number(*item, u"Amount"_s), 10);
    // The price over both sections, 1330 / 10, is kept as text with two decimals.
    EXPECT_EQ(sheet.Text(*item, u"BaseEcoLine"_s), "133.00");
    EXPECT_EQ(sheet.Number(*item, u"Proportion"_s), 33.25);
    GatherTable& report = Module().ProjGatherForReport();
    std::set<int> ids;
    for (TlmDataRecord* row : report.Rows()) {
        if (report.Text(*row, u"StrSerialNo"_s).endsWith(u"202-1"))
            ids.insert(report.Get(*row, u"ID"_s).ToInt());
    }
    // The report form has a copy of the item for each section, and the copies share one ID.
    EXPECT_EQ(ids.size(), 1u);
}

// A bills list numbers its sub-items within their items, as 清单示例.xls does: "-a" under 203-1 is 203-1-a, which
// another section may write out in full.
class SubItems : public SideSheets
{
protected:
    // A标 writes its sub-items in the short form, B标 one of them in full. Only 203-1-a therefore
    // has figures in both sections, and every test below can tell a correct pairing by it.
    void SetUp() override
    {
        AddSection(u"A标"_s);
        AddSubItem(u"101-1"_s, u"-a"_s, u"建筑工程一切险"_s, {25000, 1}, kChapter100);
        AddSubItem(u"203-1"_s, u"-a"_s, u"挖土方"_s, {156250, 12500});
        AddSubItem(u"204-1"_s, u"-a"_s, u"利用土方"_s, {105840, 10800});
        AddSection(u"B标"_s);
        AddSubItem(u"203-1"_s, u"203-1-a"_s, u"挖土方"_s, {1000, 100});
    }

    void AddSubItem(const QString& item, const QString& code, const QString& name, const Figures& figures,
                    int chapter = kChapter200)
    {
        // The item gets no figures of its own, so all amounts in these tests come from the
        // sub-items.
        const int parent = AddBill({.code = item, .name = u"清单"_s + item, .parentId = chapter}).ID();
        TKvBillsItem& subItem = AddBill({.code = code, .name = name, .units = u"m3"_s, .parentId = parent});
        SetFigures(subItem, figures);
        // All of it is built in the section's first period.
        subItem.Record().Set(TKvBillsRecord::PeriodQtyColumn(1), figures.quantity);
    }
};

TEST_F(SubItems, TheUnitPriceSheetTakesEachByItsFullCode)
{
    RunGather(GatherKind::UnitPricesWithoutApportioned);
    const std::map<QString, TlmDataRecord*> rows = UnitPriceRows();
    // The items are listed along with their sub-items. No key is a bare "-a", which three
    // different sub-items would have shared.
    EXPECT_EQ(Keys(rows),
              (std::set<QString>{u"101-1"_s, u"101-1-a"_s, u"203-1"_s, u"203-1-a"_s, u"204-1"_s, u"204-1-a"_s}));
    GatherTable& sheet = Module().ProjGather();
    const TlmDataRecord& excavation = *rows.at(u"203-1-a"_s);
    EXPECT_EQ(sheet.Text(excavation, u"Name"_s), "挖土方");
    // 156250 / 12500 in A标 and 1000 / 100 in B标. The row below adds both quantities, 12500 + 100.
    EXPECT_EQ(sheet.Number(excavation, u"ProjEcoLine0"_s), 12.5);
    EXPECT_EQ(sheet.Number(excavation, u"ProjEcoLine1"_s), 10);
    EXPECT_EQ(sheet.Number(excavation, u"Amount"_s), 12600);
    EXPECT_EQ(sheet.Number(excavation, u"Gather"_s), 157250);
    // 157250 over 12600 is 12.480…
    EXPECT_EQ(sheet.Text(excavation, u"BaseEcoLine"_s), "12.48");
    // 25000 over a quantity of 1; the next line is 105840 / 10800. Neither takes anything from the
    // other sub-items written "-a".
    EXPECT_EQ(sheet.Number(*rows.at(u"101-1-a"_s), u"ProjEcoLine0"_s), 25000);
    EXPECT_EQ(sheet.Number(*rows.at(u"204-1-a"_s), u"ProjEcoLine0"_s), 9.8);
}

TEST_F(SubItems, TheStandardOneSheetCountsThemInTheirChapters)
{
    ASSERT_TRUE(Module().GatherStandardOne(BuildProjectID(), AllSections(), true, GatherRule::ByCode));
    GatherTable& sheet = Module().StandardOne();
    // The sub-item counts in chapter 100 through the number of its item, since "-a" alone names no
    // chapter.
    EXPECT_EQ(sheet.Number(sheet.Row(0), u"1ProjPrice0"_s), 25000);
    // 12.50 × 12500 and 9.80 × 10800.
    EXPECT_EQ(sheet.Number(sheet.Row(0), u"2ProjPrice0"_s), 262090);
    EXPECT_EQ(sheet.Number(sheet.Row(0), u"2ProjPrice1"_s), 1000);
}

TEST_F(SubItems, TheBillsGatherPairsARelativeCodeWithTheSameCodeInFull)
{
    RunGather(GatherKind::Whole);
    GatherTable& sheet = Module().ProjGather();
    // The sub-items are looked up through the ID of their item, which works however their own
    // codes are written.
    const int item = Module().ProjGather().Get(RowOf(u"203-1"_s), u"ID"_s).ToInt();
    std::vector<TlmDataRecord*> subItems;
    for (TlmDataRecord* row : sheet.Rows()) {
        if (sheet.Get(*row, u"ParentID"_s).ToInt() == item)
            subItems.push_back(row);
    }
    // Two rows here would mean that "-a" and "203-1-a" had not been paired.
    ASSERT_EQ(subItems.size(), 1u);
    EXPECT_EQ(sheet.Number(*subItems[0], u"ProjPrice0"_s), 156250);
    EXPECT_EQ(sheet.Number(*subItems[0], u"ProjPrice1"_s), 1000);
    EXPECT_EQ(sheet.Number(*subItems[0], u"Gather"_s), 157250);
}

TEST_F(SubItems, ThePriceDifferenceGatherPairsARelativeCodeWithTheSameCodeInFull)
{
    // B标's first period is the construction project's second.
    Project().Property().SetPeriodBeginNum(2);
    // Project() is B标, the section added last. The gathered bills are read straight after
    // construction with no further call, so the period has to be set before this line.
    TPriceDiffGatherModel gather(Project(), AllSections());
    std::map<QString, std::vector<std::array<double, 3>>> subItems; // quantities in periods 1, 2 and in all by item
    // Each bill is filed under its parent's code. The pattern takes the sub-items of 203-1 and
    // 204-1 and leaves out that of 101-1.
    for (SqlStatement row = gather.Connection().Prepare(
             u"SELECT p.Code, b.PeriodQty1, b.PeriodQty2, b.SumQty FROM Bills b JOIN Bills p ON p.ID = b.ParentID "
             "WHERE p.Code LIKE '20%' ORDER BY b.SerialNo"_s);
         row.Step();)
        subItems[row.TextAt(0)].push_back({row.DoubleAt(1), row.DoubleAt(2), row.DoubleAt(3)});
    using Quantities = std::vector<std::array<double, 3>>;
    // A single entry shows that the pair became one bill: A标's 12500 in period 1, B标's 100 in
    // period 2.
    EXPECT_EQ(subItems[u"203-1"_s], (Quantities{{12500, 100, 12600}}));
    EXPECT_EQ(subItems[u"204-1"_s], (Quantities{{10800, 0, 10800}}));
}

TEST_F(SideSheets, ItemsNumberedFromEightOrNineWithALetterCountInHalves)
{
    AddSection(u"A标"_s);
    // This one is under chapter 100 and 801-1 under chapter 200; they are merged by number all the
    // same.
    AddFigured(u"801-1A"_s, {600, 10}, kChapter100);
    AddFigured(u"801-1"_s, {400, 4}, kChapter200);
    AddFigured(u"901-2"_s, {300, 6}, kChapter200);
    RunGather(GatherKind::UnitPricesWithoutApportioned);
    GatherTable& sheet = Module().ProjGather();
    std::map<QString, TlmDataRecord*> byCode;
    for (TlmDataRecord* row : sheet.Rows())
        byCode[sheet.Text(*row, u"B_Code"_s)] = row;
    ASSERT_FALSE(byCode.contains(u"801-1A"_s));
    ASSERT_TRUE(byCode.contains(u"801-1"_s) && byCode.contains(u"901-2"_s));
    // Half of 10 and the whole 4, with both amounts: 1000 over 9.
    EXPECT_EQ(sheet.Number(*byCode[u"801-1"_s], u"ProjAmountOne0"_s), 9);
    EXPECT_EQ(sheet.Number(*byCode[u"801-1"_s], u"ProjEcoLine0"_s), 111.11);
    EXPECT_EQ(sheet.Number(*byCode[u"801-1"_s], u"SumProjPrice0"_s), 1000);
    // A number from nine without a letter counts in full: 6 units, and 300 / 6 = 50.
    EXPECT_EQ(sheet.Number(*byCode[u"901-2"_s], u"ProjAmountOne0"_s), 6);
    EXPECT_EQ(sheet.Number(*byCode[u"901-2"_s], u"ProjEcoLine0"_s), 50);
}

TEST_F(SideSheets, ABudgetListsItsLoanInterestAndSiteConstructionFee)
{
    NewProject(ProjectType::Budget, u"A标"_s);
    SetFigures(Bill(FixedBill::LoanInterest), {300, 1});
    SetFigures(Bill(FixedBill::SiteConstruction), {200, 2});
    Project().BaseData().FlushData();
    for (const GatherKind kind : {GatherKind::UnitPrices, GatherKind::UnitPricesWithoutApportioned}) {
        RunGather(kind);
        GatherTable& sheet = Module().ProjGather();
        // Rows are counted by number, as a map of rows would hide a bill that is listed twice.
        std::map<QString, int> codes;
        for (TlmDataRecord* row : sheet.Rows())
            ++codes[sheet.Text(*row, u"Num"_s)];
        // The fee under the building works is listed once, not again among the un-apportioned items.
        EXPECT_EQ(codes[u"6"_s], 1) << static_cast<int>(kind);
        EXPECT_EQ(codes[u"11001"_s], 1) << static_cast<int>(kind);
    }
    // The sheet now holds the rows of the last run, the one without the un-apportioned items.
    GatherTable& sheet = Module().ProjGather();
    for (TlmDataRecord* row : sheet.Rows()) {
        if (sheet.Text(*row, u"Num"_s) == u"11001") {
            // The site construction fee was set to 200 for a quantity of 2, hence 100 a unit.
            EXPECT_EQ(sheet.Number(*row, u"ProjAmountOne0"_s), 2);
            EXPECT_EQ(sheet.Number(*row, u"ProjEcoLine0"_s), 100);
            EXPECT_EQ(sheet.Text(*row, u"PartID"_s), "1");
        }
    }
}

TEST_F(SideSheets, TheUnapportionedItemsOfABillsProjectLeaveOutSumsDayworksAndTheProvisionalSum)
{
    AddSection(u"A标"_s);
    // It has no code, so UnitPriceRows() files it under its name.
    TKvBillsItem& uncoded = AddBill({.name = u"安全文明施工"_s, .parentId = kChapter100});
    SetFigures(uncoded, {500});
    AddFigured(u"202-1"_s, {1000, 7}, kChapter200);
    // These bills get a figure too, so that their absence below shows they are left out and not
    // merely empty.
    for (const int id : {FixedBill::SpecialInterim, FixedBill::ChaptersLessInterim, FixedBill::DayWork,
                         FixedBill::DayWorkLabour, FixedBill::ProvisionalSum, FixedBill::GrandTotal})
        SetFigures(Bill(id), {100});
    Project().BaseData().FlushData();

    RunGather(GatherKind::UnitPrices);
    const std::map<QString, TlmDataRecord*> rows = UnitPriceRows();
    EXPECT_EQ(Keys(rows), (std::set<QString>{u"未计分摊项"_s, u"安全文明施工"_s, u"202-1"_s}));
    GatherTable& sheet = Module().ProjGather();
    const TlmDataRecord& heading = *rows.at(u"未计分摊项"_s);
    // The heading shows no sum for the items listed under it, and its OrderNum is 0.
    EXPECT_EQ(sheet.Number(heading, u"Gather"_s), 0);
    EXPECT_EQ(sheet.Get(heading, u"OrderNum"_s).ToInt(), 0);
    // Without a quantity the item is priced at its total.
    const TlmDataRecord& item = *rows.at(u"安全文明施工"_s);
    EXPECT_EQ(sheet.Number(item, u"ProjPrice0"_s), 500);
    EXPECT_EQ(sheet.Number(item, u"ProjEcoLine0"_s), 500);
    EXPECT_EQ(sheet.Text(item, u"PartID"_s), "1");

    RunGather(GatherKind::UnitPricesWithoutApportioned);
    // Without the un-apportioned items their heading goes as well.
    EXPECT_EQ(Keys(UnitPriceRows()), std::set<QString>{u"202-1"_s});
}

// Uncoded items share their place in the report form's order; among them the sections still follow one another.
TEST_F(SideSheets, UncodedItemsOfTheReportFormAreListedSectionBySection)
{
    for (const QString& title : {u"A标"_s, u"B标"_s}) {
        AddSection(title);
        SetFigures(AddBill({.name = u"安全文明施工"_s, .parentId = kChapter100}), {500});
        SetFigures(AddBill({.name = u"环境保护"_s, .parentId = kChapter100}), {300});
        Project().BaseData().FlushData();
    }
    RunGather(GatherKind::UnitPrices);
    GatherTable& report = Module().ProjGatherForReport();
    std::vector<std::pair<QString, int>> copies;
    for (TlmDataRecord* row : report.Rows()) {
        const QString name = report.Text(*row, u"Name"_s);
        // The form may list other rows, so just the two uncoded items are collected, each with the
        // index of its section.
        if (name == u"安全文明施工" || name == u"环境保护")
            copies.emplace_back(name, report.Get(*row, u"ProjectID"_s).ToInt());
    }
    // Both items of the first section come before those of the second. Sorted item by item, the
    // two copies of 安全文明施工 would stand together.
    EXPECT_THAT(copies, testing::ElementsAre(std::pair{u"安全文明施工"_s, 0}, std::pair{u"环境保护"_s, 0},
                                             std::pair{u"安全文明施工"_s, 1}, std::pair{u"环境保护"_s, 1}));
}

// B标 brings an item that A标 lacks and that the report form lists first: the copies are numbered item by item in
// the form's order, and each is written once, keeping no former number.
TEST_F(SideSheets, TheReportFormNumbersItsItemsInItsOwnOrderAndKeepsNoFormerNumbers)
{
    AddSection(u"A标"_s);
    AddFigured(u"202-1"_s, {1000, 7}, kChapter200);
    AddSection(u"B标"_s);
    AddFigured(u"202-1"_s, {330, 3}, kChapter200);
    AddFigured(u"201-1"_s, {500, 5}, kChapter200);
    RunGather(GatherKind::UnitPrices);
    GatherTable& sheet = Module().ProjGather();
    const std::map<QString, TlmDataRecord*> gathered = UnitPriceRows();
    ASSERT_TRUE(gathered.contains(u"201-1"_s) && gathered.contains(u"202-1"_s));
    // The sections brought 202-1 first.
    ASSERT_LT(sheet.Get(*gathered.at(u"202-1"_s), u"ID"_s).ToInt(),
              sheet.Get(*gathered.at(u"201-1"_s), u"ID"_s).ToInt());

    GatherTable& report = Module().ProjGatherForReport();
    std::vector<std::tuple<QString, int, int>> copies; // item, section, ID
    // Below any expected number, so the first row passes the check even with ID 0.
    int lastId = -1;
    for (TlmDataRecord* row : report.Rows()) {
        const int id = report.Get(*row, u"ID"_s).ToInt();
        // Copies of one item share an ID, so a number may repeat from row to row but must not
        // fall.
        EXPECT_GE(id, lastId) << report.Text(*row, u"StrSerialNo"_s).toStdString();
        lastId = id;
        // A row that was given a new number after it had been written would still be marked as
        // modified.
        EXPECT_FALSE(row->Modified()) << report.Text(*row, u"StrSerialNo"_s).toStdString();
        const QString item = report.Text(*row, u"Num"_s);
        if (item == u"201-1" || item == u"202-1")
            copies.emplace_back(item, report.Get(*row, u"ProjectID"_s).ToInt(), id);
    }
    EXPECT_FALSE(report.Table().HasChanges());
    ASSERT_EQ(copies.size(), 4u);
    // Other rows may come before these, so the IDs are checked relative to the first copy: 201-1
    // has this number in both sections, and 202-1 the next one.
    const int first = std::get<2>(copies[0]);
    EXPECT_THAT(copies,
                testing::ElementsAre(std::tuple{u"201-1"_s, 0, first}, std::tuple{u"201-1"_s, 1, first},
                                     std::tuple{u"202-1"_s, 0, first + 1}, std::tuple{u"202-1"_s, 1, first + 1}));
}

TEST_F(SideSheets, TheUnapportionedItemsOfABudgetLeaveOutItsSumsAndItsPreliminaryWork)
{
    NewProject(ProjectType::Budget, u"A标"_s);
    const std::pair<int, double> totals[] = {
        {17, 800},                          // 建设单位(业主)管理费, 30101
        {19, 400},                          // 工程监理费, 30103
        {9, 200},                           // 基本预备费, 401
        {116, 300},                         // 前期工作费, under the preliminary work
        {FixedBill::FourParts, 5000},       // the sum of the four parts
        {FixedBill::BudgetGrandTotal, 6000} // the grand total
    };
    for (const auto& [id, total] : totals)
        SetFigures(Bill(id), {total});
    Project().BaseData().FlushData();
    RunGather(GatherKind::UnitPrices);
    // Of the six bills with figures, three remain under the heading. The fee of the preliminary
    // work and the two sums have no row.
    EXPECT_EQ(Keys(UnitPriceRows()), (std::set<QString>{u"未计分摊项"_s, u"30101"_s, u"30103"_s, u"401"_s}));
}

TEST_F(SideSheets, LandAndDemolitionDetailIsListedByItsCode)
{
    AddSection(u"A标"_s);
    // The same code appears under both chapters and is gathered into one row: 2.5 + 1.5 = 4, and
    // 1000 + 600 = 1600.
    AddDetailRow(kChapter100, u"01"_s, 2.5, 1000, 1);
    AddDetailRow(kChapter200, u"01"_s, 1.5, 600, 1);
    AddDetailRow(kChapter200, u"02"_s, 3, 1000, 4);
    AddDetailRow(kChapter200, u"03"_s, 1, 100, 2);    // survey and design
    AddDetailRow(kChapter200, u"04"_s, 1, 100, 1, 1); // part of the first row
    for (const GatherKind kind : {GatherKind::UnitPrices, GatherKind::UnitPricesWithoutApportioned}) {
        RunGather(kind);
        const std::map<QString, TlmDataRecord*> rows = UnitPriceRows();
        // Code 03 is left out for its type and 04 because it is a child of another row. Type 4 is
        // listed just as type 1 is, and both kinds of gather give the same rows.
        ASSERT_EQ(Keys(rows), (std::set<QString>{u"01"_s, u"02"_s})) << static_cast<int>(kind);
        GatherTable& sheet = Module().ProjGather();
        // 1600 over 4.
        EXPECT_EQ(sheet.Number(*rows.at(u"01"_s), u"ProjAmountOne0"_s), 4);
        EXPECT_EQ(sheet.Number(*rows.at(u"01"_s), u"ProjEcoLine0"_s), 400);
        EXPECT_EQ(sheet.Number(*rows.at(u"01"_s), u"ProjPrice0"_s), 1600);
        // 1000 over 3 is 333.33, which prices the three at 999.99.
        EXPECT_EQ(sheet.Number(*rows.at(u"02"_s), u"ProjEcoLine0"_s), 333.33);
        EXPECT_EQ(sheet.Number(*rows.at(u"02"_s), u"ProjPrice0"_s), 1000);
        EXPECT_EQ(sheet.Number(*rows.at(u"02"_s), u"SumProjPrice0"_s), 1000);
        EXPECT_EQ(sheet.Number(*rows.at(u"02"_s), u"TenderProjPrice0"_s), 0);
    }
}

TEST_F(SideSheets, DayworksAreTheFixedBillsOfABillsProject)
{
    AddSection(u"A标"_s);
    SetFigures(Bill(FixedBill::DayWorkLabour), {120.4});
    SetFigures(Bill(FixedBill::DayWork), {120.4});
    RunGather(GatherKind::Dayworks);
    GatherTable& sheet = Module().ProjGather();
    const std::vector<TlmDataRecord*> rows = sheet.Rows();
    // The list has four rows although only two of the bills were given figures.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(sheet.Text(*rows[0], u"Name"_s), "劳务");
    // The 120.4 in whole yuan.
    EXPECT_EQ(sheet.Number(*rows[0], u"ProjPrice0"_s), 120);
    EXPECT_EQ(sheet.Text(*rows[3], u"Name"_s), "总计日工合同价");
}

TEST_F(SideSheets, DayworksAfterABillsGatherAreNumberedInTheirOwnOrder)
{
    AddSection(u"A标"_s);
    SetFigures(Bill(FixedBill::DayWork), {120.4});
    RunGather(GatherKind::Whole);
    // The same module has just gathered whole bills. Rows left over from that run, or numbering
    // carried on from it, would show in the list below, which has to be 0 to 3.
    RunGather(GatherKind::Dayworks);
    GatherTable& report = Module().ProjGatherForReport();
    std::vector<int> serialNos;
    for (const TlmDataRecord* row : report.Rows())
        serialNos.push_back(report.Get(*row, u"SerialNo"_s).ToInt());
    EXPECT_THAT(serialNos, testing::ElementsAre(0, 1, 2, 3));
}

} // namespace
} // namespace kovalt
