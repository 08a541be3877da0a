/*
 * Fills a label's background with a left-to-right gradient and lets QLabel draw the caption over
 * it. The setters only store a value and schedule a repaint; the paint handler reads the stored
 * colours.
 */
#include "controls/widgets/gradient_label.h"

#include "controls/widgets/colors.h"

#include <QPainter>

namespace kovalt {

TDornGradLabel::TDornGradLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
    , m_colorBegin(LightenColor(palette().highlight().color(), 60))
    , m_colorEnd(palette().window().color())
{
    setTextFormat(Qt::PlainText);
}

void TDornGradLabel::SetColorBegin(const QColor& color)
{
    m_colorBegin = color;
    update();
}

void TDornGradLabel::SetColorEnd(const QColor& color)
{
    m_colorEnd = color;
    update();
}

void TDornGradLabel::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void TDornGradLabel::paintEvent(QPaintEvent* event)
{
    // The fill must precede the base call, or it would cover the text.
    if (!m_transparent) {
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setStops({{0, m_colorBegin}, {1, m_colorEnd}});
        QPainter(this).fillRect(rect(), gradient);
    }
    QLabel::paintEvent(event);
}

} // namespace kovalt
