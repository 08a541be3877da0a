#pragma once

#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace kovalt {

enum class CheckState { NoBox = 0, Unchecked = 1, Grayed = 2, Checked = 3 };
enum class TCheckMode { cmFullAutoGray, cmHalfAutoGray, cmManualGray, cmNoGray };
enum class TUIStyle { us3D, usFlat, usXP };

/// A node of a `TExTreeView`. It has no check box until it is given a state.
class TExTreeNode : public QTreeWidgetItem
{
public:
    explicit TExTreeNode(const QString& text, const QVariant& data = {});

    QString Text() const { return text(0); }
    QVariant Data() const { return data(0, Qt::UserRole); }
    CheckState GetCheckState() const;
    void SetCheckState(CheckState state);

    bool HasChildren() const { return childCount() > 0; }
    TExTreeNode* Parent() const { return static_cast<TExTreeNode*>(parent()); }
    TExTreeNode* Child(int index) const { return static_cast<TExTreeNode*>(child(index)); }
    TExTreeNode* GetNextSibling() const { return Sibling(1); }
    TExTreeNode* GetPrevSibling() const { return Sibling(-1); }

    /// The picture of the node, and the one it shows while selected.
    void SetImages(const QIcon& plain, const QIcon& selected = {});

    bool operator<(const QTreeWidgetItem& other) const override;

private:
    TExTreeNode* Sibling(int distance) const;
};

/// A tree of texts with three-state check boxes that follow each other up and down the tree. All of its items are
/// `TExTreeNode`s.
class TExTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TExTreeView(QWidget* parent = nullptr);

    /// Appends a node under the parent, or at the top level.
    TExTreeNode* AddChildObject(TExTreeNode* parent, const QString& text, const QVariant& data = {});
    /// Every node, collapsed ones included, from top to bottom.
    std::vector<TExTreeNode*> Items() const;
    TExTreeNode* GetFirstNode() const { return static_cast<TExTreeNode*>(topLevelItem(0)); }
    TExTreeNode* GetSelected() const;
    void SetSelected(TExTreeNode* node) { setCurrentItem(node); }
    /// Sorts every level by `OnCompare`.
    void SortByCompareEvent() { sortItems(0, Qt::AscendingOrder); }

    /// What a click on the node's box does.
    void ToggleCheck(TExTreeNode& node);
    int CheckedCount() const;
    int CheckedLeafCount() const;
    /// Gives every node an empty box, also those that had none.
    void UncheckAll();

    bool ShowCheckBox() const { return m_showCheckBox; }
    void SetShowCheckBox(bool show);
    TCheckMode CheckMode() const { return m_checkMode; }
    void SetCheckMode(TCheckMode mode) { m_checkMode = mode; }
    /// Whether a click also sets the boxes below and above.
    bool IsRecurCheck() const { return m_isRecurCheck; }
    void SetIsRecurCheck(bool recursive) { m_isRecurCheck = recursive; }
    bool FullExpandNodes() const { return m_fullExpandNodes; }
    /// A new value expands or collapses every node at once.
    void SetFullExpandNodes(bool expand);
    TUIStyle UIStyle() const { return m_uiStyle; }
    void SetUIStyle(TUIStyle style);
    /// Whether selecting a node expands it.
    void SetAutoExpand(bool expand) { m_autoExpand = expand; }

    /// The node whose box is lit because the mouse is over it.
    TExTreeNode* HotNode() const { return static_cast<TExTreeNode*>(itemFromIndex(m_hotIndex)); }
    /// Where the node's box lies in the viewport; empty without one.
    QRect CheckBoxRect(const TExTreeNode& node) const;

    /// Negative when the first node belongs before the second.
    std::function<int(const TExTreeNode&, const TExTreeNode&)> OnCompare;

signals:
    /// A click on a label has selected the node.
    void OnSelected(kovalt::TExTreeNode* node);
    void OnCheckStateChanged(kovalt::TExTreeNode* node, kovalt::CheckState state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class Delegate;

    TExTreeNode* NodeWithBoxAt(const QPoint& point) const;
    bool ClickBox(const QMouseEvent& event);
    void UserToggled(TExTreeNode& node);
    void SetHotNode(const TExTreeNode* node);

    Delegate* m_delegate;
    QPersistentModelIndex m_hotIndex;
    TCheckMode m_checkMode = TCheckMode::cmFullAutoGray;
    TUIStyle m_uiStyle = TUIStyle::usFlat;
    bool m_showCheckBox = true;
    bool m_isRecurCheck = true;
    bool m_fullExpandNodes = true;
    bool m_autoExpand = false;
    bool m_selectionPending = false;
    bool m_pressedOnBox = false;
};

} // namespace kovalt
