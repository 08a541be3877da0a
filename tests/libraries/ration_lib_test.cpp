/*
 * Exercises the pool that shares ration libraries and the libraries it hands out, on small files
 * written by each test. The fixture supplies default tables, a test overrides those it cares
 * about, and `Open` turns a pool handle into a library. The tests then follow a library through
 * sharing, release, reuse, correction and refresh. Pool and settings are reached through global
 * accessors, so the order of opens and releases within a test matters.
 */
#include "libraries/rations/ration_lib.h"

#include "data/archive/archiver_manager.h"

#include "libraries/rations/standard_libs.h"
#include "libraries/resources/user_glj_lib.h"
#include "libraries_fixture.h"
#include "platform/files.h"

namespace kovalt {
namespace {

using testing::ElementsAre;

class RationLibs : public SmallLibraries
{
protected:
    // Tables passed by the caller win, because `insert` leaves a name that is already present
    // alone and only fills the gaps. Building the same title again rewrites the file, which is how
    // tests change a library on disk.
    QString BuildLibrary(const QString& title, Tables tables = {})
    {
        tables.insert({
            {"GLJList", "ID,Code,Name,Specs,Unit,Type,New\n1,1001001,人工,,工日,1,0\n2,5503005,砂,中粗,m3,4,1"},
            {"RationItems", "ID,IDCode,Code,Name,Unit,SectionID\n"
                            "1,10101001,甲,挖土,1000m3,7\n2,10101002,1-1-1-2,增运,1000m3,7\n3,10102001,,填土,m3,8"},
        });
        return Build(title + ".zvr", "RationLib", "RationLib", tables);
    }

    // Each call adds a use that lasts until it is released. A failed open has no library behind
    // its handle and throws here.
    static TKvRationLib& Open(const QString& path)
    {
        TKvRationLib* library = GetRationLibs().FindByHandle(GetRationLibs().Open(path));
        if (!library)
            throw Error("Not opened: " + path);
        return *library;
    }
};

TEST_F(RationLibs, PoolSharesAFileUntilItsLastUserLeaves)
{
    TKvRationLibs& pool = GetRationLibs();
    const QString a = BuildLibrary("a");
    const QString b = BuildLibrary("b");
    EXPECT_EQ(pool.Open(a), 0);
    EXPECT_EQ(pool.Open(b), 1);
    EXPECT_EQ(pool.Open(HomePath("./b.zvr")), 1);
    EXPECT_EQ(pool.FindByTitle("B"), pool.Items(1));

    // Library b was opened twice, so this gives back one of two uses, and the unknown handle 99
    // changes nothing. The `ReleaseRef` below ends the last use and frees slot 1.
    pool.Close(1);
    pool.Close(99);
    ASSERT_EQ(pool.Count(), 2);
    pool.FindByHandle(1)->ReleaseRef();
    EXPECT_EQ(pool.FindByFileName(b), nullptr);
    EXPECT_EQ(pool.Open(b), 1);

    EXPECT_EQ(pool.Open(HomePath("missing.zvr")), kNoFileHandle);
    EXPECT_EQ(pool.Open(Build("prices.zvr", "UnitPrice", "UnitPrice", {})), kNoFileHandle);
    EXPECT_EQ(pool.Count(), 2);
}

TEST_F(RationLibs, ALibraryWithoutUsersWaitsForItsFileUnchanged)
{
    const QString path = BuildLibrary("a");
    const QString backup = HomePath(u".【S】a.zvr"_s);
    TKvRationLib* library = &Open(path);
    const QString workingFile = library->GetConnection().Path();
    // After the last release lookups, backup and archiver are gone, but the working file stays.
    // Reopening the unchanged file proves it by returning the same working path.
    library->ReleaseRef();
    EXPECT_EQ(GetRationLibs().FindByFileName(path), nullptr);
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(GetFileArchiverManager().Find(path), nullptr);

    library = &Open(path);
    EXPECT_EQ(library->GetConnection().Path(), workingFile);
    EXPECT_EQ(ReadFile(backup), ReadFile(path));
    EXPECT_FALSE(QFile::permissions(backup) & QFile::WriteOwner);
    EXPECT_NE(GetFileArchiverManager().Find(path), nullptr);

    // Changed on disk since: read again.
    library->ReleaseRef();
    BuildLibrary("a", {{"RationItems", "ID,IDCode,Name\n1,10101001,改过"}});
    library = &Open(path);
    EXPECT_FALSE(QFile::exists(workingFile));
    EXPECT_EQ(library->FindRation("1-1-1-1")->name, "改过");

    // Another library read lets it go.
    const QString changedFile = library->GetConnection().Path();
    library->ReleaseRef();
    Open(BuildLibrary("b"));
    EXPECT_FALSE(QFile::exists(changedFile));
}

// With the import setting on, opening marks the library's own database as merged. The working file
// then differs from what was read, so the last release deletes it.
TEST_F(RationLibs, ALibraryWrittenToSinceItWasReadDoesNotWait)
{
    GetConfigInfo().SetImportUserGLJOnProject(true);
    const QString path = BuildLibrary("a");
    TKvRationLib& library = Open(path);
    const QString workingFile = library.GetConnection().Path();
    ASSERT_TRUE(TRationLibProperty(library.GetConnection()).GetHasMergedGLJ());
    library.ReleaseRef();
    EXPECT_FALSE(QFile::exists(workingFile));
}

// The code length decides how digits split: at 8, 10101001 reads as 1-01-01-001 and shows as
// 1-1-1-1; at 5, 10203 shows as 1-2-3. The shown code comes from IDCode, not from the Code column,
// which holds 甲 here.
TEST_F(RationLibs, TypedCodesAreReadByTheLibrarysPattern)
{
    const TKvRationLib& library = Open(BuildLibrary("a"));
    EXPECT_EQ(library.GetCodeLength(), 8);
    for (const char* typed : {"10101001", "1-1-1-1"}) {
        const auto found = library.FindRation(typed);
        ASSERT_TRUE(found) << typed;
        EXPECT_EQ(found->code + found->name + found->unit, "1-1-1-1挖土1000m3");
    }
    EXPECT_FALSE(library.FindRation("1-1-1-9"));
    ExpectHint("定额号需大于或等于8位数字");
    EXPECT_FALSE(library.FindRation("101"));

    const TKvRationLib& estimate = Open(BuildLibrary("b", {{"LibInfo", "LibID,LibType,CodeLength,ShortName\n1,2,5,估"},
                                                           {"RationItems", "ID,IDCode,Name\n1,10203,路基"}}));
    EXPECT_EQ(estimate.GetShortName(), "估");
    EXPECT_EQ(estimate.FindRation("10203").value().code, "1-2-3");
}

TEST_F(RationLibs, BookJoinsLinesAuxiliariesAndCoefficients)
{
    // Resource 77 does not exist, so ration 1 keeps two of its three lines. The second MinorRation
    // row names the absent ration 99 and is not found either.
    const TKvRationLib& library = Open(BuildLibrary(
        "a", {{"Ration_GLJ", "RationID,GLJID,Amount,Proportion,Type\n1,2,0.5,30,4\n1,1,4.5,,1\n1,77,1,,4\n2,1,0.2,,1"},
              {"MinorRation", "RationID,MinorIndex,Param1,MinorID1,StdValue1,Step1,Param2,Step2,RoundMode2,MinorID3\n"
                              "1,0,运距,2,1,0.5,厚度,2,1,3\n1,1,,99,,,,,,"},
              {"Ration_Coe", "SectionID,RationID,CoeID,Order\n7,1,20,3\n7,-1,30,1\n7,2,40,1\n8,-1,50,1\n0,1,60,2"},
              {"Coelist", "ID,G,L,J,MutexCoeID,GLJ10,Count10,Type10,Expression5,Max5\n20,1.1,1,1,0,2,1.5,乘,x*2,9"},
              {"YSRate", "RationID,YSRate\n1,0.25"},
              {"RationTree", "ID,ParentID,Name\n7,-1,路基"},
              {"SectionText", "SectionID,Note,Content\n7,附注,挖装"}}));
    const RationBook& book = library.Book();
    const LibRation& ration = *book.FindByIDCode(10101001);

    ASSERT_EQ(ration.lines.size(), 2u);
    EXPECT_EQ(ration.lines[0].resource->Name(), "人工");
    EXPECT_EQ(ration.FindLine(2)->proportion, 30);
    EXPECT_EQ(ration.lines[1].resource, library.FindGLJByKey(u"5503005;砂;中粗;m³"));
    EXPECT_EQ(ration.ysRate, 0.25);

    const LibMinorRation& minor = *ration.FindMinor(0);
    EXPECT_THAT(minor.rations, ElementsAre(book.FindByID(2), nullptr, book.FindByID(3)));
    EXPECT_EQ(minor.params[0].step, 0.5);
    EXPECT_EQ(minor.params[1].name, "厚度");
    EXPECT_EQ(minor.params[1].roundMode, 1);
    EXPECT_EQ(ration.FindMinor(1), nullptr);

    const auto id = [](int value) { return testing::Field(&LibRationCoe::coeId, value); };
    // Ration 1 lies in section 7. It gets 60 from section 0 first, then 30 and 20 by their orders
    // 1 and 3, so section sorts before order. RationID -1 covers a whole section; 40 belongs to
    // ration 2 and 50 to section 8.
    EXPECT_THAT(book.CoefficientsOf(ration), ElementsAre(id(60), id(30), id(20)));
    // Columns count from 1 and the rule arrays from 0, so GLJ10 lands at index 9.
    EXPECT_EQ(library.FindCoefficient(20)->ResourceRules()[9].type, "乘");
    EXPECT_EQ(library.FindCoefficient(20)->ExpressionRules()[4].max, 9);

    EXPECT_EQ(book.FindSection(7)->name + book.SectionText(7).content + book.SectionText(7).note, "路基挖装附注");
    EXPECT_EQ(book.FindSection(6), nullptr);
}

TEST_F(RationLibs, CorrectionIsStoredOnceAndOnlyWhereItMayBe)
{
    BuildCorrections("('5503005','砂','中粗','m3','5503005','中（粗）砂','','m3')");
    const QString writable = BuildLibrary("a");
    const QString readOnly = BuildLibrary("b");
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    const QByteArray readOnlyBefore = ReadFile(readOnly);

    EXPECT_EQ(Open(writable).FindGLJByID(2)->Key(), "5503005;中（粗）砂;;m3");
    EXPECT_NE(Open(readOnly).FindGLJByKey(u"5503005;中（粗）砂;;m3"), nullptr);
    EXPECT_EQ(ReadFile(readOnly), readOnlyBefore);

    // From here writing fails. The writable library already holds the corrected text and needs no
    // saving; the read-only one is corrected again, which brings the warning but still gives the
    // new name.
    Restart();
    const auto noWriting = FullDisk();
    EXPECT_EQ(Open(writable).FindGLJByID(2)->Name(), "中（粗）砂");
    ExpectWarning("保存文件出错");
    EXPECT_EQ(Open(readOnly).FindGLJByID(2)->Name(), "中（粗）砂");
}

TEST_F(RationLibs, RefreshTellsListenersOfTheNewContent)
{
    struct Listener : IRationLibListener
    {
        MOCK_METHOD(void, LibraryReloaded, (), (override));
    } listener;
    const QString path = BuildLibrary("a");
    EXPECT_FALSE(GetRationLibs().Refresh(path));
    TKvRationLib& library = Open(path);
    // Adding a listener twice returns the same index and keeps one entry, so the second removal
    // below returns -1.
    EXPECT_EQ(library.AddListener(&listener), 0);
    EXPECT_EQ(library.AddListener(&listener), 0);

    BuildLibrary("a", {{"RationItems", "ID,IDCode,Name\n1,10101001,改过"}});
    // Checked inside the callback: listeners are told once the new content is in place, and the
    // earlier library reference still serves.
    EXPECT_CALL(listener, LibraryReloaded).WillOnce([&] { EXPECT_EQ(library.FindRation("1-1-1-1")->name, "改过"); });
    EXPECT_TRUE(GetRationLibs().Refresh(path));
    EXPECT_EQ(library.RemoveListener(&listener), 0);
    EXPECT_EQ(library.RemoveListener(&listener), -1);
}

TEST_F(RationLibs, NewResourcesJoinTheUsersLibraryWhenAsked)
{
    Open(BuildLibrary("a"));
    EXPECT_FALSE(IsGLJLibOpen());

    // Only the row with New set to 1 joins, hence one record. Counting after `Restart` shows that
    // it was saved.
    GetConfigInfo().SetImportUserGLJOnProject(true);
    EXPECT_TRUE(TRationLibProperty(Open(BuildLibrary("b")).GetConnection()).GetHasMergedGLJ());
    Restart();
    ASSERT_EQ(GetGLJLib().GLJList().RecordCount(), 1);
    EXPECT_TRUE(GetGLJLib().FindGLJByCode("5503005")->NotLocal());
}

// No library is released here, so each step adds to what is open. The sample's 1001001 counts
// until the official book opens, and then only that book's 42 does.
TEST_F(RationLibs, SampleStandsInOnlyWhileNoOfficialBookIsOpen)
{
    EXPECT_THAT(StandardLibTitles(StandardLibKind::BudgetEstimate, StandardLibEdition::Of2007),
                ElementsAre("部颁公路工程概算定额(2007)", "示例概算定额"));

    Open(BuildLibrary("别的定额"));
    EXPECT_FALSE(GetGLJLib().CodeInUse("1001001"));
    Open(BuildLibrary("示例预算定额"));
    EXPECT_TRUE(GetGLJLib().CodeInUse("1001001"));
    Open(BuildLibrary("部颁公路工程估算指标(2018)", {{"GLJList", "ID,Code\n1,42"}}));
    EXPECT_FALSE(GetGLJLib().CodeInUse("1001001"));
    EXPECT_TRUE(GetGLJLib().CodeInUse("42"));
}

} // namespace
} // namespace kovalt
