/*
 * Drives the reports window as a user would and checks the preview, the exported files, the stored
 * print settings and the dialogs. The fixture installs two list templates before it opens the
 * example project and the window, so both are in the tree when a test begins. A test announces the
 * hints, warnings and file names it expects and registers a handler for the next dialog before it
 * triggers the action, because the action runs through to its end in one call. Choose then selects
 * a report by its title, and TextsOn reads back what the pages show. Tests that install further
 * templates close and reopen the window.
 */
#include "views/reports/reports_window.h"

#include "controls/widgets/check_tree_view.h"
#include "data/archive/stream_archivers.h"
#include "foundation/settings/config_info.h"
#include "gather/gather_options.h"
#include "model/bills/bills_tree.h"
#include "model/project/project_base_data.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "model/resources/project_glj_record.h"
#include "platform/sqlite.h"
#include "projects/catalogue/manage_projects.h"
#include "reporting/catalogue/print_settings.h"
#include "reporting/sources/small_templates.h"
#include "shell/app_fixture.h"
#include "views/reports/report_list.h"
#include "views/reports/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

namespace kovalt {
namespace {

// Window, Preview and the other lookups search the open view on each call, so a test can close and
// reopen the window without holding a reference to the old one.
class ReportsWindow : public AppFixture
{
protected:
    void SetUp() override
    {
        // 甲 joins Bills with itself to get plenty of rows and stops at 100, enough for the three
        // pages that the first test turns. 乙 has a condition that is false for each row, so it is
        // valid SQL with no data.
        InstallListTemplate("甲", "SELECT a.Name, b.TotalPrice FROM Bills a, Bills b LIMIT 100");
        InstallListTemplate("乙", "SELECT Name, 0 FROM Bills WHERE 0");
        OpenExample();
        // The window comes last: it has to find the templates in place and a project open.
        Run(u"actnReports");
    }

    TKvReportsForm& Window() const { return View<TKvReportsForm>(); }
    ReportPreview& Preview() const { return Child<ReportPreview>(Window()); }
    void Trigger(const QString& name) const { Child<QAction>(Window(), name).trigger(); }
    // Selects a report at whatever depth of the tree it stands. For a title that is not there,
    // value(0) yields a null item and the tree is left without a current one. Settle lets the work
    // that the selection starts finish before the test looks at the preview.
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
    EXPECT_EQ(Preview().PageCount(), 0);
    EXPECT_EQ(Preview().Notice(), "");
    Choose("甲");
    ASSERT_EQ(Preview().PageCount(), 3);
    Trigger("xlbLastPage");
    EXPECT_EQ(Preview().CurrentPage(), 3);

    // The name is given without an extension and the export adds it: out/甲 becomes out/甲.xlsx.
    ExpectFileDialog(HomePath("out/甲"));
    Trigger("xlbToExcel");
    EXPECT_TRUE(QFile::exists(HomePath("out/甲.xlsx")));
    // The folder part of this name is the workbook just written. A file cannot hold another file,
    // so this export must end in an error, and it depends on the Excel export having run first.
    ExpectFileDialog(HomePath("out/甲.xlsx/甲.pdf"));
    ExpectError("");
    Trigger("xlbToPDF");

    // The open section is ticked; the user ticks the other bills section, and each gets a folder of its own.
    OnDialog([](QDialog& sections) {
        auto& tree = Child<TExTreeView>(sections);
        tree.ToggleCheck(*static_cast<TExTreeNode*>(tree.findItems("示例清单二标段", Qt::MatchRecursive).value(0)));
        sections.accept();
    });
    // The chosen name is split up: its folder receives one subfolder for each ticked section, and
    // its file name is used again in each. So out/甲.pdf becomes out/示例清单标段/甲.pdf and
    // out/示例清单二标段/甲.pdf, while out itself is the folder named in the status bar.
    ExpectFileDialog(HomePath("out/甲.pdf"));
    Trigger("xlbToPDFBids");
    EXPECT_TRUE(QFile::exists(HomePath("out/示例清单标段/甲.pdf")));
    EXPECT_TRUE(QFile::exists(HomePath("out/示例清单二标段/甲.pdf")));
    EXPECT_EQ(Window().statusBar()->currentMessage(),
              u"已导出 2 个文件到 "_s + QDir::toNativeSeparators(HomePath("out")));
}

// Nothing is chosen here, so what is shown is the window's own choice on opening. It must be the
// first item without children, since items with children are groups and have no page to show.
TEST_F(ReportsWindow, OpensOnTheFirstReportOfTheTree)
{
    const auto nodes = Child<TExTreeView>(Window()).Items();
    const auto first = std::ranges::find_if(nodes, [](const TExTreeNode* node) { return node->childCount() == 0; });
    ASSERT_NE(first, nodes.end());
    const ListedReport* shown = Child<ReportList>(Window()).Selected();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, (*first)->Text());
    EXPECT_GT(Preview().PageCount(), 0);
}

TEST_F(ReportsWindow, TheTreeShowsEveryTitleWholeAndThePageKeepsTwoThirds)
{
    auto& tree = Child<TExTreeView>(Window());
    // QTreeView makes sizeHintForColumn protected, while its base class has it public, so the call
    // goes through a reference to the base.
    const QAbstractItemView& view = tree;
    EXPECT_GE(tree.viewport()->width(), view.sizeHintForColumn(0));
    // The list may take at most a third of the window, which leaves the page the other two. The
    // viewport check above pulls the other way: the list must still be wide enough for its longest
    // title.
    EXPECT_LE(Child<ReportList>(Window()).width(), Window().width() / 3);
}

// The cancelled pass has to run first. The confirmed pass stores the header text, after which the
// setting would no longer be empty for a cancelled one to be checked against.
TEST_F(ReportsWindow, PageSetupCountsOnlyWhenConfirmed)
{
    Choose("甲");
    for (const bool confirm : {false, true}) {
        OnDialog([confirm](QDialog& dialog) {
            Child<QLineEdit>(dialog, "页眉_显示内容").setText("某公司");
            auto& title = Child<QLineEdit>(dialog, "title");
            title.setText("新标题");
            // setText does not emit editingFinished, which a line edit sends only on Return or
            // when it loses the focus, so the test sends it to have the title taken over.
            emit title.editingFinished();
            ClickButton(dialog, confirm ? "确 定" : "取 消");
        });
        Trigger("xlbSetup");
        // The report is laid out again after the dialog has closed, so a title that was only tried
        // out in a cancelled dialog would show up here.
        Window().ShowSelected();
        EXPECT_EQ(TextsOn(*Preview().Pages()).contains("新标题"), confirm);
        EXPECT_EQ(PrintSettings().Ini().ReadString(PrintSettings::kPage, u"页眉_显示内容").isEmpty(), !confirm);
    }
}

TEST_F(ReportsWindow, TemplatesAreExportedFromAnOutputFolderThatExists)
{
    const QString output = GetConfigInfo().GetOutputPath();
    // The folder is removed after the window has opened, so it is the export that has to create it
    // again and not the start of the program.
    QDir(output).removeRecursively();
    auto& tree = Child<TExTreeView>(Window());
    tree.ToggleCheck(*static_cast<TExTreeNode*>(tree.findItems("甲", Qt::MatchRecursive).value(0)));
    // The answer holds no file name. The test is about the request: the folder in which the dialog
    // was asked to open must already exist at that moment.
    ExpectFileDialog({});
    ClickButton(Window(), "导出模板");
    EXPECT_TRUE(QDir(LastFileRequest().folder).exists()) << LastFileRequest().folder.toStdString();
    EXPECT_TRUE(QDir(output).exists());
}

// The header line ticked straight after the header text, without leaving the text first, by mouse and by keyboard.
TEST_F(ReportsWindow, TheHeaderLineTickedRightAfterTheHeaderTextIsKept)
{
    Choose("甲");
    for (const bool byMouse : {true, false}) {
        OnDialog([byMouse](QDialog& dialog) {
            // Focus moves only within a window that is shown, and the case rests on the text field
            // losing the focus to the check box.
            dialog.show();
            QTest::mouseClick(&Child<QCheckBox>(dialog, "页眉显示"), Qt::LeftButton);
            auto& text = Child<QLineEdit>(dialog, "页眉_显示内容");
            auto& line = Child<QCheckBox>(dialog, "页眉横线");
            text.setFocus();
            QTest::keyClicks(&text, "ABC ");
            // keyClicks sends key events, which is not how composed Chinese text arrives. The
            // commit event adds it behind the typed "ABC ", and the space between the two has to
            // survive into the stored text.
            QInputMethodEvent typed; // as an input method hands over what was typed in Chinese
            typed.setCommitString(u"某公司"_s);
            QApplication::sendEvent(&text, &typed);
            // With the mouse the click itself takes the focus from the text. With the keyboard the
            // focus moves first, as by Tab, and the space bar then ticks the box. Either way the
            // text is finished in the middle of ticking the line.
            if (byMouse) {
                QTest::mouseClick(&line, Qt::LeftButton);
            } else {
                line.setFocus(Qt::TabFocusReason);
                QTest::keyClick(&line, Qt::Key_Space);
            }
            EXPECT_TRUE(line.isChecked());
            // The setting already reads as on before 确 定 is pressed. The checks after the dialog
            // has closed show that confirming keeps it.
            EXPECT_TRUE(PrintSettings().IsOn(u"页眉横线"));
            ClickButton(dialog, "确 定");
        });
        Trigger("xlbSetup");
        const PrintSettings settings;
        EXPECT_TRUE(settings.IsOn(u"页眉横线")) << byMouse;
        EXPECT_EQ(settings.Ini().ReadString(PrintSettings::kPage, u"页眉_显示内容"), "ABC 某公司");
        // Both passes click the same boxes, and a click toggles. Without this reset the second
        // pass would start with them ticked and switch them off.
        PrintSettings().Write(PrintSettings::kPage, u"页眉显示", u"0"_s);
        PrintSettings().Write(PrintSettings::kPage, u"页眉横线", u"0"_s);
        PrintSettings().Write(PrintSettings::kPage, u"页眉_显示内容", {});
    }
}

// Each case puts in a good value, then a bad text, and expects one warning and the good value
// back. At the end the dialog is confirmed, and the good values must also be the ones stored.
TEST_F(ReportsWindow, PageSetupRefusesAPageWithoutRoomAndKeepsTheLastGoodValue)
{
    const struct
    {
        QStringView section;
        QString key;
        int good;
        QString typed;
        // The warning names the field without the part before the underscore: 表正文_行高 is reported
        // as 行高.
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
            // Setting the text directly does not count as typing, so the spin box would not read
            // it by itself. interpretText makes it do so, and editingFinished then starts the
            // check of the range.
            box.findChild<QLineEdit*>()->setText(c.typed);
            box.interpretText();
            ExpectWarning(c.refusal);
            emit box.editingFinished();
            EXPECT_EQ(box.value(), c.good);
        }
        auto& size = Child<QComboBox>(dialog, "表正文_字体大小");
        // The font size is a combo box with free text, so its line edit has to report the end of
        // editing. -5 lies outside 4~72 and is refused; 10.5 shows that fractions are accepted and
        // stored as typed.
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

// The after-adjustment side has no data for this report, hence the hint. The report is not chosen
// again on the way back, so pages at the end mean that the selection outlived the empty side.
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
    // This template is marked for the budget edition and shows the total of a single bill, so a
    // page that changes can only have changed through that total or its name.
    InstallListTemplate("丙", "SELECT Name, TotalPrice FROM Bills WHERE ID = 1", "主版本=预算版");
    OpenExample(ProjectType::Budget);
    Run(u"actnReports");
    Choose("丙");
    const QStringList before = TextsOn(*Preview().Pages());
    const TKvBillsRecord& works = Project().BillsTree().FindItem(1)->Record();
    // The record is a live reference that the calculation updates, so the old total has to be
    // copied before the quantities are doubled.
    const Currency oldTotal = works.TotalPrice();
    for (const TKvBillsItem* bill : Project().BillsTree().Nodes()) {
        for (TKvRationRecord& ration : Project().RationData().ListBillRations(bill->ID()))
            ration.SetQuantity(ration.Quantity() * 2);
    }

    auto& tree = Child<TExTreeView>(Window());
    // The report is already the current item, so the click changes no selection; the click itself
    // must set off the calculation and the new page. The position is relative to the viewport,
    // which is why the viewport receives it.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.currentItem()).center());
    Settle();
    EXPECT_GT(works.TotalPrice(), oldTotal);
    EXPECT_TRUE(TextsOn(*Preview().Pages()).contains(QString::number(works.TotalPrice().ToDouble(), 'f', 2)));
    EXPECT_NE(TextsOn(*Preview().Pages()), before);
}

TEST_F(ReportsWindow, APriceDifferenceReportGathersTheSectionsThatAreTicked)
{
    TKvProjectGLJRecord& resource = *Project().ProjectGLJ().Records().begin();
    // Quantity and total of the first period are set by hand on one resource, so the report has a
    // line with 300.00 to show.
    resource.Set(TKvProjectGLJRecord::PeriodQuantityColumn(1), 20.0);
    resource.Set(TKvProjectGLJRecord::PeriodTotalPriceColumn(1), 300.0);
    // The handler only collects the names, and the comparison waits until the dialog is over. The
    // budget section is expected among those offered although the open project is a bid.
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

/// A list of one request's view, its columns in the view's order, showing the last of them.
QString InstallViewTemplate(const QString& name, int number, const QStringList& columns, const QString& properties)
{
    QString fields;
    // The IDs count from 1 while the list counts from 0: the first column gets ID 1. The names are
    // filled in here, so no place marker is left in the fields when they go into the outer text.
    for (int id = 1; id <= columns.size(); ++id)
        fields += uR"(<指标对象 内容="[名称^%1][ID^%2][数据类型^7]"/>)"_s.arg(columns[id - 1]).arg(id);
    // The last argument is the number of columns, which is also the ID of the last one. With five
    // columns ending in Price, the page shows ID 5, the price. The title 一览表 and the column
    // heading 值 are the only fixed texts.
    const QString xml = uR"(<?xml version="1.0" encoding="UTF-8"?><报表 名称="表">
        <主表信息 页面信息="[A4][纵]" 单位="厘米" 页边距="[2][2][2][2]" 数据库信息="[驱动^6]"/>
        <DATASET信息><流水DATASET对象 ID="%1" DATASET类型="0">%2</流水DATASET对象></DATASET信息>
        <表题信息 高度="1.2" 层数="1"><表题 内容="[ID^1][内容^一览表][上下层^1|1][左右位置^0|100]"/></表题信息>
        <表头信息 高度="0" 层数="1"/>
        <栏头信息 高度="0.8" 层数="1"><栏头信息 内容="[ID^1][内容^值][上下层^1|1][左右位置^0|100]"/></栏头信息>
        <流水显示对象信息 层高="0.6"><显示对象 内容="[指标ID^%3][表栏ID^1][精度^2]"/></流水显示对象信息>
        <表尾信息 高度="0" 层数="1"/></报表>)"_s.arg(number)
                            .arg(fields)
                            .arg(columns.size());
    const QString path = ReportsFolder() + name + kReportTemplateExtension;
    QByteArray header(kStreamHeaderSize, '\0');
    SetReportProperties(header, u"名称=%1;主版本=招投标版;%2"_s.arg(name, properties).replace(u";"_s, u"\r\n"_s));
    // The header goes to disk first and the archiver then saves the XML under the same path. The
    // other way round, this call would replace what the archiver had written.
    ReplaceFile(path, header);
    TReportArchiver archiver;
    archiver.SetFileName(path);
    archiver.SaveFromStream(xml.toUtf8());
    return path;
}

// The resource list by price (views 168 and 169) takes the prices of the side that the window shows.
TEST_F(ReportsWindow, TheResourceListByPriceTakesTheSideShown)
{
    InstallViewTemplate("丁", 168, {u"Code"_s, u"Name"_s, u"Unit"_s, u"ProjectName"_s, u"Price"_s}, u"调价前=否"_s);
    // The example has no bid yet: one resource is given a bid amount and price in the working database.
    Project().BaseData().FlushData();
    // The statement goes straight to the database, so the pending base data is written out before
    // it. The price is an odd figure on purpose: finding it on the page shows that the tender
    // price was used and not the budget one.
    Project().GetConnection().Execute(u"UPDATE ProjectGLJ SET TenderAmount = Amount, TenderPrice = 98765.43 "
                                      "WHERE ID = (SELECT MIN(ID) FROM ProjectGLJ WHERE Amount <> 0 AND Type <> 2)"_s);
    // The window was opened before 丁 was installed and before the prices changed, so it is opened
    // anew to pick up both.
    Window().close();
    Run(u"actnReports");
    OnDialog([&](QDialog& sections) {
        auto& list = Child<QListWidget>(sections);
        for (int row = 0; row < list.count(); ++row) {
            // Sections other than the open one are unticked explicitly, so the result does not
            // depend on what the dialog ticks at the start.
            const bool own = list.item(row)->text() == Project().BaseData().GetProjectName();
            list.item(row)->setCheckState(own ? Qt::Checked : Qt::Unchecked);
        }
        sections.accept();
    });
    ClickButton(Window(), "调价后");
    Choose("丁");
    ASSERT_TRUE(Preview().Pages());
    EXPECT_TRUE(TextsOn(*Preview().Pages()).contains("98765.43"));
}

// The summary (view 3) and the deviation sheet (view 12) share one gather while the window is open: after a deviation
// sheet on the average unit prices, the summary's base prices are the averages too, not the first section's.
TEST_F(ReportsWindow, TheBaseSectionOfOneReportHoldsForTheNext)
{
    // BaseEcoLine stands last and is therefore the column shown. Both templates have the same
    // columns, so their page texts can be compared as whole lists.
    const QStringList columns{u"ID"_s,   u"ParentID"_s, u"Next"_s,   u"Num"_s,
                              u"Name"_s, u"Unit"_s,     u"Amount"_s, u"BaseEcoLine"_s};
    InstallViewTemplate("戊", 12, columns, u"调价前=是"_s);
    InstallViewTemplate("己", 3, columns, u"调价前=是"_s);
    GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    Window().close();
    // Each gather raises the warning and the dialog again, so both have to be announced anew
    // before each step that gathers, the opening of the window included.
    const auto gather = [&] {
        ExpectWarning(u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n示例预算分段"_s);
        OnDialog([](QDialog& sections) { sections.accept(); }); // on the average, as the dialog starts
    };
    gather(); // the window opens on 己, the first of the tree
    Run(u"actnReports");
    const auto texts = [&](const QString& report) {
        gather();
        Choose(report);
        // A report that yields no pages gives an empty list, so the size check below fails in
        // plain words and no null pointer is read.
        return Preview().Pages() ? TextsOn(*Preview().Pages()) : QStringList();
    };
    const QStringList deviations = texts(u"戊"_s);
    // The title and the column heading make two texts. More than two means that at least one value
    // is shown, without which two empty reports would pass as equal.
    ASSERT_GT(deviations.size(), 2);
    EXPECT_EQ(texts(u"己"_s), deviations);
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
    // The question needs both a budget and this type. The bid project is shown first with the type
    // set and no question is expected; the budget then asks; with the type back at 0 it asks no
    // more.
    catalogue.SetSiteConstructType(id, 1);
    Run(u"actnReports");

    OpenExample(ProjectType::Budget);
    ExpectQuestion(u"多分段汇总，需批量计算刷新金额，是否批量计算?"_s, Answer::No);
    Run(u"actnReports");
    catalogue.SetSiteConstructType(id, 0);
    Run(u"actnReports");
}

TEST_F(ReportsWindow, EscapeClosesIt)
{
    // A QPointer becomes null when its object is destroyed, so the check tells a window that is
    // gone from one that is merely hidden.
    const QPointer window(&Window());
    Focus(Child<TExTreeView>(Window()));
    Key(Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(ReportsWindow, ThereIsOneForAProjectAndItClosesWithIt)
{
    const QPointer window(&Window());
    // The window is already open from the setup. Running the action again must lead back to it, so
    // only one is found below the frame.
    Run(u"actnReports");
    EXPECT_EQ(Frame().Widget().findChildren<TKvReportsForm*>().size(), 1);
    MainWindow().CloseProject(Project(), MainFrame::Saving::Discard);
    // No Settle comes before this check: the window must be destroyed by the time CloseProject
    // returns.
    EXPECT_TRUE(window.isNull());
}

} // namespace
} // namespace kovalt
