/*
 * Reads laid-out pages back as table rows, so that tests can ask for a figure by its column
 * heading. PrintedRows groups the cells by their top edge; a row then finds a column by the
 * heading's right edge, which is why each row holds on to its page.
 */
#include "reporting/shipped/printed_table.h"

#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <algorithm>
#include <map>

namespace kovalt {
namespace {

ReportRect HeadingRect(const TPageItem& page, const QString& heading)
{
    for (const TOutputCellRecord& cell : page.Cells) {
        if (QString(cell.Text).remove(u'|') == heading)
            return cell.Rect;
    }
    throw Error(u"there is no column %1"_s.arg(heading));
}

} // namespace

QString PrintedRow::Text(const QString& heading) const
{
    const int right = HeadingRect(*page, heading).Right;
    // A cell belongs to a column when both end at the same x. No such cell gives an empty text,
    // but an unknown heading throws.
    const auto cell = std::ranges::find(cells, right, [](const TOutputCellRecord& cell) { return cell.Rect.Right; });
    return cell == cells.end() ? QString() : cell->Text;
}

Currency PrintedRow::Amount(const QString& heading) const
{
    return PrintedAmount(Text(heading));
}

bool PrintedRow::Says(const QString& text) const
{
    return std::ranges::any_of(cells, [&](const TOutputCellRecord& cell) { return cell.Text.trimmed() == text; });
}

Currency PrintedAmount(QString text)
{
    // "1,234.50" becomes 1234.5, and an empty text counts as zero.
    return text.isEmpty() ? Currency{} : Currency::FromFloat(StrToFloat(text.remove(u',')));
}

std::vector<PrintedRow> PrintedRows(const TPrintComOutputData& pages, const QString& heading)
{
    std::vector<PrintedRow> rows;
    for (int number = 1; number <= pages.PageCount(); ++number) {
        const auto page = pages.Page(number);
        // A page without the heading makes HeadingRect throw.
        const int top = HeadingRect(*page, heading).Bottom;
        // The map sorts the rows from top to bottom, whatever the order of the cells.
        std::map<int, PrintedRow> byTop;
        for (const TOutputCellRecord& cell : page->Cells) {
            if (!cell.Text.isEmpty() && cell.Rect.Top >= top && cell.Rect.Top < page->Table.Bottom - 1)
                byTop.try_emplace(cell.Rect.Top, PrintedRow{.page = page}).first->second.cells.push_back(cell);
        }
        for (auto& [rowTop, row] : byTop)
            rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace kovalt
