#include "views/tool_pane/tool_pane.h"

#include "controls/grid/grid.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/bills/fairy/bills_fairy_view.h"
#include "views/bills/library/bills_lib_form.h"
#include "views/blocks/block_manager.h"
#include "views/common/command_table.h"
#include "views/libraries/rations/ration_assistant.h"
#include "views/libraries/rations/ration_search.h"
#include "views/search/search_view.h"

#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

namespace kovalt {
namespace {

constexpr int kAssistantTab = 0;
constexpr int kSearchTab = 1;

QString CaptionOf(ToolPage sheet, const TKvProject& project)
{
    if (sheet == ToolPage::BillsLib)
        return project.GetBillsLibraryCaption();
    if (sheet == ToolPage::BlockManager)
        return u"块模板库"_s;
    if (sheet == ToolPage::BillsFairy)
        return u"清单精灵"_s;
    return sheet == ToolPage::Search ? u"查找定位"_s : u"定额选择"_s;
}

void AddRationActions(QMenu& menu, RationListPane& pane)
{
    pane.UpdateActions();
    menu.addActions({pane.actnInsertRation(), pane.actnInsertFromCurPos(), pane.actnReplaceRation()});
}

void AddPaneActions(QMenu& menu, TfrmRationAssistant& assistant)
{
    const bool stacked = assistant.GetArrangement() == TfrmRationAssistant::Arrangement::Stacked;
    menu.addSeparator();
    menu.addAction(QIcon::fromTheme(stacked ? u"view-split-left-right"_s : u"view-split-top-bottom"_s),
                   stacked ? u"横排窗口"_s : u"竖排窗口"_s, &assistant, &TfrmRationAssistant::ToggleArrangement);
    assistant.Frame().Commands().Fill(menu, {u"actnFloatToolPane", kSeparator, u"actnShowFindRation"});
}

void AttachRationMenus(TfrmRationAssistant& assistant, TfrmRationSearch& search)
{
    CommandTable& commands = assistant.Frame().Commands();
    commands.AttachMenu(assistant.RationGrid(), {}, [&assistant](QMenu& menu) {
        AddRationActions(menu, assistant);
        AddPaneActions(menu, assistant);
        return true;
    });
    commands.AttachMenu(assistant.TreeGrid(), {}, [&assistant](QMenu& menu) {
        AddPaneActions(menu, assistant);
        return true;
    });
    commands.AttachMenu(search.RationGrid(), {}, [&search](QMenu& menu) {
        AddRationActions(menu, search);
        return true;
    });
}

} // namespace

TMainToolForm::TMainToolForm(ProjectFrame& frame)
    : DockableWindow(frame.Widget())
    , m_frame(frame)
    , m_stack(new QStackedWidget)
{
    SetContent(m_stack);
}

void TMainToolForm::ShowPage(ToolPage page)
{
    const ToolPage sheet = page == ToolPage::RationSearch ? ToolPage::RationAssistant : page;
    if (!m_sheets.contains(sheet)) {
        QWidget* created = CreateSheet(sheet);
        m_stack->addWidget(m_sheets[sheet] = created);
    }
    m_stack->setCurrentWidget(m_sheets[sheet]);
    if (sheet == ToolPage::RationAssistant)
        m_rationTabs->setCurrentIndex(page == ToolPage::RationSearch ? kSearchTab : kAssistantTab);
    m_page = page;
    setWindowTitle(CaptionOf(sheet, m_frame.Project()));
    update();
}

void TMainToolForm::FocusSearchBox()
{
    if (m_page != ToolPage::Search && m_page != ToolPage::RationSearch)
        return;
    activateWindow();
    (m_page == ToolPage::Search ? m_stack->currentWidget() : m_rationTabs->currentWidget())->setFocus();
}

QWidget* TMainToolForm::CreateSheet(ToolPage page)
{
    if (page == ToolPage::BillsLib)
        return new TKvBillsLibForm(m_frame, m_stack);
    if (page == ToolPage::Search)
        return new TfrmSearchAndReplace(m_frame, m_stack);
    if (page == ToolPage::BlockManager)
        return new TFrmBlockManager(m_frame, m_stack);
    if (page == ToolPage::BillsFairy)
        return new TKvBillsFairyView(m_frame, m_stack);
    return CreateRationSheet();
}

QWidget* TMainToolForm::CreateRationSheet()
{
    auto tabs = std::make_unique<QTabWidget>(m_stack);
    tabs->setDocumentMode(true);
    auto* assistant = new TfrmRationAssistant(m_frame, tabs.get());
    auto* search = new TfrmRationSearch(m_frame, tabs.get());
    tabs->addTab(assistant, u"定额选择"_s);
    tabs->addTab(search, u"定额搜索"_s);
    AttachRationMenus(*assistant, *search);
    connect(tabs.get(), &QTabWidget::currentChanged, this,
            [this](int tab) { m_page = tab == kSearchTab ? ToolPage::RationSearch : ToolPage::RationAssistant; });
    return m_rationTabs = tabs.release();
}

void TMainToolForm::closeEvent(QCloseEvent* event)
{
    DockableWindow::closeEvent(event);
    emit Closed();
}

} // namespace kovalt
