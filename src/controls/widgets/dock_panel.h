#pragma once

#include "controls/widgets/dock_grabber.h"
#include "controls/widgets/dockable_window.h"

#include <QFrame>

#include <functional>
#include <optional>

class QSplitter;

namespace kovalt {

/// A site at the edge of a view in which side windows dock, one beside the other.
class TDockPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TDockPanel(QWidget* parent = nullptr);

    /// The edge of the view that the panel lies along. At the top or bottom the grabbers run down the side.
    void SetAlign(Qt::Edge edge);
    bool DockSite() const { return m_dockSite; }
    void SetDockSite(bool accepts) { m_dockSite = accepts; }

    QList<DockableWindow*> DockClients() const;
    int DockClientCount() const;

    bool ShowCloseButton() const { return m_look.showCloseButton; }
    void SetShowCloseButton(bool show);
    /// Whether docked windows show their titles, as floating ones do.
    void SetShowTitles(bool show);
    /// Whether the close button closes the window, which may then still refuse, or merely hides it.
    bool CanCloseDockedControl() const { return m_canCloseDockedControl; }
    void SetCanCloseDockedControl(bool can) { m_canCloseDockedControl = can; }
    /// Whether child widgets that are placed by hand grow and shrink with the panel.
    bool SizeByScale() const { return m_sizeByScale; }
    void SetSizeByScale(bool scale) { m_sizeByScale = scale; }

    std::function<void(bool& accept)> OnCloseBtnClick;
    /// Where on the screen a dragged window is drawn to this panel.
    std::function<void(DockableWindow& client, QRect& influenceRect, bool& canDock)> OnGetSiteInfo;
    /// Where on the screen the window would come to lie.
    std::function<void(DockableWindow& client, QRect& dockRect, bool& accept)> OnDockOver;
    std::function<void(DockableWindow& client, bool& allow)> OnUnDock;

signals:
    void OnDockDrop(kovalt::DockableWindow* client);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class DockableWindow;

    const DockGrabber::Look& GrabberLook() const { return m_look; }
    void UpdateGrabbers();
    void AddClient(DockableWindow& client);
    void CloseClient(DockableWindow& client);
    std::optional<QRect> DockRectFor(DockableWindow& client, const QPoint& globalPoint) const;

    QSplitter* m_zones;
    DockGrabber::Look m_look;
    bool m_dockSite = true;
    bool m_canCloseDockedControl = false;
    bool m_sizeByScale = false;
};

} // namespace kovalt
