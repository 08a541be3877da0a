#include "gather/gather_fixture.h"

#include "foundation/settings/config_info.h"
#include "gather/report_requests.h"
#include "model/project/project_base_data.h"
#include "model/project/project_list.h"
#include "platform/paths.h"
#include "projects/example_project.h"
#include "projects/workspace.h"
#include "support/home_fixture.h"
#include "support/recorded_progress.h"

#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

class BudgetGather : public GatherFixture
{
protected:
    void SetUp() override
    {
        for (const auto& [title, bill, grand] :
             {std::tuple{u"A标"_s, Figures{1000, 10}, 5000.0}, std::tuple{u"B标"_s, Figures{3600, 30}, 15000.0}}) {
            NewProject(ProjectType::Budget, title);
            m_billId = AddFigured(u"10201"_s, bill).ID();
            SetFigures(Bill(FixedBill::BudgetGrandTotal), {grand});
        }
    }

    int m_billId = 0;
};

// Opening the sections is most of a gather's time: the user sees each one being opened.
TEST_F(BudgetGather, EachSectionOpenedIsAStepOfTheProgressWindow)
{
    RecordedProgress progress;
    {
        const ProgressDisplayScope shown(progress);
        RunGather(GatherKind::Whole);
    }
    EXPECT_EQ(progress.shown.filter(u"第"_s), (QStringList{u"正在处理，请稍候>>> 正在汇总第1个项目[A标]"_s,
                                                           u"正在处理，请稍候>>> 正在汇总第2个项目[B标]"_s}));
}

TEST_F(BudgetGather, TotalsIndicatorAndShareOfTwoSections)
{
    RunGather(GatherKind::Whole);
    EXPECT_EQ(Value(u"10201"_s, u"Gather"_s), 4600);
    EXPECT_EQ(Value(u"10201"_s, u"Amount"_s), "40.000");
    EXPECT_EQ(Value(u"10201"_s, u"EcoLine"_s), "115.00");
    EXPECT_EQ(Value(u"10201"_s, u"Proportion"_s), 23);
    EXPECT_EQ(Value(u"10201"_s, u"ProjPrice0"_s), 1000);
    EXPECT_EQ(Value(u"10201"_s, u"ProjPrice1"_s), 3600);
}

// A cost per unit means nothing without units: a lump sum shows its total and leaves the indicator empty.
TEST_F(BudgetGather, WithoutAQuantityTheIndicatorIsEmpty)
{
    AddFigured(u"10202"_s, {.total = 2500});
    RunGather(GatherKind::Whole);
    EXPECT_EQ(Value(u"10202"_s, u"Gather"_s), 2500);
    EXPECT_EQ(Value(u"10202"_s, u"Amount"_s), "0.000");
    EXPECT_EQ(Module().ProjGather().Text(RowOf(u"10202"_s), u"EcoLine"_s), QString());
}

TEST_F(BudgetGather, DeviationsFromTheAverageUnitPrice)
{
    RunGather(GatherKind::DetailedDeviation, GatherLevel::Lowest, -1);
    EXPECT_EQ(Value(u"10201"_s, u"BaseEcoLine"_s), "115.00");
    EXPECT_EQ(Value(u"10201"_s, u"ProjEcoLine0"_s), 100);
    EXPECT_EQ(Value(u"10201"_s, u"ProjEcoLine1"_s), 120);
    EXPECT_EQ(Value(u"10201"_s, u"ProjDifferEcoLine0"_s), -15);
    EXPECT_EQ(Value(u"10201"_s, u"ProjDifferEcoLine1"_s), 5);
    EXPECT_EQ(Value(u"10201"_s, u"ProjProportion0"_s), 20);
    EXPECT_EQ(Value(u"10201"_s, u"ProjProportion1"_s), 24);
}

TEST_F(BudgetGather, ABaseSectionGivesItsUnitPriceAndAMissingBillDeviatesByItAll)
{
    NewProject(ProjectType::Budget, u"C标"_s);
    RunGather(GatherKind::UnitPriceDeviation, GatherLevel::Lowest, 1);
    EXPECT_EQ(Value(u"10201"_s, u"BaseEcoLine"_s), "120.00");
    EXPECT_EQ(Value(u"10201"_s, u"ProjDifferEcoLine0"_s), -20);
    EXPECT_EQ(Value(u"10201"_s, u"ProjDifferEcoLine2"_s), -120);
}

TEST_F(BudgetGather, TheReportHasARowForEachSection)
{
    RunGather(GatherKind::Whole);
    GatherTable& report = Module().ProjGatherForReport();
    std::vector<std::pair<int, double>> rows;
    for (TlmDataRecord* row : report.Rows()) {
        if (report.Text(*row, u"Num"_s) == u"10201")
            rows.emplace_back(report.Get(*row, u"ProjectID"_s).ToInt(), report.Number(*row, u"ProjPrice"_s));
    }
    EXPECT_THAT(rows, testing::ElementsAre(std::pair{0, 1000.0}, std::pair{1, 3600.0}));
    EXPECT_EQ(Module().ProjData().Get(Module().ProjData().Row(0), u"BuildProjName"_s),
              Project().Property().GetBuildProjectName());
}

// A report lets go of the gathered rows once their report form is written: the form keeps every value it was given,
// and the module gathers again as before.
TEST_F(BudgetGather, TheReportFormKeepsItsValuesWhenTheGatheredRowsAreLetGo)
{
    RunGather(GatherKind::Whole);
    GatherTable& report = Module().ProjGatherForReport();
    const auto cells = [&report] {
        std::vector<Variant> values;
        for (const TlmDataRecord* row : report.Rows()) {
            for (int field = 0; field < report.Table().FieldCount(); ++field)
                values.push_back(row->GetValue(field).GetAsVariant());
        }
        return values;
    };
    const std::vector<Variant> written = cells();
    ASSERT_FALSE(written.empty());

    Module().ReleaseGatheredRows();
    EXPECT_EQ(Module().ProjGather().RowCount(), 0);
    EXPECT_EQ(cells(), written);
    RunGather(GatherKind::Whole);
    EXPECT_EQ(Value(u"10201"_s, u"Gather"_s), 4600);
    EXPECT_EQ(cells(), written);
}

TEST_F(BudgetGather, UnrelatedBillsOfTwoFilesStayApartWhateverTheirIDs)
{
    // Both sections gave their first own bill the same ID; only the fixed bills match by ID.
    NewProject(ProjectType::Budget, u"C标"_s);
    TKvBillsItem& other = AddFigured(u"10301"_s, {700, 7});
    ASSERT_EQ(other.ID(), m_billId);
    RunGather(GatherKind::Whole);
    EXPECT_EQ(Value(u"10201"_s, u"Gather"_s), 4600);
    EXPECT_EQ(Value(u"10301"_s, u"Gather"_s), 700);
    EXPECT_EQ(Value(u"10301"_s, u"ProjPrice2"_s), 700);
}

TEST_F(BudgetGather, ABillsSectionIsLeftOutOfABudgetGatherWithAWarning)
{
    NewProject(ProjectType::Bills, u"清单标"_s);
    ExpectWarning(u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n清单标"_s);
    RunGather(GatherKind::Whole);
    EXPECT_EQ(Module().SectionCount(), 2);
    EXPECT_EQ(Value(u"10201"_s, u"Gather"_s), 4600);
}

// The sections left out stay the same on every run over one construction project: they are named once.
TEST_F(BudgetGather, TheSectionsLeftOutAreNamedOncePerConstructionProject)
{
    NewProject(ProjectType::Bills, u"清单标"_s);
    ExpectWarning(u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n清单标"_s);
    EXPECT_EQ(AllSections().size(), 2u);
    EXPECT_EQ(AllSections().size(), 2u);
    VerifyPrompts();
    // Gathering the other family leaves out others, which are named.
    ExpectWarning(u"以下项目未参与汇总：\r\nA标\r\nB标"_s);
    EXPECT_EQ(Module().OfferedSections(BuildProjectID(), ProjectType::Bills).size(), 1u);
}

TEST_F(BudgetGather, AtTheFirstLevelOnlyTheTopTwoDepthsAppear)
{
    AddFigured(u"1020101"_s, {100, 1}, Project().BillsTree().FirstNode()->FirstChild()->ID());
    RunGather(GatherKind::Whole, GatherLevel::Xiang);
    EXPECT_NO_THROW(RowOf(u"10201"_s));
    EXPECT_THROW(RowOf(u"1020101"_s), Error);
}

TEST_F(BudgetGather, AReportGathersEachGroupOnceWithOneDialog)
{
    int asked = 0;
    GatherReportRequests requests(GetWorkspace().Catalogue(), Project(),
                                  {.sections = [&](const SectionList& offered, SelectionMode mode) {
                                      ++asked;
                                      return std::optional(SectionChoice{GatherSelection(offered, mode).Ticked()});
                                  }});
    const TlmDataView* rows = requests.Answer(3);
    const TlmDataView* header = requests.Answer(101);
    requests.Answer(155);
    EXPECT_EQ(requests.Answer(3), rows);
    EXPECT_EQ(asked, 1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->RecordCount(), 1);
    EXPECT_EQ(rows->RecordCount() % 2, 0);
    EXPECT_EQ(requests.Answer(999), nullptr);
}

// The deviation sheet's dialog chose B标 as the base; the summary that follows shares its gather, and takes B标's unit
// price of 3600 / 30 as the base even though the sheets of the deviation report were let go of in between.
TEST_F(BudgetGather, AFinishedReportLetsGoOfItsSheetsButNotOfTheBaseSectionChosen)
{
    GatherReportRequests requests(
        GetWorkspace().Catalogue(), Project(), {.sections = [](const SectionList& offered, SelectionMode mode) {
            return std::optional(SectionChoice{.sections = GatherSelection(offered, mode).Ticked(), .base = 1});
        }});
    requests.Answer(12);
    requests.FinishReport();
    requests.StartReport();
    const TlmDataView* rows = requests.Answer(3);
    ASSERT_NE(rows, nullptr);
    const int num = rows->FindColumn(u"Num")->Field()->GetIndex();
    const int base = rows->FindColumn(u"BaseEcoLine")->Field()->GetIndex();
    QStringList bases;
    for (int row = 0; row < rows->RecordCount(); ++row) {
        const TlmDataRecord& record = *rows->GetRecord(row);
        if (record.GetValue(num).GetAsString() == u"10201")
            bases << record.GetValue(base).GetAsString();
    }
    EXPECT_EQ(bases, (QStringList{u"120.00"_s, u"120.00"_s}));
}

// A budget's summary gathers the budgets of its construction project, also where a bills list comes first there.
TEST_F(GatherFixture, ABudgetsReportGathersTheBudgetsAndLeavesOutTheBillsLists)
{
    NewProject(ProjectType::Bills, u"清单标"_s);
    for (const QString& title : {u"A标"_s, u"B标"_s}) {
        NewProject(ProjectType::Budget, title);
        AddFigured(u"10201"_s, {1000, 10});
    }
    TKvProject& budget = Project();
    QStringList offeredNames;
    GatherReportRequests requests(GetWorkspace().Catalogue(), budget,
                                  {.sections = [&](const SectionList& offered, SelectionMode mode) {
                                      for (const TProjChapterSum& section : offered)
                                          offeredNames << section.name;
                                      return std::optional(SectionChoice{GatherSelection(offered, mode).Ticked()});
                                  }});
    ExpectWarning(u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n清单标"_s);
    const TlmDataView* rows = requests.Answer(3);
    EXPECT_EQ(offeredNames, (QStringList{u"A标"_s, u"B标"_s}));
    ASSERT_NE(rows, nullptr);
    // A row for each section of each gathered bill.
    EXPECT_GT(rows->RecordCount(), 0);
    EXPECT_EQ(rows->RecordCount() % 2, 0);
}

// Only the one bills tree keeps to a family: the sheets that read each section by itself offer every section.
TEST_F(BudgetGather, SheetsWithoutABillsTreeOfferBothFamilies)
{
    NewProject(ProjectType::Bills, u"清单标"_s);
    for (const int number : {152, 162, 17, 51, 6, 5, 9}) {
        int offeredCount = 0;
        GatherReportRequests requests(GetWorkspace().Catalogue(), Project(),
                                      {.sections = [&](const SectionList& offered, SelectionMode mode) {
                                          offeredCount = static_cast<int>(offered.size());
                                          return std::optional(SectionChoice{GatherSelection(offered, mode).Ticked()});
                                      }});
        ASSERT_NE(requests.Answer(number), nullptr) << number;
        EXPECT_EQ(offeredCount, 3) << number;
    }
    ASSERT_TRUE(
        Module().GatherIndicators00(BuildProjectID(), CollectSections(GetWorkspace().Catalogue(), BuildProjectID())));
    EXPECT_EQ(Module().SectionCount(), 3);
}

TEST_F(BudgetGather, CancellingTheDialogEndsTheReport)
{
    GatherReportRequests requests(
        GetWorkspace().Catalogue(), Project(),
        {.sections = [](const SectionList&, SelectionMode) { return std::optional<SectionChoice>(); }});
    EXPECT_THROW(requests.Answer(12), Abort);
}

// The summary and the deviation sheets share one gather in the reports window, as its base section does: the average
// chosen for a deviation sheet holds for the summary that follows. 202-1-a costs 125 a unit in A标 and 150 in B标,
// on 1 and 3 units: 575 over 4 is 143.75.
TEST_F(GatherFixture, TheBaseSectionChosenForOneReportHoldsForTheNext)
{
    for (const auto& [title, figures] : {std::pair{u"A标"_s, Figures{125, 1}}, std::pair{u"B标"_s, Figures{450, 3}}}) {
        NewProject(ProjectType::Bills, title);
        const int item = AddBill({.code = u"202-1"_s, .name = u"清理与掘除"_s, .parentId = 52}).ID();
        SetFigures(AddBill({.code = u"202-1-a"_s, .name = u"清理现场"_s, .units = u"m2"_s, .parentId = item}), figures);
    }
    GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    int base = -1;
    GatherReportRequests requests(GetWorkspace().Catalogue(), Project(),
                                  {.sections = [&](const SectionList& offered, SelectionMode mode) {
                                      SectionChoice choice{GatherSelection(offered, mode).Ticked()};
                                      if (mode == SelectionMode::WithBasePrice)
                                          choice.base = base;
                                      return std::optional(choice);
                                  }});
    ASSERT_NE(requests.Answer(12), nullptr);
    requests.Answer(107);
    base = 0; // the summary's dialog has no base to choose
    const TlmDataView* rows = requests.Answer(3);
    ASSERT_NE(rows, nullptr);
    const TlmFieldList& fields = rows->DataSet()->Fields();
    const auto at = [&](QStringView field) { return fields.FindField(field)->GetIndex(); };
    std::vector<std::pair<QString, double>> item;
    for (int row = 0; row < rows->RecordCount(); ++row) {
        const TlmDataRecord& record = *rows->GetRecord(row);
        if (record.GetValue(at(u"Num")).GetAsString() == u"202-1-a")
            item.emplace_back(record.GetValue(at(u"BaseEcoLine")).GetAsString(),
                              record.GetValue(at(u"ProjDifferEcoLine")).GetAsFloat());
    }
    EXPECT_THAT(item, testing::ElementsAre(std::pair{u"143.75"_s, -18.75}, std::pair{u"143.75"_s, 6.25}));
}

using TwinBillsGather = GatherFixture;

TEST_F(TwinBillsGather, ALaterBillJoinsTheFirstOfTwoSiblingsWithItsCode)
{
    NewProject(ProjectType::Budget, u"A标"_s);
    AddFigured(u"10201"_s, {1000, 10});
    AddFigured(u"10201"_s, {300, 3});
    NewProject(ProjectType::Budget, u"B标"_s);
    AddFigured(u"10201"_s, {50, 1});
    RunGather(GatherKind::Whole);
    GatherTable& sheet = Module().ProjGather();
    std::vector<std::pair<double, double>> columns;
    for (TlmDataRecord* row : sheet.Rows()) {
        if (sheet.Text(*row, u"Num"_s) == u"10201")
            columns.emplace_back(sheet.Number(*row, u"ProjPrice0"_s), sheet.Number(*row, u"ProjPrice1"_s));
    }
    EXPECT_THAT(columns, testing::ElementsAre(std::pair{1000.0, 50.0}, std::pair{300.0, 0.0}));
}

// Row of a fixed bill, which has no code.
const TlmDataRecord& FixedRow(const GatherTable& sheet, int id)
{
    for (const TlmDataRecord* row : sheet.Rows()) {
        if (sheet.Get(*row, u"ID"_s).ToInt() == id)
            return *row;
    }
    throw Error(u"No gathered row for bill %1"_s.arg(id));
}

// 暂列金额 is a sum of money: the quantity 1 that an amount typed into it leaves adds up to nothing over the sections,
// and there is no cost per unit of it.
TEST_F(GatherFixture, TheProvisionalSumOfBillsListsHasNoQuantity)
{
    for (const QString& title : {u"A标"_s, u"B标"_s}) {
        NewProject(ProjectType::Bills, title);
        SetFigures(Bill(FixedBill::ProvisionalSum), {.total = 1000, .quantity = 1});
    }
    RunGather(GatherKind::Whole);
    const GatherTable& sheet = Module().ProjGather();
    const TlmDataRecord& row = FixedRow(sheet, FixedBill::ProvisionalSum);
    EXPECT_EQ(sheet.Number(row, u"Gather"_s), 2000);
    EXPECT_EQ(sheet.Text(row, u"Amount"_s), u"0.000"_s);
    EXPECT_EQ(sheet.Text(row, u"EcoLine"_s), QString());
    EXPECT_EQ(sheet.Number(row, u"ProjEcoLine0"_s), 0);
}

// A bills section whose tender calculation has not run yet has a tender grand total of 0.
TEST_F(GatherFixture, TheSectionsWithoutTenderFiguresAreKnown)
{
    for (const auto& [title, figures] :
         {std::pair{u"A标"_s, Figures{.total = 5000}}, std::pair{u"B标"_s, Figures{.total = 5000, .tenderTotal = 5200}},
          std::pair{u"C标"_s, Figures{}}}) {
        NewProject(ProjectType::Bills, title);
        SetFigures(Bill(FixedBill::GrandTotal), figures);
    }
    RunGather(GatherKind::Whole);
    EXPECT_EQ(Module().SectionsWithoutTender(), QStringList{u"A标"_s});
}

// Three bills sections, the last two with the same quantity of one bill.
class BillsReportForm : public GatherFixture
{
protected:
    void SetUp() override
    {
        for (const auto& [title, figures] :
             {std::pair{u"A标"_s, Figures{1000, 10, 1100}}, std::pair{u"B标"_s, Figures{3600, 30, 3000}},
              std::pair{u"C标"_s, Figures{500, 30, 600}}}) {
            NewProject(ProjectType::Bills, title);
            AddFigured(u"10201"_s, figures);
        }
    }
};

TEST_F(BillsReportForm, EachSectionsCopyOfARowHasItsOwnFiguresAndTheSharedTexts)
{
    RunGather(GatherKind::Whole);
    GatherTable& report = Module().ProjGatherForReport();
    using Copy = std::tuple<int, QString, QString, double, double, QString, QString, QString>;
    std::vector<Copy> copies;
    for (TlmDataRecord* row : report.Rows()) {
        if (report.Text(*row, u"Num"_s) != u"10201")
            continue;
        copies.emplace_back(report.Get(*row, u"ProjectID"_s).ToInt(), report.Text(*row, u"ProjectName"_s),
                            report.Text(*row, u"ProjAmount"_s), report.Number(*row, u"TenderProjPrice"_s),
                            report.Number(*row, u"Amount1"_s), report.Text(*row, u"Name"_s),
                            report.Text(*row, u"TenderEcoLine"_s), report.Text(*row, u"TenderBaseEcoLine"_s));
    }
    // 70 in all at a tender total of 4,700: 67.14 a unit; the first section's unit price, 100, is the base.
    EXPECT_THAT(copies,
                testing::ElementsAre(Copy{0, u"A标"_s, u"10"_s, 1100, 70, u"项目10201"_s, u"67.14"_s, u"100.00"_s},
                                     Copy{1, u"B标"_s, u"30"_s, 3000, 70, u"项目10201"_s, u"67.14"_s, u"100.00"_s},
                                     Copy{2, u"C标"_s, u"30"_s, 600, 70, u"项目10201"_s, u"67.14"_s, u"100.00"_s}));
}

} // namespace
} // namespace kovalt

namespace kovalt {
namespace {

class ExampleGather : public HomeFixture
{};

TEST_F(ExampleGather, TheTwoBillsSectionsOfTheExampleAddUp)
{
    SeedUserFolder();
    ListExampleAtFirstStart();
    Workspace workspace;
    const auto* road = workspace.Catalogue().FindBuildProjectByName(u"示例公路"_s);
    ASSERT_TRUE(road);
    Currency expected;
    for (const TProjChapterSum& section : workspace.Catalogue().ListSectionSums(road->ID())) {
        if (section.projectType != ProjectType::Bills)
            continue;
        const BackgroundSection opened(section.fileName, road->ID(), section.name);
        expected += opened.Project().BillsTree().FindItem(FixedBill::GrandTotal)->Record().TotalPrice();
    }
    TKvProjGatherDM gather(workspace.Catalogue());
    ExpectWarning(u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n示例预算分段"_s);
    ASSERT_TRUE(gather.Gather(road->ID(), gather.QuietSections(road->ID()), GatherRun{.level = GatherLevel::Lowest}));
    ASSERT_EQ(gather.SectionCount(), 2);
    GatherTable& sheet = gather.ProjGather();
    const TlmDataRecord* grand = nullptr;
    for (const TlmDataRecord* row : sheet.Rows()) {
        if (sheet.Get(*row, u"ID"_s).ToInt() == FixedBill::GrandTotal)
            grand = row;
    }
    ASSERT_TRUE(grand);
    EXPECT_GT(expected, 0_yuan);
    EXPECT_EQ(Currency::FromFloat(sheet.Number(*grand, u"Gather"_s)), expected);
    EXPECT_EQ(GetProjList().Count(), 0);
}

} // namespace
} // namespace kovalt
