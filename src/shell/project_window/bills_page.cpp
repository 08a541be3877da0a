/*
 * Puts the bills view above a stack of three detail panes, with a bar on top and the tool pane's
 * site at the side. Activation flows down from the page: SetActive reaches the bills view directly
 * and the lower panes through UpdateLowerPanes, which keeps at most one of them active. The bar's
 * two menus act on the bills view, one jumping to a chapter and the other expanding the tree to a
 * level.
 */
#include "shell/project_window/bills_page.h"

#include "controls/widgets/dock_panel.h"
#include "foundation/messages/guarded.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "shell/project_window/develop_label.h"
#include "views/bills/bills_view.h"
#include "views/bills/dialogs/check_project_data_form.h"
#include "views/bills/panes/bills_glj_view.h"
#include "views/bills/panes/price_elements_view.h"
#include "views/common/command_table.h"
#include "views/common/detail_splitter.h"
#include "views/common/pane_layout.h"
#include "views/libraries/rations/ration_lib_selector.h"
#include "views/rations/sub_item_view.h"

#include <QGuiApplication>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace kovalt {
namespace {

// Stands for "all levels" in the level menu, where the last entry asks for this depth instead of
// its own position.
constexpr int kDeepestLevel = 20;
// Full-width spaces before an entry of 定位至 for each level below the top.
constexpr int kChapterIndent = 2;

// The names run from the top level down, and the last must be the one for the deepest level,
// because FillLevelMenu treats it specially.
QStringList LevelNames(const TKvProject& project)
{
    if (project.IsBudgetType())
        return {u"项"_s, u"目"_s, u"节"_s, u"细目"_s, u"最底层"_s};
    return {u"章"_s, u"分项"_s, u"清单"_s, u"最底层"_s};
}

// The menu belongs to the bar. InstantPopup opens it on a click anywhere on the button, and the
// style sheet takes away the arrow.
QMenu& AddMenuButton(QToolBar& bar, const QString& caption, const QString& icon)
{
    auto* menu = new QMenu(caption, &bar);
    menu->setIcon(QIcon::fromTheme(icon));
    menu->menuAction()->setIconText(caption);
    bar.addAction(menu->menuAction());
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(menu->menuAction()));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(u"::menu-indicator { image: none; }"_s);
    return *menu;
}

} // namespace

BillsPage::BillsPage(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_bills(new TKvBillsView(frame, this))
    , m_lowerPanes(new QStackedWidget(this))
    , m_splitter(new DetailSplitter(frame, m_bills, m_lowerPanes, this))
    , m_dockSite(new TDockPanel(this))
{
    // In the order of BillsLowerPage.
    m_lowerPanes->addWidget(new TKvBillsSubItemView(frame, m_lowerPanes));
    // The panes must all be ProjectViews, as UpdateLowerPanes casts the current one without a
    // check.
    m_lowerPanes->addWidget(new TKvFrmBillsGLJView(frame, m_lowerPanes));
    m_lowerPanes->addWidget(new TKvFrmBillsPrcElementView(frame, m_lowerPanes));

    StackInto(*this, CreateBar(), MakeSplitter(Qt::Horizontal, {m_splitter, m_dockSite}, 0));
    m_dockSite->hide();
    // Focus given to the page goes on to the bills view.
    setFocusProxy(m_bills);
}

QToolBar* BillsPage::CreateBar()
{
    QToolBar* bar = MakePaneBar();
    QMenu& chapters = AddMenuButton(*bar, u"定位至..."_s, u"go-jump"_s);
    connect(&chapters, &QMenu::aboutToShow, this, [this, &chapters] {
        FillChapterMenu(chapters);
        // The maintenance check hides behind Ctrl+Shift+Alt; an empty menu is not shown.
        constexpr Qt::KeyboardModifiers kCheckKeys = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
        // The keys are asked of the window system at this moment, not taken from the last event
        // handled. All three must be down; further modifiers do no harm.
        if ((QGuiApplication::queryKeyboardModifiers() & kCheckKeys) == kCheckKeys) {
            chapters.clear();
            // The form waits for the next turn of the event loop, so that it opens after the
            // menu's aboutToShow has returned.
            QTimer::singleShot(0, this, [this] { RunGuarded([&] { ShowCheckProjectDataForm(Project(), this); }); });
        }
    });
    FillLevelMenu(AddMenuButton(*bar, u"显示至..."_s, u"view-list-tree"_s));
    CommandTable& commands = Frame().Commands();
    commands.Fill(*bar, {u"actnFontSize"});
    bar->addWidget(new DevelopLabel(Frame()));
    bar->addWidget(new TKvRationLibManageFrm(Project().RationLibs()));
    commands.Fill(*bar, {kSeparator, u"actnShowRationAssistant", u"actnShowBillsLib", u"actnShowBlockManager",
                         u"actnShowBillsElf", u"actnShowSearchAndReplace", u"actnToggleToolPane"});
    if (auto* toggle = qobject_cast<QToolButton*>(bar->widgetForAction(commands.Action(u"actnToggleToolPane"))))
        toggle->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

void BillsPage::FillChapterMenu(QMenu& menu)
{
    // The menu is rebuilt at each opening, so chapters that were added, renamed or removed since
    // show correctly.
    menu.clear();
    // The name is bound by value because the replacement below changes it in place.
    for (auto [id, name, depth] : Project().BillsData().ListChapterMenu()) {
        // A chapter two levels below the top gets four full-width spaces.
        const QString indent(depth * kChapterIndent, QChar(u'\u3000'));
        // A single & in a menu text would mark a shortcut key and vanish; doubled, it shows as
        // itself.
        menu.addAction(indent + name.replace(u'&', u"&&"_s), this,
                       [this, id = id] { RunGuarded([&] { m_bills->ShowChapter(id); }); });
    }
}

void BillsPage::FillLevelMenu(QMenu& menu)
{
    const QStringList names = LevelNames(Project());
    for (int i = 0; i < names.size(); ++i) {
        // A budget's five entries give the levels 1, 2, 3, 4 and 20, the four of other projects 1,
        // 2, 3 and 20.
        const int level = i == names.size() - 1 ? kDeepestLevel : i + 1;
        menu.addAction(names[i], this, [this, level] { RunGuarded([&] { m_bills->ExpandToLevel(level); }); });
    }
}

void BillsPage::SetActive(bool active)
{
    // UpdateLowerPanes reads this flag, so it must be set before the call.
    m_active = active;
    m_bills->SetActive(active);
    UpdateLowerPanes();
}

void BillsPage::ShowDetail(bool shown, int height)
{
    m_splitter->ShowDetail(shown, height);
}

void BillsPage::ShowDetailPage(int page)
{
    // Pages count from 1 and the stack from 0: page 2 shows the pane that was added second. On an
    // inactive page the switch only changes what is shown; the pane becomes active with the page.
    m_lowerPanes->setCurrentIndex(page - 1);
    UpdateLowerPanes();
}

// Only the pane in sight follows the current bill.
void BillsPage::UpdateLowerPanes()
{
    // An inactive page wants no pane at all, so null here switches the last one off.
    auto* wanted = m_active ? static_cast<ProjectView*>(m_lowerPanes->currentWidget()) : nullptr;
    if (wanted == m_activePane)
        return;
    // The old pane is switched off before the new one is switched on, and m_activePane already
    // holds the new value by then.
    if (ProjectView* before = std::exchange(m_activePane, wanted))
        before->SetActive(false);
    if (wanted)
        wanted->SetActive(true);
}

} // namespace kovalt
