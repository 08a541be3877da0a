#pragma once

#include <QTreeWidget>

namespace kovalt {

class GLJTypeNode;
class TKvGLJTypeTreeRecord;

/// A branch of the resource type tree, with a position of its own.
class ResourceTypeTree : public QTreeWidget
{
public:
    explicit ResourceTypeTree(const GLJTypeNode* top, QWidget* parent = nullptr);

    /// Null for no item.
    static const TKvGLJTypeTreeRecord* RecordOf(const QTreeWidgetItem* item);
    /// The first item, from the top, whose record passes the test.
    QTreeWidgetItem* Find(const std::function<bool(const TKvGLJTypeTreeRecord&)>& accepts);
};

} // namespace kovalt
