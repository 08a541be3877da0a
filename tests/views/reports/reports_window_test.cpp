#include "views/reports/reports_window.h"

#include "controls/widgets/check_tree_view.h"
#include "model/bills/bills_tree.h"
#include "model/project/project_base_data.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "model/resources/project_glj_record.h"
#include "projects/catalogue/manage_projects.h"
#include "reporting/catalogue/print_settings.h"
#include "reporting/sources/small_templates.h"
#include "shell/app_fixture.h"
#include "views/reports/report_list.h"
#include "views/reports/report_preview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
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

TEST_F(ReportsWindow, TheTreeShowsEveryTitleWholeAndThePageKeepsTwoThirds)
{
    auto& tree = Child<TExTreeView>(Window());
    const QAbstractItemView& view = tree;
    EXPECT_GE(tree.viewport()->width(), view.sizeHintForColumn(0));
    EXPECT_LE(Child<ReportList>(Window()).width(), Window().width() / 3);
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

TEST_F(ReportsWindow, PageSetupRefusesAPageWithoutRoomAndKeepsTheLastGoodValue)
{
    const struct
    {
        QStringView section;
        QString key;
        int good;
        QString typed;
        QString refusal;
    } cases[] = {
        {PrintSettings::kPaper, "左边距", 20, "-1000", "左边距请输入0~50范围内的数值！"},
        {PrintSettings::kPaper, "下边距", 15, "99999", "下边距请输入0~50范围内的数值！"},
        {PrintSettings::kPage, "边框线粗", 2, "99", "边框线粗请输入0~10范围内的数值！"},
        {PrintSettings::kPage, "表正文_行高", 6, "0", "行高请输入1~1000范围内的数值！"},
    };
    Choose("甲");
    OnDialog([&](QDialog& dialog) {
        for (const auto& c : cases) {
            auto& box = Child<QSpinBox>(dialog, c.key);
            box.setValue(c.good);
            box.findChild<QLineEdit*>()->setText(c.typed);
            box.interpretText();
            ExpectWarning(c.refusal);
            emit box.editingFinished();
            EXPECT_EQ(box.value(), c.good);
        }
        auto& size = Child<QComboBox>(dialog, "表正文_字体大小");
        size.setCurrentText("-5");
        ExpectWarning("字体大小请输入4~72范围内的数值！");
        emit size.lineEdit()->editingFinished();
        size.setCurrentText("10.5");
        emit size.lineEdit()->editingFinished();
        Child<QCheckBox>(dialog, "自动换行打印").setChecked(true);
        ClickButton(dialog, "确 定");
    });
    Trigger("xlbSetup");
    const PrintSettings settings;
    for (const auto& c : cases)
        EXPECT_EQ(settings.Ini().ReadInteger(c.section, c.key), c.good);
    EXPECT_EQ(settings.Ini().ReadString(PrintSettings::kPage, u"表正文_字体大小"), "10.5");
    EXPECT_TRUE(settings.IsOn(u"自动换行打印"));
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

TEST_F(ReportsWindow, APriceDifferenceReportGathersTheSectionsThatAreTicked)
{
    TKvProjectGLJRecord& resource = *Project().ProjectGLJ().Records().begin();
    resource.Set(TKvProjectGLJRecord::PeriodQuantityColumn(1), 20.0);
    resource.Set(TKvProjectGLJRecord::PeriodTotalPriceColumn(1), 300.0);
    QStringList offered;
    OnDialog([&](QDialog& sections) {
        auto& list = Child<QListWidget>(sections);
        for (int row = 0; row < list.count(); ++row) {
            offered.append(list.item(row)->text());
            if (list.item(row)->text() == Project().BaseData().GetProjectName())
                list.item(row)->setCheckState(Qt::Checked);
        }
        sections.accept();
    });
    Choose("【价1】工料机价差汇总表");
    EXPECT_EQ(offered, QStringList({"示例清单标段", "示例预算分段", "示例清单二标段"}));
    EXPECT_TRUE(TextsOn(*Preview().Pages()).contains("300.00"));
}

TEST_F(ReportsWindow, ACancelledReportLeavesThePreviewBlank)
{
    OnDialog([](QDialog& sections) { sections.reject(); });
    Choose("【价2】分期价差汇总表");
    EXPECT_EQ(Preview().PageCount(), 0);
    EXPECT_EQ(Preview().Notice(), "");
}

TEST_F(ReportsWindow, OffersToCalculateEverySectionOnlyWhenABudgetsFeesAreGathered)
{
    TManageProjects& catalogue = GetWorkspace().Catalogue();
    const int id = catalogue.FindBuildProjectByName(u"示例公路"_s)->ID();
    catalogue.SetSiteConstructType(id, 1);
    Run(u"actnReports");

    OpenExample(ProjectType::Budget);
    ExpectQuestion(u"多分段汇总，需批量计算刷新金额，是否批量计算?"_s, Answer::No);
    Run(u"actnReports");
    catalogue.SetSiteConstructType(id, 0);
    Run(u"actnReports");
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
