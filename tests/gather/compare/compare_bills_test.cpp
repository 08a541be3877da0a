/*
 * Compares two sections that are open in the workspace and checks the figures, pairing and order
 * of the resulting rows, and the three-stage sheet that builds on such a comparison. Submitted and
 * Audited each create a section, which becomes the current one, so the bills added next belong to
 * it. Compare passes the file names of both sections to CompareProjects, so each of them must have
 * been called before. One test gathers the two sides first and compares those gathers without any
 * file names.
 */
#include "gather/gather_fixture.h"

#include "foundation/settings/config_info.h"
#include "gather/compare/project_compare.h"
#include "model/bills/bills_item.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

/// A submitted section and its audited version, both open in the workspace.
class BillsComparison : public GatherFixture
{
protected:
    // A second call replaces the remembered section, and Compare then uses the new one; the last
    // test does this with Audited.
    TKvProject& Submitted(ProjectType type)
    {
        m_submitted = &NewProject(type, u"原报"_s);
        return *m_submitted;
    }
    TKvProject& Audited(ProjectType type)
    {
        m_audited = &NewProject(type, u"审核"_s);
        return *m_audited;
    }
    // Only the newest section is current after both have been created; this switches back to an
    // earlier one so that bills can be added to it.
    TKvProject& On(TKvProject* project)
    {
        SetCurrentProject(*project);
        return *project;
    }

    // The audited file is the first argument and the submitted one the second. Both pointers are
    // dereferenced, so neither may still be null.
    bool Compare()
    {
        return m_compare.CompareProjects(m_audited->BaseData().FileName(), m_submitted->BaseData().FileName(), false,
                                         false, {});
    }

    /// The rows of the comparison with that code, in the sheet's order.
    std::vector<TlmDataRecord*> RowsOf(const QString& code) { return RowsOf(code, m_compare); }
    // Takes the module as a parameter because the test with gathers compares in
    // Module().CompareModule() and not in m_compare. A code without rows gives an empty vector,
    // and siblings that share a code give several rows.
    static std::vector<TlmDataRecord*> RowsOf(const QString& code, TKvProjectCompareDM& module)
    {
        std::vector<TlmDataRecord*> rows;
        GatherTable& sheet = module.Compare();
        for (TlmDataRecord* row : sheet.Rows()) {
            if (sheet.Text(*row, u"Code"_s) == code)
                rows.push_back(row);
        }
        return rows;
    }
    Variant Get(const TlmDataRecord& row, const QString& field) { return m_compare.Compare().Get(row, field); }

    TKvProjectCompareDM m_compare;
    TKvProject* m_submitted = nullptr;
    TKvProject* m_audited = nullptr;
};

TEST_F(BillsComparison, ABudgetLeafShowsBothSidesAndTheirDifferences)
{
    Submitted(ProjectType::Budget);
    AddFigured(u"10201"_s, {.total = 50000, .quantity = 100});
    Audited(ProjectType::Budget);
    AddFigured(u"10201"_s, {.total = 46800, .quantity = 90});
    ASSERT_TRUE(Compare());

    const std::vector<TlmDataRecord*> rows = RowsOf(u"10201"_s);
    ASSERT_EQ(rows.size(), 1u);
    const TlmDataRecord& row = *rows[0];
    // Quantities are texts with three decimals and indicators texts with two, while prices are
    // numbers. The indicator is total / quantity: 50000 / 100 = 500 and 46800 / 90 = 520, so it
    // differs by 20 or 4 %. The price differs by -3200, and -3200 / 50000 = -6.4 %.
    const std::pair<QString, Variant> expected[] = {
        {u"SourceQuantity"_s, u"100.000"_s}, {u"SourcePrice"_s, 50000},         {u"SourceEcoLine"_s, u"500.00"_s},
        {u"CompareQuantity"_s, u"90.000"_s}, {u"ComparePrice"_s, 46800},        {u"CompareEcoLine"_s, u"520.00"_s},
        {u"DifferQuantity"_s, u"-10.000"_s}, {u"DifferPrice"_s, -3200},         {u"DifferPtQuantity"_s, u"-10.00"_s},
        {u"DifferEcoLine"_s, u"20.00"_s},    {u"DifferPtEcoLine"_s, u"4.00"_s}, {u"DifferPtPrice"_s, -6.4},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(Get(row, field), value) << field.toStdString();
    GatherTable& names = m_compare.ProjNames();
    EXPECT_EQ(names.Text(names.Row(0), u"CompareName"_s), u"审核"_s);
    EXPECT_EQ(m_compare.ProjData().RowCount(), 1);
    EXPECT_TRUE(m_compare.CompareTree().IsActive());

    // Only what the audit raised by more than 5 % stays.
    GetConfigInfo().SetOnlyShowExceed(true);
    // With the 5 % limit the bill drops out: its price and quantity fell, and its indicator rose
    // by just 4 %.
    GetConfigInfo().SetFloatRange(0.05);
    ASSERT_TRUE(Compare());
    EXPECT_TRUE(RowsOf(u"10201"_s).empty());
}

TEST_F(BillsComparison, ALumpSumHasNoIndicatorOnEitherSide)
{
    Submitted(ProjectType::Budget);
    AddFigured(u"10202"_s, {.total = 2500});
    Audited(ProjectType::Budget);
    AddFigured(u"10202"_s, {.total = 2400});
    ASSERT_TRUE(Compare());

    const std::vector<TlmDataRecord*> rows = RowsOf(u"10202"_s);
    ASSERT_EQ(rows.size(), 1u);
    GatherTable& sheet = m_compare.Compare();
    // Without a quantity there is nothing to divide the total by, so these cells are expected to
    // be empty texts and not 0.00. The price difference is still formed: 2400 - 2500 = -100.
    for (const QString& field : {u"SourceQuantity"_s, u"SourceEcoLine"_s, u"CompareQuantity"_s, u"CompareEcoLine"_s})
        EXPECT_EQ(sheet.Text(*rows[0], field), QString()) << field.toStdString();
    EXPECT_EQ(sheet.Number(*rows[0], u"DifferPrice"_s), -100);
}

TEST_F(BillsComparison, AGatherOfEachSideComparesUnderTheNamesItWasGiven)
{
    Submitted(ProjectType::Budget);
    AddFigured(u"10201"_s, {.total = 50000, .quantity = 100});
    Audited(ProjectType::Budget);
    AddFigured(u"10201"_s, {.total = 46800, .quantity = 90});
    for (const auto& [name, side] :
         {std::pair{u"原报"_s, GatherSide::Submitted}, std::pair{u"审核"_s, GatherSide::Audited}}) {
        SectionList sections = AllSections();
        // Each pass selects the section of one side and deselects the other, so the list handed
        // over is complete but gathers one section.
        for (TProjChapterSum& section : sections)
            section.selected = section.name == name;
        ASSERT_TRUE(Module().GatherForCompare(BuildProjectID(), sections, {.level = GatherLevel::Lowest}, side));
    }
    TKvProjectCompareDM& compare = Module().CompareModule();
    // A gather has no file to take a name from, so the names are given before the comparison runs.
    compare.SetGatherNames(u"审核汇总"_s, u"原报汇总"_s);
    // With the fourth argument true the file names stay empty and the figures come from the two
    // gathers made above.
    ASSERT_TRUE(compare.CompareProjects({}, {}, false, true, {}));

    const std::vector<TlmDataRecord*> rows = RowsOf(u"10201"_s, compare);
    ASSERT_EQ(rows.size(), 1u);
    GatherTable& sheet = compare.Compare();
    EXPECT_EQ(sheet.Text(*rows[0], u"SourceEcoLine"_s), u"500.00"_s);
    EXPECT_EQ(sheet.Text(*rows[0], u"CompareQuantity"_s), u"90.000"_s);
    EXPECT_EQ(sheet.Number(*rows[0], u"DifferPrice"_s), -3200);
    GatherTable& names = compare.ProjNames();
    EXPECT_EQ(names.Text(names.Row(0), u"CompareName"_s), u"审核汇总"_s);
    EXPECT_EQ(names.Text(names.Row(0), u"SourceName"_s), u"原报汇总"_s);
}

TEST_F(BillsComparison, TheCurrentSectionJoinsTheTwoEarlierStages)
{
    Submitted(ProjectType::Budget);
    // The fractions test the rounding to whole amounts: 50000.4 is expected as 50000 and 40000.6
    // as 40001.
    AddFigured(u"10201"_s, {.total = 50000.4, .quantity = 100});
    Audited(ProjectType::Budget);
    AddFigured(u"10201"_s, {.total = 46800, .quantity = 90});
    // The pair is compared first, because CompareThreeStages is given only the third section and
    // takes the two earlier stages from this result.
    ASSERT_TRUE(Compare());
    TKvProject& current = NewProject(ProjectType::Budget, u"施工图"_s);
    AddFigured(u"10201"_s, {.total = 40000.6, .quantity = 80});
    AddFigured(u"10202"_s, {.total = 900, .quantity = 3});
    ASSERT_TRUE(m_compare.CompareThreeStages(current.BaseData().GetManagerRecordID()));

    GatherTable& sheet = m_compare.MultiCompare();
    std::vector<std::vector<double>> figures;
    for (const TlmDataRecord* row : sheet.Rows()) {
        // The prefix keeps 10201 and 10202 and leaves out the other rows of the sheet.
        if (sheet.Text(*row, u"Code"_s).startsWith(u"1020"))
            figures.push_back({sheet.Number(*row, u"SourcePrice"_s), sheet.Number(*row, u"ComparePrice"_s),
                               sheet.Number(*row, u"CurrentPrice"_s), sheet.Number(*row, u"SourceQuantity"_s),
                               sheet.Number(*row, u"CompareQuantity"_s), sheet.Number(*row, u"CurrentQuantity"_s)});
    }
    // 10202 exists in the current section alone, so its row reads 0 for both earlier stages.
    EXPECT_THAT(figures, testing::ElementsAre(std::vector<double>{50000, 46800, 40001, 100, 90, 80},
                                              std::vector<double>{0, 0, 900, 0, 0, 3}));

    ExpectWarning(u"无法打开当前标段"_s);
    // No section has this ID. The failure also has to clear the rows that the successful call left
    // in the sheet.
    EXPECT_FALSE(m_compare.CompareThreeStages(-5));
    EXPECT_EQ(sheet.RowCount(), 0);
}

TEST_F(BillsComparison, SiblingsOfOneCodePairInOrderAndTheRestStandByCodeOrder)
{
    // Adds a bill 299 and the given children below it to one of the sections. The total is ten
    // times the quantity, and as the quantities differ, each identifies its bill in the result.
    const auto add = [&](TKvProject* project, std::initializer_list<std::pair<const char16_t*, double>> bills) {
        On(project);
        const int chapter = Bill(FixedBill::BuildingWorks).FirstChild()->ID();
        const int parent = AddFigured(u"299"_s, {}, chapter).ID();
        for (const auto& [code, quantity] : bills)
            AddFigured(QString::fromUtf16(code), {.total = quantity * 10, .quantity = quantity}, parent);
    };
    GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    Audited(ProjectType::Bills);
    Submitted(ProjectType::Bills);
    add(m_audited, {{u"299-1", 1}, {u"299-3", 3}, {u"299-3", 4}, {u"299-3", 5}});
    add(m_submitted, {{u"299-1", 10}, {u"299-2", 20}, {u"299-3", 30}, {u"299-3", 40}, {u"299-3", 50}, {u"299-3", 60}});
    ASSERT_TRUE(Compare());

    std::vector<std::tuple<QString, QString, QString>> children; // code, submitted and audited quantity
    for (TlmDataRecord* row : m_compare.Compare().Rows()) {
        // The hyphen in the prefix leaves out the parent 299 itself.
        if (Get(*row, u"Code"_s).ToString().startsWith(u"299-"))
            children.emplace_back(Get(*row, u"Code"_s).ToString(), Get(*row, u"SourceQuantity"_s).ToString(),
                                  Get(*row, u"CompareQuantity"_s).ToString());
    }
    using Row = std::tuple<QString, QString, QString>;
    // The audited 299-3 with 3, 4 and 5 pair in order with the submitted 30, 40 and 50, although
    // no quantities agree. The fourth submitted one, 60, has no partner and stands before the
    // pairs of its code, while 299-2 takes its place by code with an empty audited quantity.
    EXPECT_THAT(children, testing::ElementsAre(
                              Row{u"299-1"_s, u"10.000"_s, u"1.000"_s}, Row{u"299-2"_s, u"20.000"_s, ""},
                              Row{u"299-3"_s, u"60.000"_s, ""}, Row{u"299-3"_s, u"30.000"_s, u"3.000"_s},
                              Row{u"299-3"_s, u"40.000"_s, u"4.000"_s}, Row{u"299-3"_s, u"50.000"_s, u"5.000"_s}));
}

TEST_F(BillsComparison, NodesOfTheComparisonNeverTakeTheIDOfATopLevelBill)
{
    // Both sections are created while the list is built, before the first pass, so the loop has to
    // make each one current again.
    for (TKvProject* project : {&Audited(ProjectType::Bills), &Submitted(ProjectType::Bills)}) {
        On(project);
        // The parent ID -1 puts the bill at the top level.
        AddFigured(u"900"_s, {.total = 1}, -1);
    }
    ASSERT_TRUE(Compare());
    GatherTable& sheet = m_compare.Compare();
    QSet<int> ids;
    for (const TlmDataRecord* row : sheet.Rows())
        ids.insert(sheet.Get(*row, u"ID"_s).ToInt());
    // A set drops repeated values, so equal counts mean that no two rows share an ID.
    EXPECT_EQ(ids.size(), sheet.RowCount());
    EXPECT_EQ(RowsOf(u"900"_s).size(), 1u);
}

TEST_F(BillsComparison, AFailedComparisonLeavesNoFiguresOfThePreviousPair)
{
    Submitted(ProjectType::Bills);
    Audited(ProjectType::Bills);
    ASSERT_TRUE(Compare());
    // Even sections without added bills give rows, and these rows make the zero counts below
    // meaningful.
    ASSERT_GT(m_compare.Compare().RowCount(), 0);
    // The audited section is now a budget while the submitted one is still a bills section, so the
    // types no longer match.
    Audited(ProjectType::Budget);
    ExpectHint(u"请选取两个同项目类型进行审核对比！"_s);
    EXPECT_FALSE(Compare());
    VerifyPrompts();
    EXPECT_EQ(m_compare.Compare().RowCount(), 0);
    EXPECT_EQ(m_compare.ProjData().RowCount(), 0);
    EXPECT_EQ(m_compare.ProjNames().RowCount(), 0);
    // The tree over the sheet has to be switched off together with the rows it was built on.
    EXPECT_FALSE(m_compare.CompareTree().IsActive());
}

} // namespace
} // namespace kovalt
