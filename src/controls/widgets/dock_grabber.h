#pragma once

#include <QWidget>

#include <optional>

namespace kovalt {

/// The bar by which a dockable window is dragged and closed. It shows the window's title or a grip.
class DockGrabber : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        Qt::Orientation orientation = Qt::Horizontal;
        bool showCloseButton = true;
        bool lit = true;
        bool showTitle = false;
    };

    explicit DockGrabber(QWidget* parent);

    void SetLook(const Look& look);
    QRect CloseBox() const;

signals:
    void CloseClicked();
    void DoubleClicked();
    /// `offset` is how far the pointer has come since the button was pressed.
    void Dragged(const QPoint& globalPoint, const QPoint& offset);
    void Dropped(const QPoint& globalPoint, const QPoint& offset);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect TitleRect() const;
    void PaintGrip(QPainter& painter, const QRect& title) const;

    Look m_look;
    std::optional<QPoint> m_pressedAt;
    bool m_dragging = false;
};

} // namespace kovalt
