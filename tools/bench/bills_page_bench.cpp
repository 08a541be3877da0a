/*
 * Times the bills page in a real project window: moving between bills with different lower pages
 * showing, then adding a library of 500 items. The library is written as text, built into a data
 * file and opened like any other. Adding it also checks behaviour, since it throws when one undo
 * does not take everything back or when the project is calculated too often. Events are processed
 * inside the timed work, so drawing and deferred updates count.
 */
#include "bills_page_bench.h"

#include "bench.h"
#include "calculation_counter.h"

#include "controls/adapters/tree_adapter.h"
#include "libraries/bills/bills_lib.h"
#include "model/bills/bills_data.h"
#include "model/bills/page/library_bills.h"
#include "platform/paths.h"
#include "shell/project_window/project_window.h"
#include "tools/data/data_builder.h"
#include "tools/data/example/unattended_work.h"
#include "views/bills/bills_view.h"
#include "views/bills/dialogs/concrete_form.h"
#include "views/common/command_table.h"

#include <QCoreApplication>

#include <algorithm>

namespace kovalt::bench {
namespace {

constexpr int kMoves = 51;
constexpr int kRuns = 5;
constexpr int kLibraryItems = 500;
constexpr int kItemsPerGroup = 20;
// Adding bills may settle the totals once at the end, never once per bill.
constexpr double kMostCalculations = 1;

struct LibraryBillsAdded
{
    double milliseconds = 0;
    double calculations = 0; // the most full calculations of one run
};

/// From leaf to leaf, far enough to scroll, until everything is drawn.
double TimeMoves(TKvProjForm& window, BillsLowerPage page)
{
    window.ShowBillsLowerPage(page);
    // Draws the newly chosen page before the clock starts, so the first move does not pay for it.
    QCoreApplication::processEvents();
    TKvBillsView& view = *window.View<TKvBillsView>();
    const TKvBillsTree& tree = window.Project().BillsTree();
    // Dividing by one more than the number of moves keeps the last one inside the first branch:
    // 5,200 descendants give a stride of 100 and rows 100 to 5100. Fewer than 52 descendants would
    // give a stride of 0 and no movement.
    const int stride = tree.FirstNode()->DescendantCount() / (kMoves + 1);
    int row = 0;
    return MedianMilliseconds(kMoves, [&] {
        const TKvBillsItem* bill = tree.GetItem(row += stride);
        // A bill with children is replaced by its last descendant, so the move always ends on a
        // leaf.
        view.Grid().SetCurrentRow(view.Adapter().RowOfNode(bill->IsLeaf() ? bill : bill->LastDescendant()));
        QCoreApplication::processEvents();
    });
}

/// One chapter of groups, in which each group counts as an item too.
void BuildItemList(const QString& path)
{
    // Ids 1 and 2 belong to the total and the chapter, which is why the items start at 3.
    QString items = u"ID,ParentID,NextID,Code,Name,Unit,StaticID\n"
                    u"1,-1,-1,,第100章至第700章合计,,1\n"
                    u"2,1,-1,,清单 第900章,,\n"_s;
    QString drawings = u"ID,BillsID,Name,Units\n"_s;
    constexpr int kFirstId = 3;
    for (int index = 0; index < kLibraryItems; ++index) {
        const int id = kFirstId + index;
        // Every twentieth item opens a group. Index 0 is group 901 with id 3, followed by id 23;
        // index 21 has id 24, parent 23 and code 902-1. The 500 items thus make 25 groups with 19
        // bills each, and the last of each chain gets kNoNode.
        const int place = index % kItemsPerGroup;
        const QString group = QString::number(901 + index / kItemsPerGroup);
        if (place == 0) {
            const int next = index + kItemsPerGroup < kLibraryItems ? id + kItemsPerGroup : kNoNode;
            items += u"%1,2,%2,%3,分部%3,,\n"_s.arg(id).arg(next).arg(group);
        } else {
            const int next = place + 1 < kItemsPerGroup ? id + 1 : kNoNode;
            items += u"%1,%2,%3,%4-%5,细目%1,m3,\n"_s.arg(id).arg(id - place).arg(next).arg(group).arg(place);
            drawings += u"%1,%1,图纸量,m3\n"_s.arg(id);
        }
    }
    datatool::BuildDataFileFromText(u"container = Plain\nschema = BillsLib"_s,
                                    {{u"BillsTree.csv"_s, items}, {u"DrawingQuantity.csv"_s, drawings}}, path);
}

LibraryBillsAdded AddLibraryBillsAsOneStep(TKvProject& project)
{
    TBillsLibData library;
    library.SetFileName(GetAppPath() + u"items.dat"_s);
    // Written to the path the library was just given, and before Open, which reads it.
    BuildItemList(library.FileName());
    library.Open();
    const auto nodes = library.Tree().Nodes();
    const std::vector<const TStdBillNode*> items(nodes.begin(), nodes.end());

    const int count = project.BillsTree().Count();
    std::vector<double> times;
    double mostCalculations = 0;
    for (int run = 0; run < kRuns; ++run) {
        // A new counter for each run, so that the maximum below is that of a single run and not a
        // sum.
        const CalculationCounter calculations(project.BillsData());
        times.push_back(Milliseconds([&] {
            AddLibraryBills(project, library, items);
            QCoreApplication::processEvents();
        }));
        mostCalculations = std::max(mostCalculations, calculations.Count());
        const int added = project.BillsTree().Count() - count;
        // Must follow the count of added bills. The undo proves that the addition was one step and
        // also restores the project for the next run.
        project.OpManager().Undo();
        // Asks for at least 500 because the list also holds the total and chapter rows, 502 nodes
        // in all.
        if (added < kLibraryItems || project.BillsTree().Count() != count)
            throw Error(u"the library's bills were not added as one undo step"_s);
    }
    if (mostCalculations > kMostCalculations)
        throw Error(u"adding the library's bills calculated the project %1 times"_s.arg(mostCalculations));
    return {.milliseconds = Median(times), .calculations = mostCalculations};
}

} // namespace

void MeasureBillsPage(Workspace& workspace, TKvProject& project)
{
    CommandTable commands([] { return nullptr; });
    TKvProjForm window(project, workspace, commands);
    window.resize(1366, 768);
    window.show();
    // Every branch is opened first, so that each leaf has a grid row to move to.
    window.View<TKvBillsView>()->ExpandToLevel(std::numeric_limits<int>::max());

    Report("move_to_bill_rations", TimeMoves(window, BillsLowerPage::Rations));
    Report("move_to_bill_resources", TimeMoves(window, BillsLowerPage::Resources));
    // The rations page is timed again with the concrete form open, to show what the form adds to a
    // move. It is closed before the library is added, so it has no part in those figures.
    ShowConcreteForm(window);
    Report("move_to_bill_concrete", TimeMoves(window, BillsLowerPage::Rations));
    CloseConcreteForm();
    const LibraryBillsAdded added = AddLibraryBillsAsOneStep(project);
    Report("add_500_library_bills", added.milliseconds);
    Report("add_500_library_bills_calculations", added.calculations);
}

} // namespace kovalt::bench
