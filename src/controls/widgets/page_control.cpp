#include "controls/widgets/page_control.h"

#include <QKeyEvent>
#include <QTabBar>

namespace kovalt {

TKvPageControl::TKvPageControl(QWidget* parent)
    : QTabWidget(parent)
{
    SetShowBorder(false);
}

void TKvPageControl::SetShowBorder(bool show)
{
    tabBar()->setVisible(show);
    setDocumentMode(!show);
}

void TKvPageControl::keyPressEvent(QKeyEvent* event)
{
    // Without tabs only the program turns the pages, not Ctrl+Tab.
    if (ShowBorder())
        QTabWidget::keyPressEvent(event);
    else
        event->ignore();
}

} // namespace kovalt
