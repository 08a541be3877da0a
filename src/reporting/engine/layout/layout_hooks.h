#pragma once

#include "reporting/engine/page/page_item.h"
#include "reporting/engine/template/report_template.h"

#include <functional>

namespace kovalt {

/// Why a font is asked for: while a template is read, or for a cell of a page.
enum class ReportDrawType { Reading = -1, Output = 9 };

/// What a cross-tab hook may change about the cell it is asked about.
struct CrossTabExtent
{
    double From = 0;
    double To = 0;
    bool Show = true;
};

/// The host's say in how pages are laid out. Any of them may be unset.
///
/// An output keeps the hooks it was made with and calls them whenever it lays out a page, in any order and perhaps more
/// than once. Only OnFlowDataPrintEvent may remember earlier cells: while it is set, all pages are laid out at once
/// and in order.
struct ReportLayoutHooks
{
    /// The report is the one being laid out, valueIndex a row of its fields and showType the item's 显示事件标示.
    using CrossTabHook =
        std::function<void(const ReportTemplate& report, int valueIndex, CrossTabExtent& extent, int showType)>;

    std::function<void(const QString& reportName, int totalPages, int currentPage)> OnProgress;
    /// Every flow and cross-tab cell with a field; serial numbers come with the field ID -1.
    std::function<void(QString& text, TFontRec& font, int fieldID, const ReportRect& rect)> OnFlowDataPrintEvent;
    /// Items with 窄行输出.
    std::function<void(TFontRec& font, ReportDataType dataType, ReportDrawType drawType, bool isPrinting)>
        OnContentDisplay;
    /// Column numbers and data cells: their left and right, in percent of the column.
    CrossTabHook OnCrossTabLabelShow;
    /// Column labels: their top and bottom, in page pixels.
    CrossTabHook OnCrossTabColShow;
    /// The text of every cell, last of all.
    std::function<void(QString& text)> OnReplaceString;
    /// The finished page, before it gets its frame lines.
    std::function<void(TPageItem& page, const QString& reportName)> OnMergeCellsEvent;
};

} // namespace kovalt
