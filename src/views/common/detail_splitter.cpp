/*
 * Holds the lower pane at a set height while the upper one takes the rest. Dragging the handle
 * only informs the frame; the height reapplied on each resize changes through ShowDetail alone.
 */
#include "views/common/detail_splitter.h"

#include "views/common/project_frame.h"

namespace kovalt {

DetailSplitter::DetailSplitter(ProjectFrame& frame, QWidget* upper, QWidget* lower, QWidget* parent)
    : QSplitter(Qt::Vertical, parent)
{
    addWidget(upper);
    addWidget(lower);
    setChildrenCollapsible(false);
    connect(this, &QSplitter::splitterMoved, this, [this, &frame] { frame.SetDetailHeight(sizes().last()); });
}

void DetailSplitter::ShowDetail(bool shown, int height)
{
    m_detailHeight = height;
    widget(1)->setVisible(shown);
    PlaceHandle();
}

void DetailSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    PlaceHandle();
}

void DetailSplitter::PlaceHandle()
{
    // Zero means no height is set. 400 high with a handle of 5 and a detail of 150 gives 245 and
    // 150.
    if (m_detailHeight > 0)
        setSizes({std::max(1, height() - handleWidth() - m_detailHeight), m_detailHeight});
}

} // namespace kovalt
