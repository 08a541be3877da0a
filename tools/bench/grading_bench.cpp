/*
 * Times grading all bills of a project together with the statistics that follow, and reports the
 * median beside the number of bills.
 */
#include "grading_bench.h"

#include "bench.h"

#include "data/history/operation_manager.h"
#include "model/bills/bills_tree.h"
#include "model/grading/bills_grade_data.h"
#include "model/project/project.h"

namespace kovalt::bench {
namespace {

constexpr int kRuns = 5;

} // namespace

void MeasureGrading(TKvProject& project)
{
    TKvBillsGradeData& grading = project.GradeData();
    grading.StdItemLibs().LoadDefaultPaths(static_cast<int>(project.GetProjType()));
    // The libraries are read on first use, which is not part of a run.
    if (!grading.StdItemLibs().OpenLibraries())
        throw Error(u"the sample grading libraries did not open"_s);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        times.push_back(Milliseconds([&] {
            if (!grading.GradeBills(true))
                throw Error(u"grading did not run"_s);
            grading.CalculateStatistics();
        }));
        // Takes the grading back outside the timed part, so that the next run starts from the same
        // bills. Without it, later runs would grade bills that already carry a result.
        project.OpManager().Undo();
    }
    Report("grade_bills", Median(times));
    Report("grade_bills_bills", project.BillsTree().Count());
}

} // namespace kovalt::bench
