#pragma once

#include <QColor>

namespace kovalt {

class TWQGrid;

/// The colours of a grid's lines and headers, derived from its palette.
struct GridColors
{
    explicit GridColors(const TWQGrid& grid);

    QColor outside;
    QColor line;
    QColor headerLine;
    QColor header;
    QColor litHeader;      // beside the range
    QColor selectedHeader; // of a line that is selected whole
    QColor frame;          // around the range; grey without the focus
};

} // namespace kovalt
