/*
 * Answers a template's request for a numbered sheet by running the comparison that holds it.
 * Answer looks the number up in a fixed table, runs the picker of its group unless that group is
 * done, and returns the wanted sheet of the result. Results are kept in m_done by group, so later
 * numbers of a group reuse them without another run. A number outside the table gives null, while
 * a picker that yields no comparison ends in Abort.
 */
#include "reporting/sources/compare_requests.h"

#include "platform/errors.h"

#include <algorithm>
#include <vector>

namespace kovalt {

/// One number a template may ask for: the comparison that answers it, the picker that runs it, and the sheet.
struct CompareReportRequests::Request
{
    // SheetOf has a case for each of these, so a new one needs a case there as well; without it
    // Answer would return null for its numbers.
    enum Sheet {
        Compare,
        ProjNames,
        ProjData,
        GatherHeader,
        Material,
        ProjFees,
        RationsData,
        BillsData,
        BillsQuantity,
        Property,
        GLJCompare,
        FxDetail,
        CmpAll,
        MultiCompare,
    };

    // Unique in the table: the lookup stops at the first match, so a second entry with the same
    // number would never be reached.
    int number;
    /// None for the approved estimate, whose picker knows what it compares.
    std::optional<CompareReportKind> kind;
    // Has to be the same throughout a group, since only the request that comes first runs its
    // picker and the rest take its result. Different groups may share a picker, as Bills and
    // BillsQuantity share Files1; the kind passed along then tells them apart.
    ComparePicker picker;
    Sheet sheet;

    /// The numbers of one kind are one group; the approved estimate is a group of its own.
    int Group() const { return kind ? static_cast<int>(*kind) : -1; }
};

// Built at the first call and not changed after, so pointers to its entries stay valid while the
// program runs.
static const std::vector<CompareReportRequests::Request>& Requests()
{
    using Q = CompareReportRequests::Request;
    using K = CompareReportKind;
    using P = ComparePicker;
    // The kind makes the group: 1, 2 and 100 are all Bills, so whichever is asked for first runs
    // Files1 and the other two read sheets of the same result.
    static const std::vector<Q> requests{
        {1, K::Bills, P::Files1, Q::Compare},
        {2, K::Bills, P::Files1, Q::ProjNames},
        {100, K::Bills, P::Files1, Q::ProjData},
        {7, K::Materials, P::Files2, Q::Material},
        {8, K::Materials, P::Files2, Q::ProjNames},
        {104, K::Materials, P::Files2, Q::ProjData},
        {105, K::Materials, P::Files2, Q::ProjFees},
        {13, K::Rations, P::Files3, Q::RationsData},
        {108, K::Rations, P::Files3, Q::BillsData},
        {20, K::BillsQuantity, P::Files1, Q::BillsQuantity},
        {21, K::BillsQuantity, P::Files1, Q::ProjNames},
        {127, K::BillsQuantity, P::Files1, Q::ProjData},
        {22, K::Properties, P::Files4, Q::Property},
        {23, K::Properties, P::Files4, Q::ProjNames},
        {128, K::Properties, P::Files4, Q::ProjData},
        {24, K::BillsWeights, P::Files5, Q::Compare},
        {25, K::BillsWeights, P::Files5, Q::ProjNames},
        {129, K::BillsWeights, P::Files5, Q::ProjData},
        {26, K::BillsPercentages, P::Files6, Q::Compare},
        {27, K::BillsPercentages, P::Files6, Q::ProjNames},
        {130, K::BillsPercentages, P::Files6, Q::ProjData},
        {38, K::Resources, P::Files1, Q::ProjNames},
        {39, K::Resources, P::Files1, Q::ProjData},
        {137, K::Resources, P::Files1, Q::GLJCompare},
        {40, K::ResourcePrices, P::Files1, Q::ProjNames},
        {41, K::ResourcePrices, P::Files1, Q::ProjData},
        {138, K::ResourcePrices, P::Files1, Q::GLJCompare},
        {42, K::ResourceQuantities, P::Files1, Q::ProjNames},
        {43, K::ResourceQuantities, P::Files1, Q::ProjData},
        {139, K::ResourceQuantities, P::Files1, Q::GLJCompare},
        {46, K::ResourceTotals, P::Files1, Q::ProjNames},
        {47, K::ResourceTotals, P::Files1, Q::ProjData},
        {154, K::ResourceTotals, P::Files1, Q::GLJCompare},
        {44, K::BillsWithDetails, P::Files1, Q::ProjNames},
        {45, K::BillsWithDetails, P::Files1, Q::ProjData},
        {140, K::BillsWithDetails, P::Files1, Q::FxDetail},
        {141, K::Changes, P::Files1, Q::CmpAll},
        {142, K::Changes, P::Files1, Q::ProjData},
        {48, K::Totals, P::Files1, Q::BillsQuantity},
        {49, K::Totals, P::Files1, Q::ProjNames},
        {50, K::Totals, P::Files1, Q::ProjData},
        {28, K::BuildProjectBills, P::BuildProjects1, Q::Compare},
        {29, K::BuildProjectBills, P::BuildProjects1, Q::ProjNames},
        {131, K::BuildProjectBills, P::BuildProjects1, Q::GatherHeader},
        {30, K::BuildProjectBillsQuantity, P::BuildProjects2, Q::BillsQuantity},
        {31, K::BuildProjectBillsQuantity, P::BuildProjects2, Q::ProjNames},
        {132, K::BuildProjectBillsQuantity, P::BuildProjects2, Q::GatherHeader},
        {32, K::BuildProjectMaterials, P::BuildProjects3, Q::Material},
        {33, K::BuildProjectMaterials, P::BuildProjects3, Q::ProjNames},
        {133, K::BuildProjectMaterials, P::BuildProjects3, Q::GatherHeader},
        {134, K::BuildProjectMaterials, P::BuildProjects3, Q::ProjFees},
        {34, K::BuildProjectWeights, P::BuildProjects4, Q::Compare},
        {35, K::BuildProjectWeights, P::BuildProjects4, Q::ProjNames},
        {135, K::BuildProjectWeights, P::BuildProjects4, Q::GatherHeader},
        {36, K::BuildProjectPercentages, P::BuildProjects5, Q::Compare},
        {37, K::BuildProjectPercentages, P::BuildProjects5, Q::ProjNames},
        {136, K::BuildProjectPercentages, P::BuildProjects5, Q::GatherHeader},
        {143, K::Stages, P::BuildProjects6, Q::Compare},
        {144, K::Stages, P::BuildProjects6, Q::ProjNames},
        {145, K::Stages, P::BuildProjects6, Q::GatherHeader},
        {146, std::nullopt, P::ApprovedBudget, Q::MultiCompare},
        {147, std::nullopt, P::ApprovedBudget, Q::ProjNames},
        {148, std::nullopt, P::ApprovedBudget, Q::ProjData},
    };
    return requests;
}

static const CompareReportRequests::Request* FindRequest(int number)
{
    const auto& requests = Requests();
    const auto found = std::ranges::find(requests, number, &CompareReportRequests::Request::number);
    return found == requests.end() ? nullptr : &*found;
}

static TlmDataView* SheetOf(const CompareOutcome& outcome, CompareReportRequests::Request::Sheet sheet)
{
    using Q = CompareReportRequests::Request;
    // Dereferenced without a check, because Answer stores an outcome only when its comparison is
    // set.
    TKvProjectCompareDM& compare = *outcome.compare;
    switch (sheet) {
    case Q::Compare:
        return &compare.Compare().View();
    case Q::ProjNames:
        return &compare.ProjNames().View();
    case Q::ProjData:
        return &compare.ProjData().View();
    case Q::GatherHeader:
        // Requests 131 to 133, 135, 136 and 145 come here; an outcome without a gather header
        // falls back on the view of ProjData.
        return outcome.gatherHeader ? outcome.gatherHeader : &compare.ProjData().View();
    case Q::Material:
        return &compare.Material().View();
    case Q::ProjFees:
        return &compare.ProjFees().View();
    case Q::RationsData:
        return &compare.RationsData().View();
    case Q::BillsData:
        return &compare.BillsData().View();
    case Q::BillsQuantity:
        return &compare.BillsQuantity().View();
    case Q::Property:
        return &compare.Property().View();
    case Q::GLJCompare:
        return &compare.GLJCompare().View();
    case Q::FxDetail:
        return &compare.FxDetail().View();
    case Q::CmpAll:
        return &compare.CmpAll().View();
    case Q::MultiCompare:
        return &compare.MultiCompare().View();
    }
    // Reached only by a value without a case. With no default above, compilers can warn when an
    // enumerator is left out.
    return nullptr;
}

// An empty function is accepted; each number of the table then ends in Abort, as Run yields
// nothing.
CompareReportRequests::CompareReportRequests(RunComparePicker runPicker)
    : m_runPicker(std::move(runPicker))
{
}

TlmDataView* CompareReportRequests::Answer(int number)
{
    const Request* request = FindRequest(number);
    if (!request)
        return nullptr;
    auto done = m_done.find(request->Group());
    if (done == m_done.end()) {
        std::optional<CompareOutcome> outcome = Run(*request);
        // Thrown before anything is stored, so asking again for a number of the group runs the
        // picker again. An outcome whose comparison is null counts as none.
        if (!outcome || !outcome->compare)
            throw Abort();
        // The stored copy is what SheetOf reads, since outcome itself ends with this block.
        done = m_done.emplace(request->Group(), *outcome).first;
    }
    return SheetOf(done->second, request->sheet);
}

std::optional<CompareOutcome> CompareReportRequests::Run(const Request& request) const
{
    // The kind is empty for 146 to 148, so the function must be ready for a picker that comes
    // without one.
    return m_runPicker ? m_runPicker(request.picker, request.kind) : std::nullopt;
}

} // namespace kovalt
