/*
 * Opens the main window's menus in different states of the program and checks which captions they
 * offer and in what order. The lookups turn a title into a menu, and Shown prepares that menu as
 * an opening would and lists its visible captions. The tests that count offers wrap this in a
 * lambda, so that the same question can be put again after a project is made or another window
 * comes to the front.
 */
#include "shell/app_fixture.h"

#include <QMenu>
#include <QMenuBar>

namespace kovalt {
namespace {

class MainMenus : public AppFixture
{
protected:
    QMenu& Menu(const QString& title) const
    {
        // The title must match the action's whole text, with the mnemonic in it, as in 文件(&F).
        // Without a match the test ends with an exception instead of going on with another menu.
        for (QAction* action : MainWindow().menuBar()->actions()) {
            if (action->menu() && action->text() == title)
                return *action->menu();
        }
        throw std::logic_error("no menu " + title.toStdString());
    }

    static QMenu& SubMenu(QMenu& menu, const QString& title)
    {
        for (QAction* action : menu.actions()) {
            if (action->menu() && action->text() == title)
                return *action->menu();
        }
        throw std::logic_error("no sub-menu " + title.toStdString());
    }

    /// As the menu shows them when it opens.
    static QStringList Shown(QMenu& menu)
    {
        Settle();
        // The menu never pops up here, so its signal is emitted by hand. It has to come before the
        // loop, which reads the visibility that slots of this signal may have changed.
        emit menu.aboutToShow();
        QStringList captions;
        for (const QAction* action : menu.actions()) {
            if (action->isVisible() && !action->isSeparator())
                captions << action->text();
        }
        return captions;
    }
};

TEST_F(MainMenus, SaveAsFollowsSave)
{
    NewProject();
    const QStringList file = Shown(Menu(u"文件(&F)"_s));
    // A missing 另存为 fails as well: its index is -1, while the right side is at least 0.
    EXPECT_EQ(file.indexOf(u"另存为"_s), file.indexOf(u"保存"_s) + 1);
}

TEST_F(MainMenus, VatAdjustmentAndFixedRestorePointsHaveTheirItems)
{
    NewProject();
    EXPECT_TRUE(Shown(Menu(u"计算(&L)"_s)).contains(u"调整营改增"_s));
    const QStringList restoring = Shown(SubMenu(Menu(u"文件(&F)"_s), u"数据还原"_s));
    EXPECT_EQ(restoring.indexOf(u"保存并设置固定还原点"_s), restoring.indexOf(u"清理还原点..."_s) - 1);
}

TEST_F(MainMenus, SheetsOfAWholeConstructionProjectAreOfferedOnlyBesideTheManager)
{
    const QStringList sheets = {u"总工程项目清单预算汇总表"_s, u"总工程量清单单价汇总表"_s};
    const auto offered = [this, &sheets] {
        const QStringList shown = Shown(Menu(u"造价审查(&G)"_s));
        return std::ranges::count_if(sheets, [&shown](const QString& sheet) { return shown.contains(sheet); });
    };
    EXPECT_EQ(offered(), 2);
    NewProject();
    EXPECT_EQ(offered(), 0);
    // The count goes from 2 to 0 and back to 2 while the new project stays open, so it is the
    // window in front that decides.
    Run(u"actnManageProjects");
    EXPECT_EQ(offered(), 2);
}

// A budget shares out no costs: its 计算 menu offers no apportionment, as its side bar has no page for it.
TEST_F(MainMenus, ApportionmentIsOfferedInBillsProjectsAlone)
{
    const QStringList apportionment = {u"执行分摊"_s, u"取消分摊"_s, u"取消所有分摊"_s};
    const auto offered = [this, &apportionment] {
        const QStringList shown = Shown(Menu(u"计算(&L)"_s));
        return std::ranges::count_if(apportionment, [&shown](const QString& item) { return shown.contains(item); });
    };
    NewProject(ProjectType::Bills);
    EXPECT_EQ(offered(), 3);
    for (const ProjectType budget : {ProjectType::Budget, ProjectType::BudgetEstimate, ProjectType::ProposalEstimate}) {
        // The number of the type is part of the name, which keeps the three budgets apart.
        NewProject(budget, u"B%1"_s.arg(static_cast<int>(budget)));
        EXPECT_EQ(offered(), 0) << static_cast<int>(budget);
    }
}

} // namespace
} // namespace kovalt
