/*
 * Holds the data file header to its layout by patching bytes at fixed offsets and reading them
 * back through archivers, probes and the title manager, or by saving and inspecting the raw bytes.
 * Texts are stored as a length byte followed by GBK characters, numbers in little-endian order.
 * The later tests use the same header to decide whether a file may be opened: by password, by
 * version and by kind.
 */
#include "data/archive/archive_fixture.h"

#include "data/archive/archiver_manager.h"
#include "data/archive/compatibility.h"
#include "data/archive/file_probes.h"
#include "platform/compression.h"
#include "platform/digests.h"
#include "platform/text_encoding.h"

#include <QtEndian>

namespace kovalt {
namespace {

using DataFileHeader = ArchiveFixture;

const QByteArray kProjectKey = QByteArray::fromHex("e93b6f0c2d58a71e4b3c9f06d2e5a18b7c4f93e0a6d1b85c2f7e3a94d06b1c58");

QByteArray Version(const QString& text)
{
    return ToShortString(text, 20);
}

TEST_F(DataFileHeader, SavedFileHasTheDocumentedBytesAndKeepsReservedOnes)
{
    const QString path = MakeProject();
    // These bytes belong to no field that a save writes, so whatever they hold has to come through
    // unchanged.
    const int reserved[] = {71, 123, 378, 380, 412, 971, 1227, 1482, 1739, 1758, 1775, 1790};
    for (const int offset : reserved)
        Patch(path, offset, "\x7f");
    // Unlike the bytes above, offset 2500 lies in the range from 2112 to 3317 that a save fills
    // with zeros.
    Patch(path, 2500, "x");
    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    file.SetTitle(u"桥"_s);
    file.IncRevision();
    file.SetNewFileFlag(1);
    file.SetFixedBillsID(u"id"_s);
    file.SetDataVersion(u"1.2.3.4"_s);
    file.SetProjectVariantMark(true);
    // The same note is added twice but must be stored once, as the text read at 1813 shows.
    file.AddCompatibilityNote(u".1.0.0 x"_s);
    file.AddCompatibilityNote(u".1.0.0 x"_s);
    ASSERT_TRUE(file.Save());

    const QByteArray bytes = ReadFile(path);
    // The escapes are octal: \013 is 11, the length of "10.1.5.1012". Values with zero bytes need
    // an explicit size, or they would end at the first zero.
    const std::pair<int, QByteArray> fields[] = {
        {0, "\010Kovalt10"},
        {21, "\0038.7"},
        {42, QByteArray("\1\0\0\0", 4)},
        {72, "\1"},
        {46, "\01310.1.5.1012"},
        {413, QByteArray("\1\0\0\0", 4)},
        {417, "\2\xc7\xc5"},
        {929, "\01310.1.5.1012"},
        {950, "\01210.1.3.321"},
        {1483, "\2id"},
        {1791, "\4\xc8\xab\xb9\xfa"},
        {2069, "\2"},
        {2091, "\0071.2.3.4"},
        {2112, QByteArray(1206, '\0')},
    };
    for (const auto& [offset, expected] : fields)
        EXPECT_EQ(bytes.mid(offset, expected.size()), expected) << offset;
    for (const int offset : reserved)
        EXPECT_EQ(bytes[offset], '\x7f') << offset;
    EXPECT_EQ(FromShortString(bytes.mid(1813, 256)),
              u"10.1.3.959 项目包含更新的工料机数据,可能造成工料机冲突|.1.0.0 x"_s);

    // The body is taken apart by hand so that a mistake shared by packing and unpacking cannot
    // hide.
    QByteArray body = bytes.mid(3413);
    Blowfish(kProjectKey).Decrypt(body);
    ASSERT_EQ(body.first(22), QByteArray("KVAR\1\0\0\0\1\0\0\0\10\0database", 22));
    // Behind the 22 bytes of head and name come the unpacked size (8 bytes), the checksum (4) and
    // the packed size (8), so the data starts at 42. Taking just the packed size leaves out the
    // padding.
    const char* sizes = body.constData() + 22;
    const QByteArray database =
        Decompress(body.mid(42, qFromLittleEndian<qint64>(sizes + 12)), qFromLittleEndian<quint64>(sizes));
    EXPECT_TRUE(database.startsWith("SQLite format 3"));
    EXPECT_EQ(Crc32(database), qFromLittleEndian<quint32>(sizes + 8));
}

TEST_F(DataFileHeader, ProbesGoByMagicKindAndSubKind)
{
    // The magic may differ in case or lack a number, but 11 is refused. For kind 1 a sub-kind
    // outside the range, such as 5 or -1, voids the kind as well. Kind 8 reports sub-kind 0
    // whatever is stored, and kind 3 has none.
    const struct
    {
        QString magic;
        int kind, subKind, expectedKind, expectedSubKind;
    } cases[] = {
        {u"kovalt9"_s, 1, 2, 1, 2},   {u"Kovalt11"_s, 1, 0, -1, -1}, {u"Kovalt"_s, 1, 4, 1, 4},
        {u"Kovalt"_s, 1, 5, -1, -1},  {u"Kovalt"_s, 1, -1, -1, -1},  {u"ListsWriter"_s, 8, 9, 8, 0},
        {u"Kovalt10"_s, 3, 0, 3, -1},
    };
    const QString path = MakeProject();
    for (const auto& c : cases) {
        Patch(path, 0, Version(c.magic));
        UpdateDataFileHeader(path, [&](TKvFileHeader& header) {
            header.SetFileKind(DataFileKind{c.kind});
            header.SetSubKind(ProjectSubKind{c.subKind});
        });
        EXPECT_EQ(GetDataFileKind(path), DataFileKind{c.expectedKind}) << c.kind << ' ' << c.subKind;
        EXPECT_EQ(GetDataFileSubKind(path), ProjectSubKind{c.expectedSubKind});
        // The index comes from the stored kind alone: Kovalt11 still gives 0 although the kind
        // probe refuses it.
        EXPECT_EQ(GetDataFileKindIndex(path), c.kind - 1);
        EXPECT_EQ(IsEstimateProjectFile(path), c.expectedSubKind == 2);
        EXPECT_FALSE(IsTenderProjectFile(path));
    }

    const QString missing = HomePath(u"none.zvp"_s);
    // For a missing file the probes answer with an empty result, while reading the header itself
    // throws.
    EXPECT_EQ(GetDataFileKind(missing), DataFileKind::None);
    EXPECT_EQ(GetTitleFromFile(missing), QString());
    EXPECT_THROW(ReadDataFileHeader(missing), FileError);
    EXPECT_TRUE(IsFixedBillsTransferFile(WriteHomeFile(u"a.ztb"_s, QByteArray("\2\0\0\0x", 5))));
    EXPECT_FALSE(IsFixedBillsTransferFile(path));
}

TEST_F(DataFileHeader, LegacyFileKeepsItsShortHeaderAndTakesNoTitle)
{
    const QString path = MakeProject();
    // Cutting out bytes 2115 to 3412 leaves the short header directly followed by the body;
    // version 7.9 goes with that layout.
    WriteScratchFile(path, ReadFile(path).remove(2115, 3413 - 2115));
    Patch(path, 21, Version(u"7.9"_s));
    Patch(path, 379, "\1");
    const QByteArray before = ReadFile(path);
    SetTitleInFile(path, u"新名"_s);
    StampLegacyHeaderTitle(path);
    EXPECT_EQ(ReadFile(path), before);

    TKvMDBArchiver file(ArchiveKey::Project);
    ASSERT_TRUE(Open(file, path));
    file.SetTitle(u"新名"_s);
    file.IncRevision();
    EXPECT_EQ(file.GetTitle(), QString());
    EXPECT_EQ(file.GetRevision(), 0);
    ASSERT_TRUE(file.Save());
    // A save keeps the first 413 bytes and clears the next 1607, up to 2020, so nothing set above
    // reaches the file.
    EXPECT_EQ(ReadFile(path).first(2020), before.first(413) + QByteArray(1607, '\0'));
    EXPECT_TRUE(file.Refresh());
}

TEST_F(DataFileHeader, TitleIsChangedWhetherTheFileIsOpenOrNot)
{
    const QString path = MakeProject(u"甲标段.zvp"_s, u"version = 10.0.5.0"_s);
    TKvFileArchiverManager& manager = GetFileArchiverManager();
    EXPECT_EQ(manager.GetFileTitle(path), u"甲标段"_s);
    Patch(path, 21, Version(u"8.5"_s));
    // For an 8.5 file the title, taken from the file name, is written into the header; the 7.9
    // file in the test before was left alone.
    StampLegacyHeaderTitle(path);
    EXPECT_EQ(ReadDataFileHeader(path).Title(), u"甲标段"_s);
    manager.SetFileTitle(path, QString(300, u'a'));
    // One length byte can count no further than 255, so the rest of the 300 letters is cut off.
    EXPECT_EQ(manager.GetFileTitle(path), QString(255, u'a'));

    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    int notices = 0;
    file.OnTitleChanged = [&] { ++notices; };
    file.SetFileVersion(u"10.1.5.1012"_s);
    manager.SetFileTitle(path, u"K1"_s);
    file.SetTitle(u"k1"_s);
    // Two calls whose titles differ only in case raise one notice between them.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(GetTitleFromFile(path), u"K1"_s);
    // Changing the title of an open file writes the title alone. The version set in memory has to
    // wait for a save, since it describes the body.
    EXPECT_EQ(ReadDataFileHeader(path).FileVersion(), u"10.0.5.0"_s) << "the body on disk is not upgraded yet";
    EXPECT_EQ(StoredBillName(path), u"old"_s);
}

TEST_F(DataFileHeader, PasswordGuardsOpeningAndIsNeverSavedInClear)
{
    const QString path = MakeProject();
    EXPECT_TRUE(CheckDataFilePassword(path));
    // Sets the flag at 73 and puts a password in clear text at 74.
    Patch(path, 73, "\1\6Secret");
    const QString prompt = u"请输入当前文件的密码"_s;
    // Covers the right password, one that differs in case and a cancelled prompt, which is refused
    // without an error message. It runs before and after the save, so both stored forms must
    // behave alike.
    const auto expectGuarded = [&] {
        ExpectInput(prompt, u"Secret"_s);
        EXPECT_TRUE(CheckDataFilePassword(path));
        ExpectInput(prompt, u"secret"_s);
        ExpectError(u"密码错误！"_s);
        EXPECT_FALSE(CheckDataFilePassword(path));
        ExpectInput(prompt, std::nullopt);
        EXPECT_FALSE(CheckDataFilePassword(path));
    };
    expectGuarded();

    TKvProjectFileArchiver file;
    ExpectWarning(u"文件尚未打开，无法设置密码！"_s);
    EXPECT_FALSE(file.ChangePassword());
    ASSERT_TRUE(Open(file, path));
    ASSERT_TRUE(file.Save());
    EXPECT_FALSE(ReadFile(path).contains("Secret"));
    expectGuarded();

    const QByteArray firstVerifier = file.Header().Bytes().mid(74, 33);
    ExpectInput(u"请输入新密码"_s, u"Secret"_s);
    ExpectInput(u"请再输入一遍新密码"_s, u"Secret"_s);
    EXPECT_TRUE(file.ChangePassword());
    // The same password gives different bytes the second time, so equal passwords cannot be
    // recognised by comparing files.
    EXPECT_NE(file.Header().Bytes().mid(74, 33), firstVerifier);

    file.ClearPassword();
    ASSERT_TRUE(file.Save());
    EXPECT_TRUE(CheckDataFilePassword(path));
}

TEST_F(DataFileHeader, ProjectFromAnotherVersionIsRefusedOrAskedAbout)
{
    QString path = MakeProject();
    Patch(path, 929, Version(u"9.9.0.0"_s));
    ExpectWarning(u"[9.9.0.0]的Kovalt程序创建，本版本不再兼容"_s);
    EXPECT_EQ(StoredBillName(path), QString());
    // The same old version is accepted once the magic is ListsWriter.
    Patch(path, 0, Version(u"ListsWriter"_s));
    EXPECT_EQ(StoredBillName(path), u"old"_s);
    // One above the 10.1.5.1012 that a save writes, so the file asks for a newer program.
    Patch(path, 950, Version(u"10.1.5.1013"_s));
    ExpectWarning(u"请升级Kovalt到最新版本"_s);
    EXPECT_EQ(StoredBillName(path), QString());

    // Notes are separated by bars, and the text begins after the first space. The first note names
    // the present version and the last has no text, so neither leads to a question.
    const QByteArray notes = ToGbk(u"10.1.5.1012 甲|.1.0.0;.1.6.0 乙 丙|11.0.0.0 丁|10.1");
    path = MakeProject();
    Patch(path, 1813, static_cast<char>(notes.size()) + notes);
    ExpectQuestion(u"乙 丙。\r\n建议升级到最新版本。"_s, Answer::Cancel);
    ExpectQuestion(u"丁。"_s, Answer::Ok);
    EXPECT_EQ(StoredBillName(path), u"old"_s);

    path = MakeProject(u"旧.zvp"_s, u"version = 10.0.4.949"_s);
    Patch(path, 2112, notes);
    ExpectQuestion(u"乙 丙。"_s, Answer::Cancel);
    EXPECT_EQ(StoredBillName(path), QString());
}

TEST_F(DataFileHeader, ATextOrAnEmptyFileIsNoProject)
{
    // The empty file has not even a magic to read, and must get the same message as the text, both
    // on opening and from the probe.
    for (const QByteArray& content : {QByteArray("项目说明：第一合同段"), QByteArray()}) {
        const QString path = WriteHomeFile(u"files/说明.zvp"_s, content);
        ExpectWarning(u"文件[说明.zvp]不是有效的Kovalt项目文件！"_s);
        EXPECT_EQ(StoredBillName(path), QString());
        ExpectWarning(u"文件[说明.zvp]不是有效的Kovalt项目文件！"_s);
        EXPECT_FALSE(CheckIsDataFile(path, kProjectFileKind));
    }
    EXPECT_TRUE(CheckIsDataFile(MakeProject(), kProjectFileKind));
}

} // namespace
} // namespace kovalt
