#pragma once

#include <QWidget>

class QAction;
class QTreeWidget;

namespace kovalt {

class TGLJTypeData;

// What FillTreeView keeps in column 0 of an item.
inline constexpr int kDetailTypeRole = Qt::UserRole;
inline constexpr int kTypeNodeIdRole = Qt::UserRole + 1;

/// Replaces the items by the resource types and their categories.
void FillTreeView(QTreeWidget& tree, TGLJTypeData& types);

/// Narrows the resource list to a category, or to the new resources.
class TGLJTypeView : public QWidget
{
    Q_OBJECT

public:
    explicit TGLJTypeView(QWidget* parent = nullptr);

    QString BuildFilter() const;
    /// Back to all resources, without a signal.
    void Reset();

signals:
    void FilterChanged();

private:
    QTreeWidget* m_tree;
    QAction* m_all;
    QAction* m_newOnly;
};

} // namespace kovalt
