/*
 * Save notes one entry per node in tree order, Shift keeps those entries in line while rows come
 * and go, and Apply sets the rebuilt tree's flags by row position alone.
 */
#include "model/bills/expand_state.h"

#include "data/tree/id_tree.h"

#include <algorithm>

namespace kovalt {

void ExpandState::Save(const TlmIDTree& tree)
{
    m_rows.clear();
    for (const TlmIDTreeNode* node : tree.Nodes())
        m_rows.push_back(node->GetExpanded() ? Row::Expanded : Row::Collapsed);
}

void ExpandState::Shift(int index, int count)
{
    // Clamped to the stored rows. Shift(4, -2) erases entries 5 and 6.
    const auto at = [this](int row) { return m_rows.begin() + std::clamp<qsizetype>(row, 0, std::ssize(m_rows)); };
    if (count < 0)
        m_rows.erase(at(index + 1), at(index + 1 - count));
    else
        m_rows.insert(at(index + 1), count, Row::New);
}

void ExpandState::Apply(TlmIDTree& tree) const
{
    for (int row = 0; row < tree.Count();) {
        TlmIDTreeNode& node = *tree.GetNode(row);
        const Row state = row < std::ssize(m_rows) ? m_rows[row] : Row::Expanded;
        if (state != Row::New && node.ExpandedFlag() != (state == Row::Expanded))
            node.SetExpanded(state == Row::Expanded);
        // Steps over the whole subtree of a collapsed or new row.
        row += 1 + (state == Row::Expanded ? 0 : node.DescendantCount());
    }
}

} // namespace kovalt
