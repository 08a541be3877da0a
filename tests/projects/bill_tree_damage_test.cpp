/*
 * Damages the database inside an example project file, opens the file through a Workspace and
 * checks what the user is told and what is saved. Two kinds of damage appear: links between bills
 * that form a ring, made with SQL, and indexes that disagree with their table, made by putting one
 * old page into a database image. Expected prompts are registered before the project is opened,
 * since opening raises them. A saved result is read back from disk, not from the open project.
 */
#include "data/archive/archive_body.h"
#include "data/archive/archive_keys.h"
#include "data/archive/database_archivers.h"
#include "data/archive/file_header.h"
#include "foundation/files/file_names.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "projects/example_project.h"
#include "projects/workspace.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QFile>

namespace kovalt {
namespace {

// The example's section, with chapter 100 damaged as a file can be.
class DamagedExample : public HomeFixture
{
protected:
    DamagedExample()
    {
        SeedUserFolder();
        ListExampleAtFirstStart();
    }

    QString Section() const { return HomePath(u"例题/示例公路/示例清单标段.zvp"_s); }

    // Runs the script on the section's database and saves the file. The links are read first, so
    // that m_stored holds the sound state a repair must restore. This being a void method, its
    // ASSERT checks can return early even when a constructor calls it.
    void Damage(const QString& sql)
    {
        TKvProjectFileArchiver file;
        ASSERT_TRUE(file.SetFileName(Section()) && file.OpenFile());
        m_stored = Links(file.GetConnection());
        file.GetConnection().ExecuteScript(sql);
        ASSERT_TRUE(file.SaveChecked());
    }

    // The parent and next sibling of 101 to 104.
    static std::vector<std::pair<int, int>> Links(SqlDatabase& database)
    {
        std::vector<std::pair<int, int>> links;
        // If several bills bear the same code, the one with the lowest ID is taken, so calls
        // before and after a repair look at the same row.
        for (const QStringView code : {u"101", u"102", u"103", u"104"}) {
            auto row = database.Prepare(u"SELECT ParentID, NextSiblingID FROM Bills WHERE Code = ? ORDER BY ID"_s);
            row.BindText(0, code);
            EXPECT_TRUE(row.Step());
            links.emplace_back(row.IntAt(0), row.IntAt(1));
        }
        return links;
    }

    // Opens the section with an archiver of its own, so the links come from what was saved to
    // disk.
    std::vector<std::pair<int, int>> SavedLinks() const
    {
        TKvProjectFileArchiver file;
        EXPECT_TRUE(file.SetFileName(Section()) && file.Open());
        return Links(file.GetConnection());
    }

    std::vector<std::pair<int, int>> m_stored;
};

// 101 通则 and 102 工程管理 made each other's parent.
class BillsInARing : public DamagedExample
{
protected:
    BillsInARing()
    {
        // Each of the two now has the other as its parent, so going up from either leads round the
        // ring and not to the root. The bills are looked up by name, which the first UPDATE leaves
        // alone, so the second still finds the right ID.
        Damage(u"UPDATE Bills SET ParentID = (SELECT ID FROM Bills WHERE Name = '工程管理') WHERE Name = '通则';"
               "UPDATE Bills SET ParentID = (SELECT ID FROM Bills WHERE Name = '通则') WHERE Name = '工程管理';"_s);
    }
};

TEST_F(BillsInARing, AreNamedPutBackBesideTheirSiblingsAndCountedOnce)
{
    {
        // The inner block ends the workspace, and with it the open project, before SavedLinks
        // opens the same file.
        Workspace workspace;
        ExpectQuestion(u"101 通则\n102 工程管理\n"_s, Answer::Ok);
        TKvProject* project = workspace.OpenProject(Section());
        ASSERT_TRUE(project);
        VerifyPrompts();
        workspace.Calculate(*project);
        // A bill reached twice, or left hanging in the ring, would change this total.
        EXPECT_EQ(project->BillsData().GetProjectTotal(), 23'431'669_yuan);
        ASSERT_TRUE(workspace.Save(*project));
    }
    EXPECT_EQ(SavedLinks(), m_stored);
}

TEST_F(BillsInARing, AreLeftAsStoredWhenTheUserDeclines)
{
    Workspace workspace;
    // Declining does not stop the opening: the project comes up unmodified, with the two bills of
    // the ring as stale nodes.
    ExpectQuestion(u"要检查树结构并自动修复吗？"_s, Answer::Cancel);
    TKvProject* project = workspace.OpenProject(Section());
    ASSERT_TRUE(project);
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(project->BillsTree().StaleNodes().size(), 2U);
}

TEST_F(DamagedExample, ARingOfSiblingsIsOpenedWhereItWasClosed)
{
    // 104 now names 101 as its next sibling, so following the siblings from 101 leads back to 101.
    // The question names 104 alone, since its link is the one that closes the ring.
    Damage(u"UPDATE Bills SET NextSiblingID = (SELECT ID FROM Bills WHERE Name = '通则') "
           "WHERE Code = '104' AND Name = '承包人驻地建设'"_s);
    {
        Workspace workspace;
        ExpectQuestion(u"矛盾：\n104 承包人驻地建设\n"_s, Answer::Ok);
        TKvProject* project = workspace.OpenProject(Section());
        ASSERT_TRUE(project);
        VerifyPrompts();
        ASSERT_TRUE(workspace.Save(*project));
    }
    EXPECT_EQ(SavedLinks(), m_stored);
}

// A table whose one-page index was put back as it was before the table's second row.
QByteArray WithIndexLackingARow(SqlDatabase& database)
{
    database.ExecuteScript(u"CREATE TABLE Probe (Value); CREATE INDEX ProbeByValue ON Probe (Value);"
                           "INSERT INTO Probe VALUES (1)"_s);
    const qsizetype pageSize = database.QueryValue(u"PRAGMA page_size").ToInt64();
    const qsizetype root =
        database.QueryValue(u"SELECT rootpage FROM sqlite_master WHERE name = 'ProbeByValue'").ToInt64();
    // The image is taken between the two inserts, so its index page knows the value 1 but not 2.
    const QByteArray before = database.Serialize();
    database.Execute(u"INSERT INTO Probe VALUES (2)");
    // SQLite numbers pages from 1, so page 5 of 4096 bytes starts at 16384. Replacing a single
    // page is enough only while the whole index fits in its root page.
    const qsizetype offset = (root - 1) * pageSize;
    return database.Serialize().replace(offset, pageSize, before.mid(offset, pageSize));
}

bool PassesTheFullCheck(const QByteArray& image)
{
    // The check needs a database on disk, so the image goes into a temporary file. The inner block
    // closes the connection before the file is removed, as Windows does not delete a file that
    // SQLite holds open.
    const QString path = GetUniqueTempFileName();
    ReplaceFile(path, image);
    bool intact = false;
    {
        SqlDatabase database(path, SqlDatabase::Mode::ReadOnly);
        intact = database.IsIntact(SqlDatabase::Check::Full);
    }
    QFile::remove(path);
    return intact;
}

TEST_F(DamagedExample, AnIndexLackingARowIsRebuiltAndTheProjectAsksToBeSaved)
{
    const QByteArray key = GetArchiveKey(ArchiveKey::Project);
    QByteArray damaged;
    {
        TKvProjectFileArchiver file;
        ASSERT_TRUE(file.SetFileName(Section()) && file.OpenFile());
        damaged = WithIndexLackingARow(file.GetConnection());
        ASSERT_TRUE(file.Close());
    }
    // Makes sure the damage is one the full check can see; otherwise the rest of the test would
    // prove nothing.
    ASSERT_FALSE(PassesTheFullCheck(damaged));
    // The file is a header of fixed size followed by the packed body. The header is kept as it was
    // and the body alone is exchanged, packed with the project key.
    const QByteArray header = ReadFile(Section()).first(TKvFileHeader::kSize);
    ReplaceFile(Section(), header + PackBody(kDatabaseEntryName, damaged, key));
    {
        Workspace workspace;
        ExpectWarning(u"的索引已损坏，现已重建"_s);
        TKvProject* project = workspace.OpenProject(Section());
        ASSERT_TRUE(project);
        VerifyPrompts();
        // The rebuilt index exists in the open project but not yet in the file, so the project
        // counts as modified until it is saved.
        EXPECT_TRUE(project->IsModified());
        ASSERT_TRUE(workspace.Save(*project));
        EXPECT_FALSE(project->IsModified());
    }
    const QByteArray saved = UnpackBody(ReadFile(Section()).mid(TKvFileHeader::kSize), key);
    EXPECT_TRUE(PassesTheFullCheck(saved));
}

// The check runs while the tables load; the question that loading asks comes after the damage is told, as it would
// with the check first, and only once.
TEST_F(BillsInARing, WithADamagedIndexAreAskedAboutAfterTheRepair)
{
    const QByteArray key = GetArchiveKey(ArchiveKey::Project);
    QByteArray damaged;
    {
        TKvProjectFileArchiver file;
        ASSERT_TRUE(file.SetFileName(Section()) && file.OpenFile());
        damaged = WithIndexLackingARow(file.GetConnection());
        ASSERT_TRUE(file.Close());
    }
    const QByteArray header = ReadFile(Section()).first(TKvFileHeader::kSize);
    ReplaceFile(Section(), header + PackBody(kDatabaseEntryName, damaged, key));

    Workspace workspace;
    // Both prompts are registered in the order they must appear: first the damage to the index,
    // then the question about the ring.
    ExpectWarning(u"的索引已损坏，现已重建"_s);
    ExpectQuestion(u"101 通则\n102 工程管理\n"_s, Answer::Ok);
    TKvProject* project = workspace.OpenProject(Section());
    ASSERT_TRUE(project);
    VerifyPrompts();
    EXPECT_TRUE(project->IsModified());
    // Both rows are still there after the rebuild. SQLite may count rows through an index, and the
    // damaged one would give 1.
    EXPECT_EQ(project->GetConnection().QueryValue(u"SELECT COUNT(*) FROM Probe").ToInt64(), 2);
    ASSERT_TRUE(workspace.Save(*project));
}

// Bookmark colours kept in a table whose index on the colour, which loading reads them by, still names a colour that
// was deleted: reading them fails until the index is rebuilt.
QByteArray WithIndexNamingADeletedRow(SqlDatabase& database)
{
    database.ExecuteScript(u"DROP TABLE BookMarkColor;"
                           "CREATE TABLE BookMarkColor (BMColor INT, BMMemo TEXT, CurColor INT);"
                           "CREATE INDEX BookMarkByColor ON BookMarkColor (BMColor);"
                           "INSERT INTO BookMarkColor VALUES (1, 'kept', 0), (2, 'deleted', 0)"_s);
    const qsizetype pageSize = database.QueryValue(u"PRAGMA page_size").ToInt64();
    const qsizetype root =
        database.QueryValue(u"SELECT rootpage FROM sqlite_master WHERE name = 'BookMarkByColor'").ToInt64();
    // The reverse of the other index damage: this image is taken before the DELETE, so the page
    // put back still has an entry for colour 2, whose row is gone from the table.
    const QByteArray before = database.Serialize();
    database.Execute(u"DELETE FROM BookMarkColor WHERE BMColor = 2");
    const qsizetype offset = (root - 1) * pageSize;
    return database.Serialize().replace(offset, pageSize, before.mid(offset, pageSize));
}

// The tables load before the check beside them ends; a load that the damage makes fail is not the end of the opening.
TEST_F(DamagedExample, AnIndexThatFailsTheLoadingIsRebuiltAndTheProjectOpens)
{
    const QByteArray key = GetArchiveKey(ArchiveKey::Project);
    QByteArray damaged;
    {
        TKvProjectFileArchiver file;
        ASSERT_TRUE(file.SetFileName(Section()) && file.OpenFile());
        damaged = WithIndexNamingADeletedRow(file.GetConnection());
        ASSERT_TRUE(file.Close());
    }
    ASSERT_FALSE(PassesTheFullCheck(damaged));
    const QByteArray header = ReadFile(Section()).first(TKvFileHeader::kSize);
    ReplaceFile(Section(), header + PackBody(kDatabaseEntryName, damaged, key));

    Workspace workspace;
    ExpectWarning(u"的索引已损坏，现已重建"_s);
    TKvProject* project = workspace.OpenProject(Section());
    ASSERT_TRUE(project);
    VerifyPrompts();
    EXPECT_TRUE(project->IsModified());
    // The deleted colour must not come back: the index is rebuilt from the table, which holds one
    // row, and not the table from the index.
    EXPECT_EQ(project->GetConnection().QueryValue(u"SELECT COUNT(*) FROM BookMarkColor").ToInt64(), 1);
    ASSERT_TRUE(workspace.Save(*project));
}

} // namespace
} // namespace kovalt
