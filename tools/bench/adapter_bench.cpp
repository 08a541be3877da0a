/*
 * Times a tree grid over an in-memory table of 50,000 nodes, multiplied by the scale option. The
 * data runs from the table through a view and an ID tree to the adapter that fills the grid. The
 * order of the measurements matters: painting is timed at the top and then at the end of the
 * expanded tree, and moving a chapter is timed after the collapse.
 */
#include "bench.h"

#include "controls/adapters/tree_adapter.h"
#include "data/dataset/guards.h"
#include "data/provider/custom_provider.h"
#include "platform/strings.h"

namespace kovalt::bench {
namespace {

constexpr int kNodes = 50'000;
constexpr int kChapters = 10;
constexpr int kRuns = 15;

constexpr GridColumn kColumns[] = {
    {.field = "Name", .title = u"名称", .width = 300},
    {.field = "ID", .title = u"编号"},
    {.field = "Quantity", .title = u"设计数量|数量1", .digits = Digit::BillQuantity},
    {.field = "Quantity", .title = u"设计数量|数量2"},
    {.field = "Quantity", .title = u"单价", .digits = Digit::UnitPrice},
    {.field = "Quantity", .title = u"金额", .digits = Digit::TotalPrice},
    {.field = "Name", .title = u"备注", .width = 300},
};

void FillTable(TlmDataSet& table, int count)
{
    table.Fields().Add(
        {{u"ID"}, {u"ParentID"}, {u"NextID"}, {u"Name", FieldType::WideString}, {u"Quantity", FieldType::FMTBcd}});
    OpenInMemory(table);
    const LoadScope loading(table);
    const int chapterSize = count / kChapters;
    for (int id = 0; id < count; ++id) {
        const int place = id % chapterSize;
        // With 50,000 nodes a chapter spans 5,000 ids. Chapter 0 is followed by 5000 and node 1 by
        // 2, while node 4999 ends its chapter and gets kNoNode. A count below kChapters would make
        // the chapter size zero and the modulo invalid.
        const int next = place == 0 ? id + chapterSize : place + 1 < chapterSize ? id + 1 : count;
        TlmDataRecord& record = table.AppendStoredRecord();
        record.LoadInteger(0, id);
        record.LoadInteger(1, place == 0 ? kNoNode : id - place);
        record.LoadInteger(2, next < count ? next : kNoNode);
        record.LoadText(3, u"挖土方");
        record.LoadFloat(4, id % 900 + 100.25);
    }
}

void Run(const Options& options)
{
    TlmDataSet table;
    FillTable(table, kNodes * options.scale);
    TlmDataView view(&table);
    TlmIDTree tree;
    tree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextID"_s);
    tree.SetExpandNewNodes(true);
    tree.SetDataView(&view);
    tree.SetActive(true);

    TWQGrid grid;
    grid.resize(1280, 800);
    grid.show();
    TlmGridTreeDBA adapter(grid, kColumns);
    adapter.OnGetDigits = [](Digit) { return 2; };
    Report("tree_grid_bind", MedianMilliseconds(5, [&] {
               // Detaching first makes each run bind anew, so the figure covers both steps.
               adapter.SetIDTree(nullptr);
               adapter.SetIDTree(&tree);
           }));
    Report("tree_grid_reopen", MedianMilliseconds(5, [&] {
               view.Close();
               view.Open();
           }));
    const auto paint = [&] { grid.viewport()->grab(); };
    Report("tree_grid_paint_start", MedianMilliseconds(kRuns, paint));
    tree.LastNode()->MakeCurrent();
    Report("tree_grid_paint_end", MedianMilliseconds(kRuns, paint));
    // Timed once, because a second run would find the tree already collapsed.
    Report("tree_grid_collapse", Milliseconds([&] { tree.ExpandToLevel(0); }));
    // Each run moves whichever chapter is first by then, so the first two chapters keep changing
    // places.
    Report("tree_grid_move_chapter", MedianMilliseconds(5, [&] { tree.FirstNode()->MoveDown(); }));
}

const Registration kSuite("adapter", &Run);

} // namespace
} // namespace kovalt::bench
