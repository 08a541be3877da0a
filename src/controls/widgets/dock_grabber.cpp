#include "controls/widgets/dock_grabber.h"

#include "controls/widgets/colors.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace kovalt {

namespace {
constexpr int kDepth = 12;
constexpr int kTitlePadding = 6;
constexpr int kTintPercent = 85;
} // namespace

DockGrabber::DockGrabber(QWidget* parent)
    : QWidget(parent)
{
    SetLook({});
}

void DockGrabber::SetLook(const Look& look)
{
    m_look = look;
    const int depth = look.showTitle ? fontMetrics().height() + kTitlePadding : kDepth;
    const bool horizontal = look.orientation == Qt::Horizontal;
    setMinimumSize(depth, depth);
    setMaximumSize(horizontal ? QWIDGETSIZE_MAX : depth, horizontal ? depth : QWIDGETSIZE_MAX);
    update();
}

QRect DockGrabber::CloseBox() const
{
    if (!m_look.showCloseButton)
        return {};
    return m_look.orientation == Qt::Horizontal ? QRect(width() - height(), 0, height(), height())
                                                : QRect(0, 0, width(), width());
}

QRect DockGrabber::TitleRect() const
{
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    return m_look.orientation == Qt::Horizontal ? inner.adjusted(0, 0, -CloseBox().width(), 0)
                                                : inner.adjusted(0, CloseBox().height(), 0, 0);
}

void DockGrabber::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor tint = palette().color(QPalette::Active, m_look.lit ? QPalette::Highlight : QPalette::Mid);
    const QRect title = TitleRect();
    painter.fillRect(rect(), LightenColor(tint, kTintPercent));
    if (m_look.showTitle)
        painter.drawText(title.adjusted(kTitlePadding, 0, 0, 0), Qt::AlignVCenter, parentWidget()->windowTitle());
    else
        PaintGrip(painter, title);

    if (m_look.showCloseButton) {
        const qreal margin = CloseBox().width() / 3.0;
        const QRectF cross = QRectF(CloseBox()).adjusted(margin, margin, -margin, -margin);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().windowText(), 1.2));
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
}

void DockGrabber::PaintGrip(QPainter& painter, const QRect& title) const
{
    const QColor color = palette().color(m_look.lit ? QPalette::Shadow : QPalette::Dark);
    for (const int inset : {2, 4, 6}) {
        if (m_look.orientation == Qt::Horizontal)
            painter.fillRect(title.left() + title.width() / 4, title.top() + inset, title.width() / 2, 1, color);
        else
            painter.fillRect(title.left() + inset, title.top() + title.height() / 4, 1, title.height() / 2, color);
    }
}

void DockGrabber::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !CloseBox().contains(event->pos()))
        m_pressedAt = event->globalPosition().toPoint();
}

void DockGrabber::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt)
        return;
    const QPoint point = event->globalPosition().toPoint();
    m_dragging = m_dragging || (point - *m_pressedAt).manhattanLength() >= QApplication::startDragDistance();
    if (m_dragging)
        emit Dragged(point, point - *m_pressedAt);
}

void DockGrabber::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->globalPosition().toPoint();
    const std::optional<QPoint> pressedAt = std::exchange(m_pressedAt, std::nullopt);
    if (std::exchange(m_dragging, false))
        emit Dropped(point, point - *pressedAt);
    else if (!pressedAt && CloseBox().contains(event->pos()))
        emit CloseClicked();
}

void DockGrabber::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !CloseBox().contains(event->pos()))
        emit DoubleClicked();
}

} // namespace kovalt
