/*
 * Checks how a project attaches, finds, chooses and swaps its ration libraries, and what remains
 * after saving, undo and redo. Each test starts with the fixture's library active, and Attach adds
 * others that hold the same rations, so title, short name and code length are what tell them
 * apart. Tests follow a library by its id, which stays the same when another edition's file takes
 * its place.
 */
#include "model/fees/fee_rates.h"
#include "model/project/related_files.h"
#include "model/ration_fixture.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/vat_reform.h"
#include "platform/files.h"
#include "support/printers.h"

namespace kovalt {
namespace {

class AttachedLibraries : public RationProject
{
protected:
    TKvProjectRationLibs& Libs() const { return Project().RationLibs(); }
    int Attach(const QString& title, int codeLength = 8)
    {
        auto tables = LibraryTables();
        // Replaces the whole LibInfo table: the short name becomes 借 instead of the fixture's 试,
        // which later shows whose file was read.
        tables[u"LibInfo.csv"_s] = u"LibID,ShortName,LibType,CodeLength\n1,借,0,%1\n"_s.arg(codeLength);
        const int id = Libs().AddLib(BuildRationLib(title, tables));
        Libs().OpenLib(id);
        return id;
    }
};

TEST_F(AttachedLibraries, FilesAreFoundOnlyInTheUsersFolder)
{
    // The content is no library at all, since finding a file goes by its path alone.
    const QString own = WriteHomeFile(u"别处/甲.zvr"_s, "x");
    const QString imported = WriteHomeFile(u"定额库/导入的定额库/示范路/乙.zvr"_s, "x");
    // A stored path may have backslashes, a placeholder for the folder and no extension. In the
    // two cases below only the file name still fits, and it is found among the imported libraries
    // or in the library folder itself.
    EXPECT_EQ(Libs().ResolveFileName(u"{app}\\别处\\甲"_s), own);
    EXPECT_EQ(Libs().ResolveFileName(u"D:\\旧\\乙.zvr"_s), imported);
    EXPECT_EQ(Libs().ResolveFileName(u"/no/试验定额.zvr"_s), HomePath(u"定额库/试验定额.zvr"_s));

    // A folder whose name merely begins like the user's.
    const QTemporaryDir neighbour(HomePath().chopped(1) + u"-XXXXXX"_s);
    const QString outside = neighbour.filePath(u"丙.zvr"_s);
    ReplaceFile(outside, "x");
    EXPECT_FALSE(Libs().ResolveFileName(outside));
    // The same existing file, reached by way of the user's folder. Comparing only the beginning of
    // the path would accept it, so the `..` has to be resolved first.
    EXPECT_FALSE(Libs().ResolveFileName(HomePath(u"../%1/丙.zvr"_s.arg(neighbour.path().section(u'/', -1)))));
}

TEST_F(AttachedLibraries, SecondEntryOfATitleStandsForTheFirst)
{
    const int count = Libs().Count();
    EXPECT_EQ(Libs().AddLib(u"/other/试验定额.zvr"_s), LibID());
    // Added straight to the list of files, because AddLib gives back the first entry's id instead
    // of making a second. Reopening then has to deal with the pair.
    const int twin =
        Project().RelaFiles().Add({.fileName = u"E:\\试验定额.zvr"_s, .isSelected = true, .visible = true});
    SaveAndReopen();

    EXPECT_EQ(Libs().Count(), count);
    EXPECT_EQ(Libs().ActiveLibID(), LibID());
    EXPECT_EQ(Libs().LibByID(twin)->ID(), LibID());
    EXPECT_FALSE(Project().RelaFiles().Find(twin)->visible);
    // Removes only the second entry: its id no longer leads anywhere, while the library it stood
    // for stays attached.
    Libs().RemoveLib(twin);
    EXPECT_EQ(Libs().Count(), count);
    EXPECT_EQ(Libs().LibByID(twin), nullptr);
    ExpectWarning(u"无法连接指定的定额库！"_s);
    Libs().SetActiveLib(twin);
}

TEST_F(AttachedLibraries, CodeChoosesItsLibraryByLength)
{
    const int local = Attach(u"地方概算"_s, 7);
    EXPECT_EQ(Rations().ChooseLibForCode(u"1010101"_s), local);
    // Both libraries now have codes of 7 digits, and the national one is preferred although it was
    // attached later.
    const int national = Attach(u"部颁公路工程概算定额(2018)"_s, 7);
    EXPECT_EQ(Rations().ChooseLibForCode(u"1010101"_s), national);
    for (const QString& code : {u"1-1-1-1"_s, u"10101001"_s, u"123"_s})
        EXPECT_EQ(Rations().ChooseLibForCode(code), LibID());

    EXPECT_EQ(Libs().LibByID(national)->GetCodePrefix(), u"借"_s);
    const int budget = Attach(u"部颁公路工程预算定额(2018)"_s);
    // Its short name is 借 too, yet the national budget book's codes carry no prefix.
    EXPECT_EQ(Libs().LibByID(budget)->GetCodePrefix(), QString());
    EXPECT_EQ(Rations().ResolveCodePrefix(LibID(), u"借[08概]1-1-1-1"_s).libId, national);

    EXPECT_FALSE(Libs().LibByID(budget)->IsUsed());
    const TKvRationRecord& ration = *Rations().AddRation(u"1-1-1-2"_s, {.libId = budget});
    // The fixture's library also has 1-1-1-2, so applying the ration again must keep to the
    // library it came from.
    Rations().ReapplyCurrentRation();
    EXPECT_EQ(ration.LibID(), budget);
    EXPECT_TRUE(Libs().LibByID(budget)->IsUsed());
}

TEST_F(AttachedLibraries, AnswersQuestionsAboutARationWhileOpen)
{
    const TKvProjectRationLib& lib = *Libs().ActiveLib();
    EXPECT_EQ(lib.GetWorkContent(u"10101001"_s), u"[工作内容] \r\n挖运\r\n\r\n[附注]\r\n按天然方计"_s);
    EXPECT_EQ(lib.GetProjectItemText(u"1-1-1-1"_s), u"工程项目：路基"_s);
    // Sorted by code, whereas Ration_GLJ.csv lists the concrete, the pump and then the mortar.
    EXPECT_EQ(lib.GetRationGLJText(u"1-1-1-4"_s), u"1501001  M5水泥砂浆    m3       4.000\r\n"
                                                  "1511001  商品混凝土    m3      10.000\r\n"
                                                  "7509001  水泵    台       1.000"_s);
    // Minor ration 6 of MinorRation.csv, given by its numeric code; places without one are 0. A
    // ration with no entry there gives no value at all.
    EXPECT_EQ(lib.GetMinorCodes(u"1-1-1-5"_s, 0), (std::array{10101006, 0, 0}));
    EXPECT_FALSE(lib.GetMinorCodes(u"1-1-1-1"_s, 0));

    Libs().SetLibSelected(lib.ID(), false);
    EXPECT_EQ(lib.GetWorkContent(u"10101001"_s), QString());
    SaveAndReopen();
    EXPECT_FALSE(Libs().LibByID(LibID())->IsOpened());
}

TEST_F(AttachedLibraries, SwitchesToTheEditionsThatExist)
{
    const int reformed = Attach(u"新疆自发电定额(2008)"_s);
    Attach(u"河北补充定额库(2008)"_s);
    // Only this title gets a second edition, so the other library is missing from the result. The
    // file is built from the unchanged tables, so the short name 试 proves that the new edition is
    // the one being read.
    BuildRationLib(u"新疆自发电定额(2008)(营改增)"_s, LibraryTables());
    EXPECT_EQ(Libs().SwitchToVatReformLibs(), std::vector{reformed});
    EXPECT_EQ(Libs().LibByID(reformed)->GetShortName(), u"试"_s);
}

TEST_F(AttachedLibraries, UndoingTheVatReformAttachesTheFormerEditionAndRatesAgain)
{
    const int reformed = Attach(u"新疆自发电定额(2008)"_s);
    const QString former = Libs().LibByID(reformed)->GetFileName();
    const QString edition = BuildRationLib(u"新疆自发电定额(2008)(营改增)"_s, LibraryTables());
    TKvFeeRates& rates = Project().FeeRates();
    const double tax = rates.GetRate(RateType::Tax);
    ConvertToVat(Project());
    EXPECT_EQ(Libs().LibByID(reformed)->GetFileName(), edition);
    EXPECT_DOUBLE_EQ(rates.GetRate(RateType::Tax), 0.11);

    // One Undo has to bring back the file name, the open library, the entry in the list of files
    // and the tax rate together.
    Undo();
    EXPECT_EQ(Libs().LibByID(reformed)->GetFileName(), former);
    EXPECT_TRUE(Libs().LibByID(reformed)->IsOpened());
    EXPECT_EQ(Project().RelaFiles().Find(reformed)->fileName, former);
    EXPECT_DOUBLE_EQ(rates.GetRate(RateType::Tax), tax);
    Redo();
    EXPECT_EQ(Libs().LibByID(reformed)->GetFileName(), edition);
    EXPECT_DOUBLE_EQ(rates.GetRate(RateType::Tax), 0.11);
}

} // namespace
} // namespace kovalt
