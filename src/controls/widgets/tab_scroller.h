#pragma once

#include <QWidget>

class QToolButton;

namespace kovalt {

/// The pair of arrows that a tab strip shows when not all of its tabs fit.
class TDornScroller : public QWidget
{
    Q_OBJECT

public:
    explicit TDornScroller(QWidget* parent = nullptr);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    int Change() const { return m_change; }

    /// A bound that would leave no room between the two is ignored.
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);
    void SetChange(int step) { m_change = step; }

signals:
    /// The position has changed.
    void OnClick();

private:
    QToolButton* AddArrow(Qt::ArrowType arrow, int direction);
    void UpdateArrows();

    int m_min = 0;
    int m_max = 0;
    int m_position = 0;
    int m_change = 1;
    QToolButton* m_left;
    QToolButton* m_right;
};

} // namespace kovalt
