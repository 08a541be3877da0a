#pragma once

#include "data/tree/id_tree.h"

#include <ranges>

// Bases for a tree with a node class of its own, so that neither needs casts:
//
//     class BillItem : public TypedTreeNode<BillItem, BillRecord> { public: using TypedTreeNode::TypedTreeNode; };
//     class BillTree : public TypedTree<BillItem> { ... };

namespace kovalt {

/// The same nodes as pointers to their own class.
template <class Item>
auto NodesAs(std::span<TlmIDTreeNode* const> nodes)
{
    return nodes | std::views::transform([](TlmIDTreeNode* node) { return static_cast<Item*>(node); });
}

template <class Item, class Record = TlmDataRecord, class Base = TlmIDTreeNode>
class TypedTreeNode : public Base
{
public:
    using Base::Base;

    Record* GetRecord() const { return static_cast<Record*>(Base::GetRecord()); }

    Item* Parent() const { return Cast(Base::Parent()); }
    Item* GetChild(int index) const { return Cast(Base::GetChild(index)); }
    Item* FirstChild() const { return Cast(Base::FirstChild()); }
    Item* LastChild() const { return Cast(Base::LastChild()); }
    Item* LastDescendant() const { return Cast(Base::LastDescendant()); }
    Item* NextSibling() const { return Cast(Base::NextSibling()); }
    Item* PrevSibling() const { return Cast(Base::PrevSibling()); }
    Item* NextNode() const { return Cast(Base::NextNode()); }
    Item* PrevNode() const { return Cast(Base::PrevNode()); }
    auto Children() const { return NodesAs<Item>(TlmIDTreeNode::Children()); }
    auto Descendants() const { return NodesAs<Item>(TlmIDTreeNode::Descendants()); }

private:
    static Item* Cast(TlmIDTreeNode* node) { return static_cast<Item*>(node); }
};

/// The item class is made from a `TlmIDTree&`.
template <class Item, class Base = TlmIDTree>
class TypedTree : public Base
{
public:
    using Base::Base;

    static Item* ItemOf(TlmIDTreeNode* node) { return static_cast<Item*>(node); }
    static Item& ItemOf(TlmIDTreeNode& node) { return static_cast<Item&>(node); }

    Item* GetNode(int index) const { return ItemOf(Base::GetNode(index)); }
    Item* FirstNode() const { return ItemOf(Base::FirstNode()); }
    Item* LastNode() const { return ItemOf(Base::LastNode()); }
    Item* FindNode(int id) const { return ItemOf(Base::FindNode(id)); }
    Item* NodeOf(const TlmDataRecord* record) const { return ItemOf(Base::NodeOf(record)); }
    Item* GetSelectedNode() const { return ItemOf(Base::GetSelectedNode()); }
    auto Nodes() const { return NodesAs<Item>(TlmIDTree::Nodes()); }
    auto TopLevelNodes() const { return NodesAs<Item>(TlmIDTree::TopLevelNodes()); }

protected:
    std::unique_ptr<TlmIDTreeNode> CreateNode() override { return std::make_unique<Item>(*this); }
};

} // namespace kovalt
