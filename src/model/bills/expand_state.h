#pragma once

#include <vector>

namespace kovalt {

class TlmIDTree;

/// Which rows of a tree are collapsed, kept over a time in which the tree is rebuilt.
class ExpandState
{
public:
    void Save(const TlmIDTree& tree);
    /// Rows were inserted behind that one, or deleted when the count is negative.
    void Shift(int index, int count);
    void Apply(TlmIDTree& tree) const;

private:
    enum class Row { Expanded, Collapsed, New };

    std::vector<Row> m_rows;
};

} // namespace kovalt
