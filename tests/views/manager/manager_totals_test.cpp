// The amounts that the project manager shows for a section that is open in front of it.

#include "controls/grid/painting/cell_text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "views/manager/manager_fixture.h"

#include <QFile>
#include <QGuiApplication>

namespace kovalt {
namespace {

using ManagerTotals = ManagerFixture;

// The manager shows what the section holds now, whether an edit, its undo or its redo brought it there: the total, the
// base of the progressive fees (定额建安费, which a bills section takes from its chapters) and the construction
// project's total.
TEST_F(ManagerTotals, FollowTheOpenSectionThroughUndoAndRedo)
{
    TKvProject& section = NewProject(ProjectType::Bills, u"A标"_s);
    AddBill(u"998"_s, 500_yuan);
    AddBill(u"999"_s, 300_yuan);
    const auto shownAfter = [&](QStringView command) {
        MainWindow().ShowProject(section);
        Run(command);
        return QStringList{Shown(u"示范路\\A标"_s, u"BudgetCost"), Shown(u"示范路\\A标"_s, u"RationBuildingFee"),
                           Shown(u"示范路"_s, u"BudgetCost")};
    };
    const QStringList withOne{u"500"_s, u"500"_s, u"500"_s};
    const QStringList withBoth{u"800"_s, u"800"_s, u"800"_s};
    EXPECT_EQ(shownAfter(u"actnUndo"), withOne);
    EXPECT_EQ(shownAfter(u"actnRedo"), withBoth);
    EXPECT_EQ(shownAfter(u"actnUndo"), withOne);
}

// The file cannot be written where it lies, and the edit goes to a new file: the manager goes on naming the old
// file, so it shows the old file's figures and opens it as it is.
TEST_F(ManagerTotals, StayWithTheOldFileWhenTheSaveWentToANewOne)
{
    TKvProject& section = NewProject(ProjectType::Bills, u"A标"_s);
    const QString oldFile = section.BaseData().FileName();
    AddBill(u"998"_s, 500_yuan);
    Run(u"actnSave");
    AddBill(u"999"_s, 300_yuan);
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"800"_s);

    const QString newFile = HomePath(u"另存.zvp"_s);
    {
        const ReplaceObserver failing([&oldFile](ReplaceStep step, const QString& path, const QString&) {
            if (step == ReplaceStep::Sync && SamePath(path, oldFile))
                throw FileError(u"拒绝访问"_s);
        });
        MainWindow().ShowProject(section);
        ExpectError(u"请选择其它目录另存文件。"_s);
        ExpectFileDialog(newFile);
        ExpectHint(
            u"项目已保存到文件[%1]，此窗口现在编辑的是该文件。\n项目管理中的[A标]仍指向原文件[%2]，原文件未作修改。"_s
                .arg(newFile, oldFile));
        Run(u"actnSave");
    }
    EXPECT_EQ(section.BaseData().FileName(), newFile);
    EXPECT_EQ(NodeAt(u"示范路\\A标"_s).FileName(), oldFile);
    EXPECT_EQ(Catalogue().GetProjectID(newFile), -1);
    EXPECT_EQ(Shown(u"示范路\\A标"_s, u"BudgetCost"), u"500"_s);
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"500"_s);

    // Further edits of the window go to the new file only.
    MainWindow().ShowProject(section);
    AddBill(u"997"_s, 5_yuan);
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"500"_s);
    MainWindow().ShowProject(section);
    CloseUnsaved();
    EXPECT_EQ(Shown(u"示范路\\A标"_s, u"BudgetCost"), u"500"_s);
    Open(u"示范路\\A标"_s);
    EXPECT_EQ(TotalText(), u"总造价：500 元"_s);
    CloseUnsaved();
    // Outside the manager the copy has no construction project whose files it could use.
    ExpectHint(u"找不到费率文件[A标]"_s);
    OpenProject(newFile);
    EXPECT_EQ(TotalText(), u"总造价：800 元"_s);
}

// Closed without saving, the section is what its file holds: so is its row, and the construction project's total.
TEST_F(ManagerTotals, GoBackToTheFileWhenTheSectionClosesUnsaved)
{
    TKvProject& section = NewProject(ProjectType::Bills, u"A标"_s);
    AddBill(u"998"_s, 500_yuan);
    Run(u"actnSave");
    AddBill(u"999"_s, 300_yuan);
    EXPECT_EQ(Shown(u"示范路\\A标"_s, u"BudgetCost"), u"800"_s);

    MainWindow().ShowProject(section);
    Run(u"actnCalculate");
    CloseUnsaved();
    EXPECT_EQ(Shown(u"示范路\\A标"_s, u"BudgetCost"), u"500"_s);
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"500"_s);
}

// The projects database keeps what the files hold: saving it while a section shows totals it has not saved (here
// through saving another section) stores the file's totals, so that a program that ends there leaves them.
TEST_F(ManagerTotals, AreStoredAsTheFileHoldsThemWhileASectionIsUnsaved)
{
    TKvProject& section = NewProject(ProjectType::Bills, u"A标"_s);
    AddBill(u"998"_s, 500_yuan);
    Run(u"actnSave");
    AddBill(u"999"_s, 300_yuan);
    NewProject(ProjectType::Bills, u"B标"_s);
    AddBill(u"998"_s, 40_yuan);
    Run(u"actnSave");

    const auto stored = [this](const QString& path) {
        return Catalogue()
            .GetConnection()
            .QueryValue(u"SELECT Value2 FROM ProjectProperties WHERE ID = ?"_s, {NodeAt(path).ID()})
            .ToString();
    };
    EXPECT_EQ(stored(u"示范路\\A标"_s), u"500"_s);
    EXPECT_EQ(stored(u"示范路"_s), u"540"_s);
    EXPECT_EQ(Shown(u"示范路\\A标"_s, u"BudgetCost"), u"800"_s);
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"840"_s);

    // Once saved, the file holds them.
    MainWindow().ShowProject(section);
    Run(u"actnSave");
    EXPECT_EQ(stored(u"示范路\\A标"_s), u"800"_s);
    EXPECT_EQ(stored(u"示范路"_s), u"840"_s);
}

// Another copy of a section is saved over its file while the program runs: once the user is back in the program,
// the manager shows what the file now holds, and so does the construction project.
TEST_F(ManagerTotals, FollowAFileWrittenBehindTheProgram)
{
    const QString fileA = MakeSection(u"A标"_s, 500_yuan);
    const QString fileB = MakeSection(u"B标"_s, 800_yuan);
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"1,300"_s);

    ASSERT_TRUE(QFile::remove(fileA));
    ASSERT_TRUE(QFile::copy(fileB, fileA));
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(Shown(u"示范路\\A标"_s, u"BudgetCost"), u"800"_s);
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"1,600"_s);
}

// A section of a large road runs to thirteen digits: the amount columns widen to show such a total whole, the
// construction project's bold one too, whether the total was saved or is still only in the open section, and with
// a digit's room to spare, so that 建安费 and 定额建安费 beside it read as two figures.
TEST_F(ManagerTotals, ShowThirteenDigitAmountsWhole)
{
    const auto fitsWhole = [this](const QString& path, QStringView field, const QString& shown) {
        Select(path);
        QFont bold = Tree().font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int col = CellOf(Tree(), 0, field).x();
        return metrics.horizontalAdvance(shown) + metrics.horizontalAdvance(u'0') <=
               TextWidthIn(Tree().GetColWidth(col));
    };
    MakeSection(u"A标"_s, 3963146883112_yuan);
    EXPECT_TRUE(fitsWhole(u"示范路\\A标"_s, u"BudgetCost", u"3,963,146,883,112"_s));
    EXPECT_TRUE(fitsWhole(u"示范路"_s, u"BuildingFee", u"3,963,146,883,112"_s));
    EXPECT_TRUE(fitsWhole(u"示范路"_s, u"RationBuildingFee", u"3,963,146,883,112"_s));

    NewProject(ProjectType::Bills, u"B标"_s);
    AddBill(u"998"_s, 6036853116888_yuan);
    Settle();
    EXPECT_TRUE(fitsWhole(u"示范路\\B标"_s, u"BudgetCost", u"6,036,853,116,888"_s));
    EXPECT_TRUE(fitsWhole(u"示范路"_s, u"BudgetCost", u"10,000,000,000,000"_s));
}

} // namespace
} // namespace kovalt
