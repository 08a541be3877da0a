#pragma once

#include <QWidget>

class QAction;

namespace kovalt {

class ResourceTypeTree;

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
    ResourceTypeTree* m_tree;
    QAction* m_all;
    QAction* m_newOnly;
};

} // namespace kovalt
