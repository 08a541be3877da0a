#pragma once

#include "reporting/engine/layout/page_builder.h"

namespace kovalt {

// The sections of a page, in the order in which they are laid out.

void LayOutBackground(PageBuilder& page);
/// Vertical columns, titles, table head and column heads.
void LayOutTopBands(PageBuilder& page);
void LayOutCrossBody(PageBuilder& page);
void LayOutFlowBody(PageBuilder& page);
void LayOutTotals(PageBuilder& page);
/// Column foot, table foot and page numbers.
void LayOutBottomBands(PageBuilder& page);
/// Pictures, shapes and charts.
void LayOutGraphics(PageBuilder& page);
void LayOutBillObjects(PageBuilder& page);
void LayOutActiveAreas(PageBuilder& page);

// What the sections share.

/// The sides of the table that an item of a band touches by its left and right position, and by its first layer.
OuterSides SidesAcross(const ItemPosition& position);
OuterSides SidesAcrossAndTop(const ItemPosition& position);

/// The rows of the fields that the page's data rows show.
std::vector<int> DataRowsOfPage(const PageBuilder& page);
/// The sum that a total shows on the page; 0 without a field, and for a master that does not end there.
double TotalAmount(const PageBuilder& page, const TSumRec& total);

bool IsPictureFile(const QString& path);
/// The picture in the file, if it can be read, aligned in the cell of a display object.
void AddCellPicture(PageBuilder& page, const TContentRec& item, const ReportRect& cell, const QString& path);

} // namespace kovalt
