#pragma once

#include "reporting/engine/page/chart.h"
#include "reporting/engine/template/item_style.h"

#include <QImage>

#include <variant>
#include <vector>

namespace kovalt {

/// The room between a cell's edges and its text.
inline constexpr ReportRect kCellPadding{.Left = 2, .Top = 2, .Right = 1, .Bottom = 1};

/// A text in a box on a page.
struct TOutputCellRecord
{
    QString Text;
    ReportRect Rect;
    TFontRec Font;
    ReportAlign Align = ReportAlign::Centre;
    ItemBorder Border;
    bool Shrink = true;
    bool Wrap = false;
    bool SplitAtBars = true; // "|" starts a new line
    bool InWorkbook = true;
    bool Narrow = false; // 窄行输出: narrow figures, which need a little more room on the right
    bool Figure = false; // the text is a value in the report's number format, which a workbook may hold as a number
    // Where the layout broke the text into lines to fit its column, the same text with only the line breaks of its
    // own, which a workbook's cell wraps by itself; otherwise empty.
    QString TextAsWritten;
    // Where a page break cuts a wrapped text: on the page before the break, the text from this piece to its end as
    // written and the height that its lines after the break take; on a page after it, that the text began above. A
    // sheet that holds both pages shows the text whole in the cell before the break.
    QString RestAsWritten;
    int RestHeight = 0;
    bool BeganAbove = false;
};

/// The room between this cell's edges and its text.
ReportRect CellPadding(const TOutputCellRecord& cell);

/// A line from the top left to the bottom right corner, or a filled rectangle.
struct PageShape
{
    PictureKind Kind = PictureKind::Line;
    BorderSide Pen;
    int BrushColor = 0;
    int BrushStyle = 0;
};

/// Stretched over its rectangle. A null image stands for a file that could not be read.
struct PagePicture
{
    QImage Image;
    ItemBorder Border;
};

/// What a page shows besides its cells. Workbooks leave it out.
struct PageGraphic
{
    ReportRect Rect;
    std::variant<PageShape, PagePicture, TStatisticGraphic> Content;
};

/// One laid-out page, in pixels at 96 to the inch from the corner of the paper. Preview, printer, PDF and workbooks
/// all show this and nothing else.
struct TPageItem
{
    int Number = 0; // in its report, from 1
    std::vector<TOutputCellRecord> Cells;
    std::vector<PageGraphic> Graphics;
    ReportRect Table;  // around the table proper, without titles, heads, tails and page numbers
    int BottomGap = 0; // from the lowest cell down to the bottom margin
};

} // namespace kovalt
