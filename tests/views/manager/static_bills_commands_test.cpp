/*
 * Checks the commands by which owner and bidder exchange fixed bills, from the drop-down menu to
 * the written package. The export tests select a node in the manager, announce the path that the
 * file dialog is to return, run the command, and then look at the file and at what the program
 * says about it.
 */
#include "data/archive/file_probes.h"
#include "foundation/messages/file_types.h"
#include "platform/paths.h"
#include "views/common/command_table.h"
#include "views/manager/manager_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace kovalt {
namespace {

using StaticBillsCommands = ManagerFixture;

TEST_F(StaticBillsCommands, TheDropDownOffersTheFourStepsOfTheExchange)
{
    MainWindow().ShowManager(true);
    Settle();
    const QMenu* menu = Child<QToolButton>(Manager(), u"tbStaticBills"_s).menu();
    ASSERT_TRUE(menu);
    QStringList captions;
    // Separators are actions too, so they have to be skipped to get the captions alone.
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            captions << action->text();
    }
    EXPECT_EQ(captions, (QStringList{u"业主生成固化清单"_s, u"业主接收投标人报价数据"_s, u"投标人接收业主清单"_s,
                                     u"投标人上交最终报价"_s}));
}

TEST_F(StaticBillsCommands, TheOwnerExportsTheSelectedSection)
{
    const QString section = MakeSection(u"A标"_s, 700_yuan);
    // A construction project is not enough for this export: it warns and asks for a section.
    Select(u"示范路"_s);
    ExpectWarning(u"请选择固化清单标段导出。"_s);
    Run(u"actnOwnerExport");

    Select(u"示范路\\A标"_s);
    const QString target = HomePath(u"交付/A标.ztb"_s);
    ExpectFileDialog(target);
    Run(u"actnOwnerExport");
    // The proposed name comes from the section and its construction project, while the file itself
    // goes where the dialog says.
    EXPECT_TRUE(LastFileRequest().fileName.endsWith(u"示范路/A标.ztb"_s)) << LastFileRequest().fileName.toStdString();
    EXPECT_EQ(LastFileRequest().filter, GetFileDialogFilter(FileDialogKind::StaticBills));

    QFile package(target);
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    // The length is given because the literal contains zero bytes, and a plain C string would end
    // at the first of them.
    EXPECT_EQ(package.read(4), QByteArray("\x02\0\0\0", 4));
    // The export also marks the source section, in the header of its own file.
    EXPECT_TRUE(ReadDataFileHeader(section).FixedBillsExported());
}

// A construction-project package and a fixed-bills file each say on the status bar what was written and where.
TEST_F(StaticBillsCommands, PackagesTellWhatTheyWroteAndWhere)
{
    MakeSection(u"A标"_s, 700_yuan);
    const auto& operation = Child<QLabel>(MainWindow(), u"xsCurOperation"_s);
    const struct
    {
        QString node;
        QStringView command;
        QString written;
    } exports[] = {
        {u"示范路"_s, u"actnExport", HomePath(u"交付/示范路.zbp"_s)},
        {u"示范路\\A标"_s, u"actnOwnerExport", HomePath(u"交付/A标.ztb"_s)},
    };
    for (const auto& [node, command, written] : exports) {
        SCOPED_TRACE(command.toString().toStdString());
        Select(node);
        ExpectFileDialog(written);
        Run(command);
        Settle();
        ASSERT_TRUE(QFile::exists(written));
        // The message shows the path with the separators of the platform, so the expected path has
        // to be converted too.
        EXPECT_EQ(operation.text(), u"已导出 "_s + QDir::toNativeSeparators(written));
    }
}

} // namespace
} // namespace kovalt
