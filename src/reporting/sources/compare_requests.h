#pragma once

#include "gather/compare/compare_report_kind.h"

#include <functional>
#include <map>
#include <optional>

namespace kovalt {

class TlmDataView;

/// The dialogs that choose what a comparison report compares. The reports window makes each on first use and keeps it,
/// so that it opens on the user's last choice: six that pick two files, six that pick two construction projects, and
/// the one that sets this stage's sections against the approved estimate.
enum class ComparePicker : std::uint8_t {
    Files1,
    Files2,
    Files3,
    Files4,
    Files5,
    Files6,
    BuildProjects1,
    BuildProjects2,
    BuildProjects3,
    BuildProjects4,
    BuildProjects5,
    BuildProjects6,
    ApprovedBudget,
};

/// What a picker leaves once its comparison has run: the module whose sheets the report reads and, where the picker
/// gathered construction projects, the gather's own header row.
struct CompareOutcome
{
    TKvProjectCompareDM* compare = nullptr;
    TlmDataView* gatherHeader = nullptr;
};

/// Shows the picker preset on the report's project and runs the comparison; the approved-estimate picker has no kind.
/// Nothing when the user cancels or the comparison fails, which ends the report.
using RunComparePicker =
    std::function<std::optional<CompareOutcome>(ComparePicker picker, std::optional<CompareReportKind> kind)>;

/// Answers a template's requests for compared views by number. Each group of numbers runs its picker once for an
/// opening of a report; printing or exporting the report that is on screen reads the comparison it showed.
class CompareReportRequests
{
public:
    explicit CompareReportRequests(RunComparePicker runPicker);

    /// Null for a number that no comparison answers.
    TlmDataView* Answer(int number);
    /// The next request of each group shows its picker again.
    void StartReport() { m_done.clear(); }

    struct Request;

private:
    std::optional<CompareOutcome> Run(const Request& request) const;

    RunComparePicker m_runPicker;
    /// By group, what the groups of this opening have compared.
    std::map<int, CompareOutcome> m_done;
};

} // namespace kovalt
