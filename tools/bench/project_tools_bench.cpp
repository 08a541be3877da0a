/*
 * Times the data check and the removal of tax over the whole project. The check runs repeatedly on
 * one object. The removal is prepared anew, timed, undone and compared with the starting total in
 * every round, and a full calculation confirms that total at the end.
 */
#include "project_tools_bench.h"

#include "bench.h"

#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/project/data_check.h"
#include "model/project/project.h"
#include "model/resources/price_minus_tax.h"
#include "projects/workspace.h"

namespace kovalt::bench {
namespace {

constexpr int kRuns = 5;
constexpr double kTaxRate = 13;

double TimeDataCheck(TKvProject& project)
{
    ProjectDataCheck check(project);
    return MedianMilliseconds(kRuns, [&] { check.Check(); });
}

/// Every listed material, with a rate typed for each, as one undo step that is taken back after each run.
double TimeTaxRemoval(Workspace& workspace, TKvProject& project)
{
    const Currency total = project.BillsData().GetProjectTotal();
    std::vector<double> times;
    int listed = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Built afresh in each round, so its rows come from the prices that the undo restored.
        // This preparation stays outside the clock.
        TPriceMinusTaxData data(project.ProjectGLJ());
        for (TPriceMinusTaxRecord& row : data.lmvRows().Records()) {
            row.SetTaxFeeRate(kTaxRate);
            data.RecalcRow(row);
        }
        data.SelectAll(true);
        listed = data.SelectedCount();
        times.push_back(Milliseconds([&] { data.RemoveTax(); }));
        // Without a change here the undo would have nothing to restore, and the check after it
        // would pass for no reason.
        if (project.BillsData().GetProjectTotal() == total)
            throw Error(u"removing tax left the grand total as it was"_s);
        // A single Undo has to take back all rows together, or the total does not return to its
        // starting value.
        project.OpManager().Undo();
        if (project.BillsData().GetProjectTotal() != total)
            throw Error(u"undoing the removal of tax did not restore the grand total"_s);
    }
    workspace.Calculate(project);
    if (project.BillsData().GetProjectTotal() != total)
        throw Error(u"the full calculation disagrees with the restored total"_s);
    Report("remove_tax_materials", listed);
    return Median(times);
}

} // namespace

void MeasureProjectTools(Workspace& workspace, TKvProject& project)
{
    Report("check_project_data", TimeDataCheck(project));
    Report("remove_tax", TimeTaxRemoval(workspace, project));
}

} // namespace kovalt::bench
