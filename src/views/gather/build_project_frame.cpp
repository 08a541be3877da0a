/*
 * Shows the catalogue's selection view as a read-only tree with an icon before each name. m_tree
 * links the records into nodes by their ID, ParentID and NextID fields, and m_adapter maps those
 * nodes to grid rows. At the start the tree is open down to the nodes that hold sections;
 * RevealRecord later opens whatever hides a given record.
 */
#include "views/gather/build_project_frame.h"

#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "views/manager/catalogue_grid.h"

#include <QPainter>

namespace kovalt {
namespace {

constexpr int kNameCol = 1;
constexpr int kIconSize = kCatalogueIconSize;
constexpr int kIconMargin = kCatalogueIconMargin;

constexpr GridColumn kColumns[] = {
    {.field = "Name", .title = u"名称", .width = 280, .readOnly = true},
};

} // namespace

BuildProjectFrame::BuildProjectFrame(TManageProjects& catalogue, QWidget* parent)
    : TWQGrid(parent)
    , m_catalogue(catalogue)
{
    setObjectName(u"zgBuildProj"_s);
    SetOption(goShowTreeLine);
    m_tree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextID"_s);
    m_tree.SetDataView(&catalogue.SelectionView());
    m_tree.SetActive(true);
    m_adapter.SetTreeOptions({});
    m_adapter.SetExtendRowCount(0);
    m_adapter.Bind(*this, kColumns);
    m_adapter.SetIDTree(&m_tree);
    m_adapter.SetTopLevelBold(true);
    CellClasses().SetColCellClass(kNameCol, kCellClass<CatalogueNameCell>);
    OnDrawCellText = [this](QPainter& painter, const QRect& rect, QPoint cell, const QString& text, bool& defaultDraw) {
        QRect textRect = rect;
        if (const Node* node = m_adapter.NodeAtRow<Node>(cell.y()); node && cell.x() == kNameCol) {
            CatalogueIconOf(*node).paint(&painter, rect.left() + kIconMargin, rect.top(), kIconSize, rect.height());
            // Moves the left edge of the text past the icon and its margin; the hooks below get
            // this narrower rectangle.
            textRect.adjust(kIconSize + kIconMargin, 0, 0, 0);
        }
        Fire(Hooks().drawCellText, painter, textRect, cell, text, defaultDraw);
    };
    // Comes after the tree is active and attached, since it walks the nodes.
    SetInitialExpansion();
}

BuildProjectFrame::~BuildProjectFrame()
{
    // The adapter lets go of the tree before the tree is switched off.
    m_adapter.SetIDTree(nullptr);
    m_tree.SetActive(false);
}

// A node whose first child is a section folds, and what lies under it is not visited.
void BuildProjectFrame::SetInitialExpansion()
{
    std::vector<Node*> pending;
    if (Node* first = m_tree.FirstNode())
        pending.push_back(first);
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // The sibling is queued before the node is judged, so folding one node does not cut off
        // those beside it.
        if (node->NextSibling())
            pending.push_back(node->NextSibling());
        Node* child = node->FirstChild();
        const bool holdsSections = child && child->IsProjectFile();
        // A node without children is not expanded either.
        node->SetExpanded(!holdsSections && child);
        if (child && !holdsSections)
            pending.push_back(child);
    }
}

BuildProjectFrame::Node* BuildProjectFrame::SelectedNode() const
{
    return NodeAtRow(GetCurrentRow());
}

BuildProjectFrame::Node* BuildProjectFrame::NodeAtRow(int row) const
{
    return m_adapter.NodeAtRow<Node>(row);
}

void BuildProjectFrame::RevealRecord(int recordId)
{
    Node* node = m_tree.FindNode(recordId);
    if (!node)
        return;
    // Everything above is opened before RowOfNode is asked, so that the node is not hidden in a
    // folded branch.
    for (Node* above = node->Parent(); above; above = above->Parent())
        above->SetExpanded(true);
    // A construction project is opened as well, so its sections come into view.
    if (node->IsBuildProject())
        node->SetExpanded(true);
    SetCurrentRow(m_adapter.RowOfNode(node));
    MakeCellVisible(Selection().Current());
}

} // namespace kovalt
