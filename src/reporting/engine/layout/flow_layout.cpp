/*
 * Fills the flow part of a page with table cells, one page column after another. LayOutFlowBody
 * deals the page's planned lines out to the columns, and a FlowColumn cuts its share into pieces
 * of plan rows, which become group totals or rows of items. Merged cells stay open from row to row
 * and are added once their run ends. Cells reach the page through Add, while pictures from Blob
 * fields go there directly.
 */
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/layout/page_sections.h"
#include "reporting/engine/page/text_lines.h"

#include <algorithm>

namespace kovalt {

namespace {

/// As much of a plan row as lies in one page column.
struct RowPiece
{
    // Points into the page's plan, which must outlive the piece.
    const PlanRow* Row;
    IndexRange Slots;
    int FirstLine; // of the row's own lines

    bool IsData() const { return Row->Kind == PlanRowKind::Data; }
};

/// Lays out the running rows of one page column.
class FlowColumn
{
public:
    // Both m_rects and m_openSpans run parallel to FlowContents, so one index serves all three.
    FlowColumn(PageBuilder& page, int column)
        : m_page(page)
        , m_report(page.Report())
        , m_column(column)
        , m_wrapper(page.Report(), page.Layout().Measure())
        , m_openSpans(m_report.FlowContents.size())
    {
        for (const TContentRec& item : m_report.FlowContents)
            m_rects.push_back(Narrowed(page.ColumnRect(item)));
    }

    void AddLines(IndexRange lines)
    {
        const std::vector<RowPiece> pieces = Pieces(lines);
        for (size_t index = 0; index < pieces.size(); ++index) {
            const RowPiece& piece = pieces[index];
            // A row is given its successor because a merged cell must know whether it goes on. The
            // last piece has none, which closes all open cells at the end of the page column.
            if (piece.Row->Kind == PlanRowKind::GroupTotal)
                AddGroupTotal(piece);
            else
                AddRow(piece, index + 1 < pieces.size() ? &pieces[index + 1] : nullptr);
        }
    }

    void AddEmptyRows(IndexRange rowSlots)
    {
        for (int slot = rowSlots.First; slot < rowSlots.End; ++slot) {
            for (size_t index = 0; index < m_rects.size(); ++index) {
                const TContentRec& item = m_report.FlowContents[index];
                Add({.Rect = m_page.InSlots(m_rects[index], {slot, slot + 1}),
                     .Font = item.Font,
                     .Border = item.Border});
            }
        }
    }

private:
    ReportRect Narrowed(const ReportRect& rect) const
    {
        return m_page.InPageColumn(rect, m_page.Areas().FlowRect(), m_column);
    }

    std::vector<RowPiece> Pieces(IndexRange lines) const
    {
        const PagePlan& plan = m_page.Plan();
        std::vector<RowPiece> pieces;
        for (int line = lines.First, entry = plan.EntryOfLine(line); line < lines.End; ++entry) {
            const int end = std::min(lines.End, plan.FirstLines[entry + 1]);
            pieces.push_back(
                {&plan.Rows.Rows[entry], {line - lines.First, end - lines.First}, line - plan.FirstLines[entry]});
            line = end;
        }
        return pieces;
    }

    void AddGroupTotal(const RowPiece& piece)
    {
        const TGroupRec& group = m_report.Groups[piece.Row->GroupIndex];
        const auto cell = [&](const QString& text, const ReportRect& rect) {
            return ItemCell(group, text, m_page.InSlots(Narrowed(rect), piece.Slots), group.ShowInfo, group.Border);
        };
        TOutputCellRecord label = cell(group.GroupContent, group.GroupRect);
        label.Align = group.GroupAlign;
        Add(std::move(label));

        // For a total row, DataIndex picks one of the group's totals rather than a data record.
        const double total = m_page.Plan().Rows.GroupTotals[piece.Row->GroupIndex][piece.Row->DataIndex];
        TOutputCellRecord amount = cell(FormatReportNumber(total, group.ShowInfo, m_report.Numbers), group.Rect);
        amount.Figure = true;
        Add(std::move(amount));
    }

    void AddRow(const RowPiece& piece, const RowPiece* next)
    {
        // A merged cell also ends where one to its left does.
        bool continues = next && piece.IsData() && next->IsData();
        // The flag is carried from item to item. If a merged region changes from North to South, a
        // merged city to its right ends as well, even if its own value repeats. Items that don't
        // combine neither read nor change it.
        for (size_t index = 0; index < m_rects.size(); ++index) {
            const TContentRec& item = m_report.FlowContents[index];
            if (!item.Combine) {
                AddItem(index, piece, m_page.InSlots(m_rects[index], piece.Slots, item.TopPercent, item.BottomPercent));
                continue;
            }
            // Once an item to the left has ended, the comparison is skipped. A combined item
            // without a field has nothing to compare and just follows the flag.
            if (continues && item.Field)
                continues = SameReportValue(item.Field->At(piece.Row->DataIndex), item.Field->At(next->Row->DataIndex));

            std::optional<RowPiece>& span = m_openSpans[index];
            // A growing span keeps its first slot but takes the newest row, so the merged cell
            // shows the value of its last row. FirstLine 0 makes it show that text from the start.
            if (span)
                span = {piece.Row, {span->Slots.First, piece.Slots.End}, 0};
            else
                span = piece;
            if (!continues) {
                AddItem(index, *span, m_page.InSlots(m_rects[index], span->Slots));
                span.reset();
            }
        }
    }

    void SetItemText(TOutputCellRecord& cell, size_t index, const RowPiece& piece) const
    {
        const TContentRec& item = m_report.FlowContents[index];
        const PlanRow& row = *piece.Row;
        // Applies to wrapped items in rows of several lines, where a piece may hold just part of
        // the text.
        if (m_wrapper.DecidesHeight(index) && row.LineCount > 1) {
            const QStringList lines = m_wrapper.Lines(index, row.DataIndex);
            // A text shorter than its row may have run out on an earlier piece; the clamp then
            // leaves an empty range.
            const qsizetype first = std::min(lines.size(), qsizetype{piece.FirstLine});
            const qsizetype onPage = std::min(lines.size(), first + piece.Slots.Count());
            qsizetype end = onPage;
            // A bar at the very end of a cell's text would be printed.
            while (end > first && lines[end - 1].isEmpty())
                --end;
            cell.Text = lines.mid(first, end - first).join(u'|');
            // The joined lines contain bars where the text was wrapped, so the stretch as
            // TextOfLines gives it is kept beside them when the two differ.
            const QString& text = m_wrapper.Text(index, row.DataIndex);
            const QString written = TextOfLines(text, lines, first, end);
            if (written != cell.Text)
                cell.TextAsWritten = written;
            // In page columns the rest of a text may stand beside it, on the same page.
            if (m_report.Display.PageColumns > 1)
                return;
            cell.BeganAbove = first > 0;
            qsizetype last = lines.size();
            while (last > onPage && lines[last - 1].isEmpty())
                --last;
            if (last > onPage) {
                // Starts at first, not at onPage, so it repeats the part shown here and adds what
                // follows.
                cell.RestAsWritten = TextOfLines(text, lines, first, last);
                // A difference of slot tops gives the same pixel rounding as the rows themselves.
                cell.RestHeight = m_page.Areas().SlotTop(static_cast<int>(last - onPage)) - m_page.Areas().SlotTop(0);
            }
        } else if (piece.FirstLine == 0) {
            // Pieces further down the same row stay without text, so the value isn't repeated.
            cell.Text = FieldValueText(*item.Field, row.DataIndex, item.ShowInfo, m_report.Numbers);
        }
    }

    void AddItem(size_t index, const RowPiece& piece, const ReportRect& rect)
    {
        const TContentRec& item = m_report.FlowContents[index];
        TOutputCellRecord cell = ItemCell(item, {}, rect, item.ShowInfo, item.Border);
        // The field's value is used as the path of a picture, drawn only with the row's first
        // line. The cell is still added below, without text, for its border.
        if (item.Field && item.Field->DataType == ReportDataType::Blob) {
            if (piece.IsData() && piece.FirstLine == 0)
                AddCellPicture(m_page, item, rect, item.Field->At(piece.Row->DataIndex).ToString());
        } else if (item.Field) {
            if (piece.IsData())
                SetItemText(cell, index, piece);
            // Has to follow SetItemText, because the answer depends on the finished text.
            cell.Figure = IsFigureText(item.Field->DataType, cell.Text);
            m_page.AskAboutData(cell, item.Field->ID);
            m_page.AskForFont(cell, item, item.ShowInfo);
        }
        Add(std::move(cell));
    }

    void Add(TOutputCellRecord cell)
    {
        // The rectangle is read before the cell is moved away.
        const OuterSides sides = m_page.BodySides(cell.Rect);
        m_page.AddTableCell(std::move(cell), sides, m_column);
    }

    PageBuilder& m_page;
    const ReportTemplate& m_report;
    int m_column;
    RowWrapper m_wrapper;
    std::vector<ReportRect> m_rects;
    std::vector<std::optional<RowPiece>> m_openSpans;
};

} // namespace

void LayOutFlowBody(PageBuilder& page)
{
    if (page.Report().FlowContents.empty() && page.Report().Groups.empty())
        return;
    const int rows = page.Areas().Rows();
    // With 20 rows, 2 page columns and 30 lines, the first column takes 20 and the second 10,
    // leaving its slots 10 to 20 for empty rows. A new FlowColumn for each means that no merged
    // cell runs across page columns.
    IndexRange rest = page.Planned().Lines;
    for (int number = 0; number < page.Report().Display.PageColumns; ++number) {
        const int used = std::min(rows, rest.Count());
        FlowColumn column(page, number);
        column.AddLines({rest.First, rest.First + used});
        if (page.ShowsEmptyRows())
            column.AddEmptyRows({used, rows});
        rest.First += used;
    }
}

} // namespace kovalt
