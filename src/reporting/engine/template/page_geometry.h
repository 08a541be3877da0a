#pragma once

#include "reporting/engine/template/template_document.h"

// The page of a template and the areas on it, from the values that both storage forms hold. A value of the wrong shape
// changes nothing; a number that is none throws.

namespace kovalt {

// Gives the value of a key of one section; empty when there is none.
using SectionValues = std::function<QString(QStringView key)>;

// 主表信息: name, version, display options, page, unit, margins and data source. Without page information the page is
// A4.
void ReadMainTable(ReportTemplate& report, const SectionValues& values, TemplateForm form);

// 层数; throws unless it is at least 1.
int LayerCount(const QString& text);

// Gives a band its 高度 and 层数 and puts it with its top, or its bottom, at an edge.
void PlaceBandBelow(ReportBand& band, int top, const ReportPageSetup& page, const SectionValues& values,
                    TemplateForm form);
void PlaceBandAbove(ReportBand& band, int bottom, const ReportPageSetup& page, const SectionValues& values,
                    TemplateForm form);

// Between the column heads and the totals, unless absoluteArea (绝对区域) has four groups.
void PlaceFlowArea(ReportTemplate& report, const QString& absoluteArea);
// Divides the flow area into rows of that height in template units. XML templates stretch the rows to fill the area;
// INI templates cut the area to the rows.
void FitFlowRows(ReportTemplate& report, const QString& rowHeightText, TemplateForm form);
// Divides the flow area again into rows of at least that many pixels, as FitFlowRows would; rows that are already
// that high stay as they are.
void GrowFlowRows(FlowArea& flow, int rowHeight);

// 页面信息 and 页边距 as they are stored.
QString PageInfoText(const ReportPageSetup& page);
QString MarginsText(const ReportPageSetup& page);

} // namespace kovalt
