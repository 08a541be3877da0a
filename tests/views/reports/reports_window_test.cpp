#include "views/reports/reports_window.h"

#include "controls/widgets/check_tree_view.h"
#include "model/bills/bills_tree.h"
#include "model/rations/ration_data.h"
#include "reporting/catalogue/print_settings.h"
#include "reporting/sources/small_templates.h"
#include "shell/app_fixture.h"
#include "views/reports/report_preview.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

namespace kovalt {
namespace {

class ReportsWindow : public AppFixture
{
protected:
    void SetUp() override
    {
        InstallListTemplate("甲", "SELECT a.Name, b.TotalPrice FROM Bills a, Bills b LIMIT 100");
        InstallListTemplate("乙", "SELECT Name, 0 FROM Bills WHERE 0");
        OpenExample();
        Run(u"actnReports");
    }

    TKvReportsForm& Window() const { return View<TKvReportsForm>(); }
    ReportPreview& Preview() const { return Child<ReportPreview>(Window()); }
    void Trigger(const QString& name) const { Child<QAction>(Window(), name).trigger(); }
    void Choose(const QString& title) const
    {
        auto& tree = Child<TExTreeView>(Window());
        tree.setCurrentItem(tree.findItems(title, Qt::MatchRecursive).value(0));
        Settle();
    }
};

TEST_F(ReportsWindow, PreviewsTurnsPagesAndExports)
{
    ExpectHint("报表无数据");
    Choose("乙");
    Choose("甲");
    ASSERT_EQ(Preview().PageCount(), 3);
    Trigger("xlbLastPage");
    EXPECT_EQ(Preview().CurrentPage(), 3);

    ExpectFileDialog(HomePath("out/甲"));
    Trigger("xlbToExcel");
    EXPECT_TRUE(QFile::exists(HomePath("out/甲.xlsx")));
    ExpectFileDialog(HomePath("out/甲.xlsx/甲.pdf"));
    ExpectError("");
    Trigger("xlbToPDF");

    OnDialog([](QDialog& sections) { sections.accept(); });
    ExpectFileDialog(HomePath("out/甲.pdf"));
    ExpectHint("导出完毕！");
    Trigger("xlbToPDFBids");
    EXPECT_TRUE(QFile::exists(HomePath("out/示例清单标段/甲.pdf")));
}

TEST_F(ReportsWindow, PageSetupCountsOnlyWhenConfirmed)
{
    Choose("甲");
    for (const bool confirm : {false, true}) {
        OnDialog([confirm](QDialog& dialog) {
            Child<QLineEdit>(dialog, "页眉_显示内容").setText("某公司");
            auto& title = Child<QLineEdit>(dialog, "title");
            title.setText("新标题");
            emit title.editingFinished();
            ClickButton(dialog, confirm ? "确 定" : "取 消");
        });
        Trigger("xlbSetup");
        Window().ShowSelected();
        EXPECT_EQ(TextsOn(*Preview().Pages()).contains("新标题"), confirm);
        EXPECT_EQ(PrintSettings().Ini().ReadString(PrintSettings::kPage, u"页眉_显示内容").isEmpty(), !confirm);
    }
}

TEST_F(ReportsWindow, TheTenderSideKeepsTheChosenReport)
{
    Choose("【表2】工程量清单计价表");
    ExpectHint("报表无数据");
    ClickButton(Window(), "调价后");
    ClickButton(Window(), "调价前");
    EXPECT_GT(Preview().PageCount(), 0);
}

TEST_F(ReportsWindow, ASecondClickShowsABudgetWithItsEditsCalculated)
{
    InstallListTemplate("丙", "SELECT Name, TotalPrice FROM Bills WHERE ID = 1", "主版本=预算版");
    OpenExample(ProjectType::Budget);
    Run(u"actnReports");
    Choose("丙");
    const QStringList before = TextsOn(*Preview().Pages());
    const TKvBillsRecord& works = Project().BillsTree().FindItem(1)->Record();
    const Currency oldTotal = works.TotalPrice();
    for (const TKvBillsItem* bill : Project().BillsTree().Nodes()) {
        for (TKvRationRecord& ration : Project().RationData().ListBillRations(bill->ID()))
            ration.SetQuantity(ration.Quantity() * 2);
    }

    auto& tree = Child<TExTreeView>(Window());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.currentItem()).center());
    Settle();
    EXPECT_GT(works.TotalPrice(), oldTotal);
    EXPECT_TRUE(TextsOn(*Preview().Pages()).contains(QString::number(works.TotalPrice().ToDouble(), 'f', 2)));
    EXPECT_NE(TextsOn(*Preview().Pages()), before);
}

TEST_F(ReportsWindow, ThereIsOneForAProjectAndItClosesWithIt)
{
    const QPointer window(&Window());
    Run(u"actnReports");
    EXPECT_EQ(Frame().Widget().findChildren<TKvReportsForm*>().size(), 1);
    MainWindow().CloseProject(Project(), MainFrame::Saving::Discard);
    EXPECT_TRUE(window.isNull());
}

} // namespace
} // namespace kovalt
