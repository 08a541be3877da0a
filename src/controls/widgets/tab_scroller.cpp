/*
 * Steps a position between two bounds with a pair of arrow buttons and signals each real change.
 * An arrow is enabled only while there is room to move in its direction.
 */
#include "controls/widgets/tab_scroller.h"

#include <QToolButton>

#include <algorithm>

namespace kovalt {

namespace {
constexpr int kArrowSize = 16;
}

TDornScroller::TDornScroller(QWidget* parent)
    : QWidget(parent)
    , m_left(AddArrow(Qt::LeftArrow, -1))
    , m_right(AddArrow(Qt::RightArrow, 1))
{
    // The arrows overlap by one pixel, which makes the whole 31 wide instead of 32.
    m_right->move(kArrowSize - 1, 0);
    setFixedSize(2 * kArrowSize - 1, kArrowSize);
    UpdateArrows();
}

QToolButton* TDornScroller::AddArrow(Qt::ArrowType arrow, int direction)
{
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setFixedSize(kArrowSize, kArrowSize);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, direction] { SetPosition(m_position + direction * m_change); });
    return button;
}

void TDornScroller::SetMin(int min)
{
    if (min < m_max)
        m_min = min;
    UpdateArrows();
}

void TDornScroller::SetMax(int max)
{
    if (max > m_min)
        m_max = max;
    UpdateArrows();
}

void TDornScroller::SetPosition(int position)
{
    // With a maximum of 5, a step of 3 from 4 ends at 5.
    position = std::clamp(position, m_min, m_max);
    // Setting the present position is silent, so an owner may write it back without causing
    // another signal.
    if (position == m_position)
        return;
    m_position = position;
    UpdateArrows();
    emit OnClick();
}

void TDornScroller::UpdateArrows()
{
    m_left->setEnabled(m_position > m_min);
    m_right->setEnabled(m_position < m_max);
}

} // namespace kovalt
