#include "platform/zip.h"
#include "shell/app_fixture.h"

#include <QMenuBar>

namespace kovalt {
namespace {

using InterchangeCommands = AppFixture;

QMenu& ExportMenu(TKvMainForm& window)
{
    QMenu& file = *window.menuBar()->actions().first()->menu();
    emit file.aboutToShow();
    for (QAction* action : file.actions()) {
        if (action->menu() && action->text() == u"导出")
            return *action->menu();
    }
    throw Error(u"文件菜单中没有“导出”"_s);
}

TEST_F(InterchangeCommands, TheNationalExportIsOnTheExportMenuAndNeedsAProjectWindow)
{
    QMenu& exports = ExportMenu(MainWindow());
    emit exports.aboutToShow();
    QStringList captions;
    for (const QAction* action : exports.actions())
        captions += action->text();
    EXPECT_TRUE(captions.contains(u"导出造价数据标准新(全国-当前标段)..."_s)) << captions.join(u' ').toStdString();
    EXPECT_FALSE(IsEnabled(u"actnExpXML_QG_Cur"));

    NewProject(ProjectType::Budget);
    EXPECT_TRUE(IsEnabled(u"actnExpXML_QG_Cur"));
    ExpectFileDialog(HomePath(u"out/预算"_s));
    Run(u"actnExpXML_QG_Cur");
    EXPECT_EQ(ZipReader::Open(HomePath(u"out/预算.sgys"_s)).Names(), QStringList{u"main.xml"_s});
}

} // namespace
} // namespace kovalt
