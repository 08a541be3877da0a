#include "controls/widgets/dockable_window.h"

#include "controls/widgets/dock_grabber.h"
#include "controls/widgets/dock_panel.h"

#include <QBoxLayout>
#include <QRubberBand>
#include <QSizeGrip>

namespace kovalt {

namespace {
constexpr Qt::WindowFlags kFloatingFlags = Qt::Tool | Qt::FramelessWindowHint;
}

DockableWindow::DockableWindow(QWidget& owner)
    : QFrame(&owner, kFloatingFlags)
    , m_owner(owner)
    , m_grabber(new DockGrabber(this))
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_sizeGrip(new QSizeGrip(this))
    , m_outline(new QRubberBand(QRubberBand::Rectangle, &owner))
{
    m_layout->setContentsMargins({});
    m_layout->setSpacing(0);
    m_layout->addWidget(m_grabber);
    m_layout->addWidget(m_sizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);
    m_outline->hide();
    hide();
    UpdateGrabber();

    connect(this, &QObject::destroyed, m_outline, &QObject::deleteLater);
    connect(m_grabber, &DockGrabber::CloseClicked, this, &DockableWindow::CloseClicked);
    connect(m_grabber, &DockGrabber::DoubleClicked, this, &DockableWindow::CaptionDoubleClicked);
    connect(m_grabber, &DockGrabber::Dragged, this, &DockableWindow::Drag);
    connect(m_grabber, &DockGrabber::Dropped, this, &DockableWindow::Drop);
}

void DockableWindow::SetContent(QWidget* content)
{
    m_layout->insertWidget(1, content, 1);
}

TDockPanel* DockableWindow::HostDockSite() const
{
    return m_site;
}

bool DockableWindow::ManualDock(TDockPanel& site)
{
    if (m_site == &site)
        return true;
    const bool shown = !isHidden();
    if (!LeaveSite())
        return false;
    m_site = &site;
    setParent(&site, Qt::Widget);
    site.AddClient(*this);
    UpdateGrabber();
    setVisible(shown);
    emit site.OnDockDrop(this);
    return true;
}

bool DockableWindow::ManualFloat(const QRect& screenRect)
{
    const bool shown = !isHidden();
    if (!LeaveSite())
        return false;
    setParent(&m_owner, kFloatingFlags);
    UpdateGrabber();
    setGeometry(screenRect);
    setVisible(shown);
    return true;
}

bool DockableWindow::LeaveSite()
{
    // The site is let go first, so that a handler that floats the window itself is not asked again.
    TDockPanel* const site = std::exchange(m_site, nullptr);
    bool allow = true;
    if (site && site->OnUnDock)
        site->OnUnDock(*this, allow);
    if (!allow)
        m_site = site;
    return allow;
}

void DockableWindow::UpdateGrabber()
{
    const DockGrabber::Look look = m_site ? m_site->GrabberLook() : DockGrabber::Look{.showTitle = true};
    m_grabber->SetLook(look);
    m_layout->setDirection(look.orientation == Qt::Horizontal ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_sizeGrip->setVisible(Floating());
    setFrameShape(Floating() ? QFrame::StyledPanel : QFrame::NoFrame);
}

void DockableWindow::CloseClicked()
{
    if (m_site)
        m_site->CloseClient(*this);
    else
        close();
}

std::optional<DockableWindow::DropTarget> DockableWindow::DropTargetAt(const QPoint& globalPoint)
{
    for (TDockPanel* site : m_owner.findChildren<TDockPanel*>()) {
        if (const std::optional<QRect> screenRect = site->DockRectFor(*this, globalPoint))
            return DropTarget{site, *screenRect};
    }
    return std::nullopt;
}

QRect DockableWindow::DraggedRect(const QPoint& offset) const
{
    return m_dragStart->translated(offset);
}

void DockableWindow::Drag(const QPoint& globalPoint, const QPoint& offset)
{
    if (!m_dragStart)
        m_dragStart = QRect(mapToGlobal(QPoint()), size());
    if (Floating())
        move(DraggedRect(offset).topLeft());

    const std::optional<DropTarget> target = DropTargetAt(globalPoint);
    const QRect outline = target ? target->screenRect : DraggedRect(offset);
    m_outline->setGeometry({m_owner.mapFromGlobal(outline.topLeft()), outline.size()});
    m_outline->setVisible(target || !Floating());
    m_outline->raise();
}

void DockableWindow::Drop(const QPoint& globalPoint, const QPoint& offset)
{
    const QRect dropped = DraggedRect(offset);
    m_dragStart.reset();
    m_outline->hide();
    if (const std::optional<DropTarget> target = DropTargetAt(globalPoint))
        ManualDock(*target->site);
    else if (!Floating())
        ManualFloat(dropped);
}

} // namespace kovalt
