/*
 * Draws laid-out report pages with a QPainter, both for output and for previews. Page drawing all
 * ends in DrawPage, which moves and scales the painter and then works in page pixels through three
 * passes: shaded rectangles, cells, and the remaining graphics. The preview functions first fill
 * their area, then DrawSheet puts the paper, if framed, under each page. The order of painting
 * decides what stays visible, since later fills cover earlier ones.
 */
#include "reporting/output/canvas_output.h"

#include "reporting/engine/print_com.h"
#include "reporting/output/cell_painter.h"
#include "reporting/output/chart_painter.h"

#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace kovalt {

namespace {

constexpr QRgb kFace = 0xF0F0F0;
constexpr QPoint kPreviewOrigin(5, 5);

QRect ToQRect(const ReportRect& rect)
{
    return {rect.Left, rect.Top, rect.Width(), rect.Height()};
}

// BrushStyle is an index into the table: 0 is solid, 1 is no fill, 2 is horizontal hatching. A
// number outside 0 to 7 falls back to solid.
QBrush ShapeBrush(const PageShape& shape)
{
    constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                          Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const bool known = shape.BrushStyle >= 0 && shape.BrushStyle < std::ssize(kStyles);
    return {ReportColor(shape.BrushColor), known ? kStyles[shape.BrushStyle] : Qt::SolidPattern};
}

void Draw(QPainter& painter, const PageShape& shape, const ReportRect& rect)
{
    // A shape's pen is never thinner than a pixel; only its style makes it invisible.
    BorderSide pen = shape.Pen;
    // Rounding here comes before the ceil in ReportPen, so a width of 2.4 gives 2 and not 3, and a
    // width of 0 gives 1.
    pen.Width = std::max(1.0, std::nearbyint(pen.Width));
    painter.setPen(ReportPen(pen));
    painter.setBrush(ShapeBrush(shape));
    if (shape.Kind == PictureKind::Line)
        painter.drawLine(rect.Left, rect.Top, rect.Right, rect.Bottom);
    else
        painter.drawRect(ToQRect(rect));
}

void Draw(QPainter& painter, const PagePicture& picture, const ReportRect& rect)
{
    // A missing image shows as a red cross over its rectangle. The early return also leaves out
    // its border.
    if (picture.Image.isNull()) {
        painter.setPen(QPen(Qt::red, 3));
        painter.drawLine(rect.Left, rect.Top, rect.Right, rect.Bottom);
        painter.drawLine(rect.Right, rect.Top, rect.Left, rect.Bottom);
        return;
    }
    // The image is stretched to the rectangle whatever its proportions. The border comes second so
    // that the image does not cover it.
    painter.drawImage(ToQRect(rect), picture.Image);
    DrawCellBorder(painter, rect, picture.Border);
}

void Draw(QPainter& painter, const TStatisticGraphic& chart, const ReportRect& rect)
{
    PaintChart(painter, chart, rect);
}

enum class Layer { UnderCells, OverCells };

// Called once for each layer. Each graphic matches exactly one of the two calls, and within a
// layer the order of page.Graphics is kept.
void DrawGraphics(QPainter& painter, const TPageItem& page, Layer layer)
{
    for (const PageGraphic& graphic : page.Graphics) {
        const auto* shape = std::get_if<PageShape>(&graphic.Content);
        const bool isShading = shape && shape->Kind == PictureKind::Rectangle;
        // Only rectangles count as shading. For a line or a chart isShading is false, which equals
        // the comparison on the right only when the layer is OverCells.
        if (isShading == (layer == Layer::UnderCells))
            std::visit([&](const auto& content) { Draw(painter, content, graphic.Rect); }, graphic.Content);
    }
}

void FillPreview(QPainter& painter, const QRect& area, PreviewStyle style)
{
    if (style == PreviewStyle::Framed)
        ClearBackground(painter, area);
    else
        painter.fillRect(area, Qt::white);
}

void DrawSheet(QPainter& painter, const TPrintComOutputData& data, int page, QPoint origin, double scale,
               PreviewStyle style)
{
    // The paper has to come first, as its white fill would hide a page already drawn.
    if (style == PreviewStyle::Framed)
        DrawPaper(painter, data.Paper(), origin, scale);
    DrawOutputPage(painter, data, page, origin, scale);
}

} // namespace

void DrawPage(QPainter& painter, const TPageItem& page, QPointF origin, double scale)
{
    painter.save();
    const QScopeGuard restore([&] { painter.restore(); });
    // Moving before scaling keeps the origin itself unscaled: with origin (5, 5) and scale 2, page
    // pixel (10, 0) lands at (25, 5).
    painter.translate(origin);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    DrawGraphics(painter, page, Layer::UnderCells);
    // Text follows the border within a cell, but a later cell's border can still run over an
    // earlier cell's text.
    for (const TOutputCellRecord& cell : page.Cells) {
        DrawCellBorder(painter, cell.Rect, cell.Border);
        DrawReportCellText(painter, cell);
    }
    DrawGraphics(painter, page, Layer::OverCells);
}

void DrawOutputPage(QPainter& painter, const TPrintComOutputData& data, int page, QPointF origin, double scale)
{
    if (const auto item = data.Page(page))
        DrawPage(painter, *item, origin, scale);
}

void ClearBackground(QPainter& painter, const QRect& area)
{
    painter.fillRect(area, QColor(kFace));
}

void DrawPaper(QPainter& painter, const OutputPaper& paper, QPoint origin, double scale)
{
    const int shadow = NearestPixel(10 * scale);
    // Sizes are multiplied by the scale here because the painter is not scaled yet; DrawPage does
    // that only for the page's content.
    const QRect sheet(origin,
                      QSize(NearestPixel(paper.PixelWidth() * scale), NearestPixel(paper.PixelHeight() * scale)));
    painter.fillRect(sheet.translated(shadow, shadow), Qt::lightGray);
    // The white fill is one unit smaller on each side, so the black beneath remains as an outline
    // of the same thickness at every scale.
    painter.fillRect(sheet, Qt::black);
    painter.fillRect(sheet.adjusted(1, 1, -1, -1), Qt::white);
}

void PaintPage(QPainter& painter, const TPrintCom& engine, int page, QPointF origin)
{
    // A single page is built, so it is drawn below as page 1 of that output, even when the
    // report's page 7 was asked for. The outline is drawn as page 1 too.
    const TPrintComOutputData data =
        engine.GetPageCount() > 0 ? engine.BuildOutputPages(page, page) : engine.BuildOutline();
    DrawOutputPage(painter, data, 1, origin, engine.Model().Display.Scaling);
}

void DrawPreview(QPainter& painter, const QRect& area, const TPrintComOutputData& data, int page, double scale,
                 PreviewStyle style)
{
    FillPreview(painter, area, style);
    DrawSheet(painter, data, page, area.topLeft() + kPreviewOrigin, scale, style);
}

void DrawPreview(QPainter& painter, const QRect& area, const TPrintComOutputData& data, const PreviewGrid& grid,
                 PreviewStyle style)
{
    constexpr double kRoomAround = 40;
    FillPreview(painter, area, style);

    const QSizeF share(static_cast<double>(area.width()) / grid.Columns,
                       static_cast<double>(area.height()) / grid.Rows);
    const QSizeF paper(data.Paper().PixelWidth(), data.Paper().PixelHeight());
    // The tighter direction sets the scale. For a share of 500 by 800 and paper of 800 by 1100,
    // 1.6 exceeds 1.375, so the width limits and the scale is (500 - 40) / 800 = 0.575.
    const bool widthLimits = paper.width() / share.width() > paper.height() / share.height();
    const double scale =
        widthLimits ? (share.width() - kRoomAround) / paper.width() : (share.height() - kRoomAround) / paper.height();
    // The area is already filled by now, so a share too small for the 40 units of room shows just
    // the background.
    if (grid.Group < 1 || paper.isEmpty() || scale <= 0)
        return;

    // Half the room left over goes on each side, which centres the sheet: 20 units in the limiting
    // direction, more in the other.
    const QSizeF inset = (share - paper * scale) / 2;
    const int perScreen = grid.Rows * grid.Columns;
    // Group 3 of a 2 by 2 grid starts at page (3 - 1) * 4 + 1 = 9. The last screenful ends early
    // when the pages run out.
    for (int cell = 0, page = (grid.Group - 1) * perScreen + 1; cell < perScreen && page <= data.PageCount(); ++cell) {
        const int row = cell / grid.Columns;
        const QPointF corner(cell % grid.Columns * share.width() + inset.width(),
                             row * share.height() + inset.height());
        DrawSheet(painter, data, page++, area.topLeft() + corner.toPoint(), scale, style);
    }
}

} // namespace kovalt
