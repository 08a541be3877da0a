/*
 * Paints a bar or point chart with its title, legend, axes, grid and data table. ChartPainter
 * keeps one shrinking rectangle, m_room: the Take methods cut bands off its edges, and what
 * remains is the plot. GroupLeft, Level and the methods built on them read m_room, so they give
 * final positions only after the last band is taken. PaintChart wraps the work in a save and
 * restore of the painter.
 */
#include "reporting/output/chart_painter.h"

#include "platform/number_format.h"
#include "reporting/engine/page/text_measure.h"
#include "reporting/output/cell_painter.h"

#include <QPainter>

#include <algorithm>

namespace kovalt {

namespace {

constexpr QRgb kBackground = 0xF0F0F0;
constexpr QRgb kGridColor = 0xA0A0A0;
constexpr double kGap = 4;
constexpr double kSwatchRoom = 24;
// The side of the square that marks a value in a point chart; half of it is also kept free above
// the plot.
constexpr double kPointSize = 12;

double TextWidth(const QString& text, const TFontRec& font)
{
    return ReportTextMeasure().Width(text, font);
}

/// Paints a chart from the outside in: each decoration takes its band off the room that is left for the plot.
class ChartPainter
{
public:
    ChartPainter(QPainter& painter, const TStatisticGraphic& chart, const ReportRect& rect)
        : m_painter(painter)
        , m_chart(chart)
        , m_settings(chart.Settings)
        , m_scale(chart.Scale())
        , m_labelFont(chart.Settings.LabelFont)
        , m_room(rect.Left, rect.Top, rect.Width(), rect.Height())
    {
        // Rounded down to an even number, 13 to 12, so that half the height is a whole number when
        // labels are centred on a level.
        m_labelFont.Height -= m_labelFont.Height % 2;
    }

    void Paint()
    {
        // Drawn before the clip is set, because the right and bottom edges of the outline fall
        // just outside the rectangle.
        Box(m_room, kBackground);
        m_painter.setClipRect(m_room, Qt::IntersectClip);
        if (!m_settings.Title.isEmpty())
            Text(m_settings.Title, TakeTop(m_settings.TitleFont.Height + 20), m_settings.TitleFont);
        // The legend is placed after the title is taken off, so it is centred in the space below
        // the title.
        PaintLegend();
        // The order of these calls decides the nesting: bands taken earlier lie further out. The
        // bands are only noted here and painted later, when the width and height of the plot are
        // known.
        const QRectF xTitle = TakeBottom(m_settings.XTitle.isEmpty() ? 2 * kGap : m_settings.XTitleFont.Height + 14);
        const QRectF yTitle = TakeLeft(m_settings.YTitle.isEmpty() ? kGap : m_settings.YTitleFont.Height + 14);
        const QRectF table = TakeBottom(m_settings.ShowTable ? m_chart.RowCount() * EntryHeight() : 0);
        const QRectF labels = TakeBottom(m_settings.ShowXLabels ? EntryHeight() + kGap : 0);
        const double scaleWidth = m_settings.ShowYScale ? TextWidth(FloatToStr(m_scale.Top), m_settings.YTitleFont) : 0;
        // The same strip holds the scale's labels and the table's series names, so the wider need
        // wins.
        TakeLeft(std::max(scaleWidth + kGap, m_settings.ShowTable ? LegendWidth() : 0));
        // Room above the plot for the marks over the highest values.
        TakeTop(EntryHeight() + kPointSize / 2);
        TakeRight(3 * kGap);
        // With no room left for a plot, just the background, title and legend appear.
        if (m_room.width() <= 0 || m_room.height() <= 0)
            return;

        // The title takes its height from the band but its width from the plot, so it is centred
        // under the plot and not under the whole chart.
        Text(m_settings.XTitle, {m_room.left(), xTitle.top(), m_room.width(), xTitle.height()}, m_settings.XTitleFont);
        PaintYTitle({yTitle.left(), m_room.top(), yTitle.width(), m_room.height()});
        if (m_settings.ShowTable)
            PaintTable(table);
        // Grid, frame, then values, so that bars and points cover the grid lines.
        PaintGrid();
        PaintAxes(labels);
        PaintSeries();
    }

private:
    QRectF TakeTop(double size) { return Take({0, size, 0, 0}, {m_room.topLeft(), QSizeF(m_room.width(), size)}); }
    QRectF TakeLeft(double size) { return Take({size, 0, 0, 0}, {m_room.topLeft(), QSizeF(size, m_room.height())}); }

    QRectF TakeRight(double size)
    {
        return Take({0, 0, size, 0}, {m_room.right() - size, m_room.top(), size, m_room.height()});
    }

    QRectF TakeBottom(double size)
    {
        return Take({0, 0, 0, size}, {m_room.left(), m_room.bottom() - size, m_room.width(), size});
    }

    // The band arrives already computed from the room as it was before the cut. For a room from 0
    // to 100, TakeTop(30) returns 0 to 30 and leaves 30 to 100.
    QRectF Take(const QMarginsF& margins, const QRectF& band)
    {
        m_room -= margins;
        return band;
    }

    double EntryHeight() const { return m_labelFont.Height + kGap; }
    // The minimum of 1 avoids a division by zero for a chart without categories.
    double GroupWidth() const { return m_room.width() / std::max(1, m_chart.CategoryCount()); }
    // Fractions are allowed: 0.5 gives the middle of the first group.
    double GroupLeft(double category) const { return m_room.left() + category * GroupWidth(); }

    double Level(double value) const
    {
        // Painter coordinates grow downwards, so levels are taken off the bottom. With the plot
        // from 100 to 300 and a top of 40, the value 30 lies at 300 - 0.75 * 200 = 150. Values
        // below zero stay on the base line and values over the top stay at the upper edge.
        return m_room.bottom() - std::clamp(value / m_scale.Top, 0.0, 1.0) * m_room.height();
    }

    double LegendWidth() const
    {
        double widest = 0;
        for (const QString& name : m_chart.SeriesNames)
            widest = std::max(widest, TextWidth(name, m_labelFont));
        return widest + kSwatchRoom;
    }

    // An empty QBrush paints no fill, so callers pass one to get the outline alone.
    void Box(const QRectF& rect, const QBrush& fill)
    {
        m_painter.setPen(Qt::black);
        m_painter.setBrush(fill);
        m_painter.drawRect(rect);
    }

    void Box(const QRectF& rect, QRgb fill) { Box(rect, QColor(fill)); }

    void Line(const QLineF& line, const QColor& color)
    {
        m_painter.setPen(color);
        m_painter.drawLine(line);
    }

    /// Centred on one line, and smaller where the box is too narrow.
    void Text(const QString& text, const QRectF& box, TFontRec font)
    {
        // Shrinking ends at a height of 4 or less even if the text is still too wide. The font is
        // a copy, so the caller's stays as it is.
        while (font.Height > 4 && TextWidth(text, font) > box.width())
            font.Height = std::min(font.Height - 1, static_cast<int>(box.width()) * 2);
        DrawTextLine(m_painter, box.center() - QPointF(TextWidth(text, font), font.Height) / 2, text, font);
    }

    void PaintEntry(int series, QPointF corner)
    {
        const double swatch = m_labelFont.Height - 2;
        Box({corner + QPointF(kGap, 3), QSizeF(swatch, swatch)}, SeriesColor(series));
        // value() gives an empty name where there are fewer names than rows.
        DrawTextLine(m_painter, corner + QPointF(swatch + 2 * kGap, 2), m_chart.SeriesNames.value(series), m_labelFont);
    }

    void PaintLegend()
    {
        const int count = m_chart.RowCount();
        const double width = LegendWidth();
        // Taken before the legend cuts its band, so the legend is centred on the room as it was
        // until then.
        const QPointF centre = m_room.center();
        const double stackTop = centre.y() - count * EntryHeight() / 2;
        const double rowLeft = centre.x() - count * width / 2;
        // The extra 2 per cent is a margin on the outer side, 8 units for a room 400 wide, since
        // the entries start at the band's left edge.
        const double rightRoom = width + m_room.width() * 0.02;

        QPointF corner;
        // Entries go downwards unless the legend is at the top or bottom, where the step becomes
        // one entry's width to the right.
        QPointF step(0, EntryHeight());
        switch (m_settings.LegendPos) {
        case ChartLegend::None:
            // Nothing has been taken off the room yet, so a chart without a legend leaves this
            // space to the plot.
            return;
        case ChartLegend::Left:
            corner = {TakeLeft(width).left(), stackTop};
            break;
        case ChartLegend::Right:
            corner = {TakeRight(rightRoom).left(), stackTop};
            break;
        case ChartLegend::TopRight:
            corner = TakeRight(rightRoom).topLeft() + QPointF(0, kGap);
            break;
        case ChartLegend::Top:
            corner = {rowLeft, TakeTop(EntryHeight() + kGap).top() + kGap};
            step = {width, 0};
            break;
        case ChartLegend::Bottom:
            corner = {rowLeft, TakeBottom(EntryHeight() + kGap).top()};
            step = {width, 0};
            break;
        }
        for (int series = 0; series < count; ++series)
            PaintEntry(series, corner + step * series);
    }

    /// Latin text lies on its side; Chinese stands upright, a character to the line.
    void PaintYTitle(const QRectF& band)
    {
        const QString& title = m_settings.YTitle;
        const TFontRec& font = m_settings.YTitleFont;
        // One character outside ASCII is enough to set the whole title upright.
        if (std::ranges::all_of(title, [](QChar character) { return character.unicode() < 0x80; })) {
            m_painter.save();
            // From the band's bottom left corner, the turn makes x run up the page and y to the
            // right. That is why the box below has the band's height as its width.
            m_painter.translate(band.bottomLeft());
            m_painter.rotate(-90);
            Text(title, {0, 0, band.height(), band.width()}, font);
            m_painter.restore();
            return;
        }
        // UCS-4 keeps a character made of two UTF-16 units in one piece, so it gets one line and
        // not two halves.
        const QList<uint> characters = title.toUcs4();
        const double pitch = font.Height + 2;
        // Centres the column: 4 characters at a pitch of 18 take 72, so it starts 36 above the
        // middle.
        double top = band.center().y() - static_cast<double>(characters.size()) * pitch / 2;
        for (const char32_t character : characters) {
            Text(QString::fromUcs4(&character, 1), {band.left(), top, band.width(), pitch}, font);
            top += pitch;
        }
    }

    void PaintTable(const QRectF& band)
    {
        for (int series = 0; series < m_chart.RowCount(); ++series) {
            const double top = band.top() + series * EntryHeight();
            // The name column reaches from the band's left edge to the plot, and the value cells
            // share the groups' edges, so each value stands under its own category.
            const QRectF name(band.left(), top, m_room.left() - band.left(), EntryHeight());
            Box(name, QBrush());
            PaintEntry(series, name.topLeft());
            for (int category = 0; category < m_chart.CategoryCount(); ++category) {
                const QRectF cell(GroupLeft(category), top, GroupWidth(), EntryHeight());
                Box(cell, QBrush());
                // One unit less on each side makes a long number shrink before it touches the
                // cell's lines.
                Text(FloatToStr(m_chart.GetValue(series, category)), cell.adjusted(1, 0, -1, 0), m_labelFont);
            }
        }
    }

    void PaintGrid()
    {
        const auto vertical = [&](double x) { Line({x, m_room.top(), x, m_room.bottom()}, kGridColor); };
        const auto horizontal = [&](double y) { Line({m_room.left(), y, m_room.right(), y}, kGridColor); };
        for (int category = 0; category < m_chart.CategoryCount(); ++category) {
            if (m_settings.GridXLines)
                vertical(GroupLeft(category));
            if (m_settings.GridXCentres)
                vertical(GroupLeft(category + 0.5));
        }
        // Starts at 1 because level 0 is the plot's lower edge, which PaintAxes draws. With a step
        // of 10, the third round draws the half line at 25 and the full one at 30.
        for (int step = 1; step <= m_scale.StepCount(); ++step) {
            if (m_settings.GridYLines)
                horizontal(Level(step * m_scale.Step));
            if (m_settings.GridYHalves)
                horizontal(Level((step - 0.5) * m_scale.Step));
        }
    }

    void PaintAxes(const QRectF& labels)
    {
        // Drawn after the grid, so the black frame covers grid lines that fall on the edges.
        Box(m_room, QBrush());
        for (int category = 0; m_settings.ShowXLabels && category < m_chart.CategoryCount(); ++category) {
            Text(QString::number(category + 1), {GroupLeft(category), labels.top(), GroupWidth(), labels.height()},
                 m_labelFont);
        }
        for (int step = 1; m_settings.ShowYScale && step <= m_scale.StepCount(); ++step) {
            const QString label = FloatToStr(step * m_scale.Step);
            // The tick ends at the plot's edge, and its label ends 2 units to the left of it,
            // centred on the level.
            const QPointF tick(m_room.left() - kGap, Level(step * m_scale.Step));
            Line({tick, tick + QPointF(kGap, 0)}, Qt::black);
            DrawTextLine(m_painter, tick - QPointF(TextWidth(label, m_labelFont) + 2, m_labelFont.Height / 2.0), label,
                         m_labelFont);
        }
    }

    /// The middle of the top of a value's bar. A bar's width is left free at both ends of each group.
    QPointF Peak(int series, int category) const
    {
        // With 2 series and a group 80 wide, a bar is 80 / 4 = 20 wide. The centres lie at 30 and
        // 50, so the bars fill 20 to 60 and leave 20 free at each end.
        return {GroupLeft(category) + (series + 1.5) * BarWidth(), Level(m_chart.GetValue(series, category))};
    }

    double BarWidth() const { return GroupWidth() / (m_chart.RowCount() + 2); }

    // Goes through one series after another, so later series are painted over earlier ones.
    void ForEachValue(const std::function<void(int series, int category)>& visit) const
    {
        for (int series = 0; series < m_chart.RowCount(); ++series) {
            for (int category = 0; category < m_chart.CategoryCount(); ++category)
                visit(series, category);
        }
    }

    void PaintSeries()
    {
        const bool bars = m_settings.Kind == ChartKind::Bar;
        const QPointF halfPoint(kPointSize / 2, kPointSize / 2);
        ForEachValue([&](int series, int category) {
            const QPointF peak = Peak(series, category);
            if (bars) {
                Box({peak.x() - BarWidth() / 2, peak.y(), BarWidth(), m_room.bottom() - peak.y()}, SeriesColor(series));
                return;
            }
            m_painter.fillRect(QRectF(peak - halfPoint, peak + halfPoint), SeriesColor(series));
            // Each point is joined to the one before it in its series; the first has none.
            if (category > 0)
                Line({Peak(series, category - 1), peak}, SeriesColor(series));
        });
        if (m_settings.ValueMarks != 1)
            return;
        // A second pass over the values, since marks drawn in the first could be covered by later
        // bars or lines.
        ForEachValue([&](int series, int category) {
            const QString value = FloatToStr(m_chart.GetValue(series, category));
            // Half the text's width to the left and its height plus 2 up; points add half their
            // square. At label height 12 the mark starts 14 above a bar and 20 above a point.
            const QPointF lift(TextWidth(value, m_labelFont) / 2, m_labelFont.Height + 2 + (bars ? 0 : halfPoint.y()));
            const QRectF mark(Peak(series, category) - lift, QSizeF(2 * lift.x(), m_labelFont.Height));
            if (mark.top() < m_room.top())
                m_painter.fillRect(mark, QColor(kBackground)); // or the plot's frame would strike it out
            DrawTextLine(m_painter, mark.topLeft(), value, m_labelFont);
        });
    }

    QPainter& m_painter;
    const TStatisticGraphic& m_chart;
    const ChartSettings& m_settings;
    ChartScale m_scale;
    TFontRec m_labelFont;
    // What the bands taken so far have left over; the plot itself once Paint has taken the last
    // one.
    QRectF m_room;
};

} // namespace

QColor SeriesColor(int series)
{
    constexpr QRgb kPalette[] = {0xFB8200, 0x800080, 0x008000, 0xFF0000, 0xFFFF00,
                                 0x0000FF, 0x008080, 0x00ECF5, 0xFFFFE1, 0x808000};
    // Series 12 takes entry 2, the same as series 2. The number must not be negative, as the
    // remainder would then be negative too.
    return kPalette[series % std::ssize(kPalette)];
}

void PaintChart(QPainter& painter, const TStatisticGraphic& chart, const ReportRect& rect)
{
    // The restore also lifts the clip that Paint sets, which would otherwise cut off what is drawn
    // next.
    painter.save();
    ChartPainter(painter, chart, rect).Paint();
    painter.restore();
}

} // namespace kovalt
