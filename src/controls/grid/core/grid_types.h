#pragma once

#include <QFlags>
#include <QStringView>

namespace kovalt {

enum TGridOption {
    goRangeSelect = 1 << 0,
    goRowSelect = 1 << 1,
    goColSelect = 1 << 2,
    goRowMoving = 1 << 3,
    goColMoving = 1 << 4,
    goRowSizing = 1 << 5,            // row borders can be dragged in the fixed columns
    goColSizing = 1 << 6,            // column borders can be dragged in the fixed rows
    goAlwaysShowEditor = 1 << 7,     // a text cell opens its editor as soon as it becomes current
    goUnequalRowHeight = 1 << 8,     // without it, sizing one row sizes them all
    goAutoRowHeight = 1 << 9,        // with goUnequalRowHeight and goWarpText, rows fit their text
    goCellNotMaintainData = 1 << 10, // data cells keep no text; it comes from the events and hooks
    goFixedRowShowNo = 1 << 11,      // empty column headers show running numbers
    goFixedColShowNo = 1 << 12,      // empty row headers show running numbers
    goAlwaysShowSelection = 1 << 13,
    goShowTreeLine = 1 << 14, // tree cells draw connecting lines
    goWarpText = 1 << 15,     // cell texts wrap
};
using GridOptions = QFlags<TGridOption>;

constexpr GridOptions operator|(TGridOption a, TGridOption b)
{
    return GridOptions(a) | b;
}

enum TGridOptionEx { goxHideHorzScrollBar = 1 << 0, goxHideVertScrollBar = 1 << 1 };
using GridOptionsEx = QFlags<TGridOptionEx>;

constexpr GridOptionsEx operator|(TGridOptionEx a, TGridOptionEx b)
{
    return GridOptionsEx(a) | b;
}

enum class TGridDir { gdAuto, gdLeft, gdRight, gdUp, gdDown, gdNode, gdNone };
enum class TWqCellStyle { gcsDefault, gcsClassic };
enum class TWqCustomDrawStage { cdPrePaint, cdPostPaint };

/// The part of the grid in which a cell lies.
enum class CellArea { Corner = 0, FixedRow = 1, FixedCol = 2, Data = 3, Outside = 4 };

/// A cell shows its display text; an editor works on its value text.
enum class CellText { Value, Display };

/// Three rows of three. Only the horizontal part affects drawing.
enum class TextAlign {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

/// The horizontal part of the code.
Qt::Alignment ToAlignment(TextAlign code);
/// The code of the middle row with this horizontal alignment.
TextAlign ToTextAlign(Qt::Alignment alignment);

/// "True" or "False", the text of a check-box cell.
QString BoolToCellText(bool value);
bool CellTextToBool(QStringView text);

} // namespace kovalt
