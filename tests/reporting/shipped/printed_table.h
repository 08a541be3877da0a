#pragma once

#include "platform/currency.h"
#include "reporting/engine/page/output_data.h"

namespace kovalt {

/// One line of a printed table, as a reader sees it.
struct PrintedRow
{
    /// Under the column with that heading, given without its line breaks; the first, where several have it.
    QString Text(const QString& heading) const;
    Currency Amount(const QString& heading) const;
    bool Says(const QString& text) const;

    std::vector<TOutputCellRecord> cells;
    std::shared_ptr<const TPageItem> page;
};

Currency PrintedAmount(QString text);

/// The rows of all pages that have any text and lie below the heading.
std::vector<PrintedRow> PrintedRows(const TPrintComOutputData& pages, const QString& heading);

} // namespace kovalt
