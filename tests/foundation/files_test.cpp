/*
 * Checks how stored paths become real ones, how folders are listed, copied, moved and deleted, and
 * how string lists are packed into bytes. The file and folder tests share one fixture under two
 * names: they call a function on small files below its home folder and look at the result. The
 * packing tests need no disk; they compare bytes and read blocks back under different tags and
 * limits.
 */
#include "foundation/files/file_names.h"
#include "foundation/files/folders.h"
#include "foundation/files/packed_blocks.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "platform/zip.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QFileInfo>

namespace kovalt {
namespace {

using FileNames = HomeFixture;
using Folders = HomeFixture;

TEST_F(FileNames, StoredPathsLieUnderTheUsersFolder)
{
    // A leading backslash still means a path below the home folder, while a leading slash or a
    // drive letter marks a path that comes back unchanged.
    EXPECT_EQ(ExpandAppRelativePath(u"\\Data\\x.dat"_s), HomePath(u"Data/x.dat"_s));
    EXPECT_EQ(ExpandAppRelativePath(u"Data\\x.dat"_s), HomePath(u"Data/x.dat"_s));
    EXPECT_EQ(ExpandAppRelativePath(u"/srv/x"_s), u"/srv/x"_s);
    EXPECT_EQ(ExpandAppRelativePath(u"D:\\x"_s), u"D:\\x"_s);
    EXPECT_EQ(ExpandPathMacros(u"{sample}\\a|{app}\\b"_s), HomePath(u"例题/a|"_s) + HomePath(u"b"_s));
    EXPECT_FALSE(ForceAppDirectories(u"/"_s));
    EXPECT_FALSE(ForceAppDirectories(u"D:\\x"_s));
    EXPECT_TRUE(ForceAppDirectories(u"a\\b"_s));
    EXPECT_TRUE(QFileInfo(HomePath(u"a/b"_s)).isDir());
    EXPECT_EQ(ExtractFilePath(GetUniqueTempFileName()), WorkingFolder());
}

TEST_F(FileNames, ExtensionsAndTitles)
{
    const auto withXls = [](QString name) {
        EnsureFileExtKeepBracket(name, u".xls", OldExtension::Replace);
        return name;
    };
    EXPECT_EQ(withXls(u"report.XLS"_s), u"report.XLS"_s);
    EXPECT_EQ(withXls(u"report.txt"_s), u"report.xls"_s);
    // The dot in a folder's name does not start an extension, so .xls is added and “.b/report” is
    // not cut off.
    EXPECT_EQ(withXls(u"/a.b/report"_s), u"/a.b/report.xls"_s);
    EXPECT_EQ(withXls(u"【21.1表】预算"_s), u"【21.1表】预算.xls"_s);
    EXPECT_EQ(ForceFileExt(u"report.txt"_s, u".xls"), u"report.txt.xls"_s);

    EXPECT_EQ(ExtractFileTitle(u"C:\\a\\b.tar.gz"_s), u"b.tar"_s);
    EXPECT_EQ(ExtractFileTitle(u"/a/dir/"_s), u"dir"_s);
    const QString path = u"/甲/乙/01 路基 土方.txt"_s;
    EXPECT_EQ(FileNameFirstWord(path), u"01"_s);
    EXPECT_EQ(FileTitleAfterFirstBlank(path), u"路基 土方"_s);
    EXPECT_EQ(ParentFolderName(path) + GrandParentFolderName(path), u"乙甲"_s);
}

TEST_F(Folders, ListsInAnyCaseAndDoesNotLoop)
{
    const QString top = WriteHomeFile(u"f/[1]表.ZRT"_s, "12");
    const QString deep = WriteHomeFile(u"f/sub/b.zrt"_s, "34");
    WriteHomeFile(u"f/plain"_s, "12");
    const QString folder = HomePath(u"f/"_s);
    // The link leads from sub back up to f, so a search that followed it would come round to the
    // same files again.
    QFile::link(folder, folder + u"sub/loop"_s);

    EXPECT_EQ(FindFilesRecursive(folder, u".zrt"), (QStringList{top, deep}));
    // Brackets in a mask are plain characters; read as a set, [1] would stand for the single
    // character 1 and miss this name.
    EXPECT_EQ(GetFileNames(folder, u"[1]?.z*"_s), QStringList{u"[1]表.ZRT"_s});
    EXPECT_EQ(GetFileNames(folder, u"*.*"_s).size(), 2);
    EXPECT_EQ(GetSubDirectories(folder), QStringList{u"sub"_s});
    EXPECT_EQ(GetDirectorySize(folder), 6);
    EXPECT_TRUE(IsFileInFolder(top, folder));
    EXPECT_FALSE(IsFileInFolder(HomePath(u"plain"_s), folder));
    EXPECT_TRUE(SameFileContents(top, folder + u"plain"_s));
    EXPECT_FALSE(SameFileContents(top, deep));
    EXPECT_TRUE(FindFilesRecursive({}, u".*").isEmpty());
}

TEST_F(Folders, DeletingNeverFollowsALink)
{
    const QString outside = WriteHomeFile(u"outside/keep"_s, "x");
    const QString folder = HomePath(u"f/"_s);
    const std::function<void()> deletions[] = {
        [&] { EXPECT_TRUE(DeleteDirectoryTree(folder, RootFolder::Remove)); },
        [&] { EXPECT_TRUE(ShellDeletePath(folder)); },
        [&] { DeleteFolderAndFiles(folder); },
    };
    // Each round builds the tree again, with a hidden file to remove and a link whose target must
    // survive: the link goes, the file behind it stays.
    for (const auto& deletion : deletions) {
        WriteHomeFile(u"f/sub/.hidden"_s, "x");
        QFile::link(HomePath(u"outside"_s), folder + u"link"_s);
        deletion();
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_TRUE(QFileInfo::exists(outside));
    }
    EXPECT_TRUE(DeleteDirectoryTree(HomePath(), RootFolder::Keep));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(HomePath(u"outside"_s)));
}

TEST_F(Folders, CopiesAndMovesWholeFolders)
{
    WriteHomeFile(u"a/sub/x"_s, "new");
    const QString replaced = WriteHomeFile(u"b/a/sub/x"_s, "old");
    // A folder cannot be copied into its own subfolder, nor moved to where it already is. Both
    // refusals must leave it whole for the next move.
    EXPECT_FALSE(ShellFileOperation(HomePath(u"a"_s), HomePath(u"a/sub"_s), FileOperation::Copy));
    EXPECT_FALSE(ShellFileOperation(HomePath(u"a"_s), HomePath(), FileOperation::Move));
    EXPECT_TRUE(ShellFileOperation(HomePath(u"a"_s), HomePath(u"b"_s), FileOperation::Move));
    EXPECT_EQ(ReadFile(replaced), "new");
    EXPECT_FALSE(QFileInfo::exists(HomePath(u"a"_s)));
}

TEST_F(Folders, UnzipsBesideTheArchive)
{
    ZipWriter writer;
    writer.Add(u"Main.XML"_s, "<a/>");
    writer.Save(HomePath(u"in/data.zip"_s));
    EXPECT_EQ(UnzipToFolderMainXml(HomePath(u"in/data.zip"_s)), HomePath(u"in/Main.XML"_s));
}

TEST(PackedBlocks, Layout)
{
    const QStringList texts{u"AB"_s, u"C"_s};
    const QByteArray block = PackStringListBlock(texts, u"X");
    // 58 is the tag X and 000007 the number of bytes that follow, high byte first. Each text has a
    // length byte that counts its closing zero, 03 for AB and 02 for C, so 4 + 3 = 7.
    EXPECT_EQ(block.toHex(), "5800000703414200024300");

    QStringList read;
    EXPECT_EQ(UnpackStringListBlock(block, read, 100, u"x"), 7);
    // A wrong tag gives 0 and leaves the list as the call before filled it.
    EXPECT_EQ(UnpackStringListBlock(block, read, 100, u"Y"), 0);
    EXPECT_EQ(read, texts);
    // A limit of 8 covers four bytes of tag and size plus the four of AB, so C is left out.
    UnpackStringListBlock(block, read, 8, u"X");
    EXPECT_EQ(read, QStringList{u"AB"_s});
    EXPECT_THROW(PackStringListBlock({QString(255, u'a')}, u"X"), Error);

    EXPECT_EQ(SetBitMSB(1, 0, 1), 129);
    EXPECT_EQ(SetBitMSB(1, 0, 2), 0);
    EXPECT_EQ(GetBitMSB(1, 7), 1);
}

TEST(PackedBlocks, CountsCannotReachBeyondTheBytes)
{
    QStringList read;
    EXPECT_EQ(UnpackStringListBlock(QByteArray::fromHex("5800ff"), read, 999, u"X"), 0);
    // The block claims 65535 bytes and its text 255, but two are there, so reading stops at AB.
    UnpackStringListBlock(QByteArray::fromHex("5800ffffff4142"), read, 999, u"X");
    EXPECT_EQ(read, QStringList{u"AB"_s});
}

} // namespace
} // namespace kovalt
