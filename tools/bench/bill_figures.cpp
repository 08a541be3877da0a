/*
 * Takes the figures of a project before and after a round trip and compares them. FiguresOf
 * gathers totals, counts and a flat list of bills; RequireSameFigures collects the differences and
 * throws them as one message. Neither changes the project.
 */
#include "bill_figures.h"

#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "platform/errors.h"
#include "platform/strings.h"

#include <QStringList>

namespace kovalt::bench {
namespace {

constexpr int kShownDifferences = 5;

// A bill comes before its children, and each child's branch is finished before the next begins.
// Two lists can only be compared if both were made in this order.
void CollectBills(const TKvBillsItem& bill, std::vector<BillFigure>& into)
{
    into.push_back({bill.GetCode(), bill.GetName(), bill.GetTotalPriceValue()});
    for (int index = 0; index < bill.ChildCount(); ++index)
        CollectBills(*bill.GetChild(index), into);
}

QString Describe(const BillFigure& bill)
{
    // All three texts are filled in by one call, so a percent sign in a bill's name is not taken
    // for a placeholder.
    return u"%1 %2 (%3)"_s.arg(bill.code, bill.name, bill.total.ToString());
}

} // namespace

ProjectFigures FiguresOf(TKvProject& project, const TKvBillsItem* root)
{
    // The grand total and both counts cover the whole project even when a root is given; only the
    // list of bills is narrowed to its branch.
    ProjectFigures figures{.grandTotal = project.BillsData().GetProjectTotal(),
                           .rations = static_cast<int>(project.RationData().idxID().Records().size()),
                           .resourceLines = project.GLJData().LineCount()};
    if (root) {
        CollectBills(*root, figures.bills);
    } else {
        const TKvBillsTree& tree = project.BillsTree();
        for (int row = 0; row < tree.Count(); ++row) {
            const TKvBillsItem& bill = *tree.GetItem(row);
            figures.bills.push_back({bill.GetCode(), bill.GetName(), bill.GetTotalPriceValue()});
        }
    }
    return figures;
}

void RequireSameFigures(const QString& format, const ProjectFigures& before, const ProjectFigures& after)
{
    QStringList differences;
    if (after.grandTotal != before.grandTotal)
        differences += u"grand total %1 became %2"_s.arg(before.grandTotal.ToString(), after.grandTotal.ToString());
    if (after.rations != before.rations)
        differences += u"%1 rations became %2"_s.arg(before.rations).arg(after.rations);
    if (after.resourceLines != before.resourceLines)
        differences += u"%1 resource lines became %2"_s.arg(before.resourceLines).arg(after.resourceLines);
    if (after.bills.size() != before.bills.size())
        differences += u"%1 bills became %2"_s.arg(before.bills.size()).arg(after.bills.size());
    // Bills are matched by position. If A, B, C becomes A, X, B, C, the first three rows are
    // compared and two of them differ, although only one bill was added.
    const size_t common = std::min(before.bills.size(), after.bills.size());
    int changedBills = 0;
    for (size_t row = 0; row < common; ++row) {
        if (before.bills[row] == after.bills[row])
            continue;
        if (++changedBills <= kShownDifferences)
            differences += u"bill %1 became %2"_s.arg(Describe(before.bills[row]), Describe(after.bills[row]));
    }
    // With eight changed bills, five are described and this line reports the other three.
    if (changedBills > kShownDifferences)
        differences += u"and %1 more bills differ"_s.arg(changedBills - kShownDifferences);
    if (!differences.isEmpty())
        throw Error(u"the %1 round trip changed the project: %2"_s.arg(format, differences.join(u"; "_s)));
}

} // namespace kovalt::bench
