/*
 * Runs the grading libraries and the bills wizard on the sample files copied into a user folder.
 * Default paths are chosen first and the libraries opened afterwards, and only then are items
 * looked up. For the wizard, a chapter file is found and read, one bill of it is loaded into a
 * parameter tree, and the values chosen there decide which child parameters and ration codes
 * appear.
 */
#include "libraries/bills/bills_fairy.h"
#include "libraries/bills/custom_step.h"
#include "libraries/grading/std_item_libs.h"
#include "libraries/libraries.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "support/home_fixture.h"

namespace kovalt {
namespace {

/// The shipped sample libraries of grading and the wizard.
class GradingLibraries : public HomeFixture
{
protected:
    // The body runs after m_libraries is constructed, so the folder is still unfilled at that
    // moment; the tests rely on the files being read later, on demand.
    GradingLibraries() { SeedUserFolder(); }

    Libraries m_libraries;
};

TEST_F(GradingLibraries, SettingsNameTheSampleLibrariesAndTheXXList)
{
    EXPECT_EQ(TKvStdItemLibData::ListItemLibraries(), QStringList{u"示例项目清单"_s});
    TKvStdItemLibData libraries;
    libraries.LoadDefaultPaths(1);
    EXPECT_TRUE(libraries.ItemLibPath().endsWith(u"Data/示例项目清单.dat"));
    EXPECT_TRUE(libraries.BQLibPath().endsWith(u"Data/示例工程量清单.dat"));
    ASSERT_TRUE(libraries.OpenLibraries());
    EXPECT_EQ(libraries.FindItem(u"10201"_s)->Name(), u"场地清理");
    EXPECT_EQ(libraries.FindBQItem(u"203-1-a"_s)->Unit(), u"m3");
    EXPECT_EQ(LoadXXPrefixes(1), (QStringList{u"1-4-2"_s, u"1-4-3"_s}));
    EXPECT_EQ(LoadXXPrefixes(0), QStringList{u"1-4-2"_s});

    // The output keeps its old text unless a code is found. Only the whole code matches: neither
    // one with a further part nor the bare 204 changes the m3 found before.
    QString units = u"不变"_s;
    EXPECT_TRUE(GetCustomStepDM().FindUnits(u"204-1-a"_s, units));
    EXPECT_EQ(units, u"m3");
    EXPECT_FALSE(GetCustomStepDM().FindUnits(u"204-1-A-x"_s, units));
    EXPECT_FALSE(GetCustomStepDM().FindUnits(u"204"_s, units));
    EXPECT_EQ(units, u"m3");
}

TEST_F(GradingLibraries, AMissingLibraryIsNamedAndTheOpenOneStays)
{
    TKvStdItemLibData libraries;
    libraries.LoadDefaultPaths(1);
    ASSERT_TRUE(libraries.OpenItemLibrary());
    ExpectHint(u"抱歉！找不到文件:"_s + GetAppPath() + u"Data/无此库.dat"_s);
    EXPECT_FALSE(libraries.SelectItemLibrary(u"无此库"_s));
    // The failed selection must not close the library in use, so its items can still be found.
    EXPECT_TRUE(libraries.FindItem(u"10201"_s));

    // A title names a file of the Data folder, never one above it.
    const QString outside = WriteHomeFile(u"项目清单.dat"_s, "");
    // The slash of the title becomes a full-width ／, which keeps the title a single file name
    // inside Data instead of a step up to the folder above.
    ExpectHint(u"抱歉！找不到文件:"_s + GetAppPath() + u"Data/..／项目清单.dat"_s);
    EXPECT_FALSE(libraries.SelectItemLibrary(u"../项目清单"_s));
    EXPECT_EQ(libraries.ItemLibPath(), GetAppPath() + u"Data/示例项目清单.dat"_s);
}

TEST_F(GradingLibraries, TheWizardChoosesValuesAndNamesTheirRations)
{
    const QMap<int, QString> chapters = FindBillsFairyChapters(GetAppPath() + u"Data/"_s);
    ASSERT_EQ(chapters.keys(), (QList<int>{200, 300}));
    // The chapter is the code's leading number rounded down to a hundred, and the letter is
    // ignored: 203a gives 200.
    EXPECT_EQ(ChapterOfCode(u"203a"_s), 200);
    const std::optional<XmlDocument> chapter = ReadBillsFairyFile(chapters[200]);
    ASSERT_TRUE(chapter);
    FairyParameterTree tree;
    // Blanks around the bill's number do not prevent the match.
    tree.Load(FindFairyBill(*chapter, u" 203-1 "_s));
    ASSERT_EQ(tree.Rows().size(), 2u);
    FairyParameterTree::Row& method = *tree.Rows()[0];
    EXPECT_EQ(method.ValueText(), u"人工挖运");
    EXPECT_EQ(tree.RationCodes(), QStringList{u"10106001"_s});

    // Choosing several values joins their texts with semicolons and gives the row the child
    // parameters of all of them, so both the children and the ration codes grow from one to two
    // here or are replaced accordingly.
    FairyParameterTree::Choose(method, method.Values());
    EXPECT_EQ(method.ValueText(), u"人工挖运;挖掘机挖装");
    ASSERT_EQ(method.children.size(), 2u);
    EXPECT_EQ(method.children[0]->Name(), u"土质");
    EXPECT_EQ(method.children[1]->Name(), u"斗容量");
    EXPECT_EQ(tree.RationCodes(), (QStringList{u"10106001"_s, u"10109002"_s}));
}

TEST(FairyParameters, RationCodesAreWholeNumbersWrittenAnew)
{
    const XmlDocument document = XmlDocument::ParseText(
        u"<a><b 编号='1'><p 名称='甲' 定额号='0101'><v 值='x' 定额号='2-1'/><v 值='y' 定额号='7'/></p></b></a>");
    FairyParameterTree tree;
    tree.Load(FindFairyBill(document, u"1"_s));
    FairyParameterTree::Row& row = *tree.Rows()[0];
    // Values are chosen in reverse, but the text keeps the order of the document.
    FairyParameterTree::Choose(row, {row.Values()[1], row.Values()[0]});
    EXPECT_EQ(row.ValueText(), u"x;y");
    // The parameter's own code counts along with those of its chosen values. 0101 is rewritten as
    // 101, while 2-1 is no whole number and is left out.
    EXPECT_EQ(tree.RationCodes(), (QStringList{u"101"_s, u"7"_s}));
}

} // namespace
} // namespace kovalt
