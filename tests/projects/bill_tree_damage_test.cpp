#include "data/archive/database_archivers.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "projects/example_project.h"
#include "projects/workspace.h"
#include "support/home_fixture.h"
#include "support/printers.h"

namespace kovalt {
namespace {

// The example's bills 101 通则 and 102 工程管理, siblings under chapter 100, made each other's parent.
class BillsInARing : public HomeFixture
{
protected:
    BillsInARing()
    {
        SeedUserFolder();
        ListExampleAtFirstStart();
        TKvProjectFileArchiver file;
        EXPECT_TRUE(file.SetFileName(Section()) && file.OpenFile());
        SqlDatabase& database = file.GetConnection();
        m_chapter = ParentOf(database, u"101"_s);
        database.ExecuteScript(u"UPDATE Bills SET ParentID = (SELECT ID FROM Bills WHERE Name = '工程管理') "
                               "WHERE Name = '通则';"
                               "UPDATE Bills SET ParentID = (SELECT ID FROM Bills WHERE Name = '通则') "
                               "WHERE Name = '工程管理';"_s);
        EXPECT_TRUE(file.SaveChecked());
    }

    QString Section() const { return HomePath(u"例题/示例公路/示例清单标段.zvp"_s); }

    static int ParentOf(SqlDatabase& database, const QString& code)
    {
        return database.QueryValue(u"SELECT ParentID FROM Bills WHERE Code = ? ORDER BY ID"_s, {code}).ToInt();
    }

    int m_chapter = -1;
};

TEST_F(BillsInARing, AreNamedPutBackBesideTheirSiblingsAndCountedOnce)
{
    {
        Workspace workspace;
        ExpectQuestion(u"101 通则\n102 工程管理\n"_s, Answer::Ok);
        TKvProject* project = workspace.OpenProject(Section());
        ASSERT_TRUE(project);
        VerifyPrompts();
        workspace.Calculate(*project);
        EXPECT_EQ(project->BillsData().GetProjectTotal(), 23'431'669_yuan);
        ASSERT_TRUE(workspace.Save(*project));
    }

    TKvProjectFileArchiver file;
    ASSERT_TRUE(file.SetFileName(Section()) && file.Open());
    EXPECT_EQ(ParentOf(file.GetConnection(), u"101"_s), m_chapter);
    EXPECT_EQ(ParentOf(file.GetConnection(), u"102"_s), m_chapter);
}

TEST_F(BillsInARing, AreLeftAsStoredWhenTheUserDeclines)
{
    Workspace workspace;
    ExpectQuestion(u"要检查树结构并自动修复吗？"_s, Answer::Cancel);
    TKvProject* project = workspace.OpenProject(Section());
    ASSERT_TRUE(project);
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(project->BillsTree().StaleNodes().size(), 2U);
}

} // namespace
} // namespace kovalt
