/*
 * Checks the export commands for the national, Chizhou and Kunming data formats, from their place
 * in the menus to the files they write. Helpers walk from the file menu to the export menu and its
 * submenus, announcing each menu as if it were shown, so that its items are up to date. The tests
 * then run a command by its name, answer its question or file dialog, and look for the written
 * file by its exact name.
 */
#include "controls/prompts/dialog_prompts.h"
#include "model/project/project_properties.h"
#include "platform/zip.h"
#include "shell/app_fixture.h"
#include "views/interchange/national_commands.h"

#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>

namespace kovalt {
namespace {

using InterchangeCommands = AppFixture;

QMenu& ExportMenu(TKvMainForm& window)
{
    // Relies on the file menu being the first in the menu bar.
    QMenu& file = *window.menuBar()->actions().first()->menu();
    emit file.aboutToShow();
    for (QAction* action : file.actions()) {
        // An ordinary item has no menu, so one with the same caption is not taken by mistake.
        if (action->menu() && action->text() == u"导出")
            return *action->menu();
    }
    throw Error(u"文件菜单中没有“导出”"_s);
}

// Finds a submenu by its exact title and throws when there is none, so the caller gets a valid
// reference or the test ends there.
QMenu& SubMenu(QMenu& menu, const QString& title)
{
    emit menu.aboutToShow();
    for (QAction* action : menu.actions()) {
        if (action->menu() && action->text() == title)
            return *action->menu();
    }
    throw Error(u"菜单中没有“%1”"_s.arg(title));
}

QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions())
        captions += action->text();
    return captions;
}

TEST_F(InterchangeCommands, TheNationalExportIsOnTheExportMenuAndNeedsAProjectWindow)
{
    QMenu& exports = ExportMenu(MainWindow());
    emit exports.aboutToShow();
    const QStringList captions = Captions(exports);
    EXPECT_TRUE(captions.contains(u"导出造价数据标准新(全国-当前标段)..."_s)) << captions.join(u' ').toStdString();
    // No project is open yet, so the command exists but is disabled.
    EXPECT_FALSE(IsEnabled(u"actnExpXML_QG_Cur"));

    NewProject(ProjectType::Budget);
    EXPECT_TRUE(IsEnabled(u"actnExpXML_QG_Cur"));
    // The name is given without an extension, and the command adds its own: 预算 becomes 预算.sgys, a
    // zip archive with main.xml as its single entry.
    ExpectFileDialog(HomePath(u"out/预算"_s));
    Run(u"actnExpXML_QG_Cur");
    EXPECT_EQ(ZipReader::Open(HomePath(u"out/预算.sgys"_s)).Names(), QStringList{u"main.xml"_s});
}

TEST_F(InterchangeCommands, TheChizhouFilesAreASubMenuOfExportAndNeedAProjectWindow)
{
    QMenu& exports = ExportMenu(MainWindow());
    QMenu& chizhou = SubMenu(exports, u"导出池州"_s);
    EXPECT_EQ(Captions(chizhou),
              (QStringList{u"导出池州招标文件..."_s, u"导出池州投标文件..."_s, u"导出池州招标控制价文件..."_s}));
    // The city files of Kunming and Wuhu are commands without a menu item.
    EXPECT_FALSE(Captions(exports).contains(u"导出昆明..."_s));
    EXPECT_FALSE(Captions(exports).contains(u"导出芜湖..."_s));
    const QStringView ids[] = {u"actnExpXML_CZ_ZB", u"actnExpXML_CZ_TB", u"actnExpXML_CZ_KZJ"};
    for (const QStringView id : ids)
        EXPECT_FALSE(IsEnabled(id)) << id.toString().toStdString();

    NewProject();
    for (const QStringView id : ids)
        EXPECT_TRUE(IsEnabled(id)) << id.toString().toStdString();
    // A name that ends in another extension keeps it and gets the kind's behind it.
    ExpectFileDialog(HomePath(u"out/a.xml"_s));
    Run(u"actnExpXML_CZ_TB");
    // The kind goes behind the full name: a.xml becomes a.xml_投标.czgltb. No file may appear under
    // the bare name.
    EXPECT_EQ(ZipReader::Open(HomePath(u"out/a.xml_投标.czgltb"_s)).Names(), QStringList{u"main.xml"_s});
    EXPECT_FALSE(QFileInfo::exists(HomePath(u"out/a.xml"_s)));
}

TEST_F(InterchangeCommands, AChizhouFileNamedInTheDialogCarriesItsKind)
{
    NewProject();
    const QString folder = InterfaceFolder() + u"/池州/"_s;
    const QString proposed = Project().Property().GetBudgetProjectName();
    // From here on the prompts are real dialogs, so the answers are given through OnDialog() and
    // not through a queued file name.
    const DialogPrompts dialogs;

    // Accepted as it stands, which takes the proposed name, here the budget project's name with
    // _投标 behind it.
    OnDialog([](QDialog& dialog) { dialog.accept(); });
    Run(u"actnExpXML_CZ_TB");
    EXPECT_TRUE(QFileInfo::exists(folder + proposed + u"_投标.czgltb"_s));
    EXPECT_FALSE(QFileInfo::exists(folder + proposed + u".czgltb"_s));

    OnDialog([](QDialog& dialog) {
        // The typed name 乙 has neither kind nor extension; the command adds both and writes to the
        // same folder.
        dialog.findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(u"乙"_s);
        dialog.accept();
    });
    Run(u"actnExpXML_CZ_ZB");
    EXPECT_TRUE(QFileInfo::exists(folder + u"乙_招标.czglzb"_s));
}

TEST_F(InterchangeCommands, TheKunmingCommandAsksFirstAndWritesTheTenderAndTheBidFile)
{
    NewProject();
    const QString question = u"该接口只能导出调价后的数据，请确保已经进行过调价计算。是否继续？"_s;
    // The answer No ends the command at once, so no file dialog is queued for this run.
    ExpectQuestion(question, Answer::No);
    Run(u"actnExpXML_KM");

    // A chosen .yglz keeps its case; the bid file takes the same title.
    ExpectQuestion(question, Answer::Yes);
    // One chosen name leads to two files: 0000_A.yglz as typed, and 0000_A.YGLT next to it with
    // the extension in capitals.
    ExpectFileDialog(HomePath(u"out/0000_A.yglz"_s));
    Run(u"actnExpXML_KM");
    EXPECT_TRUE(QFileInfo::exists(HomePath(u"out/0000_A.yglz"_s)));
    EXPECT_TRUE(QFileInfo::exists(HomePath(u"out/0000_A.YGLT"_s)));
}

} // namespace
} // namespace kovalt
