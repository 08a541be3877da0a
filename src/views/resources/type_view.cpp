#include "views/resources/type_view.h"

#include "foundation/messages/guarded.h"
#include "libraries/resources/glj_types.h"
#include "platform/strings.h"
#include "views/common/pane_layout.h"
#include "views/resources/pane_parts.h"

#include <QToolBar>
#include <QTreeWidget>

namespace kovalt {

void FillTreeView(QTreeWidget& tree, TGLJTypeData& types)
{
    tree.clear();
    QHash<int, QTreeWidgetItem*> items;
    for (const GLJTypeNode* node : types.Tree().Nodes()) {
        const TKvGLJTypeTreeRecord& type = *node->GetRecord();
        auto* item = new QTreeWidgetItem(items.value(type.ParentID(), tree.invisibleRootItem()), {type.Name()});
        item->setData(0, kDetailTypeRole, type.DetailType());
        item->setData(0, kTypeNodeIdRole, type.ID());
        items.insert(type.ID(), item);
    }
}

TGLJTypeView::TGLJTypeView(QWidget* parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget(this))
{
    QToolBar* bar = MakePaneBar();
    m_all = bar->addAction(u"全部"_s);
    m_newOnly = bar->addAction(u"新工料"_s);
    m_all->setCheckable(true);
    m_newOnly->setCheckable(true);
    StackInto(*this, bar, m_tree);

    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(14);
    RunGuarded([this] { FillTreeView(*m_tree, GetGLJTypeData()); });
    m_tree->expandToDepth(0);
    Reset();

    connect(m_tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (!item->parent())
            item->setExpanded(true);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        m_all->setChecked(false);
        emit FilterChanged();
    });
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
    const QTreeWidgetItem* item = m_tree->currentItem();
    const QString type = item ? GetGLJTypeData().GetNodeFilter(item->data(0, kTypeNodeIdRole).toInt()) : QString();
    if (!m_newOnly->isChecked())
        return type;
    return type.isEmpty() ? u"New <> 0"_s : u"(%1) and (New <> 0)"_s.arg(type);
}

void TGLJTypeView::Reset()
{
    const QSignalBlocker quiet(this);
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_all->setChecked(true);
    m_newOnly->setChecked(false);
}

} // namespace kovalt
