/*
 * Shows the active library as a tree of sections next to a list of rations. LoadLibrary rebuilds
 * the tree and its index m_nodes, and ShowSection then fills the list for the current node, with
 * m_shownNode preventing a second fill for the same one. LocateRation goes the other way, from a
 * typed code to its section and its row in the list. The nodes carry only section ids; captions
 * and work contents are read from the open library when they are wanted.
 */
#include "views/libraries/rations/ration_assistant.h"

#include "controls/adapters/grid_tree.h"
#include "controls/grid/cells/button_cells.h"
#include "controls/grid/grid.h"
#include "foundation/codes/ration_code.h"
#include "foundation/messages/message_boxes.h"
#include "libraries/rations/ration_finder.h"
#include "libraries/rations/ration_lib.h"
#include "model/rations/project_ration_lib.h"
#include "platform/strings.h"
#include "views/common/pane_layout.h"
#include "views/common/plain_grid.h"
#include "views/libraries/rations/batch_replace_dialog.h"

#include <QAction>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolBar>

namespace kovalt {
namespace {

enum Column { kNameCol, kDetailsCol };
constexpr PlainColumn kColumns[] = {{u"名称", 120}, {u"详情", 38}};
constexpr int kListHeight = 250;
constexpr int kHintWidth = 300;
constexpr int kHintPause = 500;

int SectionOf(const TWqGridTreeNode& node)
{
    return node.Data.toInt();
}

} // namespace

TfrmRationAssistant::TfrmRationAssistant(ProjectFrame& frame, QWidget* parent)
    : RationListPane(frame, u"套定额"_s, parent)
    , m_treeGrid(new TWQGrid)
    , m_tree(std::make_unique<TWqGridTree>())
    , m_splitter(new QSplitter)
{
    m_batchReplace =
        AddAction(u"批量替换定额"_s, u"edit-find-replace"_s, u"批量替换定额"_s, [this] { BatchReplace(); });
    // Qt labels a text-only tool button with the icon text, so the bar shows this short form
    // instead of the full caption.
    m_batchReplace->setIconText(u"批量替换"_s);
    QToolBar* bar = MakePaneBar();
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addActions({actnInsertRation(), actnInsertFromCurPos(), actnReplaceRation(), m_batchReplace});

    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_treeGrid);
    m_splitter->addWidget(&RationGrid());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_splitter, 1);
    setFocusProxy(m_treeGrid);

    SetUpTree();
    SetArrangement(Arrangement::Stacked);
    // The tree must be set up by now. The call is qualified because a virtual call in a
    // constructor stops at this class anyway.
    TfrmRationAssistant::LoadLibrary();
}

TfrmRationAssistant::~TfrmRationAssistant()
{
    // The grid is a child widget, deleted by the QWidget base after m_tree and m_nodes are gone.
    // Its signals are cut here so that none reaches this half-destroyed pane.
    m_treeGrid->disconnect(this);
    // Assigning an empty GridEvents to that base part clears all the callbacks set in SetUpTree,
    // which use the same members.
    static_cast<GridEvents&>(*m_treeGrid) = {};
}

void TfrmRationAssistant::SetUpTree()
{
    SetUpPlainGrid(*m_treeGrid, kColumns);
    StretchColumn(*m_treeGrid, kNameCol);
    m_treeGrid->SetHintPause(kHintPause);
    m_treeGrid->CellClasses().SetColCellClass(kDetailsCol, kCellClass<TWqEllipsisBtnCell>);
    m_tree->SetColumnIndex(kNameCol);
    m_tree->SetGrid(m_treeGrid);

    m_treeGrid->OnCellCanEdit = [](QPoint, bool& allow) { allow = false; };
    m_treeGrid->OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        const TWqGridTreeNode* node = m_tree->NodeAtRow(cell.y());
        if (!node || cell.x() != kNameCol || !OpenLib())
            return;
        // A section that is no longer in the book leaves the text as it was passed in.
        if (const LibSection* section = OpenLib()->RationLib()->Book().FindSection(SectionOf(*node)))
            text = SectionCaption(*section);
    };
    m_treeGrid->OnCellGetFont = [this](QPoint cell, CellFont& font) {
        if (const TWqGridTreeNode* node = m_tree->NodeAtRow(cell.y()))
            font.font.setBold(!node->Parent());
    };
    m_treeGrid->OnShowHint = [this](QPoint cell, GridHint& hint) {
        hint.text = WorkContentAt(cell.y());
        hint.canShow = !hint.text.isEmpty();
        hint.maxWidth = kHintWidth;
    };
    m_treeGrid->OnCellButtonClick = [this](QPoint cell) { ShowMemoText(u"工作内容"_s, WorkContentAt(cell.y())); };
    // A left double click on a name toggles its node only from the text onwards. With the column
    // starting at 10 and a text indent of 40, a click at x = 50 counts and one at 49 does not.
    m_treeGrid->OnMouseDown = [this](const QMouseEvent& event) {
        const QPoint cell = m_treeGrid->MouseToCell(event.pos());
        TWqGridTreeNode* node = m_tree->NodeAtRow(cell.y());
        // The expand box, left of the text, has seen to the click itself.
        if (node && IsLeftDoubleClick(event) && cell.x() == kNameCol &&
            event.pos().x() >= m_treeGrid->GetColLeft(kNameCol) + node->GetCell().TextIndent())
            node->SetExpanded(!node->GetExpanded());
    };
    connect(m_treeGrid, &TWQGrid::SelectionChanged, this, &TfrmRationAssistant::ShowSection);
}

void TfrmRationAssistant::LoadLibrary()
{
    {
        // Rebuilding moves the selection, and ShowSection must not run on a half-built tree. The
        // block ends before the explicit call below, so signals are on again by then.
        const QSignalBlocker silence(m_treeGrid);
        const TWQGrid::Update update(*m_treeGrid);
        // The index points to nodes that the tree is about to drop, so both are emptied together.
        m_nodes.clear();
        m_tree->Clear();
        if (OpenLib()) {
            for (const LibSection* section : SectionsInOrder(OpenLib()->RationLib()->Book())) {
                // A parent missing from m_nodes comes out as null, as it does for a top section.
                // The sections must therefore arrive with parents before their children.
                TWqGridTreeNode& node = m_tree->AddChild(m_nodes.value(section->parentId));
                node.Data = section->id;
                m_nodes.insert(section->id, &node);
            }
        }
        m_treeGrid->Selection().SetCurrent({kNameCol, m_treeGrid->FixedRowCount()});
    }
    // The remembered node is gone, and a new one could get the same address; ShowSection would
    // then take its rations as already shown.
    m_shownNode = nullptr;
    // Without a library or sections ShowSection fills nothing, so the old list is emptied here.
    ShowRations({});
    ShowSection();
}

void TfrmRationAssistant::ShowSection()
{
    const TWqGridTreeNode* node = m_tree->NodeAtRow(m_treeGrid->GetCurrentRow());
    // The exchange stores the new node and returns the former one. Going from A to B returns A,
    // and B is loaded; a further change within B's row returns B, and nothing is done.
    if (std::exchange(m_shownNode, node) != node && node && OpenLib())
        ShowRations(RationsOfSection(OpenLib()->RationLib()->Book(), SectionOf(*node)));
}

QString TfrmRationAssistant::WorkContentAt(int row) const
{
    const TWqGridTreeNode* node = m_tree->NodeAtRow(row);
    return node && OpenLib() ? OpenLib()->GetSectionWorkContent(SectionOf(*node)) : QString();
}

bool TfrmRationAssistant::LocateRation(const QString& code)
{
    const TKvProjectRationLib* lib = OpenLib();
    // The code is read by the library's own code length and type; without a library nothing is
    // parsed and the search fails.
    const auto parsed =
        lib ? ParseRationCode(code, lib->CodeLength(), lib->LibType(), CodeMessages::Show) : std::nullopt;
    const LibRation* ration = parsed ? lib->RationLib()->Book().FindByIDCode(parsed->code) : nullptr;
    const TWqGridTreeNode* node = ration ? m_nodes.value(ration->sectionId) : nullptr;
    if (!node)
        return false;
    // The branches above are opened first, so that the node has a row by the time GetRow is asked
    // for it.
    for (TWqGridTreeNode* above = node->Parent(); above; above = above->Parent())
        above->Expand();
    // Moving to the row makes ShowSection load the rations of that section, and only then can
    // SelectCode find the code among them.
    m_treeGrid->SetCurrentRow(node->GetRow());
    return SelectCode(ration->code);
}

void TfrmRationAssistant::UpdateActions()
{
    RationListPane::UpdateActions();
    // The base class must have set the state of the replace action before it is copied.
    m_batchReplace->setEnabled(actnReplaceRation()->isEnabled());
}

void TfrmRationAssistant::BatchReplace()
{
    ShowBatchReplace(&Frame().Widget(), Project(), SelectedCode());
}

TfrmRationAssistant::Arrangement TfrmRationAssistant::GetArrangement() const
{
    // The splitter's orientation is the only record of the arrangement; there is no field to keep
    // in step.
    return m_splitter->orientation() == Qt::Vertical ? Arrangement::Stacked : Arrangement::SideBySide;
}

void TfrmRationAssistant::SetArrangement(Arrangement arrangement)
{
    const bool stacked = arrangement == Arrangement::Stacked;
    m_splitter->setOrientation(stacked ? Qt::Vertical : Qt::Horizontal);
    m_splitter->setStretchFactor(0, 1);
    // When stacked, extra height goes to the tree and the list keeps its own; side by side both
    // share the extra width equally.
    m_splitter->setStretchFactor(1, stacked ? 0 : 1);
    // At a height of 700 the tree gets 450 and the list 250. At 300 the difference would be 50, so
    // the tree is given the minimum of 125 and the splitter scales the two to fit.
    if (stacked)
        m_splitter->setSizes({std::max(m_splitter->height() - kListHeight, kListHeight / 2), kListHeight});
    else
        m_splitter->setSizes({width() / 2, width() / 2});
}

void TfrmRationAssistant::ToggleArrangement()
{
    SetArrangement(GetArrangement() == Arrangement::Stacked ? Arrangement::SideBySide : Arrangement::Stacked);
}

} // namespace kovalt
