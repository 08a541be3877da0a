/*
 * Drives the project window through its bars, commands and shortcuts, and checks pages, lower
 * panes, the tool pane, fonts and the undo history. The fixture turns widgets into values that are
 * easy to compare, such as a bar written as one line of text or a pane as its height. Expected
 * questions and notices are set up before the action that raises them. Several tests leave a page
 * and return, because totals, focus and the chosen lower pane are settled when pages change.
 */
#include "controls/adapters/grid_adapter.h"
#include "controls/widgets/dock_grabber.h"
#include "controls/widgets/dock_panel.h"
#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/fees/fee_rates.h"
#include "model/resources/project_glj.h"
#include "shell/app_fixture.h"
#include "shell/project_window/bills_page.h"
#include "shell/project_window/develop_label.h"
#include "shell/project_window/project_window.h"
#include "shell/project_window/side_bars.h"
#include "support/recorded_progress.h"
#include "views/bills/bills_view.h"
#include "views/bills/panes/bills_glj_view.h"
#include "views/common/detail_splitter.h"
#include "views/rations/sub_item_view.h"
#include "views/reports/reports_window.h"
#include "views/tool_pane/tool_pane.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace kovalt {
namespace {

class ProjectWindowTest : public AppFixture
{
protected:
    // The cast is unchecked, so a project's window must be in front; with the manager there this
    // must not be called.
    TKvProjForm& Window() const { return static_cast<TKvProjForm&>(Frame()); }
    TWQGrid& BillsGrid() const { return View<TKvBillsView>().Grid(); }
    TMainToolForm& Pane() const { return View<TMainToolForm>(); }
    bool IsChecked(QStringView id) const { return Commands().Action(id)->isChecked(); }

    void ChoosePage(const QString& caption) const { ClickButton(Window().SideBars().PageBar(), caption); }
    void ChooseDetail(const QString& caption) const { ClickButton(Window().SideBars().DetailBar(), caption); }

    /// The item that is down is in brackets.
    static QString Items(const SideBar& bar)
    {
        QStringList captions;
        // A bar with its first item down reads like "[定额计算] 清单工料 费用组成", so one comparison covers
        // the captions, their order and the choice.
        for (const QToolButton* item : bar.findChildren<QToolButton*>())
            captions << (item->isChecked() ? u"[%1]"_s.arg(item->text()) : item->text());
        return captions.join(u' ');
    }

    int LowerPaneHeight() const
    {
        // Only the splitter of the page in front is visible, and its last part is the lower pane.
        // A folded pane gives 0, while -1 means that no such splitter is visible.
        for (const QSplitter* splitter : Window().findChildren<QSplitter*>()) {
            if (dynamic_cast<const DetailSplitter*>(splitter) && splitter->isVisible())
                return splitter->sizes().last();
        }
        return -1;
    }

    void ClickStrip(const QString& hint) const
    {
        // The strips are told apart by their hints, which name what a click would do: the same
        // fold is 收起明细窗口 while open and 展开明细窗口 once closed.
        for (QToolButton* strip : Window().SideBars().findChildren<QToolButton*>()) {
            if (strip->toolTip() == hint)
                return Click(*strip);
        }
        FAIL() << "no such strip";
    }

    QList<QAction*> MenuItems(const QString& title) const
    {
        for (QMenu* menu : Window().Bills().findChildren<QMenu*>()) {
            if (menu->title() == title) {
                // The signal comes before the actions are read, so that entries made on opening
                // are there. An unknown title gives an empty list, from which callers must not
                // take an entry.
                emit menu->aboutToShow();
                return menu->actions();
            }
        }
        return {};
    }
};

TEST_F(ProjectWindowTest, CaptionsFollowTheKindOfProject)
{
    NewProject(ProjectType::Bills);
    EXPECT_EQ(Window().windowTitle(), u"工程量清单项目 - 示范路 - A标"_s);
    EXPECT_TRUE(Items(Window().SideBars().PageBar()).startsWith(u"[清单] 工料机 费率"));
    EXPECT_EQ(Items(Window().SideBars().DetailBar()), u"[定额计算] 清单工料 费用组成"_s);
    EXPECT_EQ(Caption(u"actnShowBillsLib"), u"清单范本"_s);
    EXPECT_EQ(Caption(u"actnFillDrawingQuantityToBillsQuantity"), u"填清单工程量"_s);

    // The project is renamed after its window is open, so the title must follow the name: it ends
    // in C段, not in the B段 it was made with.
    NewProject(ProjectType::Budget, u"B段"_s).BaseData().SetProjectName(u"C段"_s);
    EXPECT_EQ(Window().windowTitle(), u"预算项目 - 示范路 - C段"_s);
    EXPECT_TRUE(Items(Window().SideBars().PageBar()).startsWith(u"[造价书] 工料机 费率"));
    EXPECT_EQ(Items(Window().SideBars().DetailBar()), u"[定额计算] 分项工料 费用组成"_s);
    EXPECT_EQ(Caption(u"actnShowBillsLib"), u"项目表"_s);
    EXPECT_EQ(Caption(u"actnFillDrawingQuantityToBillsQuantity"), u"填分项工程量"_s);
    EXPECT_EQ(Caption(u"actnAddDrawingQuantityToBillsQuantity"), u"加分项工程量"_s);
}

TEST_F(ProjectWindowTest, PriceDifferencePageLeavesNoSideItemDown)
{
    NewProject(ProjectType::Bills);
    ChoosePage(u"分摊"_s);
    Run(u"actPriceDiff");
    EXPECT_TRUE(IsChecked(u"actPriceDiff"));
    // The price differences are opened by a command and have no item on the bar. The item of the
    // page before, 分摊, must therefore come up, or the bar would name the wrong page.
    EXPECT_FALSE(Items(Window().SideBars().PageBar()).contains(u'['));

    ChoosePage(u"调价"_s);
    EXPECT_TRUE(Items(Window().SideBars().PageBar()).contains(u"[调价]"));
}

TEST_F(ProjectWindowTest, EveryTypeOfProjectFillsASmallScreenBesideTheOthers)
{
    for (int type = 0; type <= 4; ++type) {
        // The number goes into the name, so the five projects, which all stay open, differ from
        // each other.
        NewProject(static_cast<ProjectType>(type), u"第%1段"_s.arg(type));
        Run(u"actnShowRationAdjust");
        for (const QStringView tool : {u"actnShowRationAssistant", u"actnShowBillsLib", u"actnShowSearchAndReplace"}) {
            Run(tool);
            // Each tool must leave the pane at the same width. A tool that needs more room would
            // widen the pane, and on a screen of 1366 by 768 the window with it.
            EXPECT_EQ(Pane().width(), 430) << type;
        }
        Run(u"actnShowFees");
        EXPECT_EQ(MainWindow().size(), QSize(1366, 768)) << type;
        EXPECT_EQ(Window().width(), 1366) << type;
    }

    // Going back to the first project and then closing it checks the size again, since both bring
    // another frame to the front.
    OpenProject(MainWindow().Frames().first()->Project().BaseData().FileName());
    Run(u"actnShowBills");
    EXPECT_EQ(Window().width(), 1366);
    EXPECT_EQ(Pane().width(), 430);
    ASSERT_TRUE(MainWindow().CloseProject(Project(), MainFrame::Saving::Discard));
    Settle();
    EXPECT_EQ(Window().width(), 1366);
}

TEST_F(ProjectWindowTest, EachPageRemembersItsLowerPane)
{
    NewProject();
    ChooseDetail(u"清单工料"_s);
    EXPECT_TRUE(View<TKvFrmBillsGLJView>().isVisible());

    // The notice comes up while the page changes, so it has to be expected before the click.
    ExpectNotice(u"您尚未选择车船税养路费标准"_s);
    ChoosePage(u"工料机"_s);
    EXPECT_EQ(Project().ActiveView(), ProjectPage::Resources);
    EXPECT_EQ(Items(Window().SideBars().DetailBar()), u"[全部显示] 材料计算 机械单价"_s);
    EXPECT_TRUE(IsChecked(u"actnShowGLJs"));
    EXPECT_FALSE(IsEnabled(u"actnShowSearchAndReplace"));

    Run(u"actnShowBills");
    // The resource page has had a lower bar of its own in the meantime. Back on the bills, the
    // item chosen at the start is down again, not the first one.
    EXPECT_EQ(Items(Window().SideBars().DetailBar()), u"定额计算 [清单工料] 费用组成"_s);
    EXPECT_TRUE(BillsGrid().HasFocusWithin());
}

TEST_F(ProjectWindowTest, TheReportsItemSaysThatItPreparesTheReports)
{
    OpenExample();
    RecordedProgress progress;
    {
        // The scope ends before the checks, so the recording covers just the change of page. The
        // record itself is declared outside and outlives it.
        const ProgressDisplayScope recorded(progress);
        ChoosePage(u"报表"_s);
    }
    EXPECT_TRUE(progress.shown.contains(u"报表预览，请稍候>>> 正在准备报表数据..."_s))
        << progress.shown.join(u'/').toStdString();
    EXPECT_GE(progress.closings, 1);
    EXPECT_EQ(Frame().Widget().findChildren<TKvReportsForm*>().size(), 1);
}

TEST_F(ProjectWindowTest, RatesReachTheTotalWhenTheFeePageIsLeftAndUndoWorksAgain)
{
    OpenExample();
    const Currency before = Project().BillsData().GetProjectTotal();
    ChoosePage(u"费率"_s);
    // The rate is set on the data while the fee page is open. The total is compared only after the
    // page is left, which is when the new rate is calculated in.
    Project().FeeRates().SetOtherRate(RateType::Profit, 20_yuan);
    ChoosePage(u"清单"_s);
    EXPECT_GT(Project().BillsData().GetProjectTotal(), before);

    // Setting a bookmark is a small step that undo can take back. If the history were still paused
    // after the fee page, the bookmark would remain.
    Run(u"actnSetBookmark");
    Run(u"actnUndo");
    EXPECT_FALSE(Project().BillsData().GetCurrentBill()->Record().HaveBookmark());
    // It is closed on this page, with its history paused.
    ChoosePage(u"费率"_s);
}

TEST_F(ProjectWindowTest, LowerPanesShareOneHeightAndFoldAwayTogether)
{
    NewProject();
    EXPECT_EQ(LowerPaneHeight(), 245);
    Window().SetDetailHeight(300);
    // The height was set on the bills page. Visiting another page and coming back shows that both
    // use the one value.
    for (const QString& page : {u"费率"_s, u"清单"_s}) {
        ChoosePage(page);
        EXPECT_EQ(LowerPaneHeight(), 300) << page.toStdString();
    }

    ClickStrip(u"收起明细窗口"_s);
    EXPECT_EQ(LowerPaneHeight(), 0);
    EXPECT_FALSE(Window().SideBars().DetailBar().isVisible());
    ClickStrip(u"展开明细窗口"_s);
    // Unfolding gives back the 300 set above, not the 245 that a new window starts with.
    EXPECT_EQ(LowerPaneHeight(), 300);

    ClickStrip(u"收起视图栏"_s);
    EXPECT_FALSE(IsChecked(u"actnShowViewBar"));
    Run(u"actnShowViewBar");
    EXPECT_TRUE(Window().SideBars().PageBar().isVisible());
}

TEST_F(ProjectWindowTest, TheBarGoesToAChapterAndFoldsTheTree)
{
    OpenExample();
    // The chapter is the second child of the first node. It serves as a probe: the first entry of
    // 显示至 shows the chapter itself but folds away what lies under it.
    const TKvBillsItem& chapter = *Project().BillsTree().FirstNode()->GetChild(1);
    MenuItems(u"显示至..."_s).first()->trigger();
    EXPECT_TRUE(chapter.Visible());
    EXPECT_FALSE(chapter.FirstChild()->Visible());

    MenuItems(u"定位至..."_s).at(1)->trigger();
    EXPECT_EQ(Project().BillsData().GetCurrentBillID(), chapter.ID());
    // Going to the chapter makes it the current bill and also unfolds it, so its first child can
    // be seen again.
    EXPECT_TRUE(chapter.FirstChild()->Visible());

    MenuItems(u"显示至..."_s).last()->trigger();
    EXPECT_EQ(BillsGrid().HiddenRowCount(), 0);
}

// A budget reaches every part from the bar, and the items of the first part under it.
TEST_F(ProjectWindowTest, TheBarOfABudgetGoesToEveryPart)
{
    NewProject(ProjectType::Budget);
    MenuItems(u"显示至..."_s).first()->trigger();
    const QList<QAction*> entries = MenuItems(u"定位至..."_s);
    // The later checks index into this list, so a wrong size must end the test here.
    ASSERT_EQ(entries.size(), 18);
    EXPECT_EQ(entries[0]->text(), u"第一部分 建筑安装工程费"_s);
    EXPECT_EQ(entries[2]->text(), u"\u3000\u3000路基工程"_s);
    EXPECT_EQ(entries[10]->text(), u"\u3000\u3000专项费用"_s);
    EXPECT_EQ(entries[13]->text(), u"第四部分 预备费"_s);
    EXPECT_EQ(entries[17]->text(), u"公路基本造价"_s);

    // The fourth part is gone to first, and then an item inside the first part. That item lay
    // folded away, so going to it must also unfold its parent.
    entries[13]->trigger();
    EXPECT_EQ(Project().BillsData().GetCurrentBillID(), 4);
    entries[2]->trigger();
    EXPECT_EQ(Project().BillsData().GetCurrentBillID(), 102);
    EXPECT_TRUE(Project().BillsTree().FindItem(102)->Visible());
}

TEST_F(ProjectWindowTest, TheToolPaneDocksShowsOneToolAndCloses)
{
    NewProject();
    Run(u"actnShowBillsLib");
    EXPECT_FALSE(Pane().Floating());
    EXPECT_EQ(Pane().width(), 430);

    Run(u"actnShowSearchAndReplace");
    EXPECT_FALSE(IsChecked(u"actnShowBillsLib"));
    EXPECT_TRUE(IsChecked(u"actnShowSearchAndReplace"));

    auto& grabber = Child<DockGrabber>(Pane());
    // The close box is painted by the grabber and is no widget of its own, so the click is aimed
    // at its rectangle.
    QTest::mouseClick(&grabber, Qt::LeftButton, {}, grabber.CloseBox().center());
    Settle();
    EXPECT_FALSE(Window().Bills().DockSite().isVisible());
    EXPECT_FALSE(IsChecked(u"actnShowSearchAndReplace"));

    // The toggle brings back the tool that was last shown. Running the command of a tool that is
    // already showing closes the pane, as the end of this test checks.
    Run(u"actnToggleToolPane");
    EXPECT_TRUE(IsChecked(u"actnShowSearchAndReplace"));
    EXPECT_EQ(Caption(u"actnToggleToolPane"), u"收起工具视图"_s);
    Run(u"actnShowSearchAndReplace");
    EXPECT_FALSE(Pane().isVisible());
}

TEST_F(ProjectWindowTest, TheKeyboardGoesToASearchAndComesBackToTheBills)
{
    NewProject();
    for (const QStringView search : {u"actnShowSearchAndReplace", u"actnShowFindRation"}) {
        Run(search);
        // The cast gives null when the focus is not in a line edit, and the check then fails, so
        // this asks for a search field and not just for a focus somewhere in the pane.
        EXPECT_TRUE(Pane().isAncestorOf(qobject_cast<QLineEdit*>(QApplication::focusWidget())));
        Run(search);
        EXPECT_TRUE(BillsGrid().HasFocusWithin());
    }

    TWQGrid& rations = View<TKvBillsSubItemView>().zgRations();
    Focus(rations);
    ChoosePage(u"清单"_s);
    EXPECT_TRUE(BillsGrid().HasFocusWithin());
    // Folding hides the grid that has the keyboard, so the focus must move to the bills, or typing
    // would reach nothing that can be seen.
    Focus(rations);
    ClickStrip(u"收起明细窗口"_s);
    EXPECT_TRUE(BillsGrid().HasFocusWithin());
}

TEST_F(ProjectWindowTest, AFloatingPaneIsSeenOnlyOverItsOwnBills)
{
    TKvProject& first = NewProject();
    Run(u"actnShowRationAssistant");
    // The reference is kept because later steps ask about this one pane while another project is
    // in front.
    TMainToolForm& pane = Pane();
    Run(u"actnFloatToolPane");
    EXPECT_TRUE(pane.isWindow() && pane.isVisible());
    EXPECT_FALSE(Window().Bills().DockSite().isVisible());

    // A floating pane is a window of its own and is not hidden along with its page. It has to go
    // when the fees or another project come to the front, and return with its bills.
    Run(u"actnShowFees");
    EXPECT_FALSE(pane.isVisible());
    Run(u"actnShowBills");
    EXPECT_TRUE(pane.isVisible());
    NewProject(ProjectType::Bills, u"B标"_s);
    EXPECT_FALSE(pane.isVisible());
    OpenProject(first.BaseData().FileName());
    EXPECT_TRUE(pane.isVisible());

    pane.close();
    Settle();
    EXPECT_FALSE(IsChecked(u"actnShowRationAssistant"));
    Run(u"actnShowRationAssistant");
    // A double click on the grabber docks the pane again, as the command floated it above.
    QTest::mouseDClick(&Child<DockGrabber>(pane), Qt::LeftButton);
    EXPECT_TRUE(!pane.Floating() && pane.isVisible());
}

TEST_F(ProjectWindowTest, TheFontSwitchReachesLaterGridsAndRestoresAll)
{
    NewProject();
    const QFont font = BillsGrid().font();
    const int width = BillsGrid().GetColWidth(2);
    const int height = BillsGrid().DefaultRowHeight();

    Run(u"actnFontSize");
    EXPECT_EQ(BillsGrid().font().pointSize(), 12);
    // The column gains 20 along with the larger font. The check is repeated below, because opening
    // another grid must not widen this one a second time.
    EXPECT_EQ(BillsGrid().GetColWidth(2), width + 20);
    EXPECT_EQ(Caption(u"actnFontSize"), u"还原字号"_s);
    Run(u"actnShowSearchAndReplace");
    EXPECT_EQ(Child<TWQGrid>(Pane()).font().pointSize(), 12);
    EXPECT_EQ(BillsGrid().GetColWidth(2), width + 20);

    Run(u"actnFontSize");
    EXPECT_EQ(BillsGrid().font(), font);
    EXPECT_EQ(BillsGrid().GetColWidth(2), width);
    EXPECT_EQ(BillsGrid().DefaultRowHeight(), height);
}

TEST_F(ProjectWindowTest, ConvertingToVatAsksAndSetsTheRates)
{
    NewProject();
    const double tax = Project().FeeRates().GetRate(RateType::Tax);
    ExpectQuestion(u"交办公路[2016]66号文"_s, Answer::No);
    Run(u"actnYGZ");
    // The answer is no, so the tax rate must be exactly what it was. The comparison needs no
    // tolerance, since nothing may have been calculated or stored.
    EXPECT_EQ(Project().FeeRates().GetRate(RateType::Tax), tax);

    ExpectQuestion(u"确认要调整吗？"_s, Answer::Yes);
    Run(u"actnYGZ");
    EXPECT_DOUBLE_EQ(Project().FeeRates().GetRate(RateType::Tax), 0.11);
    EXPECT_DOUBLE_EQ(Project().FeeRates().GetRate(RateType::Profit), 0.0742);
}

TEST_F(ProjectWindowTest, ConvertingToVatReachesTheTotal)
{
    OpenExample();
    const QString before = TotalText();
    ExpectQuestion(u"确认要调整吗？"_s, Answer::Yes);
    Run(u"actnYGZ");
    const QString after = TotalText();
    EXPECT_NE(after, before);
    // A full calculation afterwards changes nothing, which shows that the conversion had already
    // carried its rates through to the total.
    Project().Calculate();
    EXPECT_EQ(TotalText(), after);
}

TEST_F(ProjectWindowTest, UndoingTheVatReformGivesBackTheRatesThatTheNextCalculationUses)
{
    const TKvFeeRates& rates = OpenExample(ProjectType::Budget).FeeRates();
    Run(u"actnCalculate");
    const QString before = TotalText();
    const double tax = rates.GetRate(RateType::Tax);
    ExpectQuestion(u"确认要调整吗？"_s, Answer::Yes);
    Run(u"actnYGZ");
    Run(u"actnCalculate");
    EXPECT_NE(TotalText(), before);

    Focus(BillsGrid());
    // Two undos follow, since both the conversion and the calculation after it changed the
    // project. The calculation at the end then shows that the old rates are back in use, and not
    // only the old figures on display.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TotalText(), before);
    EXPECT_DOUBLE_EQ(rates.GetRate(RateType::Tax), tax);
    Run(u"actnCalculate");
    EXPECT_EQ(TotalText(), before);
}

TEST_F(ProjectWindowTest, UndoingALaterEditOfTheResourcePageKeepsThePricesInTheTotal)
{
    TProjectGLJ& resources = OpenExample().ProjectGLJ();
    TKvProjectGLJRecord& labour = *resources.FindByCode(u"1001001"_s);
    const QString before = TotalText();
    Run(u"actnShowGLJs");
    {
        // The step lasts as long as the block, so the price and what follows from it are undone
        // together, and the change in the next block is a step of its own.
        const UndoStep step(Project().OpManager(), u"单价"_s);
        labour.SetBudgetPrice(200_yuan);
        resources.ApplyPriceChange(&labour);
    }
    {
        const UndoStep step(Project().OpManager(), u"不调价"_s);
        labour.SetNotTender(true);
    }
    Run(u"actnShowBills");
    const QString after = TotalText();
    EXPECT_NE(after, before);

    // The first undo takes back only the 不调价 mark, so the total must keep the new price. The
    // second takes back the price, and the total returns to its first value.
    Run(u"actnUndo");
    EXPECT_EQ(TotalText(), after);
    Run(u"actnUndo");
    EXPECT_EQ(TotalText(), before);
}

TEST_F(ProjectWindowTest, TheBlankOfTheBarAnswersTheSupportGestures)
{
    NewProject();
    QLabel* blank = nullptr;
    // The bar's blank is found by its type among all the labels of the window; other labels leave
    // the pointer as it is.
    for (QLabel* label : Window().findChildren<QLabel*>())
        blank = dynamic_cast<DevelopLabel*>(label) ? label : blank;
    ExpectHint(u"【开发调试】\nID = 1\n"_s);
    QTest::mouseClick(blank, Qt::RightButton, Qt::ControlModifier);

    // The question is answered with Ok, so the hint that the repair is done must follow. Both are
    // expected before the click that sets them off.
    ExpectQuestion(u"要检查树结构并自动修复吗？"_s, Answer::Ok);
    ExpectHint(u"完成修复"_s);
    QTest::mouseClick(blank, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
}

} // namespace
} // namespace kovalt
