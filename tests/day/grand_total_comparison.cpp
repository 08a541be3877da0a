/*
 * Compares an audited file with a submitted one and reads three amounts from the row whose name is
 * 投标报价. A failed comparison and a missing row both give an empty result.
 */
#include "grand_total_comparison.h"

#include "gather/compare/project_compare.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

std::optional<GrandTotalComparison> CompareGrandTotals(const QString& auditedFile, const QString& submittedFile)
{
    TKvProjectCompareDM comparison;
    if (!comparison.CompareProjects(auditedFile, submittedFile, false, false, {}))
        return std::nullopt;
    GatherTable& sheet = comparison.Compare();
    const std::vector<TlmDataRecord*> rows = sheet.Rows();
    const auto grand = std::ranges::find_if(
        rows, [&](const TlmDataRecord* row) { return sheet.Text(*row, u"Name"_s) == u"投标报价"_s; });
    if (grand == rows.end())
        return std::nullopt;
    // The amounts are copied out here because comparison, through which the sheet was reached,
    // ends with the function.
    return GrandTotalComparison{.submitted = sheet.Number(**grand, u"SourcePrice"_s),
                                .audited = sheet.Number(**grand, u"ComparePrice"_s),
                                .difference = sheet.Number(**grand, u"DifferPrice"_s)};
}

} // namespace kovalt
