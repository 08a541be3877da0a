#pragma once

#include <vector>

namespace kovalt {

class TlmDataView;
class TlmIDTree;
class TlmIDTreeNode;

/// Why a node's record is written.
enum class NodeWrite { Links = 0, Added = 1, Deleted = 2 };

/// A grid adapter, or whoever else shows an ID tree. Indexes are rows of the tree, collapsed branches counted.
class IlmIDTreeListener
{
public:
    virtual ~IlmIDTreeListener() = default;

    virtual void NodesRemoved(TlmIDTree& /*tree*/, int /*index*/, int /*count*/) {}
    /// The new rows may be hidden ones.
    virtual void NodesInserted(TlmIDTree& /*tree*/, int /*index*/, int /*count*/) {}
    /// The rows from index to index + count, and the tree lines of all rows, need repainting.
    virtual void NodesChanged(TlmIDTree& /*tree*/, int /*index*/, int /*count*/) {}
    /// Also comes for every row that a move has given another node.
    virtual void NodeVisibleChanged(TlmIDTreeNode& /*node*/, bool /*visible*/) {}
    /// The visibility of a run of rows, one flag for each.
    virtual void NodesStateChanged(TlmIDTree& /*tree*/, const std::vector<bool>& /*visible*/, int /*index*/) {}
    virtual void NodeWritten(int /*id*/, NodeWrite /*kind*/) {}
    virtual void DataViewChanged(TlmDataView* /*view*/) {}
    virtual void TreeFreed() {}
};

} // namespace kovalt
