/*
 * Checks construction-project packages at two levels: the saver that writes and unpacks the binary
 * file, and the functions that carry a project from one catalogue to another. Byte-level tests use
 * packages written by the saver or assembled by RawPackage, which can hold false sizes and
 * path-like names. A full round trip fills the catalogue with MakeExample, writes a package,
 * clears the receiver with EmptyDataRoot and compares the import with what went in. PackageImport
 * takes those first steps in its constructor, so its tests start with an empty catalogue and a
 * finished package.
 */
#include "projects/packages/build_project_saver.h"

#include "projects/packages/build_project_packages.h"
#include "projects/packages/section_packages.h"

#include "../catalogue/catalogue_fixture.h"
#include "cancelling_display.h"
#include "foundation/files/file_names.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/version.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/text_encoding.h"
#include "projects/catalogue/property_map.h"

#include "libraries/resources/user_glj_lib.h"

#include "foundation/messages/progress.h"
#include "projects/packages/imported_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtEndian>

#include <ctime>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kovalt {
namespace {

// Copes with unaligned offsets but does not check the range, so the caller must know that four
// bytes are there.
qint32 Int32At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Callers overwrite capacity + 1 bytes with the result, a length byte and the padded text. It has
// to be exactly that long, because QByteArray::replace would otherwise resize the array and shift
// every later offset.
QByteArray Field(const QString& text, int capacity)
{
    return ToShortString(text, capacity);
}

// A package written by hand: the header, the marker when `current`, the records and the trailer.
struct RawRecord
{
    QString name;
    QByteArray content;
    // A negative value means the true size of the content; zero or more is written as it stands,
    // even when it is false.
    qint32 statedSize = -1;
};

// With the marker, the first record starts at 319 + 106 = 425, its head takes 520 bytes and a
// 2048-byte trailer closes the package. Without it, records with 315-byte heads follow the header
// directly and nothing comes after them. The header's record length and count stay zero in both
// forms, so a test that unpacks such a package also shows that reading does not depend on them.
QByteArray RawPackage(const QList<RawRecord>& records, bool current = true)
{
    QByteArray bytes(319, '\0');
    bytes.replace(0, 51, Field(u"包"_s, 50));
    if (current) {
        QByteArray marker(106, '\0');
        marker.replace(0, 51, Field(u"Kovalt Build Project"_s, 50));
        qToLittleEndian<qint32>(2, marker.data() + 51);
        marker.replace(55, 27, Field(u"Kovalt"_s + GetAppVersion(1), 26));
        bytes += marker;
    }
    for (const RawRecord& record : records) {
        QByteArray head(current ? 520 : 315, '\0');
        head.replace(0, 256, Field(record.name, 255));
        // Only the stated number changes, not the bytes that follow: "def" with a stated size of
        // 2147483647 still adds three bytes after its head, and with -1 the head says 3.
        const qint32 size = record.statedSize >= 0 ? record.statedSize : qint32(record.content.size());
        qToLittleEndian<qint32>(size, head.data() + (current ? 516 : 311));
        bytes += head + record.content;
    }
    if (current)
        bytes += QByteArray(2048, '\0');
    return bytes;
}

class BuildProjectSaverTest : public CatalogueFixture
{
protected:
    // 甲\乙 with three sections ticked yes, no, yes, a fee-rate file and the user library.
    QString WriteExample(TKvBuildProjectSaver& saver)
    {
        // The order of adding fixes the indices that AddFile returns: the sections come first, so
        // the fee-rate file gets 3 and the user library 4. The section flags below follow the same
        // order.
        for (const QString& name : {u"一标"_s, u"二标"_s, u"三标"_s})
            EXPECT_GE(saver.AddFile(MakeSection(name), TKvBuildProjectSaver::kPlainFile), 0);
        EXPECT_EQ(saver.AddFile(MakeLibrary(u"FeeRate"_s, u"费率"_s, HomePath(u"f.zvf"_s)), -1), 3);
        EXPECT_EQ(saver.AddFile(WriteHomeFile(u"UserData/用户工料机.zg10"_s, "user library"), -1), 4);
        const std::uint8_t flags[] = {1, 0, 1};
        saver.SetSectionFlags(flags);
        saver.SetAuthor(u"张三"_s);
        saver.SetAuditor(u"李四"_s);
        saver.SetPrincipal(u"王五"_s);
        saver.SetGatherOtherFeeMode(2);
        saver.SetProgressiveName(u"累进办法"_s);
        saver.SetGatherCoe(1.25);
        saver.SetSiteConstructType(3);
        for (int i = 0; i < TKvBuildProjectSaver::kPropertyCount; ++i)
            saver.KeyedProperties() += u"值%1"_s.arg(i);
        const QString target = HomePath(u"out/乙.zbp"_s);
        // SaveToFile returns the captions of properties that did not fit, so an empty list means
        // that all 29 short values travel.
        EXPECT_TRUE(saver.SaveToFile(7, u"甲\\乙"_s, target).isEmpty());
        return target;
    }
};

TEST_F(BuildProjectSaverTest, WritesTheLayoutByteForByte)
{
    TKvBuildProjectSaver saver;
    const QString target = WriteExample(saver);
    const QByteArray bytes = ReadFile(target);

    qint64 records = 0;
    for (const QString& file : saver.Files())
        records += 520 + QFileInfo(file).size();
    // The fixed part is 319 bytes of header, 106 of marker and 2048 of trailer, 2473 in all; each
    // record adds its 520-byte head to the file's own size.
    EXPECT_EQ(bytes.size(), 2473 + records);
    EXPECT_EQ(FromShortString(bytes.first(51)), u"甲\\乙"_s);
    EXPECT_EQ(Int32At(bytes, 307), 255);
    EXPECT_EQ(Int32At(bytes, 311), records);
    EXPECT_EQ(Int32At(bytes, 315), 5);
    EXPECT_EQ(FromShortString(bytes.sliced(319, 51)), u"Kovalt Build Project"_s);
    EXPECT_EQ(Int32At(bytes, 319 + 51), 2);
    EXPECT_EQ(FromShortString(bytes.sliced(319 + 55, 27)), u"Kovalt"_s + GetAppVersion(1));

    // Records: stored name and kind.
    QStringList names;
    QList<int> kinds;
    // Steps from head to head by the size stored at 516. Reading a head here stays in range even
    // near the end, because the 2048 bytes of trailer behind the last record are longer than one
    // head.
    for (qsizetype at = 425; at < bytes.size() - 2048; at += 520 + Int32At(bytes, at + 516)) {
        names += FromShortString(bytes.sliced(at, 256));
        kinds += Int32At(bytes, at + 512);
    }
    EXPECT_EQ(names, (QStringList{u"一标.zvp"_s, u"二标.zvp"_s, u"三标.zvp"_s, u"费率.zvf"_s, u"用户工料机.zg10"_s}));
    // The sections were added as kPlainFile and are stored as 0. The last two were both added with
    // -1: the saver finds kind 2 for the fee-rate file, while the user library keeps -1.
    EXPECT_EQ(kinds, (QList<int>{0, 0, 0, 2, -1}));

    const QByteArray trailer = bytes.last(2048);
    EXPECT_EQ(FromShortString(trailer.first(21)), u"全国"_s);
    EXPECT_EQ(trailer.sliced(151, 3), QByteArray::fromHex("0103A0"));
    // The explicit length keeps the two zero bytes, at which a plain C string would end. The tenth
    // byte is the size of the entries: 值10 to 值28 take 6 bytes each and the ten values with one
    // digit take 5, so 19 * 6 + 10 * 5 = 164, the same as 29 * 6 - 10.
    EXPECT_EQ(trailer.sliced(185, 10), QByteArray("KvVar01\0\0", 9) + char(29 * 6 - 10 * 1));
}

// A refused file returns -1 and takes no place in the list. That is why tax.dat, after four
// refusals, still gets index 0. The same existing file is refused with kind 3 and accepted with
// kind 14, so the kind decides there, and a second add of it is refused as a duplicate.
TEST_F(BuildProjectSaverTest, LeavesStandardLibrariesAndMissingFilesOut)
{
    TKvBuildProjectSaver saver;
    EXPECT_EQ(saver.AddFile(WriteHomeFile(u"部颁定额.zvr"_s, "x"), -1), -1);
    EXPECT_EQ(saver.AddFile(WriteHomeFile(u"系统费率.zvf"_s, "x"), -1), -1);
    EXPECT_EQ(saver.AddFile(HomePath(u"missing.zvp"_s), -1), -1);
    EXPECT_EQ(saver.AddFile(WriteHomeFile(u"tax.dat"_s, "x"), 3), -1);
    EXPECT_EQ(saver.AddFile(HomePath(u"tax.dat"_s), 14), 0);
    EXPECT_EQ(saver.AddFile(HomePath(u"tax.dat"_s), 14), -1);
}

TEST_F(BuildProjectSaverTest, ReadsBackFilesSettingsFlagsAndProperties)
{
    QStringList sources;
    QString target;
    {
        // The writer goes out of scope before the package is read, so what the reader reports can
        // come only from the file. The source paths are copied out first for the comparison below.
        TKvBuildProjectSaver writer;
        target = WriteExample(writer);
        sources = writer.Files();
    }
    TKvBuildProjectSaver saver;
    QString fileRegion, programRegion;
    ASSERT_TRUE(saver.CheckPackage(target, fileRegion, programRegion));
    EXPECT_EQ(fileRegion, u"全国"_s);
    ASSERT_TRUE(saver.Open(target));
    // The package was saved under 甲\乙; the reader gives just the last part of that path.
    EXPECT_EQ(saver.BuildProjectName(), u"乙"_s);
    ASSERT_TRUE(saver.Extract(u"import"_s));

    ASSERT_EQ(saver.Files().size(), 5);
    for (qsizetype i = 0; i < sources.size(); ++i)
        EXPECT_EQ(ReadFile(saver.Files()[i]), ReadFile(sources[i])) << sources[i].toStdString();
    EXPECT_EQ(ExtractFileName(saver.Files()[1]), u"二标.zvp"_s);
    EXPECT_TRUE(saver.Files()[0].startsWith(WorkingFolder()));

    EXPECT_EQ(saver.Author(), u"张三"_s);
    EXPECT_EQ(saver.Auditor(), u"李四"_s);
    EXPECT_EQ(saver.Principal(), u"王五"_s);
    EXPECT_EQ(saver.GatherOtherFeeMode(), 2);
    EXPECT_EQ(saver.ProgressiveName(), u"累进办法"_s);
    EXPECT_EQ(saver.GatherCoe(), 1.25);
    EXPECT_EQ(saver.SiteConstructType(), 3);
    ASSERT_TRUE(saver.HasSectionFlags());
    EXPECT_EQ(saver.NextSectionFlag(), 1);
    EXPECT_EQ(saver.NextSectionFlag(), 0);
    EXPECT_EQ(saver.NextSectionFlag(), 1);
    // A fourth call, with three flags stored, returns 0: running past the end counts as not
    // ticked.
    EXPECT_EQ(saver.NextSectionFlag(), 0);
    ASSERT_TRUE(saver.HasKeyedProperties());
    ASSERT_EQ(saver.KeyedProperties().size(), 29);
    EXPECT_EQ(saver.KeyedProperties()[28], u"值28"_s);

    // Unpacking again replaces the earlier copies.
    ASSERT_TRUE(saver.Extract(u"import"_s));
    EXPECT_EQ(saver.Files().size(), 5);
}

TEST_F(BuildProjectSaverTest, KeepsEveryPropertyOnItsKeyWhenTheBlockIsFull)
{
    TKvBuildProjectSaver writer;
    // The remainder keeps the fill character within a to z: entry 26 starts again at a. Every
    // value is 40 characters long, so each takes the same room in the block.
    for (int i = 0; i < 29; ++i)
        writer.KeyedProperties() += QString(40, QChar(u'a' + i % 26));
    writer.AddFile(WriteHomeFile(u"a.txt"_s, "a"), -1);
    const QString target = HomePath(u"p.zbp"_s);
    // Ten bytes of head and 42 for each entry: 23 fit, and the six after them travel empty (988 bytes in all).
    QStringList expected;
    for (int i = 23; i < 29; ++i)
        expected += BuildProjectPropertyMap()[size_t(i)].caption.toString();
    // A 24th full entry would bring the block to 10 + 24 * 42 + 5 * 2 = 1028 bytes. The overflow
    // is reported by caption, not by key, and the reader's LeftBehind gives the same list.
    EXPECT_EQ(writer.SaveToFile(1, u"p"_s, target), expected);

    TKvBuildProjectSaver reader;
    reader.Open(target);
    ASSERT_TRUE(reader.Extract({}));
    ASSERT_EQ(reader.KeyedProperties().size(), 29);
    EXPECT_EQ(reader.KeyedProperties()[22], writer.KeyedProperties()[22]);
    // The entries that did not fit come back empty in their own places. If they were dropped
    // instead, the list would be shorter and later values could land on the wrong key.
    for (int i = 23; i < 29; ++i)
        EXPECT_EQ(reader.KeyedProperties()[i], QString()) << i;
    EXPECT_EQ(reader.LeftBehind(), expected);
}

TEST_F(BuildProjectSaverTest, KeepsStoredNamesInsideItsOwnFolder)
{
    for (const bool current : {true, false}) {
        const QString package = WriteHomeFile(
            u"hostile.zbp"_s,
            RawPackage({{u"../../x.zvp"_s, "abc"}, {u"/tmp/abs/y.zvp"_s, "def"}, {u"C:\\Windows\\z.zvp"_s, "ghi"}},
                       current));
        TKvBuildProjectSaver saver;
        saver.Open(package);
        ASSERT_TRUE(saver.Extract(u"../.."_s)) << current;
        const QString folder = saver.UnpackFolder();
        EXPECT_TRUE(folder.startsWith(WorkingFolder()));
        EXPECT_EQ(saver.Files(), (QStringList{folder + u"x.zvp"_s, folder + u"y.zvp"_s, folder + u"z.zvp"_s}));
        EXPECT_EQ(ReadFile(folder + u"x.zvp"_s), "abc");
        EXPECT_FALSE(QFileInfo::exists(WorkingFolder() + u"x.zvp"_s));
        EXPECT_FALSE(QFileInfo::exists(u"/tmp/abs/y.zvp"_s));
    }
}

// Neither ? nor * can stay in a file name on every platform, and both names reduce to the same
// one. The second record must then get a different path, or it would overwrite the first and both
// entries would read "two".
TEST_F(BuildProjectSaverTest, KeepsBothFilesWhoseNamesComeOutTheSame)
{
    const QString package = WriteHomeFile(u"p.zbp"_s, RawPackage({{u"a?b.zvp"_s, "one"}, {u"a*b.zvp"_s, "two"}}));
    TKvBuildProjectSaver saver;
    saver.Open(package);
    ASSERT_TRUE(saver.Extract({}));
    ASSERT_EQ(saver.Files().size(), 2);
    EXPECT_NE(saver.Files()[0], saver.Files()[1]);
    EXPECT_EQ(ReadFile(saver.Files()[0]), "one");
    EXPECT_EQ(ReadFile(saver.Files()[1]), "two");
}

TEST_F(BuildProjectSaverTest, TakesOverCustomMachinesAndMixesTheUserLacksWhenAsked)
{
    // The two machine files differ only in their rows: both hold 8001, at 100 and at 999, and the
    // packed one adds 8002. This separates taking over a missing row from overwriting one the user
    // has.
    const auto machines = [](const QString& rows) {
        return std::map<QString, QString>{{u"MachinePrice.csv"_s, u"Code,Name,Specs,Unit,Price\n"_s + rows}};
    };
    const QString installed = HomePath(u"Data/MachineCalcData.dat"_s);
    datatool::BuildDataFileFromText(u"container = Plain\nschema = MachineCalcData"_s,
                                    machines(u"8001,推土机,75kW,台班,100"_s), installed);
    const QString packed = HomePath(u"pack/MachineCalcData.dat"_s);
    datatool::BuildDataFileFromText(u"container = Plain\nschema = MachineCalcData"_s,
                                    machines(u"8001,推土机,75kW,台班,999\n8002,压路机,12t,台班,50"_s), packed);
    const QString concrete = HomePath(u"pack/ConcreteData.dat"_s);
    // ConcreteKeys joins the four columns of the mix's own row with semicolons, which is how the
    // ingredient in Con_GLJ refers to 1501. No such file is installed, so this covers the case
    // where the whole file is missing.
    datatool::BuildDataFileFromText(
        u"container = Plain\nschema = ConcreteData"_s,
        {{u"Concrete.csv"_s, u"Code,Name,Specs,Unit\n1501,混凝土,C30,m3"_s},
         {u"Con_GLJ.csv"_s,
          u"ConcreteKeys,GLJCode,GLJName,GLJSpecs,GLJUnit,AMount\n1501;混凝土;C30;m3,832,水泥,,t,0.4"_s}},
        concrete);
    TKvBuildProjectSaver writer;
    writer.AddFile(packed, -1);
    writer.AddFile(concrete, -1);
    const QString package = HomePath(u"p.zbp"_s);
    writer.SaveToFile(1, u"p"_s, package);

    // Opens the installed file anew at each call and closes it on return, so the list shows what
    // the last Extract wrote and no connection stays open during the next one.
    const auto prices = [&] {
        QStringList list;
        SqlDatabase database(installed, SqlDatabase::Mode::ReadOnly);
        SqlStatement query = database.Prepare(u"SELECT Code, Price FROM MachinePrice ORDER BY Code");
        while (query.Step())
            list += query.TextAt(0) + u'=' + QString::number(query.DoubleAt(1));
        return list;
    };
    // The run without the option has to come first, since the other run changes the installed data
    // and would leave 8002 and the mixes behind. With the option, 8001 keeps the user's price of
    // 100 although the package says 999.
    for (const bool option : {false, true}) {
        GetConfigInfo().SetImportUserGLJOnProject(option);
        TKvBuildProjectSaver saver;
        saver.Open(package);
        ASSERT_TRUE(saver.Extract({}));
        EXPECT_EQ(prices(), option ? (QStringList{u"8001=100"_s, u"8002=50"_s}) : QStringList{u"8001=100"_s});
        EXPECT_EQ(QFileInfo::exists(HomePath(u"Data/ConcreteData.dat"_s)), option);
    }
    SqlDatabase mixes(HomePath(u"Data/ConcreteData.dat"_s), SqlDatabase::Mode::ReadOnly);
    EXPECT_EQ(mixes.QueryValue(u"SELECT AMount FROM Con_GLJ WHERE GLJCode = '832'").ToDouble(), 0.4);
}

// The stated size is the largest qint32, so adding it to a position in 32 bits would overflow and
// could pass a range check. The intact record in front of it does not count either: Extract fails
// as a whole and Files() stays empty.
TEST_F(BuildProjectSaverTest, StopsAtARecordThatClaimsMoreThanTheFileHolds)
{
    for (const bool current : {true, false}) {
        const QString package = WriteHomeFile(
            u"huge.zbp"_s, RawPackage({{u"a.zvp"_s, "abc"}, {u"huge.zvp"_s, "def", 2147483647}}, current));
        TKvBuildProjectSaver saver;
        saver.Open(package);
        ExpectWarning(
            u"建设项目包已损坏，无法导入：%1\n文件[huge.zvp]的长度（2147483647字节）超出了包的范围。"_s.arg(package));
        EXPECT_FALSE(saver.Extract({}));
        EXPECT_TRUE(saver.Files().isEmpty());
        VerifyPrompts();
    }
}

TEST_F(BuildProjectSaverTest, RemovesOnlyItsOwnFolder)
{
    const QString neighbour = WorkingFolder() + u"neighbour.txt"_s;
    WriteScratchFile(neighbour, "stay");
    QString folder;
    {
        // The inner scope ends the saver's life, and its destructor removes the unpack folder. The
        // path is copied out beforehand, as the saver can no longer be asked for it.
        TKvBuildProjectSaver saver;
        saver.Open(WriteHomeFile(u"p.zbp"_s, RawPackage({{u"a.zvp"_s, "abc"}})));
        ASSERT_TRUE(saver.Extract(u"sub"_s));
        folder = saver.UnpackFolder();
        EXPECT_TRUE(QFileInfo::exists(folder + u"a.zvp"_s));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(neighbour));
}

TEST_F(BuildProjectSaverTest, AsksBeforeReplacingAnInstalledTaxFile)
{
    const QString taxFolder = WithTrailingSlash(GetConfigInfo().GetFeeTaxFilePath());
    const QString installed = taxFolder + u"tax.dat"_s;
    CreateFolder(taxFolder);
    WriteScratchFile(installed, "installed");
    TKvBuildProjectSaver writer;
    writer.AddFile(WriteHomeFile(u"a.txt"_s, "a"), -1);
    writer.AddFile(WriteHomeFile(u"extra/tax.dat"_s, "packed"), 14);
    const QString package = HomePath(u"p.zbp"_s);
    writer.SaveToFile(1, u"p"_s, package);

    // No comes first: after Yes the installed file holds "packed", and the check for "installed"
    // could no longer succeed.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        TKvBuildProjectSaver saver;
        saver.Open(package);
        ExpectQuestion(u"车船税标准文件[%1]已存在，内容与包中的不同。\n要用包中的文件替换它吗？"_s.arg(installed),
                       answer);
        ASSERT_TRUE(saver.Extract({}));
        VerifyPrompts();
        EXPECT_EQ(ReadFile(installed), answer == Answer::Yes ? "packed" : "installed");
    }
}

TEST_F(BuildProjectSaverTest, AFailedWriteLeavesTheOldPackage)
{
    const QString target = WriteHomeFile(u"old.zbp"_s, "old package");
    TKvBuildProjectSaver saver;
    saver.AddFile(WriteHomeFile(u"a.txt"_s, "a"), -1);
    // Set up after the two input files are written, so it can strike only SaveToFile. Throwing at
    // the Sync step stops the replacement before the new package takes the place of the old one.
    ReplaceObserver failing([](ReplaceStep step, const QString&, const QString&) {
        if (step == ReplaceStep::Sync)
            throw FileError(u"disk full"_s);
    });
    EXPECT_THROW(saver.SaveToFile(1, u"p"_s, target), FileError);
    EXPECT_EQ(ReadFile(target), "old package");
}

class BuildProjectPackageTest : public BuildProjectSaverTest
{
protected:
    // 甲\乙 with sections 一标, 二标 and 三标 ticked yes, no, yes, a fee-rate file and the user library.
    int MakeExample()
    {
        const int id = BuildProject(u"甲\\乙"_s);
        const QList<std::pair<QString, bool>> sections{{u"一标"_s, true}, {u"二标"_s, false}, {u"三标"_s, true}};
        // The unticked section has an amount of its own, 250, so a total that left it out would be
        // 200 and not 450.
        for (const auto& [name, ticked] : sections)
            catalogue.FindProjectByID(Import(id, name, name == u"二标"_s ? u"250"_s : u"100"_s))->SetSelected(ticked);
        catalogue.AddRelaFiles({MakeLibrary(u"FeeRate"_s, u"费率"_s, HomePath(u"f.zvf"_s))}, id);
        WriteScratchFile(GetUserGLJLibFileName(), "user library");
        catalogue.FindProjectByID(id)->SetAuthor(u"张三"_s);
        for (const TKvPropertyFieldNameMap& property : BuildProjectPropertyMap())
            catalogue.SetBuildProjectProperty(id, property.key.toString(), u"值"_s + property.key.toString());
        catalogue.SetGatherOtherFeeMode(id, 1);
        catalogue.SetSiteConstructType(id, 1);
        // The sums are brought up to date before saving, because the round-trip test reads the
        // project's total as its expected value.
        catalogue.RecalcAllSums();
        catalogue.Save();
        return id;
    }

    // Leaves the catalogue without any construction project or section file.
    void EmptyDataRoot()
    {
        // The catalogue is deactivated while its database file is removed; activating it again
        // starts from an empty one. Packages, related files in the home folder, the tax folder and
        // installed libraries are not touched, and the tests rely on this when they import
        // afterwards.
        catalogue.SetActive(false);
        QFile::remove(TKvConfigInfo::GetProjectsDatabaseFileName());
        QDir(GetConfigInfo().GetProjectsPath()).removeRecursively();
        QDir(HomePath(u"files"_s)).removeRecursively();
        catalogue.SetActive(true);
    }

    // Puts name and tick into one string, such as 二标-, so a single comparison covers order, names
    // and selection.
    QStringList Sections(int id)
    {
        QStringList list;
        for (const TProjChapterSum& section : catalogue.ListSectionSums(id))
            list += section.name + (section.selected ? u"+"_s : u"-"_s);
        return list;
    }
};

TEST_F(BuildProjectPackageTest, CarriesAConstructionProjectToAnotherDataRoot)
{
    const int id = MakeExample();
    const QString package = HomePath(u"out/乙.zbp"_s);
    WriteBuildProjectPackage(catalogue, id, u"甲\\乙"_s, package);
    EXPECT_TRUE(VerifyPackage(catalogue, u"甲\\乙"_s, package));
    EXPECT_FALSE(VerifyPackage(catalogue, u"甲"_s, package));

    const QByteArray bytes = ReadFile(package);
    qint64 records = 0;
    for (const TProjChapterSum& section : catalogue.ListSectionSums(id))
        records += 520 + QFileInfo(section.fileName).size();
    // Besides the three sections the package holds the fee-rate file and the user library, which
    // was never added to the project: it travels because it exists at GetUserGLJLibFileName().
    // That makes the count of 5 checked below.
    records += 520 + QFileInfo(HomePath(u"f.zvf"_s)).size() + 520 + QByteArray("user library").size();
    EXPECT_EQ(bytes.size(), 2473 + records);
    EXPECT_EQ(Int32At(bytes, 315), 5);
    EXPECT_EQ(bytes.sliced(bytes.size() - 2048 + 151, 3), QByteArray::fromHex("0103A0"));

    // Read before EmptyDataRoot, which removes the project. It is 100 + 250 + 100, so the unticked
    // section counts as well.
    const QString total = catalogue.GetValue(id, SummaryColumn::Total);
    EXPECT_EQ(total, u"450"_s);
    EmptyDataRoot();
    const TManageProjects::Node* imported = ImportBuildProjectPackage(catalogue, package);
    ASSERT_TRUE(imported);
    const int copy = imported->ID();
    EXPECT_EQ(imported->Name(), u"乙"_s);
    EXPECT_EQ(Sections(copy), (QStringList{u"一标+"_s, u"二标-"_s, u"三标+"_s}));
    for (const TKvPropertyFieldNameMap& property : BuildProjectPropertyMap())
        EXPECT_EQ(catalogue.GetBuildProjectProperty(copy, property.key.toString()), u"值"_s + property.key.toString());
    EXPECT_EQ(catalogue.GetGatherOtherFeeMode(copy), 1);
    EXPECT_EQ(catalogue.GetSiteConstructType(copy), 1);
    EXPECT_EQ(catalogue.FindProjectByID(copy)->Author(), u"张三"_s);
    EXPECT_EQ(catalogue.GetValue(copy, SummaryColumn::Total), total);
    EXPECT_EQ(catalogue.ListRelaFileNames(copy, TManageProjects::Listing::All).size(), 1);

    // The name 乙 is now taken, so the import asks for another one. std::nullopt stands for a
    // cancelled prompt, after which the import returns null and adds no second project.
    ExpectInput(u"建设项目[乙]已存在，请重新命名"_s, std::nullopt);
    EXPECT_FALSE(ImportBuildProjectPackage(catalogue, package));
    VerifyPrompts();
    EXPECT_EQ(catalogue.ListBuildProjects().size(), 1);
}

// A packed library whose bytes equal the installed one is not copied; a different one goes to a
// folder named after the project, and the installed file stays as it was. The replacement is
// titled 额定, the two characters of 定额 in reverse, so name and size match and only a comparison of
// the contents can tell them apart.
TEST_F(BuildProjectPackageTest, ComparesRationLibrariesByTheirBytes)
{
    const QString installed = WithTrailingSlash(GetConfigInfo().GetRationLibPath()) + u"定额.zvr"_s;
    for (const bool sameLibrary : {true, false}) {
        EmptyDataRoot();
        const int id = MakeExample();
        const QByteArray packed = ReadFile(MakeLibrary(u"RationLib"_s, u"定额"_s, installed));
        catalogue.AddRelaFiles({installed}, id);
        const QString package = HomePath(u"乙.zbp"_s);
        WriteBuildProjectPackage(catalogue, id, u"乙"_s, package);
        // Another library of the same name and size.
        if (!sameLibrary)
            MakeLibrary(u"RationLib"_s, u"额定"_s, installed);
        // Taken after the possible replacement, as the import must preserve the library installed
        // at that moment, not the packed one.
        const QByteArray before = ReadFile(installed);

        EmptyDataRoot();
        ASSERT_TRUE(ImportBuildProjectPackage(catalogue, package));
        EXPECT_EQ(ReadFile(installed), before);
        const QString imported = GetConfigInfo().GetImportedRationLibPath() + u"乙/定额.zvr"_s;
        EXPECT_EQ(QFileInfo::exists(imported), !sameLibrary);
        if (!sameLibrary) {
            EXPECT_EQ(ReadFile(imported), packed);
        }
    }
}

// The summary names the section's vehicle-tax standard as its project does, under the user's folder.
TEST_F(BuildProjectPackageTest, CarriesTheSectionsOwnVehicleTaxStandard)
{
    const int id = MakeExample();
    const QString taxFolder = WithTrailingSlash(GetConfigInfo().GetFeeTaxFilePath());
    const QString custom = taxFolder + u"自定车船税标准.zdat"_s;
    CreateFolder(taxFolder);
    WriteScratchFile(custom, "custom tax");
    const int section = catalogue.ListSectionSums(id).front().id;
    catalogue.SetValue(section, SummaryColumn::FeeRateFile, u"费率"_s);
    catalogue.SetValue(section, SummaryColumn::FeeTaxFile, u"{app}/养路费车船税标准/自定车船税标准.zdat"_s);
    // If the macro did not lead to the folder where the custom file was written, the packages
    // would have nothing to pick up and the checks below would fail for the wrong reason.
    ASSERT_EQ(ExpandPathMacros(u"{app}/养路费车船税标准/"_s), taxFolder);

    const QString package = HomePath(u"out/乙.zbp"_s);
    WriteBuildProjectPackage(catalogue, id, u"乙"_s, package);
    const QString sectionPackage = HomePath(u"out/一标.zvpx"_s);
    WriteSectionPackage(catalogue, section, sectionPackage);
    // The same saver class opens both package types, so one loop can check that each carries the
    // standard exactly once among its extra files.
    for (const QString& written : {sectionPackage, package}) {
        TKvBuildProjectSaver saver;
        saver.Open(written);
        ASSERT_TRUE(saver.Extract({}));
        ASSERT_EQ(saver.ExtraFiles().size(), 1);
        EXPECT_EQ(ExtractFileName(saver.ExtraFiles().front()), u"自定车船税标准.zdat"_s);
    }

    EmptyDataRoot();
    // EmptyDataRoot leaves the tax folder alone. Without this removal the file would still be
    // there, and reading it after the import would prove nothing.
    QFile::remove(custom);
    ASSERT_TRUE(ImportBuildProjectPackage(catalogue, package));
    EXPECT_EQ(ReadFile(custom), "custom tax");
}

TEST_F(BuildProjectPackageTest, TellsBothEndsOfWhatWasTooLongToTravel)
{
    const int id = MakeExample();
    // The two values fail differently. The start code, 301 characters long, travels empty, while
    // the author is cut from eleven characters to the first ten. Both count as left behind, and
    // the message lists the author first although it is set second here.
    catalogue.SetBuildProjectProperty(id, u"StartCode"_s, u"K"_s + QString(300, u'0'));
    catalogue.FindProjectByID(id)->SetAuthor(QString(11, u'张'));
    const QString package = HomePath(u"out/乙.zbp"_s);
    ExpectHint(u"以下建设项目属性过长，未能写入建设项目文件，导入后需重新填写：\n编制、起始桩号"_s);
    WriteBuildProjectPackage(catalogue, id, u"乙"_s, package);
    VerifyPrompts();

    EmptyDataRoot();
    ExpectHint(u"以下建设项目属性在导出时过长，未能随建设项目文件带来，请重新填写：\n编制、起始桩号"_s);
    const TManageProjects::Node* imported = ImportBuildProjectPackage(catalogue, package);
    VerifyPrompts();
    ASSERT_TRUE(imported);
    EXPECT_EQ(catalogue.GetBuildProjectProperty(imported->ID(), u"StartCode"_s), QString());
    EXPECT_EQ(catalogue.FindProjectByID(imported->ID())->Author(), QString(10, u'张'));
}

TEST_F(BuildProjectPackageTest, CreatesNothingFromAPackageWithoutProjectFiles)
{
    // Two packages of one record each: a section file without content, and a file with content
    // that is no project file. Either way the import must find nothing usable before it creates a
    // project, so no row and no file may remain.
    const QList<QList<RawRecord>> packages{{{u"空.zvp"_s, {}}}, {{u"说明.txt"_s, "no data file"}}};
    for (const QList<RawRecord>& records : packages) {
        const QString package = WriteHomeFile(u"空.zbp"_s, RawPackage(records));
        ExpectWarning(u"建设项目文件[空.zbp]中没有可导入的项目文件，未建立建设项目。"_s);
        EXPECT_FALSE(ImportBuildProjectPackage(catalogue, package));
        VerifyPrompts();
        EXPECT_TRUE(catalogue.ListBuildProjects().empty());
        EXPECT_EQ(QDir(GetConfigInfo().GetProjectsPath()).entryList(QDir::Files), QStringList());
    }
}

// The first record is whole, yet it must not be imported: damage anywhere in the package rejects
// all of it before the catalogue is changed.
TEST_F(BuildProjectPackageTest, CreatesNothingFromADamagedPackage)
{
    const QString package =
        WriteHomeFile(u"坏.zbp"_s, RawPackage({{u"a.zvp"_s, "abc"}, {u"huge.zvp"_s, "def", 2147483647}}));
    ExpectWarning(
        u"建设项目包已损坏，无法导入：%1\n文件[huge.zvp]的长度（2147483647字节）超出了包的范围。"_s.arg(package));
    EXPECT_FALSE(ImportBuildProjectPackage(catalogue, package));
    VerifyPrompts();
    EXPECT_TRUE(catalogue.ListBuildProjects().empty());
}

} // namespace
} // namespace kovalt

namespace kovalt {
namespace {

// 乙 as MakeExample builds it, with a ration library that the receiving installation lacks.
class PackageImport : public BuildProjectPackageTest
{
protected:
    PackageImport()
    {
        const int id = MakeExample();
        catalogue.AddRelaFiles({MakeLibrary(u"RationLib"_s, u"定额"_s, HomePath(u"lib/定额.zvr"_s))}, id);
        // The package goes to the out folder, which EmptyDataRoot does not clear, so it outlives
        // the catalogue it was made from.
        WriteBuildProjectPackage(catalogue, id, u"乙"_s, Package());
        EmptyDataRoot();
    }

    QString Package() const { return HomePath(u"out/乙.zbp"_s); }

    // Every file in the projects folder and below the ration-library folder.
    static QStringList FilesOnDisk()
    {
        QStringList files;
        for (const QString& folder : {GetConfigInfo().GetProjectsPath(), GetConfigInfo().GetRationLibPath()}) {
            // Hidden files are included so that leftovers with a leading dot are found too. The
            // iterator promises no order, hence the sort before lists are compared.
            QDirIterator found(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (found.hasNext())
                files += NormalizePath(found.next());
        }
        files.sort();
        return files;
    }

    // The files that the projects database names, sorted.
    QStringList NamedFiles()
    {
        QStringList files = catalogue.SectionFiles();
        for (const BuildProjectEntry& entry : catalogue.ListBuildProjects())
            for (const RelaFileRecord& row : catalogue.RelaFilesOf(entry.id))
                files += NormalizePath(row.Path());
        files.sort();
        return files;
    }
};

TEST_F(PackageImport, ACancelledImportLeavesNothing)
{
    const QStringList before = FilesOnDisk();
    int shows = 0;
    // Each value is the progress call at which the display cancels, which spreads the cancels over
    // the import. The later ones come after files have been written, so these have to be removed
    // again.
    for (const int cancelAt : {1, 3, 5, 7}) {
        CancellingDisplay display(cancelAt);
        // Declared after the display and so destroyed before it: no progress call can reach a
        // display that is gone.
        const ProgressDisplayScope scope(display);
        EXPECT_FALSE(ImportBuildProjectPackage(catalogue, Package())) << cancelAt;
        EXPECT_EQ(display.Title(), u"导入建设项目>>>"_s);
        EXPECT_TRUE(catalogue.ListBuildProjects().empty());
        EXPECT_EQ(FilesOnDisk(), before) << cancelAt;
        shows = display.Shows();
    }
    EXPECT_GE(shows, 5) << "the last cancel came while the files were copied";
}

// Each step of the import's writes is one point at which the program may be killed.
TEST_F(PackageImport, AKilledImportLeavesAfterTheNextStartOnlyWhatTheDatabaseNames)
{
    const QStringList before = FilesOnDisk();
    bool finished = false;
    int kills = 0;
    // Moves the kill one step later each round until the child gets through the whole import. The
    // limit of 200 and HasFailure() end the loop if that does not happen.
    for (int killAt = 1; !finished && killAt < 200 && !HasFailure(); ++killAt) {
        // The parent lets go of the database before fork, since a connection must not be used in
        // two processes. The child activates the catalogue for itself.
        catalogue.SetActive(false);
        const pid_t child = fork();
        if (child == 0) {
            catalogue.SetActive(true);
            int steps = 0;
            const ReplaceObserver killing([&](ReplaceStep, const QString&, const QString&) {
                if (++steps == killAt)
                    raise(SIGKILL);
            });
            // _exit ends the child without running the test framework's teardown or flushing
            // buffers inherited from the parent. An import that returns null gives 1, which the
            // parent treats as a failure and not as a finished run.
            _exit(ImportBuildProjectPackage(catalogue, Package()) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        finished = WIFEXITED(status);
        ASSERT_TRUE(finished ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL);
        kills += finished ? 0 : 1;

        // As the next start does.
        catalogue.SetActive(true);
        RemoveAbandonedSiblings(GetConfigInfo().GetProjectsPath());
        RemoveFilesOfUnfinishedImports(catalogue);
        const bool imported = !catalogue.ListBuildProjects().empty();
        // Both outcomes are allowed after a kill, but nothing in between: either no project is
        // there, or one with all three sections and their ticks.
        if (imported) {
            EXPECT_EQ(Sections(catalogue.ListBuildProjects().front().id),
                      (QStringList{u"一标+"_s, u"二标-"_s, u"三标+"_s}));
        }
        QStringList expected = before + NamedFiles();
        expected.removeDuplicates();
        expected.sort();
        QStringList left = FilesOnDisk();
        // NamedFiles lists section and related files but not the database, so .db files are taken
        // out of what was found.
        left.removeIf([](const QString& file) { return file.endsWith(u".db"_s); });
        EXPECT_EQ(left, expected) << "killed at step " << killAt;
        EmptyDataRoot();
        QDir(GetConfigInfo().GetImportedRationLibPath()).removeRecursively();
        // A library left from this round would be found by the next import, which could then skip
        // copying it. Its steps would no longer match the count in killAt.
        QFile::remove(WithTrailingSlash(GetConfigInfo().GetRationLibPath()) + u"定额.zvr"_s);
    }
    EXPECT_TRUE(finished);
    // Shows that the loop really interrupted the import many times. If the observer were not
    // reached, the first child would finish and the test would pass without a single kill.
    EXPECT_GT(kills, 10);
}

// Thousands of sections of one name, as a damaged or hand-made package may hold.
TEST_F(PackageImport, RecordsOfOneNameImportInATimeThatGrowsWithTheirNumber)
{
    // The section is read into memory once, before EmptyDataRoot clears the files folder, and its
    // bytes are reused for every record.
    const QByteArray section = ReadFile(MakeSection(u"一标"_s));
    qint64 elapsed[2] = {};
    const int counts[2] = {400, 1600};
    for (int run = 0; run < 2; ++run) {
        const QString package =
            WriteHomeFile(u"多.zbp"_s, RawPackage(QList<RawRecord>(counts[run], RawRecord{u"一标.zvp"_s, section})));
        EmptyDataRoot();
        // The processor's time: waiting for the disk, or for other programs, is no part of the growth.
        const std::clock_t start = std::clock();
        const TManageProjects::Node* imported = ImportBuildProjectPackage(catalogue, package);
        // Widened and multiplied before the division, so fractions of a second are kept as
        // milliseconds.
        elapsed[run] = qint64(std::clock() - start) * 1000 / CLOCKS_PER_SEC;
        std::printf("%d records of one name: %lld ms of processor time\n", counts[run], elapsed[run]);
        ASSERT_TRUE(imported);
        // Equal names must not merge: every record becomes a section of its own.
        EXPECT_EQ(catalogue.ListSectionSums(imported->ID()).size(), size_t(counts[run]));
    }
    // Four times the records; the square would take sixteen times as long.
    EXPECT_LT(elapsed[1], 8 * elapsed[0] + 1000) << elapsed[0] << " ms, then " << elapsed[1] << " ms";
}

} // namespace
} // namespace kovalt
