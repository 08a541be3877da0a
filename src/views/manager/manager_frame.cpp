/*
 * Builds the manager's window area, with a tool bar above the tree and a stack of pages beside it,
 * and keeps the pages in step with the selected node. Changes in the catalogue arrive through
 * OnChange and lead to RefreshSelection, which picks the page at once and leaves the slower
 * follow-up to a zero timer. Event handlers and slots wrap their work in RunGuarded, so a failure
 * does not pass through Qt. The commands must be in the table before the tool bar is built from
 * them.
 */
#include "views/manager/manager_frame.h"

#include "foundation/messages/guarded.h"
#include "foundation/settings/config_info.h"
#include "platform/strings.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/main_frame.h"
#include "views/common/pane_layout.h"
#include "views/manager/build_project_pane.h"
#include "views/manager/catalogue_grid.h"
#include "views/manager/ebid_commands.h"
#include "views/manager/node_commands.h"
#include "views/manager/package_commands.h"
#include "views/manager/static_bills_commands.h"
#include "views/manager/summary_grids.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// The first two are starting widths that the splitter scales to the room it has: in 635 pixels,
// half their sum, the tree gets about 450 and the pages 185, as far as minimum sizes allow.
constexpr int kPagesWidth = 370;
constexpr int kTreeWidth = 900;
constexpr int kFinderWidth = 180;

void AddLabel(QToolBar& bar, const QString& text)
{
    auto* label = new QLabel(text);
    label->setContentsMargins(8, 0, 6, 0);
    bar.addWidget(label);
}

} // namespace

TKvfrmBigProjManage::TKvfrmBigProjManage(MainFrame& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_catalogue(main.GetWorkspace().Catalogue())
    , m_tree(new CatalogueGrid(m_catalogue))
    , m_pages(new QStackedWidget)
    , m_sectionPage(new SectionPropertiesGrid(m_catalogue))
    , m_buildProjectPage(new BuildProjectPane(main))
{
    // These calls come before CreateToolBar, which looks the commands up by id: actnNewSection is
    // added by the first, actnExport by the second.
    AddNodeCommands(main, *m_tree);
    AddPackageCommands(main);
    AddStaticBillsCommands(main);
    AddEBidCommands(main);
    m_pages->addWidget(m_sectionPage);
    m_pages->addWidget(m_buildProjectPage);

    auto* treeSide = new QWidget;
    auto* treeLayout = new QVBoxLayout(treeSide);
    treeLayout->setContentsMargins({});
    treeLayout->setSpacing(0);
    treeLayout->addWidget(CreateToolBar());
    treeLayout->addWidget(m_tree);

    QSplitter* splitter = MakeSplitter(Qt::Horizontal, {treeSide, m_pages}, 0);
    splitter->setSizes({kTreeWidth, kPagesWidth});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(splitter);

    setAutoFillBackground(true);
    setFocusProxy(m_tree);
    connect(&m_catalogue, &TManageProjects::OnChange, this, &TKvfrmBigProjManage::RefreshSelection);
    // Coming back from elsewhere, the user may have copied a section over its file or put back a backup.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible())
            ShowReplacedSections();
    });
    // The first fill. Without it the pages would show nothing of the current selection until the
    // catalogue next changed or the frame was shown.
    RefreshSelection();
}

void TKvfrmBigProjManage::ShowReplacedSections()
{
    RunGuarded([this] { m_catalogue.ReadReplacedSections(); });
}

TWQGrid& TKvfrmBigProjManage::Grid() const
{
    return *m_tree;
}

QToolBar* TKvfrmBigProjManage::CreateToolBar()
{
    CommandTable& commands = m_main.Commands();
    QToolBar* bar = MakePaneBar();
    commands.Fill(*bar, {u"actnNewSection", u"actnOpenSection", u"actnImport", u"actnExport"});
    // The button exists only once Fill has put the action on this bar, so both ids used below are
    // in the list above. MenuButtonPopup leaves the button's main part to its own command and
    // opens the menu from the arrow.
    const auto addDropDown = [&](QStringView id, std::initializer_list<QStringView> items) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(commands.Action(id)));
        auto* menu = new QMenu(button);
        commands.Fill(*menu, items);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    };
    addDropDown(u"actnNewSection", {u"actnNewFolder", u"actnNewSubFolder", u"actnNewBP", u"actnNewTender"});
    addDropDown(u"actnExport", {u"actnExportSingleProject"});

    AddStaticBillsButton(m_main, *bar);
    commands.Fill(*bar, {u"actnEditBPName", u"actnDelBP"});
    bar->addSeparator();
    AddLevelChoice(*bar);
    AddFinder(*bar);
    return bar;
}

void TKvfrmBigProjManage::AddLevelChoice(QToolBar& bar)
{
    auto* levels = new QComboBox;
    levels->setObjectName(u"cbExpandTo"_s);
    levels->addItems({u"文件夹"_s, u"建设项目"_s, u"分段文件"_s});
    // A stored level outside the list is brought into it: with three entries, 7 becomes 2 and -1
    // becomes 0. The index is cast to ExpandLevel, so the entries must keep the order of that
    // enum.
    levels->setCurrentIndex(std::clamp(GetConfigInfo().GetBuildProjExpandLevel(), 0, levels->count() - 1));
    ApplyExpandLevel(m_catalogue, static_cast<ExpandLevel>(levels->currentIndex()));
    // `activated` comes only from the user's choice, so setting the index in code does not write
    // the setting.
    connect(levels, &QComboBox::activated, this, [this](int index) {
        GetConfigInfo().SetBuildProjExpandLevel(index);
        RunGuarded([&] { ApplyExpandLevel(m_catalogue, static_cast<ExpandLevel>(index)); });
    });
    AddLabel(bar, u"显示到"_s);
    bar.addWidget(levels);
}

void TKvfrmBigProjManage::AddFinder(QToolBar& bar)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(u"edtFindBP"_s);
    edit->setFixedWidth(kFinderWidth);
    // Looks for the typed text from the given index on. A match is opened and selected; without
    // one the selection stays as it is.
    const auto findFrom = [this, edit](int index) {
        RunGuarded([&] {
            if (CatalogueNode* node = FindNodeContaining(m_catalogue, edit->text(), index)) {
                node->SetExpanded(true);
                ShowNode(node->ID());
            }
        });
    };
    // Starts one past the selected node: with the selection at index 4 the search begins at 5, so
    // that the same match is not simply found again.
    const auto findNext = [this, findFrom] {
        findFrom(m_catalogue.Tree().IndexOfNode(m_catalogue.Tree().GetSelectedNode()) + 1);
    };
    connect(edit, &QLineEdit::textEdited, this, [findFrom] { findFrom(0); });
    connect(edit, &QLineEdit::returnPressed, this, findNext);

    AddLabel(bar, u"查找"_s);
    bar.addWidget(edit);
    bar.addAction(QIcon::fromTheme(u"go-down-search"_s), u"下一个"_s, this, findNext);
}

void TKvfrmBigProjManage::RefreshSelection()
{
    // Both pages are told about each selection, and the one that does not apply gets kNoNode, so
    // it does not go on showing the node before. For a folder, or with nothing selected, the stack
    // is hidden.
    RunGuarded([this] {
        const CatalogueNode* node = m_catalogue.Tree().GetSelectedNode();
        const int id = CatalogueNode::IdOf(node);
        const bool isSection = node && node->IsProjectFile();
        const bool isBuildProject = node && node->IsBuildProject();
        m_sectionPage->ShowNode(isSection ? id : kNoNode);
        m_buildProjectPage->ShowBuildProject(isBuildProject ? id : kNoNode);
        m_pages->setCurrentWidget(isSection ? static_cast<QWidget*>(m_sectionPage) : m_buildProjectPage);
        m_pages->setHidden(!isSection && !isBuildProject);
        // Later, because the catalogue may be in the middle of adding the node.
        if (std::exchange(m_selectedId, id) != id)
            QTimer::singleShot(0, this, [this] { RunGuarded([this] { FollowSelection(); }); });
    });
}

// Runs from the timer after the selected ID has changed. The closing refresh finds that ID already
// stored in m_selectedId, so it starts no further timer and the round ends here.
void TKvfrmBigProjManage::FollowSelection()
{
    m_tree->RevealSelection();
    m_catalogue.PurgeRelaFiles(GetBuildProjectID(m_catalogue));
    RefreshSelection();
}

void TKvfrmBigProjManage::ShowNode(int id)
{
    // Revealing works on the current selection, so the node must be selected first.
    m_catalogue.SelectNode(id);
    m_tree->RevealSelection();
}

void TKvfrmBigProjManage::EndEditing()
{
    // Guarded grid by grid, so that a failure to store one cell does not keep the other grids from
    // ending their edit.
    for (TWQGrid* grid : findChildren<TWQGrid*>())
        RunGuarded([grid] { grid->SetEditing(false); });
}

void TKvfrmBigProjManage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Replaced files are read before the refresh, so the pages show the new figures.
    ShowReplacedSections();
    RefreshSelection();
}

void TKvfrmBigProjManage::hideEvent(QHideEvent* event)
{
    // Ends the editing while the frame is being hidden, so that typed text is stored and no editor
    // is left open in a hidden grid.
    EndEditing();
    QWidget::hideEvent(event);
}

} // namespace kovalt
