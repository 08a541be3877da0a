/*
 * Gathers the bills of several project sections into one tree against a template library, checks
 * them for conflicts and exports the result as a SQLite database. The first tests work on the
 * padded codes, the gather tree and the checker alone. The others start from two sections built by
 * the fixture and drive the control in a fixed order: sources first, then the run, and only then
 * the error lists or the export. Prompts are scripted ahead of the call that raises them, in the
 * order in which they appear.
 */
#include "data/history/operation_manager.h"
#include "interchange/metering/data_checker.h"
#include "interchange/metering/gather_control.h"
#include "model/bills/bills_data.h"
#include "model/model_fixture.h"
#include "model/project/fixed_bill.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace kovalt {
namespace {

// Each part between hyphens is filled with zeros on the left, to three characters for section
// items and four for bills. As plain text 10-1 would sort before 2-1, but 010001 comes after
// 002001. Missing parts are not filled in, so 5 stays 005, and letters are padded like digits, a
// becoming 000a.
TEST(MeteringCodes, SortByTheirParts)
{
    EXPECT_EQ(PaddedCode(u"2-1"_s, kSectionItemCodeWidth), u"002001"_s);
    EXPECT_EQ(PaddedCode(u"10-1"_s, kSectionItemCodeWidth), u"010001"_s);
    EXPECT_EQ(PaddedCode(u"5"_s, kSectionItemCodeWidth), u"005"_s);
    EXPECT_EQ(PaddedCode(u"203-1-a"_s, kBillCodeWidth), u"02030001000a"_s);
}

TEST(MeteringTrees, InsertAtThePaddedCode)
{
    TdsGatherTree tree;
    for (const QString& code : {u"10-1"_s, u""_s, u"2-1"_s}) {
        // The place is worked out from the code passed in, since the node gets its own code only
        // afterwards.
        TdsGatherNode& node = tree.Add(nullptr, tree.InsertionPoint(nullptr, code));
        node.code = code;
    }
    QStringList codes;
    for (const auto& node : tree.Root().Children())
        codes.push_back(node->code);
    // The children are in code order with the empty code last, whereas the list of nodes keeps the
    // order of adding, so 10-1 is still its first.
    EXPECT_EQ(codes, (QStringList{u"2-1"_s, u"10-1"_s, u""_s}));
    EXPECT_EQ(tree.Nodes().front()->code, u"10-1"_s);
}

TEST(MeteringChecks, EachUnmarkedHeadingOfASharedCodeOpensAGroup)
{
    TdsGatherTree sections;
    TTempGclTree bills;
    // The leaves keep pointers to these nodes. A deque leaves its elements in place when it grows
    // at the end, where a vector could move them and leave the pointers dangling.
    std::deque<TGclNode> sectionBills;
    for (const QString& tender : {u"一标"_s, u"二标"_s, u"三标"_s}) {
        TTempGclNode& heading = bills.Add(nullptr, bills.Root().Children().end());
        heading.code = u"203"_s;
        heading.name = tender + u"挖方"_s;
        TTempGclNode& leaf = heading.InsertBefore(heading.Children().end(), bills.NewID());
        leaf.code = u"203-1"_s;
        leaf.bills.push_back(&sectionBills.emplace_back(TGclNode{.tenderName = tender, .bCode = u"203-1"_s}));
    }
    TErrorList errors;
    TGatherDataChecker(sections, bills).Check(errors);
    const auto detail = [](const QString& tender) { return QStringList{u"203-1"_s, QString(), QString(), tender}; };
    // All three headings share code 203 but differ in name. The first one's group lists all three
    // tenders, the second one's only itself and the third, and the third heading opens none. Name
    // and units are blank because the nodes were given only a tender and a code.
    EXPECT_EQ(errors.GclErrorLines(), (std::vector<QStringList>{{u"Error1"_s},
                                                                detail(u"一标"_s),
                                                                detail(u"二标"_s),
                                                                detail(u"三标"_s),
                                                                {u"Error2"_s},
                                                                detail(u"二标"_s),
                                                                detail(u"三标"_s)}));
}

/// Two sections of one construction project, 一标 and 二标, whose item 102 路基工程, which a new section starts with,
/// is measured in km and in m.
class Metering : public ModelFixture
{
protected:
    void SetUp() override
    {
        // The amounts that the export test expects come from here: 100 × 12.5 = 1250 and 50 × 12 =
        // 600. The second section is made last and so stays the current project, to which a test's
        // further bills go.
        Section(u"一标"_s, u"km"_s, u"100"_s, u"12.5"_s, &m_first);
        Section(u"二标"_s, u"m"_s, u"50"_s, u"12"_s, &m_second);
    }

    static constexpr int kRoadbed = 102;

    // Returns nothing because ASSERT_EQ can only be used in a void function. The id therefore
    // comes back through the pointer, and stays -1 if the check of the item's name ends the
    // function early.
    void Section(const QString& title, const QString& units, const QString& quantity, const QString& price,
                 int* sectionId)
    {
        TKvProject& project = NewProject(ProjectType::BillsBudget, title);
        TKvBillsItem& item = Bill(kRoadbed);
        ASSERT_EQ(item.GetName(), u"路基工程"_s);
        if (units != item.Record().Units())
            Type(item, u"Units", units);
        TKvBillsItem& bill = AddBill(
            {.name = u"挖土方"_s, .units = u"m3"_s, .quantity = quantity, .unitPrice = price, .parentId = kRoadbed});
        Type(bill, u"B_Code", u"203-1-a"_s);
        Calculate();
        *sectionId = project.BaseData().GetManagerRecordID();
    }

    void Run()
    {
        m_control.SetSources({m_first, m_second}, MeteringStandardPath(u"示例清单范本"_s));
        m_control.Run();
    }

    int m_first = -1;
    int m_second = -1;
    // Built with the fixture, before SetUp makes the sections, so it starts with the catalogue
    // alone and learns the section ids later through SetSources.
    TdsGatherControl m_control{GetWorkspace().Catalogue()};
};

TEST_F(Metering, NamesBothFormsOfAnItemAndExportsTheBillsUnderOneTemplateBill)
{
    ASSERT_TRUE(ListMeteringStandards().contains(u"示例清单范本"_s));
    Run();

    // The same code and name in two units give one group with a line for each form, naming the
    // section it came from.
    EXPECT_EQ(m_control.Errors().XmjErrorLines(),
              (std::vector<QStringList>{{u"Error1"_s},
                                        {u"102"_s, u"路基工程"_s, u"km"_s, u"一标"_s, u"是"_s},
                                        {u"102"_s, u"路基工程"_s, u"m"_s, u"二标"_s, u"是"_s}}));
    EXPECT_TRUE(m_control.Errors().GclErrorLines().empty());

    const QString fileName = QDir(GetAppPath()).filePath(u"计量.db"_s);
    // Called directly, the export writes the file without a question although the run found
    // errors.
    m_control.ExportTo(fileName);
    SqlDatabase database(fileName, SqlDatabase::Mode::ReadOnly);
    SqlStatement bills =
        database.Prepare(u"SELECT BOQModel_ID, Contract_Amount, BD_Code, BDP_ID FROM HCM_PB_BOQ ORDER BY BOQ_ID"_s);
    ASSERT_TRUE(bills.Step());
    // The id itself is not fixed by the test. It is kept to show that the second section's bill
    // hangs on the same template bill.
    const int model = bills.IntAt(0);
    EXPECT_EQ(bills.DoubleAt(1), 1250);
    EXPECT_EQ(bills.TextAt(2), u"一标"_s);
    ASSERT_TRUE(bills.Step());
    EXPECT_EQ(bills.IntAt(0), model);
    EXPECT_EQ(bills.DoubleAt(1), 600);
    EXPECT_EQ(bills.TextAt(2), u"二标"_s);
    EXPECT_FALSE(bills.Step());

    // The template bill sits where the library has it, under 203-1 路基挖方.
    EXPECT_EQ(database
                  .QueryValue(u"SELECT p.Code FROM HCM_PB_BOQModel b JOIN HCM_PB_BOQModel p "
                              "ON p.BOQModel_ID = b.Parent_ID WHERE b.BOQModel_ID = ?"_s,
                              {model})
                  .ToString(),
              u"203-1"_s);
    EXPECT_EQ(database.QueryValue(u"SELECT Name FROM HCM_PB_BOQModel WHERE Parent_ID = -1"_s).ToString(),
              u"第100章至第700章合计"_s);
    // The two forms of the item are not merged: km and m each get a row of their own.
    EXPECT_EQ(database.QueryValue(u"SELECT count(*) FROM HCM_PB_Partial WHERE Name = '路基工程'"_s).ToInt(), 2);
}

TEST_F(Metering, ABillsSectionHandsOverTheBillsOfItsChaptersAsBills)
{
    TKvProject& section = NewProject(ProjectType::Bills, u"三标"_s);
    // Child 1 is the second chapter, as children count from 0. The name is checked so that a
    // changed chapter order stops the test here.
    const TKvBillsItem& roadbed = *Bill(FixedBill::Chapters).GetChild(1);
    ASSERT_TRUE(roadbed.GetName().contains(u"第200章"));
    const int cut = AddBill({.code = u"203"_s, .name = u"挖方路基"_s, .parentId = roadbed.ID()}).ID();
    const int earth = AddBill({.code = u"203-1"_s, .name = u"路基挖方"_s, .parentId = cut}).ID();
    AddBill({.code = u"203-1-a"_s,
             .name = u"挖土方"_s,
             .units = u"m3"_s,
             .quantity = u"86400"_s,
             .unitPrice = u"12.5"_s,
             .parentId = earth});
    // Day work keeps the numbers of its own table, which are no item numbers of the chapters.
    AddBill({.code = u"101"_s, .name = u"班长"_s, .units = u"h"_s, .parentId = FixedBill::DayWorkLabour});
    Calculate();
    // Replaces the fixture's two sections as the source, so the single bill expected below can
    // only come from this one.
    m_control.SetSources({section.BaseData().GetManagerRecordID()}, MeteringStandardPath(u"示例清单范本"_s));
    m_control.Run();
    EXPECT_TRUE(m_control.Errors().GclErrorLines().empty());

    const QString fileName = QDir(GetAppPath()).filePath(u"计量.db"_s);
    m_control.ExportTo(fileName);
    SqlDatabase database(fileName, SqlDatabase::Mode::ReadOnly);
    SqlStatement bills = database.Prepare(
        u"SELECT m.Code, m.Name, b.Contract_Quantity, b.Contract_Price, b.Contract_Amount, b.BD_Code, p.Name "
        "FROM HCM_PB_BOQ b JOIN HCM_PB_BOQModel m ON m.BOQModel_ID = b.BOQModel_ID "
        "JOIN HCM_PB_BDP p ON p.BDP_ID = b.BDP_ID ORDER BY b.BOQ_ID"_s);
    ASSERT_TRUE(bills.Step());
    EXPECT_EQ(bills.TextAt(0), u"203-1-a"_s);
    EXPECT_EQ(bills.TextAt(1), u"挖土方"_s);
    EXPECT_EQ(bills.DoubleAt(2), 86400);
    EXPECT_EQ(bills.DoubleAt(3), 12.5);
    // 86400 × 12.5 = 1080000.
    EXPECT_EQ(bills.DoubleAt(4), 1080000);
    EXPECT_EQ(bills.TextAt(5), u"三标"_s);
    EXPECT_EQ(bills.TextAt(6), roadbed.GetName());
    EXPECT_FALSE(bills.Step());
    // The 203 headings must not turn up as section items. The bill hangs directly on its chapter,
    // while the day work row does become an item.
    EXPECT_EQ(database.QueryValue(u"SELECT count(*) FROM HCM_PB_BDP WHERE Code LIKE '203%'"_s).ToInt(), 0);
    EXPECT_EQ(database.QueryValue(u"SELECT count(*) FROM HCM_PB_BDP WHERE Name = '班长'"_s).ToInt(), 1);
}

TEST_F(Metering, AnExportWithErrorsAsksFirstAndCancelWritesNothing)
{
    Run();
    const QString fileName = QDir(GetAppPath()).filePath(u"计量"_s);
    ExpectQuestion(u"汇总结果存在错误，可能无法导入进行计量，是否继续？"_s, Answer::Cancel);
    // No file dialog is scripted for this call: Cancel ends it before a file name is asked for.
    EXPECT_FALSE(m_control.SaveInterfaceData());
    ExpectQuestion(u"汇总结果存在错误"_s, Answer::Ok);
    // The name is given without an extension, and the export adds .db itself.
    ExpectFileDialog(fileName);
    EXPECT_TRUE(m_control.SaveInterfaceData());
    EXPECT_TRUE(QFileInfo::exists(fileName + u".db"_s));
    EXPECT_FALSE(QFileInfo::exists(fileName));

    // A second export onto the file asks, and a No keeps the file as it was.
    const QDateTime written = QFileInfo(fileName + u".db"_s).lastModified();
    ExpectQuestion(u"汇总结果存在错误"_s, Answer::Ok);
    ExpectFileDialog(fileName + u".db"_s);
    // Comes after the file dialog, since only the chosen name shows whether a file is already
    // there.
    ExpectQuestion(u"存在同名文件，是否覆盖？"_s, Answer::No);
    EXPECT_FALSE(m_control.SaveInterfaceData());
    EXPECT_EQ(QFileInfo(fileName + u".db"_s).lastModified(), written);
}

TEST_F(Metering, SavesTheErrorListsAsAWorkbook)
{
    Run();
    const QString fileName = QDir(GetAppPath()).filePath(u"错误.xls"_s);
    ExpectFileDialog(fileName);
    EXPECT_TRUE(m_control.SaveErrorList());
    // Only the leading bytes are compared, which tells the kind of file but nothing about the rows
    // in it.
    EXPECT_TRUE(ReadFile(fileName).startsWith("\xD0\xCF\x11\xE0"));
}

TEST_F(Metering, ANewStandardOfAKnownNameReplacesTheOldOneOnlyOnYes)
{
    const QString source = QDir(GetAppPath()).filePath(u"新/示例清单范本.dat"_s);
    CreateFolder(ExtractFilePath(source));
    WriteScratchFile(source, "another library");
    // Read before the first import, so that the bytes can be compared after the No.
    const QByteArray shipped = ReadFile(MeteringStandardPath(u"示例清单范本"_s));

    ExpectQuestion(u"存在同名标准清单，是否替换？"_s, Answer::No);
    // A refused replacement returns no name, an accepted one the standard's name, taken from the
    // file name without its extension.
    EXPECT_EQ(ImportMeteringStandard(source), std::nullopt);
    EXPECT_EQ(ReadFile(MeteringStandardPath(u"示例清单范本"_s)), shipped);

    ExpectQuestion(u"存在同名标准清单"_s, Answer::Yes);
    EXPECT_EQ(ImportMeteringStandard(source), u"示例清单范本"_s);
    EXPECT_EQ(ReadFile(MeteringStandardPath(u"示例清单范本"_s)), "another library");
}

TEST_F(Metering, ListsALeafBillThatNoSectionItemHolds)
{
    // With parent -1 the bill lies outside the item tree, so the gathering finds no section item
    // above it and reports it under 二标, the current project.
    TKvBillsItem& bill = AddBill({.name = u"清理现场"_s, .units = u"m2"_s, .parentId = -1});
    Type(bill, u"B_Code", u"202-1-a"_s);
    Run();
    EXPECT_EQ(m_control.Errors().GclErrorLines(),
              (std::vector<QStringList>{{u"Error1"_s}, {u"202-1-a"_s, u"清理现场"_s, u"m2"_s, u"二标"_s}}));
}

} // namespace
} // namespace kovalt
