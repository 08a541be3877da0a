#include "controls/widgets/check_tree_view.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>
#include <qdrawutil.h>

#include <algorithm>

namespace kovalt {

namespace {

constexpr int kSelectedIconRole = Qt::UserRole + 1;

CheckState NextCheckState(CheckState state, TCheckMode mode)
{
    switch (state) {
    case CheckState::Unchecked:
        return mode == TCheckMode::cmHalfAutoGray || mode == TCheckMode::cmManualGray ? CheckState::Grayed
                                                                                      : CheckState::Checked;
    case CheckState::Grayed:
        return mode == TCheckMode::cmNoGray ? CheckState::Grayed : CheckState::Checked;
    case CheckState::Checked:
        return CheckState::Unchecked;
    case CheckState::NoBox:
        break;
    }
    return state;
}

CheckState StateFromChildren(const TExTreeNode& parent, TCheckMode mode)
{
    bool allChecked = true;
    bool allUnchecked = true;
    for (int i = 0; i < parent.childCount(); ++i) {
        const CheckState state = parent.Child(i)->GetCheckState();
        if (state == CheckState::NoBox)
            continue;
        allChecked = allChecked && state == CheckState::Checked;
        allUnchecked = allUnchecked && state == CheckState::Unchecked;
    }
    if (allUnchecked)
        return CheckState::Unchecked;
    return allChecked || mode == TCheckMode::cmNoGray ? CheckState::Checked : CheckState::Grayed;
}

void CopyStateToDescendants(const TExTreeNode& node)
{
    for (int i = 0; i < node.childCount(); ++i) {
        node.Child(i)->SetCheckState(node.GetCheckState());
        CopyStateToDescendants(*node.Child(i));
    }
}

void PropagateCheck(const TExTreeNode& node, TCheckMode mode)
{
    CopyStateToDescendants(node);
    if (mode == TCheckMode::cmManualGray)
        return;
    for (TExTreeNode* ancestor = node.Parent(); ancestor; ancestor = ancestor->Parent())
        ancestor->SetCheckState(StateFromChildren(*ancestor, mode));
}

} // namespace

TExTreeNode::TExTreeNode(const QString& text, const QVariant& data)
    : QTreeWidgetItem(QStringList{text}, UserType)
{
    setFlags(flags() & ~Qt::ItemIsUserCheckable); // the view cycles the boxes by its own rules
    setData(0, Qt::UserRole, data);
}

CheckState TExTreeNode::GetCheckState() const
{
    const QVariant state = data(0, Qt::CheckStateRole);
    return state.isValid() ? static_cast<CheckState>(state.toInt() + 1) : CheckState::NoBox;
}

void TExTreeNode::SetCheckState(CheckState state)
{
    setData(0, Qt::CheckStateRole, state == CheckState::NoBox ? QVariant() : QVariant(static_cast<int>(state) - 1));
}

void TExTreeNode::SetImages(const QIcon& plain, const QIcon& selected)
{
    setIcon(0, plain);
    setData(0, kSelectedIconRole, selected);
}

TExTreeNode* TExTreeNode::Sibling(int distance) const
{
    const QTreeWidgetItem* owner = parent() || !treeWidget() ? parent() : treeWidget()->invisibleRootItem();
    if (!owner)
        return nullptr;
    return static_cast<TExTreeNode*>(owner->child(owner->indexOfChild(const_cast<TExTreeNode*>(this)) + distance));
}

bool TExTreeNode::operator<(const QTreeWidgetItem& other) const
{
    const auto* view = qobject_cast<const TExTreeView*>(treeWidget());
    if (view && view->OnCompare)
        return view->OnCompare(*this, static_cast<const TExTreeNode&>(other)) < 0;
    return QTreeWidgetItem::operator<(other);
}

class TExTreeView::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(TExTreeView& view)
        : QStyledItemDelegate(&view)
        , m_view(view)
    {
    }

    QRect BoxRect(QStyleOptionViewItem option, const QModelIndex& index) const
    {
        initStyleOption(&option, index);
        if (!option.features.testFlag(QStyleOptionViewItem::HasCheckIndicator))
            return {};
        return m_view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &m_view);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (m_view.UIStyle() == TUIStyle::us3D)
            qDrawShadePanel(painter, BoxRect(option, index), option.palette, true);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_view.ShowCheckBox())
            option->features.setFlag(QStyleOptionViewItem::HasCheckIndicator, false);
        option->state.setFlag(QStyle::State_MouseOver, index == m_view.m_hotIndex);
        const auto selectedIcon = index.data(kSelectedIconRole).value<QIcon>();
        if (option->state.testFlag(QStyle::State_Selected) && !selectedIcon.isNull())
            option->icon = selectedIcon;
    }

private:
    const TExTreeView& m_view;
};

TExTreeView::TExTreeView(QWidget* parent)
    : QTreeWidget(parent)
    , m_delegate(new Delegate(*this))
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setMouseTracking(true);
    setItemDelegate(m_delegate);
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        m_selectionPending = true;
        if (TExTreeNode* node = GetSelected(); node && m_autoExpand)
            node->setExpanded(true);
    });
}

TExTreeNode* TExTreeView::AddChildObject(TExTreeNode* parent, const QString& text, const QVariant& data)
{
    auto* node = new TExTreeNode(text, data);
    (parent ? parent : invisibleRootItem())->addChild(node);
    return node;
}

std::vector<TExTreeNode*> TExTreeView::Items() const
{
    std::vector<TExTreeNode*> nodes;
    for (QTreeWidgetItemIterator it(const_cast<TExTreeView*>(this)); *it; ++it)
        nodes.push_back(static_cast<TExTreeNode*>(*it));
    return nodes;
}

TExTreeNode* TExTreeView::GetSelected() const
{
    return static_cast<TExTreeNode*>(selectedItems().value(0));
}

void TExTreeView::ToggleCheck(TExTreeNode& node)
{
    if (node.GetCheckState() == CheckState::NoBox)
        return;
    node.SetCheckState(NextCheckState(node.GetCheckState(), m_checkMode));
    if (m_isRecurCheck)
        PropagateCheck(node, m_checkMode);
}

int TExTreeView::CheckedCount() const
{
    return static_cast<int>(std::ranges::count(Items(), CheckState::Checked, &TExTreeNode::GetCheckState));
}

int TExTreeView::CheckedLeafCount() const
{
    return static_cast<int>(std::ranges::count_if(Items(), [](const TExTreeNode* node) {
        return !node->HasChildren() && node->GetCheckState() == CheckState::Checked;
    }));
}

void TExTreeView::UncheckAll()
{
    for (TExTreeNode* node : Items())
        node->SetCheckState(CheckState::Unchecked);
}

void TExTreeView::SetShowCheckBox(bool show)
{
    m_showCheckBox = show;
    scheduleDelayedItemsLayout();
}

void TExTreeView::SetFullExpandNodes(bool expand)
{
    if (std::exchange(m_fullExpandNodes, expand) == expand)
        return;
    if (expand)
        expandAll();
    else
        collapseAll();
}

void TExTreeView::SetUIStyle(TUIStyle style)
{
    m_uiStyle = style;
    m_hotIndex = QModelIndex();
    viewport()->update();
}

QRect TExTreeView::CheckBoxRect(const TExTreeNode& node) const
{
    const QModelIndex index = indexFromItem(&node);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_delegate->BoxRect(option, index);
}

TExTreeNode* TExTreeView::NodeWithBoxAt(const QPoint& point) const
{
    auto* node = static_cast<TExTreeNode*>(itemAt(point));
    return node && CheckBoxRect(*node).contains(point) ? node : nullptr;
}

bool TExTreeView::ClickBox(const QMouseEvent& event)
{
    TExTreeNode* node = event.button() == Qt::LeftButton ? NodeWithBoxAt(event.pos()) : nullptr;
    m_pressedOnBox = node != nullptr;
    if (node) {
        SetHotNode(node);
        UserToggled(*node);
    }
    return node != nullptr;
}

void TExTreeView::UserToggled(TExTreeNode& node)
{
    ToggleCheck(node);
    emit OnCheckStateChanged(&node, node.GetCheckState());
}

void TExTreeView::SetHotNode(const TExTreeNode* node)
{
    const QModelIndex index = m_uiStyle == TUIStyle::usXP ? indexFromItem(node) : QModelIndex();
    if (index == m_hotIndex)
        return;
    m_hotIndex = index;
    viewport()->update();
}

void TExTreeView::mousePressEvent(QMouseEvent* event)
{
    if (ClickBox(*event))
        return;
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !std::exchange(m_selectionPending, false))
        return;
    if (visualRect(indexAt(event->pos())).contains(event->pos()))
        emit OnSelected(GetSelected());
}

void TExTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!ClickBox(*event))
        QTreeWidget::mouseDoubleClickEvent(event);
}

void TExTreeView::mouseMoveEvent(QMouseEvent* event)
{
    SetHotNode(NodeWithBoxAt(event->pos()));
    if (!m_pressedOnBox)
        QTreeWidget::mouseMoveEvent(event);
}

void TExTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!std::exchange(m_pressedOnBox, false))
        QTreeWidget::mouseReleaseEvent(event);
}

void TExTreeView::keyPressEvent(QKeyEvent* event)
{
    TExTreeNode* node = GetSelected();
    if (event->key() == Qt::Key_Space && node && !CheckBoxRect(*node).isEmpty())
        UserToggled(*node);
    else
        QTreeWidget::keyPressEvent(event);
}

void TExTreeView::leaveEvent(QEvent* event)
{
    SetHotNode(nullptr);
    QTreeWidget::leaveEvent(event);
}

} // namespace kovalt
