/*
 * Makes a section through the new-project dialog, imports a sample workbook into it, and checks
 * what the price difference page and the reports window show of it. SetUp drives the dialogs as a
 * user would, so each test starts with the imported bills, in a project that has not been closed
 * and opened again. The helpers then read grid rows and report folders as plain text to compare.
 */
#include "shell/app_fixture.h"
#include "views/manager/manager_fixture.h"
#include "views/price_differences/price_diff_view.h"
#include "views/reports/reports_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace kovalt {
namespace {

/// A section made with the new-project dialog, whose bills come from the sample workbook before it is ever closed.
class NewSection : public ManagerFixture
{
protected:
    void SetUp() override
    {
        // The answers are set up before the key or command that brings their dialogs, and in the
        // order in which the dialogs come: the new project, a dialog that is simply accepted, then
        // the choice of the file.
        OnDialog([](QDialog& dialog) {
            Child<QLineEdit>(dialog, u"edtProjName"_s).setText(u"A1标段"_s);
            Child<QComboBox>(dialog, u"cbBuildProjName"_s).setEditText(u"测试公路"_s);
            ClickButton(dialog, u"工程量清单"_s);
            Accept(dialog);
        });
        Key(Qt::Key_N, Qt::ControlModifier);
        OnDialog(Accept);
        ExpectFileDialog(HomePath(u"例题/清单示例.xls"_s));
        Run(u"actnImportExcelFile");
    }

    static QStringList BillNames(const TWQGrid& grid, int count)
    {
        QStringList names;
        for (int row = 0; row < count; ++row)
            names += CellText(grid, row, u"Name");
        return names;
    }

    QStringList ReportFolders()
    {
        // The command comes first, since the tree is looked up inside the reports window. Only
        // top-level items are gathered, so a report within a folder is not listed.
        Run(u"actnReports");
        const auto& tree = Child<QTreeWidget>(Child<TKvReportsForm>(MainWindow()), u"extvReport"_s);
        QStringList folders;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            folders += tree.topLevelItem(i)->text(0);
        return folders;
    }
};

TEST_F(NewSection, ThePriceDifferencesListTheImportedBills)
{
    Run(u"actPriceDiff");
    const QStringList expected{u"第100章至第700章合计"_s, u"清单 第100章  总则"_s, u"通则"_s, u"保险费"_s};
    EXPECT_EQ(BillNames(View<TfrmPriceDiff>().zgBills(), 4), expected);
    // Row 2 is the third of the names above, 通则. Its code is compared as the text 101.
    EXPECT_EQ(CellText(View<TfrmPriceDiff>().zgBills(), 2, u"Code"), u"101"_s);
}

TEST_F(NewSection, TheReportsIncludeThoseOfTheConstructionProject)
{
    const QStringList folders = ReportFolders();
    EXPECT_TRUE(folders.contains(u"9.建设项目汇总报表"_s)) << folders.join(u' ').toStdString();
    EXPECT_TRUE(folders.contains(u"10.审核对比报表"_s)) << folders.join(u' ').toStdString();
}

} // namespace
} // namespace kovalt
