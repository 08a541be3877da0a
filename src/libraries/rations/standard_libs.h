#pragma once

#include <QStringList>

#include <optional>

namespace kovalt {

/// The national norm books: 预算定额, 概算定额 and 估算指标.
enum class StandardLibKind { Budget, BudgetEstimate, Estimate };
enum class StandardLibEdition { Of2007 = 2007, Of2018 = 2018 };

/// The titles under which to look for a national norm book, best first: the official one, then that of the sample
/// library which stands in for it. Without a kind: the three official titles, then the three samples.
QStringList StandardLibTitles(std::optional<StandardLibKind> kind = {},
                              StandardLibEdition edition = StandardLibEdition::Of2018);

} // namespace kovalt
