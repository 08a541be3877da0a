#pragma once

#include <QString>

#include <optional>

namespace kovalt {

/// The grand-total row of the bills comparison of two section files.
struct GrandTotalComparison
{
    double submitted = 0;
    double audited = 0;
    double difference = 0;
};

/// Nothing when the files cannot be compared or the sheet has no grand total.
std::optional<GrandTotalComparison> CompareGrandTotals(const QString& auditedFile, const QString& submittedFile);

} // namespace kovalt
