/*
 * Times adding, reloading, inserting, moving and deleting on one ID tree over an in-memory table,
 * so each measurement starts from the tree the one before it left.
 */
#include "bench.h"

#include "data/provider/custom_provider.h"
#include "data/tree/id_tree.h"
#include "platform/strings.h"

namespace kovalt::bench {

namespace {

constexpr int kChapters = 10;
constexpr int kNodes = 50000;

/// Wide chapters are the hard case for finding siblings.
void Run(const Options& options)
{
    TlmDataSet table;
    table.Fields().Add({{u"ID"}, {u"ParentID"}, {u"NextID"}});
    OpenInMemory(table);
    TlmDataView view(&table);
    TlmIDTree tree;
    tree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextID"_s);
    tree.SetAutoCreateKey(true);
    tree.SetDataView(&view);
    tree.SetActive(true);

    const int count = kNodes * options.scale;
    // The parent expression relies on the chapters taking the keys 0 to 9: at scale 1 each gets
    // 5000 nodes, so node 12345 goes under 2.
    Report("tree_add", Milliseconds([&] {
               for (int chapter = 0; chapter < kChapters; ++chapter)
                   tree.Add(kNoNode);
               for (int node = 0; node < count; ++node)
                   tree.Add(node / (count / kChapters));
           }));
    Report("tree_load", MedianMilliseconds(5, [&] {
               tree.SetActive(false);
               tree.SetActive(true);
           }));
    // Needs chapter 0 still first, so it runs before the moves. Asking for the last flat index
    // counts any renumbering the insertion put off.
    Report("tree_insert_at_top", MedianMilliseconds(21, [&] {
               tree.Add(0, tree.FirstNode()->FirstChild()->ID());
               tree.LastNode()->FlatIndex();
           }));
    Report("tree_move_chapter", MedianMilliseconds(5, [&] { tree.FirstNode()->MoveDown(); }));
    Report("tree_delete_chapter", MedianMilliseconds(5, [&] { tree.DeleteNode(tree.FirstNode()); }));
}

const Registration kSuite("tree", &Run);

} // namespace

} // namespace kovalt::bench
