/*
 * Checks on the example road how a pair of files is opened, named and refused, and how new sheet
 * rows are numbered. The pair and the sheets belong to the module of the fixture.
 */
#include "compare_fixture.h"

#include "model/project/project_list.h"

namespace kovalt {
namespace {

using CompareFront = CompareFixture;

TEST_F(CompareFront, APairOfOneTypeIsNamedAndClosedAgainAfterwards)
{
    {
        // The returned pair keeps both projects open; leaving the block destroys it, and the count
        // of open projects falls from 2 to 0.
        const auto pair = Module().OpenComparePair(BillsFile(), SecondBillsFile());
        ASSERT_TRUE(pair);
        GatherTable& names = Module().ProjNames();
        ASSERT_EQ(names.RowCount(), 1);
        EXPECT_EQ(names.Text(names.Row(0), u"CompareName"_s), u"示例清单标段"_s);
        EXPECT_EQ(names.Text(names.Row(0), u"SourceName"_s), u"示例清单二标段"_s);
        EXPECT_EQ(GetProjList().Count(), 2);
    }
    EXPECT_EQ(GetProjList().Count(), 0);
}

TEST_F(CompareFront, FilesOfTwoTypesOrAMissingFileGiveNoPair)
{
    ExpectHint(u"请选取两个同项目类型进行审核对比！"_s);
    EXPECT_FALSE(Module().OpenComparePair(BillsFile(), BudgetFile()));
    const QString missing = HomePath(u"丢失.zvp"_s);
    ExpectWarning(u"无法打开文件[%1]"_s.arg(missing));
    EXPECT_FALSE(Module().OpenComparePair(missing, BillsFile()));
    VerifyPrompts();
    EXPECT_EQ(Module().ProjNames().RowCount(), 0);
    EXPECT_EQ(GetProjList().Count(), 0);
}

TEST_F(CompareFront, NewRowsTakeTheNextIDWhileAutoIDIsOn)
{
    GatherTable& sheet = Module().Compare();
    EXPECT_EQ(Module().NextCompareID(), 0);
    for (const int id : {7, 3})
        sheet.Set(sheet.Append(), u"ID"_s, id);
    // The next ID is one above the highest, 7 + 1 = 8, not one above the last row's 3.
    EXPECT_EQ(Module().NextCompareID(), 8);
    Module().SetAutoID(true);
    EXPECT_EQ(sheet.Get(sheet.Append(), u"ID"_s), 8);
    EXPECT_EQ(Module().NextCompareID(), 9);
    GatherTable& detail = Module().FxDetail();
    // FxDetail draws from the same counter as Compare, so its first row gets 9.
    EXPECT_EQ(detail.Get(detail.Append(), u"ID"_s), 9);
    Module().ClearSheets();
    EXPECT_EQ(Module().NextCompareID(), 0);
}

} // namespace
} // namespace kovalt
