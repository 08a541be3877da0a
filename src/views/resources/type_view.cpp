/*
 * Turns the choice in the type tree and the two buttons above it into a filter text for the
 * resource list. A user's choice first brings the buttons into line and then emits FilterChanged,
 * upon which a listener can fetch the text with BuildFilter. Reset goes back to the initial state
 * silently, so its callers must apply the filter themselves.
 */
#include "views/resources/type_view.h"

#include "foundation/messages/guarded.h"
#include "libraries/resources/glj_types.h"
#include "platform/strings.h"
#include "views/common/pane_layout.h"
#include "views/libraries/resources/type_tree.h"

#include <QToolBar>

namespace kovalt {
namespace {

// A project can be worked on without the file of types.
const GLJTypeNode* RootType()
{
    const GLJTypeNode* root = nullptr;
    RunGuarded([&root] { root = GetGLJTypeData().Tree().GetNode(0); });
    return root;
}

} // namespace

TGLJTypeView::TGLJTypeView(QWidget* parent)
    : QWidget(parent)
    , m_tree(new ResourceTypeTree(RootType(), this))
{
    QToolBar* bar = MakePaneBar();
    m_all = bar->addAction(u"全部"_s);
    m_newOnly = bar->addAction(u"新工料"_s);
    m_all->setCheckable(true);
    m_newOnly->setCheckable(true);
    StackInto(*this, bar, m_tree);

    m_tree->setRootIsDecorated(false);
    Reset();

    connect(m_tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        // The top level has no arrow to open it again, so a collapsed root is reopened at once.
        if (!item->parent())
            item->setExpanded(true);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        m_all->setChecked(false);
        emit FilterChanged();
    });
    // A click on the checked button unchecks it; Reset checks it again.
    connect(m_all, &QAction::triggered, this, [this] {
        Reset();
        emit FilterChanged();
    });
    connect(m_newOnly, &QAction::triggered, this, [this] {
        m_all->setChecked(false);
        emit FilterChanged();
    });
}

QString TGLJTypeView::BuildFilter() const
{
    if (m_all->isChecked())
        return {};
    const TKvGLJTypeTreeRecord* node = ResourceTypeTree::RecordOf(m_tree->currentItem());
    const QString type = node ? GetGLJTypeData().GetNodeFilter(node->ID()) : QString();
    if (!m_newOnly->isChecked())
        return type;
    // The brackets keep a type filter with an "or" in it together: "A or B" becomes "(A or B) and
    // (New <> 0)".
    return type.isEmpty() ? u"New <> 0"_s : u"(%1) and (New <> 0)"_s.arg(type);
}

void TGLJTypeView::Reset()
{
    // This silences only the view's own signal. The tree still reports a changed item, and the
    // slot for that unchecks m_all, so m_all has to be checked after setCurrentItem.
    const QSignalBlocker quiet(this);
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_all->setChecked(true);
    m_newOnly->setChecked(false);
}

} // namespace kovalt
