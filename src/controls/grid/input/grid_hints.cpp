/*
 * Puts tool tips over a grid. Hover stores the mouse position and restarts a pause; when that runs
 * out, HintAt builds a hint, first from the view's handler and then from a cell text that is cut
 * off, and Show puts it up. Sizes and refused keys skip the pause. Hide ends both the pause and
 * the tip.
 */
#include "controls/grid/input/grid_hints.h"

#include "controls/grid/grid.h"
#include "controls/grid/painting/cell_text.h"
#include "foundation/messages/guarded.h"
#include "platform/strings.h"

#include <QToolTip>

namespace kovalt {
namespace {

constexpr int kUsualPause = 100;
constexpr double kMillimetresPerInch = 25.4;

// Hints show what users typed, which a tool tip would otherwise read as markup.
QString AsMarkup(const GridHint& hint)
{
    // Pairs of \r\n go first, or each would become two line breaks.
    const QString text = hint.text.toHtmlEscaped().replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    // Measures the raw text, since an escaped "&lt;" would count as four characters.
    const int width = QFontMetrics(QToolTip::font()).size(Qt::TextExpandTabs, hint.text).width();
    if (hint.maxWidth <= 0 || width <= hint.maxWidth)
        return u"<p style='white-space:pre'>%1</p>"_s.arg(text);
    // The text goes in last, so a "%1" that a user typed is not taken for a place marker.
    return u"<table width='%1'><tr><td style='white-space:pre-wrap'>%2</td></tr></table>"_s.arg(hint.maxWidth)
        .arg(text);
}

} // namespace

QString SizeHintText(Qt::Orientation along, int pixels, int dotsPerInch)
{
    // 100 pixels at 96 dots per inch give 100 * 25.4 / 96, shown as 26.46.
    return u" %1: %2毫米  (%3 像数) "_s.arg(along == Qt::Horizontal ? u"宽度"_s : u"高度"_s)
        .arg(pixels * kMillimetresPerInch / dotsPerInch, 0, 'f', 2)
        .arg(pixels);
}

void TellUnlessFigureKey(TWQGrid& grid, QChar key, FigureKind kind)
{
    if (!IsFigureKey(key) && key.isPrint())
        TellRefusedKey(grid, kind);
}

void TellRefusedKey(TWQGrid& grid, FigureKind kind)
{
    grid.Hints().TellAtCell({grid.GetCurrentCol(), grid.GetCurrentRow()}, FigureHint(kind));
}

GridHints::GridHints(TWQGrid& grid)
    : m_grid(grid)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(kUsualPause);
    m_pause.callOnTimeout([this] { RunGuarded([this] { Show(HintAt(m_position)); }); });
}

void GridHints::Hover(QPoint position)
{
    m_position = position;
    m_pause.start();
}

void GridHints::Hide()
{
    m_pause.stop();
    // Leaves a tool tip alone that this object did not show.
    if (std::exchange(m_shown, false))
        QToolTip::hideText();
}

void GridHints::ShowSize(Qt::Orientation along, int pixels, QPoint position)
{
    Show({.text = SizeHintText(along, pixels, m_grid.logicalDpiY()), .position = position});
}

void GridHints::TellAtCell(QPoint cell, const QString& text)
{
    // Otherwise a pending hover hint could replace this one.
    m_pause.stop();
    const QRect rect = m_grid.GetCellsRect(CellRect::Of(cell));
    Show({.text = text, .position = rect.bottomLeft()});
}

GridHint GridHints::HintAt(QPoint position) const
{
    TwqCell* found = m_grid.GetCellAtPos(position);
    if (!found || m_grid.Selection().HitTest(position) != RangeHit::None)
        return {};
    // Keeps the cell alive while the view's handler runs.
    const auto cell = found->shared_from_this();
    const QRect rect = cell->GetPixelRect();
    GridHint hint{.maxWidth = m_grid.window()->width(), .position = position, .cursorRect = rect.adjusted(1, 1, 0, 0)};
    Fire(m_grid.OnShowHint, cell->Coord(), hint);
    if (hint.canShow)
        return hint;

    const QString text = cell->ShowsText() ? cell->GetDisplayText() : QString();
    const int width = QFontMetrics(cell->Font().font).horizontalAdvance(text) + cell->TextIndent();
    // Also cut when it runs out of the viewport: with the cell at 180, a width of 60 ends at 240,
    // past a viewport of 200.
    const bool cut = width > TextWidthIn(rect.width()) || rect.left() + width > m_grid.viewport()->width();
    hint.text = cut ? text : QString();
    hint.position = rect.topLeft();
    return hint;
}

void GridHints::Show(const GridHint& hint)
{
    if (hint.text.isEmpty() || !m_grid.isVisible())
        return;
    QWidget* viewport = m_grid.viewport();
    QToolTip::showText(viewport->mapToGlobal(hint.position), AsMarkup(hint), viewport, hint.cursorRect);
    m_shown = true;
}

} // namespace kovalt
