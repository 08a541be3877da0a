/*
 * Runs the window of one open project as a stack of pages, a column of side bars and a dockable
 * tool pane. The constructor builds the pages from the ProjectPages() table and records them in
 * m_pages, whose indexes match those of the stack. Clicks in the side bars arrive at ChoosePage,
 * ChooseDetailPage or ChooseReports. Commands and the Locate methods arrive at SwitchView, which
 * leaves one page, tells the project its new active view and enters the next. What is being typed
 * is stored before the page, the lower pane or the window is changed or left.
 */
#include "shell/project_window/project_window.h"

#include "controls/grid/grid.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/project/linked_files.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"
#include "projects/workspace.h"
#include "shell/project_window/bills_page.h"
#include "shell/project_window/project_pages.h"
#include "shell/project_window/side_bars.h"
#include "shell/project_window/tool_pane_host.h"
#include "views/apportionment/ft_view.h"
#include "views/bills/bills_view.h"
#include "views/bills/dialogs/bills_template_form.h"
#include "views/bills/dialogs/concrete_form.h"
#include "views/common/command_table.h"
#include "views/common/pending_edit.h"
#include "views/rations/ration_checks.h"
#include "views/rations/sub_item_view.h"
#include "views/resources/resource_view.h"
#include "views/resources/zero_price_check.h"
#include "views/search/search_view.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>

namespace kovalt {
namespace {

// Shares one range of ids with the ProjectPage values on the page bar, so no page may have the
// value 100: a click on it would open the reports.
constexpr int kReportsItem = 100; // beside the pages, whose items have their numbers
constexpr QStringView kReportsCommand = u"actnReports";

} // namespace

TKvProjForm::TKvProjForm(TKvProject& project, Workspace& workspace, CommandTable& commands, QWidget* parent)
    : QWidget(parent)
    , m_project(project)
    , m_workspace(workspace)
    , m_commands(commands)
    , m_sideColumn(new SideColumn(this))
    , m_stack(new QStackedWidget(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_sideColumn);
    layout->addWidget(m_stack, 1);

    // The destructor does not run when a constructor throws, so this guard deletes the views if a
    // step below fails.
    auto failure = qScopeGuard([this] { DestroyViews(); });
    // The active view is set before the pages exist, since the tool pane picks its dock site by
    // it. The stack starts on the first widget it is given, so Bills has to be the first page on
    // offer for the two to agree.
    m_project.SetActiveView(ProjectPage::Bills);
    CreatePages();
    FillSideBar();
    ApplyDetailPanes();
    ShowPageInSideBars();
    UpdateCaption();
    m_billsPage->SetActive(true);
    m_billsPage->setFocus();
    failure.dismiss();

    connect(&m_project.BaseData(), &TKvProjBaseData::TitleChanged, this, &TKvProjForm::UpdateCaption);
    // The views go while the project still exists. The destructor then calls DestroyViews again
    // and finds nothing left to delete.
    connect(&m_project, &TKvProject::AboutToClose, this, &TKvProjForm::DestroyViews);
}

TKvProjForm::~TKvProjForm()
{
    DestroyViews();
}

// The views may ask their frame until the last, so they cannot wait for the widget's own destructor.
void TKvProjForm::DestroyViews()
{
    // The tool pane's host points to dock panels that belong to the pages, so it goes before them.
    m_tools.reset();
    // The exchange empties m_pages before the first delete, so code that runs during a view's
    // destruction finds no half-deleted page in the list.
    for (const Page& page : std::exchange(m_pages, {}))
        delete page.view;
    m_billsPage = nullptr;
    m_historyPause.reset();
}

void TKvProjForm::CreatePages()
{
    for (const PageEntry& entry : ProjectPages()) {
        if (!entry.IsOfferedIn(m_project))
            continue;
        ProjectView* view = entry.create(*this);
        // The page and its widget are added in the same step, so an index means the same page in
        // m_pages and in the stack. CurrentPage() relies on this.
        m_pages.push_back({&entry, view});
        m_stack->addWidget(view);
    }
    m_billsPage = View<BillsPage>();
    m_tools = std::make_unique<ToolPaneHost>(*this, m_billsPage->DockSite());
    // Without an apportionment page the view is null, and the bills page stays the only place to
    // dock.
    if (auto* apportionment = View<TKvFTView>())
        m_tools->AddSite(ProjectPage::Apportionment, apportionment->DockSite());
}

void TKvProjForm::FillSideBar()
{
    SideBar& pages = m_sideColumn->PageBar();
    for (const Page& page : m_pages) {
        if (!page.entry->inSideBar)
            continue;
        const SideItem& item = page.entry->item;
        pages.AddItem(static_cast<int>(page.entry->page), item.CaptionIn(m_project), item.icon.toString());
    }
    if (m_commands.Action(kReportsCommand))
        pages.AddItem(kReportsItem, u"报表"_s, u"document-print-preview"_s);
    // The bar reports only an id: 100 leads to the reports, and any other is cast back to the
    // ProjectPage it was made from in the loop above.
    connect(&pages, &SideBar::ItemClicked, this, [this](int id) {
        RunGuarded([&] { id == kReportsItem ? ChooseReports() : ChoosePage(static_cast<ProjectPage>(id)); });
    });
    connect(&m_sideColumn->DetailBar(), &SideBar::ItemClicked, this,
            [this](int page) { RunGuarded([&] { ChooseDetailPage(page); }); });
    connect(m_sideColumn, &SideColumn::DetailStripClicked, this,
            [this] { RunGuarded([this] { ShowDetailPanes(!m_detailShown); }); });
}

QString TKvProjForm::GetProjectName() const
{
    return m_project.BaseData().GetProjectName();
}

QString TKvProjForm::GetFileName() const
{
    return m_project.BaseData().FileName();
}

void TKvProjForm::UpdateCaption()
{
    const QString readOnly = m_project.BaseData().IsReadOnly() ? u"（只读）"_s : QString();
    // All texts go in with one arg() call, so a project name that contains "%4" is shown as it is
    // and not filled in.
    setWindowTitle(u"%1项目 - %2 - %3%4"_s.arg(m_project.GetProjTypeCaption(), m_project.GetBuildProjectName(),
                                               GetProjectName(), readOnly));
}

void TKvProjForm::Activate()
{
    m_tools->SetWindowActive(true);
    RunGuarded([this] {
        // The guard resets the status bar when the checks end, also when one of them throws.
        const auto status = qScopeGuard([] { SetMainStatusProgress(0, u"就绪"_s); });
        RefreshZeroQuantityCheck(*this);
        RefreshNullRationCheck(*this);
        CatchUpWithLinkedFiles(m_project);
        RefreshZeroPriceCheck(*this);
        RebindConcreteForm(*this);
    });
    // Stands outside the guarded block, so the focus comes back even after a failed check.
    RestoreFocus();
}

void TKvProjForm::Deactivate()
{
    // After DestroyViews there is no tool pane, and nothing is left to store or hide.
    if (!m_tools)
        return;
    EndEditing();
    m_focusOnReturn = focusWidget();
    m_tools->SetWindowActive(false);
}

// Coming back, the user goes on in the cell they left, not in the first box of the page: there Ctrl+Y would redo
// the box's own typing.
void TKvProjForm::RestoreFocus()
{
    // The remembered widget is used once. If it was deleted, hidden or moved out of this window
    // meanwhile, the current page takes the focus instead.
    QWidget* target = std::exchange(m_focusOnReturn, nullptr);
    if (!target || !target->isVisible() || !isAncestorOf(target))
        target = CurrentPage().view;
    target->setFocus();
}

void TKvProjForm::EndEditing()
{
    // findChildren searches the whole widget tree, so grids on pages that are not in front are
    // ended too.
    for (TWQGrid* grid : findChildren<TWQGrid*>())
        grid->SetEditing(false);
    StorePendingTexts(*this);
}

void TKvProjForm::ApplyOptions()
{
    UpdateCaption();
    for (ProjectView* view : findChildren<ProjectView*>())
        view->ApplyOptions();
}

bool TKvProjForm::TakeAutoSaveQuestion()
{
    // The flag is cleared before IsNew() is asked, so a call uses up the question even for a
    // project that is not new.
    return std::exchange(m_autoSaveArmed, false) && m_project.BaseData().IsNew();
}

const TKvProjForm::Page* TKvProjForm::FindPage(ProjectPage page) const
{
    const auto found = std::ranges::find(m_pages, page, [](const Page& each) { return each.entry->page; });
    // The pointer leads into m_pages and holds until the vector changes, which after CreatePages
    // happens only in DestroyViews.
    return found == m_pages.end() ? nullptr : &*found;
}

TKvProjForm::Page& TKvProjForm::CurrentPage()
{
    // With no pages the stack's index is -1, and at() throws instead of reading outside the
    // vector.
    return m_pages.at(m_stack->currentIndex());
}

bool TKvProjForm::HasPage(ProjectPage page) const
{
    return FindPage(page) != nullptr;
}

void TKvProjForm::ChoosePage(ProjectPage page)
{
    EndEditing();
    if (page != ProjectPage::Resources) {
        SwitchView(page);
        CurrentPage().view->setFocus();
        return;
    }
    {
        // The inner block ends the progress scope before the warning below can wait for the user.
        const ProgressScope progress(100, u"项目工料机，请稍候>>>"_s);
        SetProgress(30, u"正在汇总工料机……"_s);
        SwitchView(page);
    }
    CurrentPage().view->setFocus();
    // Only a click in the side bar leads to this check. The page's command calls SwitchView
    // directly and shows no warning.
    if (!m_project.ProjectGLJ().MaterialFileValid()) {
        ShowWarningMessage(u"当前分段没有选择采购保管费率标准。\n请进入“材料计算”界面右键“统一设置材料数据”。"_s);
        View<TKvFrmGLJGatherView>()->OpenMaterialDataSetup();
    }
}

void TKvProjForm::ChooseReports()
{
    EndEditing();
    // The click has already marked the reports button, so the mark is put back on the page that is
    // still in front.
    ShowPageInSideBars();
    const TKvProjProperty& property = m_project.Property();
    if (property.IsFixedBillsFile() && property.GetIsLimitBillsPrice() && m_project.BillsData().HasLimitViolation()) {
        ShowErrorMessage(u"本项目中已限价，有清单单价超出限价范围的情况，请先修改报价单价再预览报表！"_s);
        return;
    }
    // Bringing the amounts up to date and saving can take a while before the window shows.
    const ProgressScope progress(100, u"报表预览，请稍候>>>"_s);
    SetProgressMessage(u"正在准备报表数据..."_s);
    m_commands.Run(kReportsCommand);
}

void TKvProjForm::SwitchView(ProjectPage page)
{
    const Page* target = FindPage(page);
    // A page the project does not have, or one already in front, changes nothing, so callers need
    // not check first.
    if (!target || target == &CurrentPage())
        return;

    const TKvWaitCursor wait;
    // A recalculation that fails must not keep the user on the page.
    RunGuarded([this] { LeavePage(); });
    // LeavePage settles the old page, so the active view may change only after it.
    // UpdateVisibility reads the new one to choose the dock site, so it has to come later.
    m_project.SetActiveView(page);
    m_stack->setCurrentWidget(target->view);
    m_tools->UpdateVisibility();
    FollowBillsPage(*this, page == ProjectPage::Bills);
    ShowPageInSideBars();
    EnterPage(*target);
}

void TKvProjForm::LeavePage()
{
    // A history pause begun on the fee rates page still covers the edits stored here and the
    // settling. The guard ends it on every way out, and on other pages there is none to end.
    const auto resumeHistory = qScopeGuard([this] { m_historyPause.reset(); });
    EndEditing();
    CurrentPage().view->SetActive(false);
    m_project.SettleActiveView();
}

void TKvProjForm::EnterPage(const Page& page)
{
    // Fee rates lie outside the undo history, and so must the totals that follow from them.
    if (page.entry->page == ProjectPage::FeeRates)
        m_historyPause = std::make_unique<HistoryPause>(m_project.OpManager());
    if (page.entry->page == ProjectPage::Resources) {
        // Gathering comes before the refresh, so the lists are filled from the new amounts.
        m_project.ProjectGLJ().GatherAmounts();
        m_project.ProjectGLJ().RefreshViews();
    }
    page.view->SetActive(true);
    page.view->setFocus();
}

void TKvProjForm::ShowPageInSideBars()
{
    const Page& page = CurrentPage();
    m_sideColumn->PageBar().Select(static_cast<int>(page.entry->page));

    SideBar& details = m_sideColumn->DetailBar();
    details.Clear();
    // Ids count from 1, as detailPage does. A page with three items gets 1, 2 and 3, and the one
    // last chosen there is marked again.
    int number = 0;
    for (const SideItem& item : page.entry->details)
        details.AddItem(++number, item.CaptionIn(m_project), item.icon.toString());
    details.Select(page.detailPage);
    m_sideColumn->ShowDetailStrip(!page.entry->details.empty());
}

void TKvProjForm::ChooseDetailPage(int page)
{
    EndEditing();
    CurrentPage().detailPage = page;
    m_sideColumn->DetailBar().Select(page);
    // A folded lower pane is opened before its page is shown. If it is open already, the call
    // returns at once.
    ShowDetailPanes(true);
    CurrentPage().view->ShowDetailPage(page);
}

void TKvProjForm::ShowBillsLowerPage(BillsLowerPage page)
{
    // The switch comes first because ChooseDetailPage works on whichever page is current.
    SwitchView(ProjectPage::Bills);
    ChooseDetailPage(static_cast<int>(page));
}

void TKvProjForm::ShowDetailPanes(bool shown)
{
    if (std::exchange(m_detailShown, shown) == shown)
        return;
    EndEditing();
    // Folding may hide the widget that has the focus. The focus then goes to the page, so that the
    // keyboard still works on something visible.
    const QPointer<QWidget> focused = focusWidget();
    ApplyDetailPanes();
    if (focused && !focused->isVisible())
        CurrentPage().view->setFocus();
}

void TKvProjForm::SetDetailHeight(int height)
{
    // The height is shared by all pages. An unchanged value stops here, so a view that reports the
    // height it was just given starts no new round.
    if (std::exchange(m_detailHeight, height) != height)
        ApplyDetailPanes();
}

void TKvProjForm::ApplyDetailPanes()
{
    m_sideColumn->ShowDetailBar(m_detailShown, m_detailHeight);
    for (const Page& page : m_pages)
        page.view->ShowDetail(m_detailShown, m_detailHeight);
}

void TKvProjForm::ShowToolPane(ToolPage page)
{
    SwitchView(ProjectPage::Bills);
    m_tools->Show(page);
}

void TKvProjForm::LocateBill(int billId)
{
    SwitchView(ProjectPage::Bills);
    EndEditing();
    auto* bills = View<TKvBillsView>();
    bills->LocateBill(billId);
    // A pane that has just opened may yet give the grid a scroll bar, over that very row.
    TWQGrid* grid = &bills->Grid();
    // The call waits for the event loop, when the layout has settled. With the grid as context it
    // is dropped if the grid is destroyed first.
    QTimer::singleShot(0, grid, [grid] { grid->MakeCellVisible(grid->Selection().Current()); });
}

void TKvProjForm::LocateRation(int rationId)
{
    const TKvRationRecord* ration = m_project.RationData().FindRation(rationId);
    if (!ration)
        return;
    // Goes from the outside in: the bill, then the lower page with its rations, then the row. An
    // unknown id has left the window as it was.
    LocateBill(ration->BillsItemID());
    ShowBillsLowerPage(BillsLowerPage::Rations);
    SubItems(*this).ShowRow(rationId);
}

void TKvProjForm::LocateByGLJCode(const QString& code)
{
    // On first use this creates the tool pane, so it has to come before the search view is asked
    // for.
    ShowToolPane(ToolPage::Search);
    View<TfrmSearchAndReplace>()->SearchFor(code, SearchMode::ResourceCode);
}

void TKvProjForm::CalculateAll()
{
    // Stored first, so that the calculation includes the value still being typed.
    EndEditing();
    m_workspace.Calculate(m_project);
    ShowNullRationCheck(*this);
}

} // namespace kovalt
