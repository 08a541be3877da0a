#pragma once

#include <QFrame>
#include <QPointer>

#include <optional>

class QBoxLayout;
class QRubberBand;
class QSizeGrip;

namespace kovalt {

class DockGrabber;
class TDockPanel;

/// A side window that either floats above its owner or is docked in one of the owner's dock panels. The user moves it
/// between them by dragging its grabber. It starts floating and hidden.
class DockableWindow : public QFrame
{
    Q_OBJECT

public:
    explicit DockableWindow(QWidget& owner);

    void SetContent(QWidget* content);

    /// The panel that holds the window; null while it floats.
    TDockPanel* HostDockSite() const;
    bool Floating() const { return !HostDockSite(); }

    /// Both keep the window shown or hidden, and fail when the present panel refuses to let it go.
    bool ManualDock(TDockPanel& site);
    bool ManualFloat(const QRect& screenRect);

signals:
    void CaptionDoubleClicked();

private:
    friend class TDockPanel;

    struct DropTarget
    {
        TDockPanel* site;
        QRect screenRect;
    };

    bool LeaveSite();
    void UpdateGrabber();
    void CloseClicked();
    std::optional<DropTarget> DropTargetAt(const QPoint& globalPoint);
    QRect DraggedRect(const QPoint& offset) const;
    void Drag(const QPoint& globalPoint, const QPoint& offset);
    void Drop(const QPoint& globalPoint, const QPoint& offset);

    QWidget& m_owner;
    QPointer<TDockPanel> m_site;
    DockGrabber* m_grabber;
    QBoxLayout* m_layout;
    QSizeGrip* m_sizeGrip;
    QRubberBand* m_outline;
    std::optional<QRect> m_dragStart;
};

} // namespace kovalt
