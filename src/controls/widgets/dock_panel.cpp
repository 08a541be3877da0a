#include "controls/widgets/dock_panel.h"

#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace kovalt {

TDockPanel::TDockPanel(QWidget* parent)
    : QFrame(parent)
    , m_zones(new QSplitter(Qt::Vertical, this))
{
    m_zones->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_zones);
}

void TDockPanel::SetAlign(Qt::Edge edge)
{
    const bool lying = edge == Qt::TopEdge || edge == Qt::BottomEdge;
    m_zones->setOrientation(lying ? Qt::Horizontal : Qt::Vertical);
    m_look.orientation = lying ? Qt::Vertical : Qt::Horizontal;
    UpdateGrabbers();
}

QList<DockableWindow*> TDockPanel::DockClients() const
{
    return m_zones->findChildren<DockableWindow*>(Qt::FindDirectChildrenOnly);
}

int TDockPanel::DockClientCount() const
{
    return static_cast<int>(DockClients().size());
}

void TDockPanel::SetShowCloseButton(bool show)
{
    m_look.showCloseButton = show;
    UpdateGrabbers();
}

void TDockPanel::SetShowTitles(bool show)
{
    m_look.showTitle = show;
    UpdateGrabbers();
}

void TDockPanel::UpdateGrabbers()
{
    for (DockableWindow* client : DockClients())
        client->UpdateGrabber();
}

void TDockPanel::AddClient(DockableWindow& client)
{
    m_zones->addWidget(&client);
}

void TDockPanel::CloseClient(DockableWindow& client)
{
    bool accept = true;
    if (OnCloseBtnClick)
        OnCloseBtnClick(accept);
    if (!accept)
        return;
    if (m_canCloseDockedControl)
        client.close();
    else
        client.hide();
}

std::optional<QRect> TDockPanel::DockRectFor(DockableWindow& client, const QPoint& globalPoint) const
{
    // An empty panel has no width, so it reaches a little beyond itself; one on a hidden page does not reach at all.
    constexpr int kReach = 10;
    if (!m_dockSite || (parentWidget() && !parentWidget()->isVisible()))
        return std::nullopt;

    QRect dockRect(mapToGlobal(QPoint()), size());
    QRect influence = dockRect.adjusted(-kReach, -kReach, kReach, kReach);
    bool accept = true;
    if (OnGetSiteInfo)
        OnGetSiteInfo(client, influence, accept);
    if (!accept || !influence.contains(globalPoint))
        return std::nullopt;
    if (OnDockOver)
        OnDockOver(client, dockRect, accept);
    return accept ? std::optional(dockRect) : std::nullopt;
}

void TDockPanel::enterEvent(QEnterEvent*)
{
    m_look.lit = true;
    UpdateGrabbers();
}

void TDockPanel::leaveEvent(QEvent*)
{
    m_look.lit = false;
    UpdateGrabbers();
}

void TDockPanel::resizeEvent(QResizeEvent* event)
{
    const QSize old = event->oldSize();
    if (!m_sizeByScale || old.isEmpty())
        return;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<QSplitter*>(child) && !child->isWindow()) {
            child->resize(qRound(qreal(child->width()) * width() / old.width()),
                          qRound(qreal(child->height()) * height() / old.height()));
        }
    }
}

} // namespace kovalt
