#include "platform/number_format.h"
#include "reporting/engine/data/number_text.h"
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/layout/page_sections.h"

#include <algorithm>
#include <cmath>

namespace kovalt {

namespace {

constexpr int kSerialNumberField = -1;

/// A cross-tab item that the page shows, and where its column is.
struct CrossItem
{
    const TCrossContentRec& Cross;
    const TContentRec& Content;
    ReportRect Rect;
};

/// A text that is no number adds nothing to a total.
Extended Addend(const Variant& value)
{
    if (value.IsText())
        return NumberTextValue(value.ToString()).value_or(0);
    return value.GetType() == Variant::Type::Bytes ? 0 : value.ToExtended();
}

/// Lays out the rows and columns of a cross-tab group that one page shows.
class CrossBody
{
public:
    explicit CrossBody(PageBuilder& page)
        : m_page(page)
        , m_report(page.Report())
        , m_plan(page.Plan().Cross)
        , m_group(m_plan.Groups[page.Planned().Master])
        , m_rows(page.Planned().Lines)
        , m_firstColumn(page.Planned().FirstColumn)
        , m_columnCount(std::min(m_plan.ColumnsPerPage, static_cast<int>(m_group.Columns.size()) - m_firstColumn))
    {
    }

    void LayOut()
    {
        AddRowItems(CrossKind::RowLabel, &CrossBody::AddRowLabel);
        AddColumnItems(CrossKind::ColumnLabel, &CrossBody::AddColumnLabel);
        AddColumnItems(CrossKind::ColumnNumber, &CrossBody::AddColumnNumber);
        AddRowItems(CrossKind::RowNumber, &CrossBody::AddRowNumber);
        AddRowItems(CrossKind::RowTotal, &CrossBody::AddRowTotal);
        const std::vector<CrossItem> items = Items(CrossKind::Cell);
        for (const CrossItem& item : items)
            AddDataCells(item);
        for (const CrossItem& item : items)
            AddDataFillers(item);
    }

private:
    using SlotFunction = void (CrossBody::*)(const CrossItem&, int slot);

    std::vector<CrossItem> Items(CrossKind kind) const
    {
        std::vector<CrossItem> items;
        for (const TCrossContentRec* item : m_report.CrossItemsOfKind(kind)) {
            if (item->Visible && m_page.ShowsColumn(item->Content))
                items.push_back({*item, item->Content, m_page.ColumnRect(item->Content)});
        }
        return items;
    }

    void AddRowItems(CrossKind kind, SlotFunction add)
    {
        const std::vector<CrossItem> items = Items(kind);
        for (int slot = 0; slot < m_rows.Count(); ++slot) {
            for (const CrossItem& item : items)
                (this->*add)(item, slot);
        }
        for (int slot = m_rows.Count(); m_page.ShowsEmptyRows() && slot < m_page.Areas().Rows(); ++slot) {
            for (const CrossItem& item : items)
                AddFiller(item, m_page.InSlots(item.Rect, {slot, slot + 1}), kind == CrossKind::RowLabel);
        }
    }

    void AddColumnItems(CrossKind kind, SlotFunction add)
    {
        const std::vector<CrossItem> items = Items(kind);
        for (int slot = 0; slot < m_columnCount; ++slot) {
            for (const CrossItem& item : items) {
                if (!Skips(item, slot))
                    (this->*add)(item, slot);
            }
        }
        for (int slot = m_columnCount; slot < m_plan.ColumnsPerPage; ++slot) {
            for (const CrossItem& item : items)
                AddFiller(item, Across(item, slot, slot + 1));
        }
    }

    int RowRecord(int slot) const { return m_group.Rows[m_rows.First + slot]; }

    int ColumnRecord(int slot) const
    {
        return slot < m_columnCount ? m_group.Columns[m_firstColumn + slot] : CrossGroup::kNoRecord;
    }

    bool IsTotal(int slot) const { return ColumnRecord(slot) == CrossGroup::kTotalColumn; }
    bool Skips(const CrossItem& item, int slot) const { return IsTotal(slot) && !item.Cross.SumShow; }

    static bool Merges(const CrossItem& item, int record, int other)
    {
        const TFieldRec* field = item.Content.Field;
        return item.Content.Combine && field && record >= 0 && other >= 0 &&
               SameReportValue(field->At(record), field->At(other));
    }

    ReportRect InRow(const CrossItem& item, const ReportRect& rect, int slot) const
    {
        return m_page.InSlots(rect, {slot, slot + 1}, item.Content.TopPercent, item.Content.BottomPercent);
    }

    /// From and to are counted in column slots.
    ReportRect Across(const CrossItem& item, double from, double to) const
    {
        constexpr int kSnapToEdge = 2;
        const double right = to * m_plan.ColumnWidth;
        ReportRect rect = item.Rect;
        if (right < item.Rect.Width() - kSnapToEdge)
            rect.Right = item.Rect.Left + NearestPixel(right);
        rect.Left = std::min(rect.Right, item.Rect.Left + NearestPixel(from * m_plan.ColumnWidth));
        return rect;
    }

    CrossTabExtent OwnExtent(const CrossItem& item, int slot) const
    {
        const ItemPosition& position =
            IsTotal(slot) && item.Cross.SumAverage ? item.Content.Position2 : item.Content.Position;
        return {position.Left, position.Right};
    }

    ReportRect InColumn(const CrossItem& item, int slot, const CrossTabExtent& extent) const
    {
        return Across(item, slot + extent.From / 100, slot + extent.To / 100);
    }

    /// The total column is known to the host by an index past the last record.
    void Ask(const ReportLayoutHooks::CrossTabHook& hook, const CrossItem& item, int slot, CrossTabExtent& extent) const
    {
        const int record = ColumnRecord(slot);
        if (!hook || record == CrossGroup::kNoRecord)
            return;
        const int index = IsTotal(slot) ? static_cast<int>(m_page.Plan().Rows.Rows.size()) : record;
        hook(m_report, index, extent, item.Cross.ShowEventTag);
    }

    /// None where the host hides the item in this column.
    std::optional<ReportRect> AskedColumn(const CrossItem& item, int slot) const
    {
        CrossTabExtent extent = OwnExtent(item, slot);
        Ask(m_page.Hooks().OnCrossTabLabelShow, item, slot, extent);
        return extent.Show ? std::optional(InColumn(item, slot, extent)) : std::nullopt;
    }

    QString RecordText(const CrossItem& item, int record) const
    {
        const TFieldRec* field = item.Content.Field;
        return field && record >= 0 ? FieldValueText(*field, record, item.Content.ShowInfo, m_report.Numbers)
                                    : QString();
    }

    QString AsValueText(const CrossItem& item, const QString& text) const
    {
        const TFieldRec* field = item.Content.Field;
        return ItemValueText(field ? field->DataType : ReportDataType::String, text, item.Content.ShowInfo,
                             m_report.Numbers);
    }

    /// Over all columns of the group, also those on other pages.
    Extended RowSum(const CrossItem& item, int slot) const
    {
        Extended sum = 0;
        if (const TFieldRec* field = item.Content.Field) {
            for (const CrossGroup::Cell& cell : m_group.RowCells(m_rows.First + slot))
                sum += Addend(field->At(cell.Record));
        }
        return sum;
    }

    QString TotalHeading(const CrossItem& item) const
    {
        const TFieldRec* field = item.Content.Field;
        if (!field || item.Cross.SumKind != CrossSumKind::SummedHeading)
            return AsValueText(item, item.Cross.RowValue);
        Extended sum = 0;
        for (const int record : m_group.Columns)
            sum += Addend(field->At(record));
        return AsValueText(item, FloatToStr(sum));
    }

    QString TotalCell(const CrossItem& item, int rowSlot) const
    {
        switch (item.Cross.SumKind) {
        case CrossSumKind::RowTotal:
        case CrossSumKind::Both:
            return AsValueText(item, FloatToStr(RowSum(item, rowSlot)));
        case CrossSumKind::Plain:
            return AsValueText(item, item.Cross.RowValue);
        default:
            return {};
        }
    }

    void AddRowLabel(const CrossItem& item, int slot)
    {
        if (slot > 0 && Merges(item, RowRecord(slot - 1), RowRecord(slot)))
            return;
        int end = slot + 1;
        while (end < m_rows.Count() && Merges(item, RowRecord(slot), RowRecord(end)))
            ++end;
        const ReportRect rect =
            item.Content.Combine ? m_page.InSlots(item.Rect, {slot, end}) : InRow(item, item.Rect, slot);
        AddValue(item, Cell(item, RecordText(item, RowRecord(slot)), rect));
    }

    void AddColumnLabel(const CrossItem& item, int slot)
    {
        const TContentRec& content = item.Content;
        if (content.Field && content.Field->DataType == ReportDataType::Blob)
            return;
        if (slot > 0 && Merges(item, ColumnRecord(slot - 1), ColumnRecord(slot)))
            return;
        int end = slot + 1;
        while (Merges(item, ColumnRecord(slot), ColumnRecord(end)))
            ++end;

        ReportRect rect = content.Combine ? Across(item, slot, end) : InColumn(item, slot, OwnExtent(item, slot));
        if (!content.Combine) {
            CrossTabExtent extent{static_cast<double>(rect.Top), static_cast<double>(rect.Bottom)};
            Ask(m_page.Hooks().OnCrossTabColShow, item, slot, extent);
            rect.Top = NearestPixel(extent.From);
            rect.Bottom = NearestPixel(extent.To);
        }
        TOutputCellRecord cell =
            Cell(item, IsTotal(slot) ? TotalHeading(item) : RecordText(item, ColumnRecord(slot)), rect);
        if (IsTotal(slot) && content.SpecialWhenSum)
            cell.Border = content.SpecialBorder;
        AddValue(item, std::move(cell));
    }

    void AddColumnNumber(const CrossItem& item, int slot)
    {
        const auto rect = AskedColumn(item, slot);
        if (!rect)
            return;
        const qint64 number = qint64{item.Cross.StartSerialNo} + m_firstColumn + m_numbered[&item.Cross]++;
        AddSerialNumber(item, item.Cross.HasSerialNo ? QString::number(number) : QString(), *rect);
    }

    void AddRowNumber(const CrossItem& item, int slot)
    {
        const qint64 number = qint64{item.Cross.StartSerialNo} + m_rows.First + (item.Cross.HasSerialNo ? slot : 0);
        AddSerialNumber(item, QString::number(number), InRow(item, item.Rect, slot));
    }

    void AddRowTotal(const CrossItem& item, int slot)
    {
        const TShowInfoRec& show = item.Content.ShowInfo;
        const double sum = RequireFinite(RowSum(item, slot));
        const QString text = sum == 0 ? QString() : AffixText(show, FormatReportNumber(sum, show, m_report.Numbers));
        TOutputCellRecord cell = Cell(item, text, InRow(item, item.Rect, slot));
        cell.Figure = true;
        AddValue(item, std::move(cell));
    }

    void AddDataCells(const CrossItem& item)
    {
        for (int row = 0; row < m_rows.Count(); ++row) {
            for (int slot = 0; slot < m_plan.ColumnsPerPage; ++slot) {
                const auto rect = Skips(item, slot) ? std::nullopt : AskedColumn(item, slot);
                if (!rect)
                    continue;
                const int record = m_group.CellRecord(m_rows.First + row, m_firstColumn + slot);
                const QString text = IsTotal(slot) ? TotalCell(item, row) : RecordText(item, record);
                AddValue(item, Cell(item, text, InRow(item, *rect, row)));
            }
        }
    }

    void AddDataFillers(const CrossItem& item)
    {
        if (!m_page.ShowsEmptyRows() && (m_rows.Count() > 0 || m_page.LiftsEmptyRows()))
            return;
        for (int row = m_rows.Count(); row < m_page.Areas().Rows(); ++row) {
            for (int slot = 0; slot < m_plan.ColumnsPerPage; ++slot) {
                if (const auto rect = Skips(item, slot) ? std::nullopt : AskedColumn(item, slot))
                    AddFiller(item, InRow(item, *rect, row));
            }
        }
    }

    static TOutputCellRecord Cell(const CrossItem& item, const QString& text, const ReportRect& rect)
    {
        return ItemCell(item.Content, text, rect, item.Content.ShowInfo, item.Content.Border);
    }

    void AddValue(const CrossItem& item, TOutputCellRecord cell)
    {
        if (const TFieldRec* field = item.Content.Field) {
            cell.Figure = cell.Figure || IsFigureText(field->DataType, cell.Text);
            m_page.AskAboutData(cell, field->ID);
        }
        Add(item, std::move(cell));
    }

    void AddSerialNumber(const CrossItem& item, const QString& number, const ReportRect& rect)
    {
        TOutputCellRecord cell = Cell(item, AffixText(item.Content.ShowInfo, number), rect);
        m_page.AskAboutData(cell, kSerialNumberField);
        Add(item, std::move(cell));
    }

    void Add(const CrossItem& item, TOutputCellRecord cell)
    {
        if (item.Content.Field)
            m_page.AskForFont(cell, item.Content, item.Content.ShowInfo);
        const OuterSides sides = m_page.BodySides(cell.Rect);
        m_page.AddTableCell(std::move(cell), sides);
    }

    void AddFiller(const CrossItem& item, const ReportRect& rect, bool underlined = false)
    {
        OuterSides sides = m_page.BodySides(rect);
        sides.Bottom = underlined;
        m_page.AddTableCell({.Rect = rect, .Border = item.Content.Border}, sides);
    }

    PageBuilder& m_page;
    const ReportTemplate& m_report;
    const CrossTabPlan& m_plan;
    const CrossGroup& m_group;
    IndexRange m_rows;
    int m_firstColumn;
    int m_columnCount;
    std::map<const TCrossContentRec*, int> m_numbered;
};

} // namespace

void LayOutCrossBody(PageBuilder& page)
{
    CrossBody(page).LayOut();
}

} // namespace kovalt
