/*
 * Plants a damaged index in a project's database and follows where the archiver notices it. By
 * default, opening itself checks, rebuilds the index and tells the user. With the check running
 * alongside, opening returns quietly and the damage surfaces as an exception at the next prompt,
 * hand-over or save. Damage that arrives after opening is caught by the save. In the tests that
 * stop a save, the stored file must stay byte for byte the same.
 */
#include "data/archive/archive_fixture.h"

#include "data/archive/archive_body.h"
#include "data/archive/archive_keys.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/message_boxes.h"

namespace kovalt {
namespace {

class DamagedIndex : public ArchiveFixture
{
protected:
    // The project's database with a second bill that the first index on Bills does not know. The index stays one
    // page, which is copied from before the bill was added: the file's structure is sound, so only the full check
    // sees the damage.
    static QByteArray IndexLackingARow(const QString& path)
    {
        TKvProjectFileArchiver file;
        // ASSERT cannot be used here because it returns without a value.
        EXPECT_TRUE(Open(file, path));
        SqlDatabase& database = file.GetConnection();
        const qsizetype pageSize = database.QueryValue(u"PRAGMA page_size").ToInt64();
        // The order by name makes the choice of index the same on every run.
        const qsizetype root = database
                                   .QueryValue(u"SELECT rootpage FROM sqlite_master "
                                               "WHERE type = 'index' AND tbl_name = 'Bills' ORDER BY name")
                                   .ToInt64();
        // Page 1 holds SQLite's schema, so a real index has its root further on. A root of 0 would
        // make the offset below negative.
        EXPECT_GT(root, 1);
        const QByteArray before = database.Serialize();
        // This change is never saved: the file at path stays sound, and the damage exists only in
        // the returned image.
        database.Execute(u"INSERT INTO Bills (ID, Name) VALUES (2, 'second')");
        QByteArray after = database.Serialize();
        // SQLite counts pages from 1: with pages of 4096 bytes and root 5, the index begins at 4 *
        // 4096 = 16384.
        const qsizetype offset = (root - 1) * pageSize;
        return after.replace(offset, pageSize, before.mid(offset, pageSize));
    }

    static void StoreDatabase(const QString& path, const QByteArray& database)
    {
        // The header is kept as it is, so only the body differs from a regular project.
        const QByteArray header = ReadFile(path).first(TKvFileHeader::kSize);
        WriteScratchFile(path, header + PackBody(kDatabaseEntryName, database, GetArchiveKey(ArchiveKey::Project)));
    }

    // The caller has to remove the file.
    static QString ScratchDatabase(const QByteArray& image)
    {
        const QString path = GetUniqueTempFileName();
        WriteScratchFile(path, image);
        return path;
    }

    static bool PassesTheFullCheck(const QByteArray& image)
    {
        const QString path = ScratchDatabase(image);
        SqlDatabase database(path, SqlDatabase::Mode::ReadOnly);
        const bool intact = database.IsIntact(SqlDatabase::Check::Full);
        QFile::remove(path);
        return intact;
    }

    static QByteArray StoredDatabase(const QString& path)
    {
        return UnpackBody(ReadFile(path).mid(TKvFileHeader::kSize), GetArchiveKey(ArchiveKey::Project));
    }
};

TEST_F(DamagedIndex, IsFoundOnOpeningRebuiltAndNotSavedOnward)
{
    const QString path = MakeProject();
    const QByteArray damaged = IndexLackingARow(path);
    // Makes sure the damage is real; without it the tests below would prove nothing.
    ASSERT_FALSE(PassesTheFullCheck(damaged));
    StoreDatabase(path, damaged);

    TKvProjectFileArchiver file;
    ExpectWarning(u"文件[%1]的索引已损坏，现已重建，"_s.arg(path));
    ASSERT_TRUE(Open(file, path));
    VerifyPrompts();
    // The row itself was never lost, only its entry in the index, so rebuilding brings it back
    // into reach.
    EXPECT_EQ(file.GetConnection().QueryValue(u"SELECT COUNT(*) FROM Bills WHERE Name = 'second'").ToInt64(), 1);
    ASSERT_TRUE(file.SaveChecked());
    ASSERT_TRUE(file.Close());

    EXPECT_TRUE(PassesTheFullCheck(StoredDatabase(path)));
    EXPECT_EQ(StoredBillName(path), u"old"_s); // and without a message
}

TEST_F(DamagedIndex, FoundAlongsideOpeningStopsTheNextPromptAndTheHandOver)
{
    const QString path = MakeProject();
    StoreDatabase(path, IndexLackingARow(path));

    TKvProjectFileArchiver file;
    file.SetOpeningCheck(OpeningCheck::Alongside);
    ASSERT_TRUE(Open(file, path)); // and without a word
    // No warning is announced as expected: the exception has to come before the message is shown.
    EXPECT_THROW(ShowWarningMessage(u"any prompt"_s), DamageFoundOnOpening);
    VerifyPrompts();
    // Reporting the damage once does not clear it, so code that swallowed the first exception is
    // stopped again here.
    EXPECT_THROW(file.AwaitOpeningCheck(), DamageFoundOnOpening); // until the file is closed
    // In this mode nothing is repaired; the indexes stay as they were found.
    EXPECT_FALSE(file.HasRebuiltIndexes());
    ASSERT_TRUE(file.Close());
}

TEST_F(DamagedIndex, NoneFoundAlongsideOpeningLetsPromptsAndSavesThrough)
{
    const QString path = MakeProject();
    TKvProjectFileArchiver file;
    file.SetOpeningCheck(OpeningCheck::Alongside);
    ASSERT_TRUE(Open(file, path));
    // The counterpart of the test before: with a sound index the prompt appears as usual.
    ExpectHint(u"after the check"_s);
    ShowHintMessage(u"after the check"_s);
    VerifyPrompts();
    file.GetConnection().Execute(u"UPDATE Bills SET Name = 'new'");
    EXPECT_NO_THROW(file.AwaitOpeningCheck());
    ASSERT_TRUE(file.SaveChecked());
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(StoredBillName(path), u"new"_s);
}

TEST_F(DamagedIndex, FoundAlongsideOpeningAlsoStopsASave)
{
    const QString path = MakeProject();
    StoreDatabase(path, IndexLackingARow(path));
    const QByteArray stored = ReadFile(path);

    TKvProjectFileArchiver file;
    file.SetOpeningCheck(OpeningCheck::Alongside);
    ASSERT_TRUE(Open(file, path));
    // Damage found alongside opening makes the save throw, whereas damage found by the save's own
    // check, in the next test, gives a warning and false.
    EXPECT_THROW(file.SaveChecked(), DamageFoundOnOpening);
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadFile(path), stored);
}

TEST_F(DamagedIndex, ThatComesAfterOpeningIsNotSaved)
{
    const QString path = MakeProject();
    // The damaged image goes into a file of its own, so the project opens without a finding.
    const QString damaged = ScratchDatabase(IndexLackingARow(path));
    const QByteArray original = ReadFile(path);

    TKvProjectFileArchiver file;
    ASSERT_TRUE(Open(file, path));
    {
        // Copying brings the damage into the connection after the opening check has passed. The
        // block closes the source before its file is removed.
        SqlDatabase source(damaged, SqlDatabase::Mode::ReadOnly);
        file.GetConnection().CopyFrom(source);
    }
    ExpectWarning(u"当前项目保存失败"_s);
    EXPECT_FALSE(file.SaveChecked());
    EXPECT_EQ(ReadFile(path), original);
    QFile::remove(damaged);
}

} // namespace
} // namespace kovalt
