/*
 * Supplies the callbacks by which the layout engine lets the program change a report's pages: cell
 * fonts, cross-tab columns, replaced characters, merged cells and, for two templates, a unit
 * price. MakeLayoutHooks is the way in; it fills the hook set from the helpers above it, and the
 * project type and template title decide whether the price hook is set. What a hook needs later it
 * carries in its own closure.
 */
#include "reporting/sources/engine_hooks.h"

#include "platform/number_format.h"
#include "reporting/catalogue/print_settings.h"
#include "reporting/catalogue/template_file.h"

#include <algorithm>

namespace kovalt {
namespace {

void ReplaceSpecChar(QString& text)
{
    text.replace(u'à', u"m3"_s).replace(u'㎡', u"m2"_s);
}

auto NarrowContentFontSetting(const PrintSettings& settings)
{
    // Font and switch are read once and captured by value, so the hook stays valid after the
    // settings object is gone.
    return [body = settings.WithFont({}, PrintSettings::Part::Body), narrow = settings.IsOn(u"内容窄体输出")](
               TFontRec& font, ReportDataType type, ReportDrawType drawType, bool isPrinting) {
        font.Name = body.Name;
        font.Height = body.Height;
        // Text fields, and all fields while the switch is off, stay in the plain body font.
        if (!narrow || !IsRealType(type))
            return;
        // The narrow face changes height with the output: a body height of 210 becomes 180 in
        // print and 280 in the Reading view, and stays 210 elsewhere.
        font.Name = u"Arial Narrow"_s;
        if (isPrinting)
            font.Height = body.Height * 6 / 7;
        else if (drawType == ReportDrawType::Reading)
            font.Height = body.Height * 4 / 3;
    };
}

// A column whose mark field holds 1.5 is not divided: one of its cells is hidden and the other takes its whole width.
void ShowCrossTabLabel(const ReportTemplate& report, int valueIndex, CrossTabExtent& extent, int showType)
{
    constexpr int kHide = 1;
    constexpr int kWiden = 2;
    const TFieldRec* marks = report.FindFieldByID(kCrossTabMarkField);
    if ((showType != kHide && showType != kWiden) || !marks)
        return;
    // A mark that is not a number counts as 0 and leaves the column divided. Rounding the tenfold
    // value absorbs small errors in a stored 1.5: 1.46 still gives 15, 1.44 gives 14.
    if (Round(StrToFloatDef(marks->At(valueIndex).ToString(), 0) * 10) != 15)
        return;
    if (showType == kHide) {
        extent.Show = false;
    } else {
        extent.From = 0;
        extent.To = 100;
    }
}

// What is measured in yuan costs one yuan.
auto PriceYuanAtOne(int unitField, int priceField)
{
    // The engine passes one cell per call, so the flag carries the unit to the price cell that
    // comes after it. Taking the price clears the flag, and the next row starts afresh. It is a
    // shared pointer so that copies of the hook use one flag.
    return [=, inYuan = std::make_shared<bool>()](QString& text, TFontRec&, int fieldID, const ReportRect&) {
        if (fieldID == unitField && text == u"元")
            *inYuan = true;
        else if (fieldID == priceField && std::exchange(*inYuan, false))
            text = u"1.00"_s;
    };
}

bool Continues(const TOutputCellRecord& left, const TOutputCellRecord& right)
{
    // The edges must meet exactly. Blank neighbours are not joined, though their texts are equal.
    return left.Rect.Top == right.Rect.Top && left.Rect.Bottom == right.Rect.Bottom &&
           left.Rect.Right == right.Rect.Left && !left.Text.isEmpty() && left.Text == right.Text;
}

void MergeEqualCells(TPageItem& page, const QString& reportName)
{
    // The name must be one of these numbers followed directly by the title; cutting the title off
    // leaves the number to look up.
    static const QStringList kNumbers{u"【估辅01表】"_s, u"【概辅01表】"_s, u"【预辅03表】"_s, u"【招辅3表】"_s};
    constexpr QStringView kTitle = u"主要技术标准及工程规模统计表(下半)";
    if (!reportName.endsWith(kTitle) || !kNumbers.contains(reportName.chopped(kTitle.size())))
        return;

    // Of two cells in one place the later comes first.
    std::ranges::reverse(page.Cells);
    // Sorting by top, then left, puts the cells of a row side by side, which the single pass below
    // relies on. It must be stable to keep the reversed order of cells in one place.
    std::ranges::stable_sort(page.Cells, {}, [](const auto& cell) { return std::pair(cell.Rect.Top, cell.Rect.Left); });
    std::vector<TOutputCellRecord> kept;
    for (TOutputCellRecord& cell : page.Cells) {
        // The kept cell grows, so runs join too: 0-10, 10-20 and 20-30 with one text become 0-30.
        if (!kept.empty() && Continues(kept.back(), cell))
            kept.back().Rect.Right = cell.Rect.Right;
        else
            kept.push_back(std::move(cell));
    }
    page.Cells = std::move(kept);
}

} // namespace

ReportLayoutHooks MakeLayoutHooks(const PrintSettings& settings, ProjectType type, const QString& templateFile)
{
    ReportLayoutHooks hooks{.OnContentDisplay = NarrowContentFontSetting(settings),
                            .OnCrossTabLabelShow = ShowCrossTabLabel,
                            .OnReplaceString = ReplaceSpecChar,
                            .OnMergeCellsEvent = MergeEqualCells};
    // The two numbers are the field IDs of unit and price, which differ between the templates. For
    // other titles and project types the event stays unset.
    if (type == ProjectType::OldFeasibilityEstimate) {
        const QString title = TemplateFileTitle(templateFile);
        if (title == u"【05】分项工程估算表(建议估算)")
            hooks.OnFlowDataPrintEvent = PriceYuanAtOne(3, 5);
        else if (title == u"【06】人工及主要材料价格计算表(建议估算)")
            hooks.OnFlowDataPrintEvent = PriceYuanAtOne(2, 4);
    }
    return hooks;
}

} // namespace kovalt
