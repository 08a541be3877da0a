/*
 * Checks commands that arrive as text: parsing them, opening or making the project they name,
 * writing a bill, and reporting the outcome in an ini file. A command consists of key=value items
 * parted by bars. Most tests run the whole path from text to applied command, then read the report
 * in the exchange folder or reopen the project to see what was really saved.
 */
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/model_fixture.h"
#include "model/project/fixed_bill.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "projects/command_text.h"
#include "support/printers.h"

#include <QFile>

namespace kovalt {
namespace {

TEST(CommandText, KeepsTheCaseBlanksAndQuotesOfItsValues)
{
    // Quotes around a whole item protect the bar inside it, and a doubled quote there means one;
    // quotes within an unquoted value stay as they are. Keys are read in any case. A number may
    // have blanks around it, and the unit price x gives zero.
    const auto command = ParseCommandText(
        uR"(  CMD=OpenFile|projfile=/My Roads/A.zvp|"name=2""管|含接头"|changeid=a "b" c|Count= 12.5 |unitprice=x|sum=0.12345)"_s);
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->opensFile);
    EXPECT_FALSE(command->needsIni);
    EXPECT_EQ(command->projectFile, u"/My Roads/A.zvp"_s);
    EXPECT_EQ(command->bill.name, u"2\"管|含接头"_s);
    EXPECT_EQ(command->bill.changeId, u"a \"b\" c"_s);
    EXPECT_EQ(command->bill.count, 12.5);
    EXPECT_EQ(command->bill.unitPrice, Currency());
    // A path that merely contains cmd= is not a command.
    EXPECT_FALSE(ParseCommandText(u"/roads/cmd=1.zvp"_s));
}

class OutsideCommands : public ModelFixture
{
protected:
    void SetUp() override
    {
        IniFile ini(TKvConfigInfo::GetIniFileName());
        ini.WriteString(u"Options", u"CostTempPath", HomePath(u"exchange"_s));
        // The file has to be written before the settings are loaded from it, or they would miss
        // the exchange folder.
        ini.Save();
        GetConfigInfo().LoadFromFile(ini.Path());
    }

    // The text must be a command, as value() throws otherwise. The flag is the result expected of
    // ApplyCommand.
    void Run(const QString& text, bool applied = true)
    {
        const OutsideCommand command = ParseCommandText(text).value();
        TKvProject* project = OpenCommandProject(GetWorkspace(), command);
        ASSERT_TRUE(project);
        SetCurrentProject(*project);
        EXPECT_EQ(ApplyCommand(GetWorkspace(), *project, command), applied);
    }

    void Change(const QString& items, bool applied = true)
    {
        Run(u"cmd=openfile|projfile=%1|"_s.arg(Project().BaseData().FileName()) + items, applied);
    }

    // Goes through the nodes in tree order and keeps the last one without a parent; null if there
    // is none.
    const TKvBillsItem* LastTopLevelBill() const
    {
        const TKvBillsItem* last = nullptr;
        for (const TKvBillsItem* item : Project().BillsData().GetBillsTree().Nodes()) {
            if (!item->Parent())
                last = item;
        }
        return last;
    }

    QString Reported(const QString& file, QStringView section, QStringView key) const
    {
        // The reports are in GBK, so the bytes are converted before they are parsed.
        return IniFile::FromText(FromGbk(ReadFile(HomePath(u"exchange/"_s + file)))).ReadString(section, key);
    }
};

TEST_F(OutsideCommands, UpdateTheBillOfThatCodeOrAddOneAndReportIt)
{
    NewProject();
    AddBill({.code = "101-A", .name = "旧名", .quantity = "1", .unitPrice = "8"});
    // The code matches regardless of case. The bill takes the new count but keeps its unit price
    // of 8, so its sum is 12.5 × 8 = 100; the 99s of the command are not taken over.
    Change(u"changeid=c1|formid=101-a|name=挖土方|count=12.5|unitprice=99|sum=99"_s);
    EXPECT_EQ(Reported(u"c1.ini"_s, u"101-a", u"name"), u"挖土方"_s);
    EXPECT_EQ(Reported(u"c1.ini"_s, u"101-a", u"lastunitprice"), u"8"_s);
    EXPECT_EQ(Reported(u"c1.ini"_s, u"101-a", u"lastsum"), u"100"_s);

    // No bill has this code, so one is added with the price given: 4 × 50 = 200. The report of the
    // same changeid gains a section and keeps the earlier one.
    Change(u"changeid=c1|formid=999|name=新增|count=4|unitprice=50|sum=200"_s);
    EXPECT_EQ(Reported(u"c1.ini"_s, u"999", u"lastsum"), u"200"_s);
    EXPECT_EQ(Reported(u"c1.ini"_s, u"101-a", u"lastcount"), u"12.5"_s);
    Reopen();
    EXPECT_EQ(Bill(FixedBill::Chapters).GetTotalPriceValue(), 100_yuan);
    ASSERT_TRUE(LastTopLevelBill());
    EXPECT_EQ(LastTopLevelBill()->GetCode(), u"999"_s);
    EXPECT_EQ(LastTopLevelBill()->GetTotalPriceValue(), 200_yuan);
}

TEST_F(OutsideCommands, CannotWriteOutsideTheExchangeFolder)
{
    NewProject();
    Change(u"changeid=../escaped|formid=1"_s);
    EXPECT_FALSE(QFile::exists(HomePath(u"escaped.ini"_s)));
    // The report is still written, under a name inside the folder. Hidden files are counted too,
    // since that name may begin with a dot.
    EXPECT_EQ(QDir(HomePath(u"exchange"_s)).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A budget's bills take their quantity as the design quantity.
TEST_F(OutsideCommands, WriteABudgetBillToo)
{
    NewProject(ProjectType::Budget);
    // No unit price is given, yet the bill has to come out at the sum of 200.
    Change(u"changeid=c1|formid=999|name=新增|count=4|sum=200"_s);
    EXPECT_EQ(Reported(u"c1.ini"_s, u"999", u"lastcount"), u"4"_s);
    EXPECT_EQ(Reported(u"c1.ini"_s, u"999", u"lastsum"), u"200"_s);
    Reopen();
    ASSERT_TRUE(LastTopLevelBill());
    EXPECT_EQ(LastTopLevelBill()->GetName(), u"新增"_s);
    EXPECT_EQ(LastTopLevelBill()->GetTotalPriceValue(), 200_yuan);
}

TEST_F(OutsideCommands, WithoutACodeWriteNothingAndSayNotSaved)
{
    NewProject();
    const int bills = Project().BillsData().GetBillsRecordCount();
    ExpectWarning(u"没有写入清单，项目[A标]也没有保存"_s);
    // Without formid there is no code to find or add a bill by, so neither the project nor a
    // report is written.
    Change(u"changeid=c1|name=新增|count=4|sum=200"_s, false);
    EXPECT_EQ(Project().BillsData().GetBillsRecordCount(), bills);
    EXPECT_FALSE(QFile::exists(HomePath(u"exchange/c1.ini"_s)));
}

TEST_F(OutsideCommands, MakeAMissingProjectButNeverReplaceOne)
{
    const QString fileName = HomePath(u"out/Change One.zvp"_s);
    Run(u"cmd=new|projfile=%1|formid=1|count=1|sum=200"_s.arg(fileName));
    EXPECT_EQ(Project().BaseData().FileName(), fileName);
    EXPECT_EQ(Project().GetBuildProjectName(), u"导入项目"_s);
    GetWorkspace().Close(Project());

    Run(u"cmd=new|projfile=%1|formid=1|count=1|sum=50"_s.arg(fileName));
    // The file exists, so the second command opens it. Bill 1 is found there and keeps its 200; a
    // project made afresh would show 50.
    EXPECT_EQ(LastTopLevelBill()->GetTotalPriceValue(), 200_yuan);
}

} // namespace
} // namespace kovalt
