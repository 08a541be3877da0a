/*
 * Finds and places nodes in the two merge trees. As TTempGather shows, the caller first looks for
 * a node with the same code, name and units; if there is none, it asks for an insertion point,
 * passes that to Add and then fills in the fields, because a new node comes without a code. Add
 * also appends the node to a flat list, which serves the searches and walks over a whole tree.
 */
#include "interchange/metering/gather_trees.h"

#include "platform/text_encoding.h"

#include <algorithm>
#include <ranges>

namespace kovalt {
namespace {

template <class Node>
auto PaddedInsertionPoint(const Node& parent, const QString& code, int width)
{
    const auto& children = parent.Children();
    if (code.isEmpty())
        return children.end();
    // With a width of 3, 2-1 comes before 10-1, which plain text order would reverse. The search
    // stops only at a strictly greater code, so a new node goes after those with an equal code.
    const QString padded = PaddedCode(code, width);
    return std::ranges::find_if(
        children, [&](const auto& child) { return CompareOrdinal(PaddedCode(child->code, width), padded) > 0; });
}

bool SameItem(const MeteringNodeFields& node, const QString& code, const QString& name, const QString& units)
{
    return SameText(node.code, code) && SameText(node.name, name) && SameText(node.units, units);
}

} // namespace

QString PaddedCode(const QString& code, int width)
{
    return PadDelimitedParts(code, width, u'-');
}

TXmjNode* TdsGatherNode::FindSection(int sectionIndex)
{
    const auto found = std::ranges::find(sections | std::views::reverse, sectionIndex, &TXmjNode::sectionIndex);
    return found == sections.rend() ? nullptr : &*found;
}

TdsGatherNode* TdsGatherTree::FindChild(TdsGatherNode* parent, const MeteringNodeFields& item, bool hasBills)
{
    // An item with bills and one without stay two nodes, even when code, name and units agree.
    for (const auto& child : Parent(parent).Children()) {
        if (child->hasBills == hasBills && SameItem(*child, item.code, item.name, item.units))
            return child.get();
    }
    return nullptr;
}

TdsGatherTree::Siblings TdsGatherTree::InsertionPoint(TdsGatherNode* parent, const QString& code)
{
    return PaddedInsertionPoint(Parent(parent), code, kSectionItemCodeWidth);
}

TdsGatherNode* TdsGatherTree::FindFixed(int id) const
{
    const auto found = m_fixed.find(id);
    return found == m_fixed.end() ? nullptr : found->second;
}

TdsGatherNode& TdsGatherTree::Add(TdsGatherNode* parent, Siblings before, int fixedId)
{
    // Zero counts as a fixed ID; only a negative value draws one from the counter.
    TdsGatherNode& node = Parent(parent).InsertBefore(before, fixedId >= 0 ? fixedId : NewID());
    m_nodes.push_back(&node);
    // When a fixed ID is added twice, emplace keeps the first node, and FindFixed goes on giving
    // that one.
    if (fixedId >= 0)
        m_fixed.emplace(fixedId, &node);
    return node;
}

TTempDgnDetail* TTempGclNode::FindDetail(const QString& name, const QString& units)
{
    const auto found = std::ranges::find_if(details, [&](const TTempDgnDetail& detail) {
        return SameText(detail.name, name) && SameText(detail.units, units);
    });
    return found == details.end() ? nullptr : &*found;
}

TTempGclNode* TTempGclTree::Find(const QString& code, const QString& name, const QString& units) const
{
    // The list is in order of creation, so of several equal nodes the oldest is found.
    const auto found =
        std::ranges::find_if(m_nodes, [&](const TTempGclNode* node) { return SameItem(*node, code, name, units); });
    return found == m_nodes.end() ? nullptr : *found;
}

TTempGclTree::Siblings TTempGclTree::InsertionPoint(TTempGclNode* parent, const QString& code)
{
    return PaddedInsertionPoint(Parent(parent), code, kBillCodeWidth);
}

TTempGclNode& TTempGclTree::Add(TTempGclNode* parent, Siblings before)
{
    TTempGclNode& node = Parent(parent).InsertBefore(before, NewID());
    m_nodes.push_back(&node);
    return node;
}

} // namespace kovalt
