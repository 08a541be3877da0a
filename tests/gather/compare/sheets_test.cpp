/*
 * Compares a submitted project with its audited version, sheet by sheet: main materials,
 * resources, bill quantities, whole bills and properties. All tests but the last choose a project
 * with Into(), add rows to it, pass the audited file and then the submitted one to a Compare
 * method of Module(), and read the GatherTable it fills. Source fields hold the submitted side and
 * Compare fields the audited side. Differ and Different fields are audited minus submitted. The
 * last test names no files and fills the module's own gather sheets instead.
 */
#include "two_files_fixture.h"

#include "foundation/settings/config_info.h"

#include "model/bills/bills_item.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/sqlite.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

// IDs of the chapter bills that a new project already has. They serve as parentId, so that an
// added item falls under chapter 100 or 200.
constexpr int kChapter100 = 51, kChapter200 = 52;

TEST_F(TwoFiles, AMainMaterialAndItsSharesOfTheMaterialAndBuildingCosts)
{
    Into(Submitted());
    // The numbers are type, amount and price, and the flag marks a main material: 100 t at 320
    // make 32000. Type 4 is a material.
    AddResource({u"5509001"_s, u"水泥"_s, u"t"_s, 4, 100, 320, true});
    // Not a main material, so it gets no row of its own. Its 50 × 60 = 3000 still belongs to the
    // 35000 of which the cement's share is taken.
    AddResource({u"5503005"_s, u"中粗砂"_s, u"m3"_s, 4, 50, 60, false});
    // The chapters' total is the building cost behind SourceBuildPercent: 32000 of 200000 is 16.00
    // %.
    SetFigures(Bill(FixedBill::Chapters), {200000});
    Into(Audited());
    AddResource({u"5509001"_s, u"水泥"_s, u"t"_s, 4, 90, 330, true});
    AddResource({u"5503005"_s, u"中粗砂"_s, u"m3"_s, 4, 50, 60, false});
    SetFigures(Bill(FixedBill::Chapters), {190000});

    ASSERT_TRUE(Module().CompareMaterials(AuditedFile(), SubmittedFile(), false));
    GatherTable& sheet = Module().Material();
    ASSERT_EQ(sheet.RowCount(), 1);
    const TlmDataRecord& cement = sheet.Row(0);
    // 32000 of 35000 and of 200000; 29700 of 32700 and of 190000.
    const std::pair<QString, double> expected[] = {
        {u"CodeSN"_s, 5509001},
        {u"SourcePrice"_s, 32000},
        {u"SourceMatePercent"_s, 91.43},
        {u"SourceBuildPercent"_s, 16.00},
        {u"ComparePrice"_s, 29700},
        {u"CompareMatePercent"_s, 90.83},
        {u"CompareBuildPercent"_s, 15.63},
        {u"DifferAmount"_s, -10},
        {u"DifferBudgetPrice"_s, 10},
        {u"DifferPrice"_s, -2300},
        {u"DifferMatePercent"_s, -0.60},
        {u"DifferBuildPercent"_s, -0.37},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, as a difference such as 90.83 − 91.43
    // need not be the very double written −0.60. The field name in the message tells which entry
    // failed.
    for (const auto& [field, value] : expected)
        EXPECT_DOUBLE_EQ(sheet.Number(cement, field), value) << field.toStdString();
    GatherTable& fees = Module().ProjFees();
    ASSERT_EQ(fees.RowCount(), 1);
    // The fees cover whole projects, sand included: 32700 − 35000. The result equals the cement's
    // DifferPrice because the sand costs the same on both sides. The building fee is 190000 −
    // 200000.
    EXPECT_EQ(fees.Number(fees.Row(0), u"DifferMateFee"_s), -2300);
    EXPECT_EQ(fees.Number(fees.Row(0), u"DifferBuildFee"_s), -10000);
    EXPECT_EQ(Module().MaterialSheetTotals().compareMaterials, 32700);
    EXPECT_EQ(Module().MaterialSheetTotals().sourceName, u"原报"_s);
}

TEST_F(TwoFiles, AMainMaterialOfOneSideAloneHasNothingOnTheOther)
{
    Into(Audited());
    // 2 × 6000 = 12000 and 3 × 10 = 30 make 12030 of materials, so the strand's share on the
    // audited side is 99.75 %.
    AddResource({u"5505001"_s, u"钢绞线"_s, u"t"_s, 4, 2, 6000, true});
    AddResource({u"B001"_s, u"外购件"_s, u"个"_s, 4, 3, 10, true});
    ASSERT_TRUE(Module().CompareMaterials(AuditedFile(), SubmittedFile(), false));
    GatherTable& sheet = Module().Material();
    const std::vector<TlmDataRecord*> rows = sheet.Rows();
    ASSERT_EQ(rows.size(), 2u);
    // A code that does not start with a digit sorts first.
    EXPECT_EQ(sheet.Text(*rows[0], u"Code"_s), u"B001"_s);
    // B001 has no value as a number, so its CodeSN is 0, whereas 5509001 in the test above becomes
    // the number itself.
    EXPECT_EQ(sheet.Number(*rows[0], u"CodeSN"_s), 0);
    EXPECT_EQ(sheet.Number(*rows[1], u"SourceAmount"_s), 0);
    // The submitted project has no materials, so its total is zero. The share has to come out as
    // 0, not as the result of dividing by zero.
    EXPECT_EQ(sheet.Number(*rows[1], u"SourceMatePercent"_s), 0);
    EXPECT_EQ(sheet.Number(*rows[1], u"ComparePrice"_s), 12000);
    EXPECT_EQ(sheet.Number(*rows[1], u"CompareMatePercent"_s), 99.75);
}

TEST_F(TwoFiles, ResourcesSideBySideWithTheTotalsOfEachType)
{
    Into(Submitted());
    // The number after the unit is the type, which decides the total row a line counts in: 1 is
    // labour, 2 a semi-finished product, 4 a material and 8 a machine.
    AddResource({u"1001001"_s, u"人工"_s, u"工日"_s, 1, 12.5, 301});
    AddResource({u"5509001"_s, u"水泥"_s, u"t"_s, 4, 3, 300});
    AddResource({u"5509001"_s, u"水泥"_s, u"t"_s, 4, 1, 350, false});
    AddResource({u"1501001"_s, u"混凝土"_s, u"m3"_s, 2, 8, 200});
    Into(Audited());
    AddResource({u"1001001"_s, u"人工"_s, u"工日"_s, 1, 12.5, 300});
    AddResource({u"5509001"_s, u"水泥"_s, u"t"_s, 4, 4, 300});
    AddResource({u"8005002"_s, u"推土机"_s, u"台班"_s, 8, 0.333, 1000.01});
    // Units are compared as the same unit however written.
    AddResource({u"5503005"_s, u"中粗砂"_s, u"m³"_s, 4, 2, 60});
    // Back to the submitted project for the other half of the sand pair. If m3 and m³ were taken
    // as different units there would be two sand rows, and the row indexes below would shift.
    Into(Submitted());
    AddResource({u"5503005"_s, u"中粗砂"_s, u"m3"_s, 4, 2, 60});

    // This mode adds four total rows after the resources, which come in the order of their codes:
    // 1001001, 5503005, 5509001, 8005002. The checks below rely on these positions.
    ASSERT_TRUE(Module().CompareResources(AuditedFile(), SubmittedFile(), GLJCompareMode::WithTypeTotals));
    GatherTable& sheet = Module().GLJCompare();
    const std::vector<TlmDataRecord*> rows = sheet.Rows();
    std::vector<QString> names;
    for (const TlmDataRecord* row : rows)
        names.push_back(sheet.Text(*row, u"Name"_s));
    // The semi-finished product is in other resources already; the second cement line is the first's.
    EXPECT_THAT(names, testing::ElementsAre(u"人工"_s, u"中粗砂"_s, u"水泥"_s, u"推土机"_s, u"人工合计"_s,
                                            u"材料合计"_s, u"机械费合计"_s, u"设备费合计"_s));
    const TlmDataRecord& labour = *rows[0];
    // 12.5 × 301 = 3762.50 against 12.5 × 300 = 3750.00: the price falls by 1 and the total by
    // 12.50.
    EXPECT_EQ(sheet.Number(labour, u"SourceTotalPrice"_s), 3762.50);
    EXPECT_EQ(sheet.Number(labour, u"CompareTotalPrice"_s), 3750.00);
    EXPECT_EQ(sheet.Number(labour, u"DifferTotalPrice"_s), -12.50);
    EXPECT_EQ(sheet.Number(labour, u"DifferPrice"_s), -1);
    // 0.333 × 1000.01 is 333.00333: cents, not hundreds.
    EXPECT_EQ(sheet.Number(*rows[3], u"CompareTotalPrice"_s), 333.00);
    EXPECT_EQ(sheet.Number(*rows[3], u"SourceTotalPrice"_s), 0);
    // The later cement line of the submitted file sets its figures: 1 t at 350.
    EXPECT_EQ(sheet.Number(*rows[2], u"SourceQuantity"_s), 1);
    EXPECT_EQ(sheet.Number(*rows[2], u"DifferQuantity"_s), 3);
    // Submitted materials are cement at 1 × 350 and sand at 2 × 60. The first cement line's 3 ×
    // 300 is replaced and not added, or the total would be 1370.
    EXPECT_EQ(sheet.Number(*rows[5], u"SourceTotalPrice"_s), 350 + 120);
    EXPECT_EQ(sheet.Number(*rows[5], u"CompareTotalPrice"_s), 1200 + 120);
    // Neither file has equipment, yet its total row is there with a difference of zero.
    EXPECT_EQ(sheet.Number(*rows[7], u"DifferTotalPrice"_s), 0);
    EXPECT_TRUE(sheet.Get(*rows[4], u"Type"_s).IsNull());
}

TEST_F(TwoFiles, ResourceFiltersShowChangedPricesOrChangedQuantities)
{
    Into(Submitted());
    AddResource({u"1001001"_s, u"人工"_s, u"工日"_s, 1, 10, 106.28});
    AddResource({u"5509001"_s, u"水泥"_s, u"t"_s, 4, 3, 300});
    AddResource({u"2001001"_s, u"钢筋"_s, u"t"_s, 4, 1, 4000});
    Into(Audited());
    // The quantity is the same and the price one cent higher, which is enough for PriceChanged and
    // leaves the row out of QuantityChanged.
    AddResource({u"1001001"_s, u"人工"_s, u"工日"_s, 1, 10, 106.29});
    AddResource({u"5509001"_s, u"水泥"_s, u"t"_s, 4, 3.000005, 300});
    AddResource({u"2001002"_s, u"螺纹钢筋"_s, u"t"_s, 4, 1, 4000});

    // The lambda returns a value, and ASSERT_TRUE works only in functions that return void, hence
    // EXPECT_TRUE. Each call compares again on the same module, so a run has to replace the rows
    // of the one before.
    const auto shown = [&](GLJCompareMode mode) {
        EXPECT_TRUE(Module().CompareResources(AuditedFile(), SubmittedFile(), mode));
        std::vector<QString> names;
        for (const TlmDataRecord* row : Module().GLJCompare().Rows())
            names.push_back(Module().GLJCompare().Text(*row, u"Name"_s));
        return names;
    };
    using testing::ElementsAre;
    // A resource renamed in the audit is two resources, one on each side.
    EXPECT_THAT(shown(GLJCompareMode::All), ElementsAre(u"人工"_s, u"钢筋"_s, u"螺纹钢筋"_s, u"水泥"_s));
    // A resource present on one side alone passes this filter and the quantity filter too. Cement
    // costs 300 in both files and drops out.
    EXPECT_THAT(shown(GLJCompareMode::PriceChanged), ElementsAre(u"人工"_s, u"钢筋"_s, u"螺纹钢筋"_s));
    // A hundred-thousandth of a tonne is no change.
    EXPECT_THAT(shown(GLJCompareMode::QuantityChanged), ElementsAre(u"钢筋"_s, u"螺纹钢筋"_s));
}

TEST_F(TwoFiles, BillItemsByNumberWithPricesFromTheirTotals)
{
    Into(Submitted());
    // Figures take the total first and the quantity second: 1300 for 12 units.
    AddFigured(u"101-1"_s, {1300, 12}, kChapter100);
    AddFigured(u"202-1"_s, {500, 5}, kChapter200);
    AddFigured(u"801-1A"_s, {600, 10}, kChapter200);
    AddFigured(u"801-1B"_s, {400, 4}, kChapter200);
    // A labourer of the day work list, numbered as the day work lists are.
    AddFigured(u"101"_s, {120, 10}, FixedBill::DayWorkLabour);
    Into(Audited());
    AddFigured(u"101-1"_s, {1000, 10}, kChapter100);
    // With neither a quantity nor a total, the unit price has to come out as 0 without a division
    // by zero.
    AddFigured(u"203-1"_s, {0, 0}, kChapter200);
    Submitted().BaseData().FlushData();

    ASSERT_TRUE(Module().CompareBillsQuantity(AuditedFile(), SubmittedFile(), false));
    GatherTable& sheet = Module().BillsQuantity();
    std::map<QString, TlmDataRecord*> byCode;
    for (TlmDataRecord* row : sheet.Rows())
        byCode[sheet.Text(*row, u"B_Code"_s)] = row;
    // Checked before value() reads these three codes, because operator[] would insert a null row
    // for a code that the sheet lacks.
    ASSERT_TRUE(byCode.contains(u"101-1"_s) && byCode.contains(u"202-1"_s) && byCode.contains(u"801-1"_s));
    // 801-1A and 801-1B are merged under their number without the letter, so neither spelling
    // keeps a row.
    EXPECT_FALSE(byCode.contains(u"801-1A"_s));
    EXPECT_FALSE(byCode.contains(u"101"_s));
    const auto value = [&](const QString& code, const QString& field) { return sheet.Number(*byCode[code], field); };
    // 1300 over 12 is 108.33 a unit, which gives 1299.96 and so 1300 again.
    EXPECT_EQ(value(u"101-1"_s, u"SourcePrice"_s), 108.33);
    EXPECT_EQ(value(u"101-1"_s, u"SourceTotalPrice"_s), 1300);
    EXPECT_EQ(value(u"101-1"_s, u"ComparePrice"_s), 100);
    // This and the next two lines are audited minus submitted: 10 − 12, 100 − 108.33 and 1000 −
    // 1300.
    EXPECT_EQ(value(u"101-1"_s, u"DifferentQuantity"_s), -2);
    EXPECT_EQ(value(u"101-1"_s, u"DifferentPrice"_s), -8.33);
    EXPECT_EQ(value(u"101-1"_s, u"DifferentTotalPrice"_s), -300);
    EXPECT_EQ(value(u"202-1"_s, u"CompareTotalPrice"_s), 0);
    // The audited file lacks 202-1, so that side counts as zero: 0 − 500.
    EXPECT_EQ(value(u"202-1"_s, u"DifferentTotalPrice"_s), -500);
    // The B item adds its amount but no quantity.
    EXPECT_EQ(value(u"801-1"_s, u"SourceQuantity"_s), 10);
    EXPECT_EQ(value(u"801-1"_s, u"SourceTotalPrice"_s), 1000);
    EXPECT_EQ(value(u"203-1"_s, u"ComparePrice"_s), 0);
    // The part after the dash is padded to three digits. As text, 101-002 then sorts before
    // 101-010, which the plain codes 101-2 and 101-10 would not do.
    EXPECT_EQ(sheet.Text(*byCode[u"101-1"_s], u"OrderCode"_s), u"101-001"_s);
    EXPECT_EQ(sheet.Text(*byCode[u"101-1"_s], u"PartID"_s), u"1"_s);
    EXPECT_EQ(sheet.Text(*byCode[u"202-1"_s], u"PartID"_s), u"2"_s);
    // The summary bills beside the chapters are no items, so nothing is left un-apportioned.
    EXPECT_FALSE(byCode.contains(QString()));
}

// A sub-item's code is relative to its item: "-a" under 203-1 and under 204-1 are two items, and an audited file
// that writes 203-1-a in full means the first of them.
TEST_F(TwoFiles, SubItemsArePairedByTheirFullCodes)
{
    // Adds an item without figures and one sub-item that carries them. The parent's number is what
    // a code such as "-a" gets its prefix from.
    const auto addSubItem = [&](const QString& item, const QString& code, const QString& name, Figures figures) {
        const int parent = AddBill({.code = item, .name = u"清单"_s + item, .parentId = kChapter200}).ID();
        SetFigures(AddBill({.code = code, .name = name, .units = u"m3"_s, .parentId = parent}), figures);
    };
    Into(Submitted());
    addSubItem(u"203-1"_s, u"-a"_s, u"挖土方"_s, {156250, 12500});
    addSubItem(u"204-1"_s, u"-a"_s, u"利用土方"_s, {105840, 10800});
    Into(Audited());
    addSubItem(u"203-1"_s, u"203-1-a"_s, u"挖土方"_s, {150000, 12000});
    addSubItem(u"204-1"_s, u"-a"_s, u"利用土方"_s, {98000, 10000});
    Submitted().BaseData().FlushData();
    Audited().BaseData().FlushData();

    ASSERT_TRUE(Module().CompareBillsQuantity(AuditedFile(), SubmittedFile(), false));
    GatherTable& quantities = Module().BillsQuantity();
    std::map<QString, TlmDataRecord*> byCode;
    for (TlmDataRecord* row : quantities.Rows())
        byCode[quantities.Text(*row, u"B_Code"_s)] = row;
    ASSERT_TRUE(byCode.contains(u"203-1-a"_s) && byCode.contains(u"204-1-a"_s));
    // A bare "-a" here would mean that the sub-items of 203-1 and 204-1 had been thrown together.
    EXPECT_FALSE(byCode.contains(u"-a"_s));
    EXPECT_EQ(quantities.Number(*byCode[u"203-1-a"_s], u"SourceTotalPrice"_s), 156250);
    EXPECT_EQ(quantities.Number(*byCode[u"203-1-a"_s], u"CompareTotalPrice"_s), 150000);
    // 98000 − 105840. Mixing in the figures of 203-1 would give another difference.
    EXPECT_EQ(quantities.Number(*byCode[u"204-1-a"_s], u"DifferentTotalPrice"_s), -7840);

    // The level comes from the shared settings and not from an argument. At the lowest level the
    // sub-items have rows of their own in this sheet.
    GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    ASSERT_TRUE(Module().CompareProjects(AuditedFile(), SubmittedFile(), false, false, {}));
    GatherTable& bills = Module().Compare();
    std::vector<TlmDataRecord*> excavation;
    for (TlmDataRecord* row : bills.Rows()) {
        if (bills.Text(*row, u"Name"_s) == u"挖土方")
            excavation.push_back(row);
    }
    // Left unpaired, "-a" and "203-1-a" would give two excavation rows, each with one side empty.
    ASSERT_EQ(excavation.size(), 1u);
    EXPECT_EQ(bills.Number(*excavation[0], u"SourcePrice"_s), 156250);
    EXPECT_EQ(bills.Number(*excavation[0], u"ComparePrice"_s), 150000);
}

TEST_F(TwoFiles, ByNumberAndNameTwoItemsOfOneNumberStayApart)
{
    // Rule 1 pairs items by number and name, rule 0 by number alone. The comparison takes the rule
    // from the settings, so it has to be set before the run that is to use it. Here the same two
    // bills give two rows and then one.
    GetConfigInfo().SetGatherBillsRules(1);
    Into(Submitted());
    AddBill({.code = u"101-1"_s, .name = u"保险费"_s, .parentId = kChapter100});
    Into(Audited());
    AddBill({.code = u"101-1"_s, .name = u"竣工文件"_s, .parentId = kChapter100});
    ASSERT_TRUE(Module().CompareBillsQuantity(AuditedFile(), SubmittedFile(), false));
    EXPECT_EQ(Module().BillsQuantity().RowCount(), 2);
    GetConfigInfo().SetGatherBillsRules(0);
    ASSERT_TRUE(Module().CompareBillsQuantity(AuditedFile(), SubmittedFile(), false));
    EXPECT_EQ(Module().BillsQuantity().RowCount(), 1);
}

TEST_F(TwoFiles, PropertiesOfBothFilesRowByRow)
{
    Into(Audited());
    Project().Property().SetValue(u"Topography", u"山岭重丘"_s);
    Project().BaseData().FlushData();
    Into(Submitted());
    Project().Property().SetValue(u"Topography", u"平原微丘"_s);
    Project().BaseData().FlushData();
    // The submitted project is still the current one, so this parameter goes into its file and the
    // audited file has no counterpart.
    Project().GetConnection().Execute(
        u"INSERT INTO FeeParams (ID, MinorID, Name, Param, Caption) VALUES (991, 0, '只在原报', 1, '一')");

    ASSERT_TRUE(Module().CompareProperties(AuditedFile(), SubmittedFile()));
    GatherTable& sheet = Module().Property();
    // Rows are found by SNID and not by position; 5 is the terrain entry that both files set to
    // different values.
    std::map<int, TlmDataRecord*> bySnid;
    for (TlmDataRecord* row : sheet.Rows())
        bySnid[sheet.Get(*row, u"SNID"_s).ToInt()] = row;
    ASSERT_TRUE(bySnid.contains(5));
    EXPECT_EQ(sheet.Text(*bySnid[5], u"Name"_s), u"地形："_s);
    EXPECT_EQ(sheet.Text(*bySnid[5], u"CompareItemValue"_s), u"山岭重丘"_s);
    EXPECT_EQ(sheet.Text(*bySnid[5], u"SourceItemValue"_s), u"平原微丘"_s);
    EXPECT_TRUE(bySnid.contains(21));
    EXPECT_FALSE(bySnid.contains(1091));
    // The name shown is the title that the fixture gave the submitted project.
    EXPECT_EQ(Module().ProjNames().Text(Module().ProjNames().Row(0), u"SourceName"_s), u"原报"_s);
}

TEST_F(TwoFiles, WhatAGatherHandsOverIsComparedAsTheFilesWouldBe)
{
    // The audited name comes first, as the audited file does elsewhere. With no files to compare,
    // the names have to be handed over too.
    Module().SetGatherNames(u"审核建设项目"_s, u"原报建设项目"_s);
    const auto addBill = [](GatherTable& sheet, double quantity, double total) {
        TlmDataRecord& row = sheet.Append();
        const std::pair<QString, Variant> values[] = {
            {u"Code"_s, u"101-1"_s}, {u"Name"_s, u"保险费"_s},  {u"Units"_s, u"总额"_s}, {u"PartID"_s, u"1"_s},
            {u"OrderNum"_s, 0},      {u"Quantity"_s, quantity}, {u"TotalPrice"_s, total}};
        for (const auto& [field, value] : values)
            sheet.Set(row, field, value);
    };
    addBill(Module().GatherCompare(), 10.004, 1000.456);
    addBill(Module().GatherSource(), 5, 600);
    // With true as the last argument, the rows in GatherCompare() and GatherSource() are compared,
    // and the file names stay empty.
    ASSERT_TRUE(Module().CompareBillsQuantity({}, {}, true));
    GatherTable& quantities = Module().BillsQuantity();
    ASSERT_EQ(quantities.RowCount(), 1);
    const TlmDataRecord& bill = quantities.Row(0);
    EXPECT_EQ(quantities.Text(bill, u"B_Code"_s), u"101-1"_s);
    EXPECT_EQ(quantities.Number(bill, u"CompareQuantity"_s), 10);
    EXPECT_EQ(quantities.Number(bill, u"CompareTotalPrice"_s), 1000.46);
    // The price is taken from the figures after rounding: 1000.46 / 10 = 100.046, so 100.05. The
    // raw 1000.456 / 10.004 would give 100.01.
    EXPECT_EQ(quantities.Number(bill, u"ComparePrice"_s), 100.05);
    EXPECT_EQ(quantities.Number(bill, u"SourcePrice"_s), 120);
    EXPECT_EQ(quantities.Number(bill, u"DifferentTotalPrice"_s), 400.46);
    EXPECT_EQ(Module().ProjNames().Text(Module().ProjNames().Row(0), u"CompareName"_s), u"审核建设项目"_s);

    Module().PrepareMaterialGatherSheets();
    // A handed-over material has one summed amount and one average price for its side, so
    // ComparePrice is 10 × 300 = 3000 and SourcePrice 8 × 310 = 2480.
    const auto addMaterial = [](GatherTable& sheet, double amount, double price) {
        TlmDataRecord& row = sheet.Append();
        const std::pair<QString, Variant> values[] = {{u"CodeDis"_s, 5509001},      {u"Name"_s, u"水泥"_s},
                                                      {u"Unit"_s, u"t"_s},          {u"SumAmount"_s, amount},
                                                      {u"AvgBudgetPrice"_s, price}, {u"Main"_s, true}};
        for (const auto& [field, value] : values)
            sheet.Set(row, field, value);
    };
    addMaterial(Module().MtlGatherCompare(), 10, 300);
    addMaterial(Module().MtlGatherSource(), 8, 310);
    GatherTable& fees = Module().ProjFees();
    TlmDataRecord& totals = fees.Append();
    // The shares are taken of these totals and not of a sum over the material rows: 3000 of 6000
    // is 50 %, while the cement alone would make 100 %.
    const std::pair<QString, double> handedOver[] = {{u"CompareMateFee"_s, 6000},
                                                     {u"CompareBuildFee"_s, 100000},
                                                     {u"SourceMateFee"_s, 5000},
                                                     {u"SourceBuildFee"_s, 80000}};
    for (const auto& [field, value] : handedOver)
        fees.Set(totals, field, value);
    ASSERT_TRUE(Module().CompareMaterials({}, {}, true));
    GatherTable& sheet = Module().Material();
    ASSERT_EQ(sheet.RowCount(), 1);
    const TlmDataRecord& cement = sheet.Row(0);
    const std::pair<QString, double> expected[] = {
        {u"ComparePrice"_s, 3000},     {u"CompareMatePercent"_s, 50},  {u"CompareBuildPercent"_s, 3},
        {u"SourcePrice"_s, 2480},      {u"SourceMatePercent"_s, 49.6}, {u"SourceBuildPercent"_s, 3.1},
        {u"DifferBudgetPrice"_s, -10}, {u"DifferPrice"_s, 520},
    };
    for (const auto& [field, value] : expected)
        EXPECT_DOUBLE_EQ(sheet.Number(cement, field), value) << field.toStdString();
    // The differences are written into the row that was handed over, so there is still one: 6000 −
    // 5000 and 100000 − 80000.
    EXPECT_EQ(fees.RowCount(), 1);
    EXPECT_EQ(fees.Number(fees.Row(0), u"DifferMateFee"_s), 1000);
    EXPECT_EQ(fees.Number(fees.Row(0), u"DifferBuildFee"_s), 20000);
}

} // namespace
} // namespace kovalt
