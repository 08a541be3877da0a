/*
 * Remembers, for each parent, those children that sort after all their earlier siblings, so that
 * the place of a new child can be found by a binary search. FirstNotBefore only reads this record
 * and Added extends it, so a caller has to report each insertion before it asks about the same
 * parent again.
 */
#include "gather/bills/sibling_order.h"

#include "foundation/codes/code_order.h"
#include "gather/bills/cache_trees.h"

namespace kovalt {

bool SiblingOrder::Less::operator()(const Item& a, const Item& b) const
{
    return CompareCodeNameItems(a.code, a.name, b.code, b.name) < 0;
}

TCacheNode* SiblingOrder::FirstNotBefore(const TCacheNode& holder, const QString& code, const QString& name) const
{
    const auto children = m_children.constFind(&holder);
    if (children != m_children.cend() && children->plain && IsPlainlyOrdered(code, name)) {
        const auto found = children->ascending.lower_bound({code, name});
        return found == children->ascending.end() ? nullptr : const_cast<TCacheNode*>(found->second);
    }
    for (TCacheNode* child = holder.FirstChild(); child; child = child->NextSibling()) {
        // A child that was never reported to Added reads as an empty code and name here, since the
        // const lookup yields a default item.
        const Item& item = m_items[child];
        if (CompareCodeNameItems(item.code, item.name, code, name) >= 0)
            return child;
    }
    return nullptr;
}

void SiblingOrder::Added(const TCacheNode& holder, const TCacheNode& child, const TCacheNode* before,
                         const QString& code, const QString& name)
{
    // Stored before the plain check, because the scan in FirstNotBefore needs the texts of
    // children under parents that have lost their map.
    m_items.insert(&child, {code, name});
    Children& children = m_children[&holder];
    if (!children.plain)
        return;
    if (!IsPlainlyOrdered(code, name)) {
        // This is final for the parent: nothing sets it back, and from now on its children are
        // scanned.
        children.plain = false;
        children.ascending.clear();
        return;
    }
    Item item{code, name};
    if (before) {
        // It sorts after every child before it, and not after the one it went in front of, which it now stands for.
        children.ascending.insert_or_assign(std::move(item), &child);
    } else if (children.ascending.empty() || Less()(children.ascending.rbegin()->first, item)) {
        // An appended child that does not sort after the largest key is left out, as an earlier
        // child already answers any search that it could.
        children.ascending.emplace_hint(children.ascending.end(), std::move(item), &child);
    }
}

} // namespace kovalt
