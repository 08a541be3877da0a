#pragma once

#include "reporting/engine/page/output_data.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace kovalt {

class TPrintCom;

// Everything here leaves the painter as it found it. Positions are in the painter's units, which are page pixels times
// the scale.

/// Draws a page with the corner of its paper at the origin.
void DrawPage(QPainter& painter, const TPageItem& page, QPointF origin = {}, double scale = 1);
/// Nothing for a page that the output does not have.
void DrawOutputPage(QPainter& painter, const TPrintComOutputData& data, int page, QPointF origin = {},
                    double scale = 1);

/// The grey around the paper.
void ClearBackground(QPainter& painter, const QRect& area);
/// A white sheet with an outline and a shadow.
void DrawPaper(QPainter& painter, const OutputPaper& paper, QPoint origin, double scale);

/// Draws the pages of the engine's report, or its outline when it has none, at the engine's scaling.
void PaintPage(QPainter& painter, const TPrintCom& engine, int page, QPointF origin = {});

enum class PreviewStyle { Plain, Framed };

/// One page at the top left of the area.
void DrawPreview(QPainter& painter, const QRect& area, const TPrintComOutputData& data, int page, double scale,
                 PreviewStyle style);

/// A screenful of pages, row by row, each as large as its share of the area allows.
struct PreviewGrid
{
    int Rows = 1;
    int Columns = 1;
    int Group = 1; // which screenful, from 1
};

void DrawPreview(QPainter& painter, const QRect& area, const TPrintComOutputData& data, const PreviewGrid& grid,
                 PreviewStyle style);

} // namespace kovalt
