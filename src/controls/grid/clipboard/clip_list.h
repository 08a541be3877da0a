#pragma once

#include <QListWidget>

namespace kovalt {

/// The floating list of the clipboard history. It never takes the focus, is sized at its edges and dragged by the
/// gutter of numbers.
class TWqPopupListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TWqPopupListBox(QWidget* parent);

    void Fill(const QStringList& entries, int current);

signals:
    void Picked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Edges EdgeAt(QPoint position) const;

    QPoint m_lastDragPosition;
    Qt::Edges m_sizedEdge;
    bool m_dragging = false;
};

} // namespace kovalt
