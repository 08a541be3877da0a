/*
 * Exercises the archivers on real files. Opening a project unpacks its body into a working SQLite
 * database, edits go there, and a save packs it into the file again; stream archivers carry one
 * block of bytes instead. The pool hands out numbered handles to open files and counts how often
 * each was opened. An expected message is announced before the call that shows it. Most failure
 * tests also check that the previous contents survived.
 */
#include "data/archive/archive_fixture.h"

#include "data/archive/archive_body.h"
#include "data/archive/file_pool.h"
#include "data/archive/file_probes.h"
#include "data/archive/stream_archivers.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using Archiver = ArchiveFixture;
using testing::ElementsAre;

TEST_F(Archiver, BackupLastsFromOpenToCloseAndHoldsTheFileAsItWasOpened)
{
    const QString path = MakeProject(u"a.zvp"_s);
    const QByteArray original = ReadFile(path);
    // A file its owner may only read must still open and save, which writing into it in place
    // would not manage.
    QFile::setPermissions(path, QFile::ReadOwner);
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    RenameBill(file, u"new"_s);
    ASSERT_TRUE(file.SaveChecked());
    {
        // A second archiver on the same file comes and goes while the first is open. The backup
        // must still hold the bytes from before the first opening, not the ones just saved.
        TKvProjectFileArchiver second;
        ASSERT_TRUE(Open(second, path));
    }
    EXPECT_EQ(StoredBillName(path), u"new"_s);
    EXPECT_EQ(ReadFile(HomePath(u"files/.【S】a.zvp"_s)), original);

    ASSERT_TRUE(file.SaveAs(HomePath(u"other/folder/b.zvp"_s)));
    // The path is asked for now because after Close there is no connection left to ask.
    const QString workingFile = file.GetConnection().Path();
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(QFile::exists(workingFile));
    // The backup has gone with the archiver, and the file saved under another name lies in another
    // folder.
    EXPECT_THAT(FilesInFolder(), ElementsAre(u"a.zvp"_s));
    ExpectWarning(u"没有可用的文件连接！"_s);
    EXPECT_FALSE(file.Save());
}

TEST_F(Archiver, LibraryInAReadOnlyFolderStillWorks)
{
    const QString path = MakeProject();
    const QString folder = HomePath(u"files"_s);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    TKvMDBArchiver file(ArchiveKey::Project);
    // EXPECT rather than ASSERT: a failed ASSERT would leave the test at once, with the folder
    // still read-only.
    EXPECT_TRUE(Open(file, path));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_NO_THROW(RenameBill(file, u"new"_s));
}

TEST_F(Archiver, RefreshTakesWhatIsOnDiskIntoTheSameConnection)
{
    const QString path = MakeProject();
    TKvProjectFileArchiver reader;
    TKvProjectFileArchiver writer;
    ASSERT_TRUE(Open(reader, path) && Open(writer, path));
    // The reference is kept across Refresh on purpose. Callers may hold it, so new contents have
    // to arrive in the same object.
    SqlDatabase& connection = reader.GetConnection();
    RenameBill(writer, u"new"_s);
    writer.IncRevision();
    ASSERT_TRUE(writer.Save());

    EXPECT_TRUE(reader.Refresh());
    EXPECT_EQ(connection.QueryValue(u"SELECT Name FROM Bills"), Variant(u"new"));
    // The header is read again too: the writer raised the revision from 0 to 1.
    EXPECT_EQ(reader.GetRevision(), 1);

    // The header and the key are right, but the body holds 4096 letters instead of a database.
    // Refresh therefore fails late, and the connection must keep the contents it had.
    WriteScratchFile(path, reader.Header().Bytes() +
                               PackBody(u"x", QByteArray(4096, 'x'), DefaultArchiveKey(ArchiveKey::Project)));
    ExpectError(u"刷新文件失败！"_s);
    EXPECT_FALSE(reader.Refresh());
    EXPECT_EQ(connection.QueryValue(u"SELECT Name FROM Bills"), Variant(u"new"));
    ExpectError(u"无法打开数据文件["_s);
    EXPECT_EQ(StoredBillName(path), QString());
}

TEST_F(Archiver, OnlyTheFirstSaveDrawsASalt)
{
    const QString path = MakeProject(u"a.zvp"_s, u"key_binding = 1"_s);
    const QByteArray templateSalt = ReadDataFileHeader(path).Salt();
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    // Without this mark a save keeps the salt it found, as the second save below does.
    file.MarkFirstSave();
    ASSERT_TRUE(file.Save());
    const QByteArray salt = ReadDataFileHeader(path).Salt();
    EXPECT_NE(salt, templateSalt);
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(ReadDataFileHeader(path).Salt(), salt);
    // The body has to remain readable under the new salt, not just carry it in the header.
    EXPECT_EQ(StoredBillName(path), u"old"_s);
}

TEST_F(Archiver, LaterSavesOfALargeFileFollowEveryChange)
{
    const QString path = MakeProject();
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    SqlDatabase& database = file.GetConnection();
    // The database grows, changes in one row, grows past the size named below, changes again and
    // finally shrinks. After each step the file must unpack to the bytes the connection
    // serialises, with nothing left from an earlier and perhaps longer save.
    for (const QStringView change :
         {u"INSERT INTO ProjOleProperty VALUES (1, 'a', randomblob(900000))", u"UPDATE Bills SET Name = 'new'",
          // From this size on it is packed from the working file.
          u"INSERT INTO ProjOleProperty VALUES (2, 'b', zeroblob(17000000))", u"UPDATE Bills SET Name = 'newer'",
          u"DELETE FROM ProjOleProperty; VACUUM"}) {
        database.ExecuteScript(change);
        ASSERT_TRUE(file.Save());
        // The body begins at byte 3413, after the header. Comparing inside EXPECT_TRUE keeps a
        // failure from printing megabytes.
        EXPECT_TRUE(UnpackBody(ReadFile(path).mid(3413), DefaultArchiveKey(ArchiveKey::Project)) ==
                    database.Serialize());
    }
}

// Deleting fills the freed pages with zeros, so that deleted prices do not linger in the file: a project most of whose
// rows were deleted packs as well as deflate can, and still saves and opens.
TEST_F(Archiver, AProjectMostlyDeletedSavesAndOpens)
{
    const QString path = MakeProject();
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    // 20000 rows of 5000 bytes make about 100 MB. There is no VACUUM, so the emptied pages stay in
    // the database and have to be packed.
    file.GetConnection().ExecuteScript(
        u"WITH RECURSIVE Row(ID) AS (SELECT 1 UNION ALL SELECT ID + 1 FROM Row WHERE ID < 20000) "
        u"INSERT INTO ProjOleProperty SELECT ID, 'picture', randomblob(5000) FROM Row; "
        u"DELETE FROM ProjOleProperty");
    RenameBill(file, u"new"_s);
    ASSERT_TRUE(file.SaveChecked());
    EXPECT_EQ(StoredBillName(path), u"new"_s);
}

// A picture kept as text is mostly one letter when the picture is mostly blank.
TEST_F(Archiver, ATemplateWithABlankPictureComesBack)
{
    // The file starts as a header alone, with no body to read yet.
    const QString path = WriteHomeFile(u"空白图.zrt"_s, QByteArray(kStreamHeaderSize, '\0'));
    const QByteArray content = "<Report><Picture>" + QByteArray(4 << 20, 'A') + "</Picture></Report>";
    TReportArchiver file;
    ASSERT_TRUE(file.SetFileName(path));
    ASSERT_TRUE(file.SaveFromStream(content));
    EXPECT_TRUE(file.ExtractToStream() == content);
}

TEST_F(Archiver, ABodyIsEncipheredAlikeAcrossThePiecesItIsWrittenIn)
{
    // Noise does not pack, so 9 MB make a body of three pieces; a single byte makes the smallest body.
    QByteArray noise(9 << 20, Qt::Uninitialized);
    // A fixed start gives the same noise on every run. Unsigned arithmetic wraps around by rule,
    // and the top byte is used because the low bits of such a generator repeat quickly.
    quint32 state = 1;
    for (char& byte : noise)
        byte = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
    const QByteArray key = DefaultArchiveKey(ArchiveKey::Project);
    for (const QByteArray& content : {noise, QByteArray("x")}) {
        const QByteArray body = PackBody(u"database", content, key);
        // Blowfish works on blocks of 8 bytes, so the body is padded to a multiple of 8, and to
        // 1024 at least.
        EXPECT_EQ(body.size() % 8, 0);
        EXPECT_GE(body.size(), 1024);
        EXPECT_TRUE(UnpackBody(body, key) == content);
    }
}

TEST_F(Archiver, KeyIsASettingThatMessagesName)
{
    const QString path = MakeProject();
    // This key is well formed, with 16 digits, but the project was not packed with it. Reading
    // fails, and the message names the setting as a possible cause.
    WriteHomeFile(u"Kovalt.ini"_s, "[ArchiveKeys]\nProject=0011223344556677\n");
    ExpectWarning(u"读取文件出错！\n文件：%1\n文件是按 Kovalt.ini 中 [ArchiveKeys] 的设置 Project 读取的"_s.arg(path));
    EXPECT_EQ(StoredBillName(path), QString());

    // The first value has 14 digits, two too few. The others hold 20 and 16 valid digits beside
    // stray letters, so a decoder that skips what is not hexadecimal, as QByteArray::fromHex does,
    // would accept them.
    for (const char* value : {"00112233445566", "zz00112233445566778899", "0011223344556677x"}) {
        SCOPED_TRACE(value);
        WriteHomeFile(u"Kovalt.ini"_s, QByteArray("[ArchiveKeys]\nProject=") + value + "\n");
        ExpectWarning(u"Kovalt.ini 中 [ArchiveKeys] 的设置 Project 不是可用的密钥：应为 16 到 112 位十六进制数字。"_s);
        EXPECT_EQ(StoredBillName(path), QString());
        TKvFileProvider pool;
        pool.SetTemplateFile(path);
        ExpectWarning(u"[ArchiveKeys] 的设置 Project 不是可用的密钥"_s);
        EXPECT_EQ(pool.NewFile(), kNoFileHandle);
    }
}

TEST_F(Archiver, PoolSharesFilesAndReusesTheHighestHandle)
{
    const QString lower = MakeProject(u"a.zvp"_s);
    const QString other = MakeProject(u"b.zvp"_s);
    TKvFileProvider pool;
    EXPECT_EQ(pool.OpenFile(lower), 1);
    // While a.zvp is the only match, A.ZVP finds it and shares its handle. Once A.zvp exists as
    // well, it gets a handle of its own. The test needs a file system that tells the two names
    // apart.
    EXPECT_EQ(pool.OpenFile(HomePath(u"files/A.ZVP"_s)), 1);
    EXPECT_EQ(pool.OpenFile(MakeProject(u"A.zvp"_s)), 2) << "a file of its own";
    pool.CloseFile(2);
    EXPECT_EQ(pool.OpenFile(other), 2);
    // Handle 1 was opened twice, so the first close leaves it usable and the second one ends it.
    pool.CloseFile(1);
    EXPECT_TRUE(pool.SaveFile(1));
    pool.CloseFile(1);
    EXPECT_EQ(pool.FindByFileName(lower), nullptr);
    EXPECT_FALSE(pool.SaveFile(1));

    ExpectWarning(u"不存在！"_s);
    EXPECT_EQ(pool.OpenFile(HomePath(u"none.zvp"_s)), kNoFileHandle);
}

TEST_F(Archiver, NewFileNeverTouchesItsTemplate)
{
    TKvFileProvider pool;
    ExpectWarning(u"文件系统故障，无法创建新文件！"_s);
    EXPECT_EQ(pool.NewFile(), kNoFileHandle);

    const QString templateFile = MakeProject();
    pool.SetTemplateFile(templateFile);
    const int handle = pool.NewFile();
    RenameBill(pool.FindConnection(handle)->Archiver(), u"new"_s);
    // A new file has no path of its own until SaveFileAs gives it one, and a plain save must not
    // fall back on the template.
    ExpectWarning(u"保存文件出错！"_s);
    EXPECT_FALSE(pool.SaveFile(handle));
    const QString path = HomePath(u"mine.zvp"_s);
    EXPECT_TRUE(pool.SaveFileAs(handle, path));
    // The pool now knows the file by its new path, so opening it returns the same handle.
    EXPECT_EQ(pool.OpenFile(path), handle);
    EXPECT_EQ(StoredBillName(path), u"new"_s);
    EXPECT_EQ(StoredBillName(templateFile), u"old"_s);
}

TEST_F(Archiver, ReportTemplateKeepsItsHeaderThroughASave)
{
    const QString path = HomePath(u"a.zrt"_s);
    datatool::BuildDataFileFromText(u"container=ReportTemplate\ncontent=a.xml\nproperty=名称=总表\nproperty=分类=1"_s,
                                    {{u"a.xml"_s, u"<a/>"_s}}, path);
    const QByteArray header = ReadFile(path).first(2115);
    EXPECT_EQ(ReadReportProperties(path), u"名称=总表\r\n分类=1"_s);

    TReportArchiver file;
    ASSERT_TRUE(file.SetFileName(path));
    EXPECT_TRUE(file.SaveFromStream("<b/>"));
    EXPECT_EQ(file.ExtractToStream(), QByteArray("<b/>"));
    EXPECT_EQ(ReadFile(path).first(2115), header);
    // The few bytes of content still take the smallest body, 1024, behind a header of 2115.
    EXPECT_EQ(ReadFile(path).size(), 2115 + 1024);

    TBillsFairyExtractor otherKind;
    otherKind.SetFileName(path);
    ExpectWarning(u"读取文件出错！\n文件：%1"_s.arg(path));
    // An archiver of another kind reports the file as unreadable and returns no value, rather than
    // bytes of no meaning.
    EXPECT_EQ(otherKind.ExtractToStream(), std::nullopt);
}

TEST_F(Archiver, BlockFileReportsWhatWentWrong)
{
    const QString path = HomePath(u"a.BLK"_s);
    TKvCommonStreamArchiver file;
    ASSERT_TRUE(file.SaveToFile("block", path));
    const QByteArray saved = ReadFile(path);
    // Each piece is a length byte followed by its text. An octal escape ends after three digits,
    // so \004 followed by 10.0 is a length of 4 and the text "10.0".
    EXPECT_EQ(saved.first(7) + saved.mid(21, 5) + saved.mid(46, 8), QByteArray("\6Kovalt\00410.0\0071.0.0.1"));
    file.SetFileName(path);
    {
        // The observer throws in the middle of replacing the file, as a full disk might, and is
        // gone at the end of the block. The earlier contents must still be there.
        const ReplaceObserver failing([](ReplaceStep, const QString&, const QString&) { throw FileError(u"满"_s); });
        ExpectWarning(u"保存文件失败！"_s);
        EXPECT_FALSE(file.Save("other"));
    }
    EXPECT_EQ(file.ExtractToStream(), QByteArray("block"));

    // The entry's head takes 43 bytes, so this block lies inside the packed data.
    Patch(path, 2115 + 48, "damaged!");
    ExpectWarning(u"数据解压错误！\n文件：%1"_s.arg(path));
    EXPECT_EQ(file.ExtractToStream(), std::nullopt);
    // A body that unpacks well but holds nothing gets a message of its own, distinct from damage.
    WriteScratchFile(path, saved.first(2115) + PackBody(u"x", "", DefaultArchiveKey(ArchiveKey::CommonData)));
    ExpectWarning(u"文件中没有数据！\n文件：%1"_s.arg(path));
    EXPECT_EQ(file.ExtractToStream(), std::nullopt);
}

// A stream archive of a kind that takes a mebibyte, so that its bound is reached at the size of a test.
class MebibyteArchiver : public StreamArchiver
{
public:
    static constexpr qsizetype kLargest = 1 << 20;
    MebibyteArchiver()
        : StreamArchiver(ArchiveKey::CommonData, kLargest)
    {
    }
    using StreamArchiver::Write;
};

// A stream that is made as it is written reaches the file whole, and reads back a block at a time; one that outgrows
// what its kind reads is refused as it is written, and leaves the file as it was.
TEST_F(Archiver, AStreamWrittenInPiecesComesBackWholeWithinItsKindsBound)
{
    const QString path = HomePath(u"files/a.BLK"_s);
    // Returns a writer that puts exactly size bytes into the device, cutting the last line to fit:
    // with 3 bytes left, "7919\n" becomes "791". The numbers vary but are the same on every run. A
    // refused write has to throw, or the loop would go on without the position moving.
    const auto writeLines = [](qsizetype size) {
        return [size](QIODevice& device) {
            for (qint64 line = 0; device.pos() < size; ++line) {
                const QByteArray text = QByteArray::number(line * 7919 % 10007) + '\n';
                if (device.write(text.first(std::min(text.size(), static_cast<qsizetype>(size - device.pos())))) < 0)
                    throw FileError(u"refused"_s);
            }
        };
    };
    MebibyteArchiver file;
    ASSERT_TRUE(file.Write(path, writeLines(MebibyteArchiver::kLargest)));
    ASSERT_TRUE(file.SetFileName(path));
    QByteArray expected;
    for (qint64 line = 0; expected.size() < MebibyteArchiver::kLargest; ++line)
        expected += QByteArray::number(line * 7919 % 10007) + '\n';
    expected.truncate(MebibyteArchiver::kLargest);
    int blocks = 0;
    QByteArray taken;
    EXPECT_TRUE(file.ExtractTo([&](QByteArrayView block) {
        ++blocks;
        taken += block;
    }));
    EXPECT_TRUE(taken == expected);
    // More than one block shows that the stream was not collected whole before being handed over.
    EXPECT_GT(blocks, 1);

    const QByteArray saved = ReadFile(path);
    ExpectWarning(u"保存文件失败！\n要保存的数据超过1 MB，大于此类文件能读入的大小。"_s);
    // A single byte over the bound is refused. The stored file stays as it was and no partly
    // written file remains beside it.
    EXPECT_FALSE(file.Write(path, writeLines(MebibyteArchiver::kLargest + 1)));
    EXPECT_EQ(ReadFile(path), saved);
    EXPECT_THAT(FilesInFolder(), ElementsAre(u"a.BLK"_s));
}

} // namespace
} // namespace kovalt
