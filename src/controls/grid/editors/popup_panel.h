#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>

namespace kovalt {

/// A panel that drops down, at its own size, under a control or a cell. Give it a layout and children as usual.
class TWqPopupPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TWqPopupPanel(QWidget* parent = nullptr);

    /// On, the panel takes the focus and closes on a click elsewhere. Off, the focus stays where it is, so that the
    /// user can go on typing. Applies from the next opening.
    bool AutoClose() const { return m_autoClose; }
    void SetAutoClose(bool autoClose) { m_autoClose = autoClose; }

    /// `align` tells which edges line up with the anchor's: left, right or centre.
    void Popup(QWidget* anchor, Qt::Alignment align = Qt::AlignLeft);
    /// `rect` is in the anchor's coordinates: for a cell, its pixel rectangle in the grid's viewport.
    void PopupAtRect(QWidget* anchor, const QRect& rect, Qt::Alignment align = Qt::AlignLeft);
    void ClosePopup();
    bool IsPopupOpen() const { return m_state == State::Open; }

    std::function<void()> BeforeClose;
    /// Fired from the event loop, after whatever closed the panel has returned.
    std::function<void()> OnClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class State { Idle, Open, Closed };

    void FocusFirstChild();
    void Release();

    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_anchorWindow;
    State m_state = State::Idle;
    bool m_autoClose = true;
};

/// Where a pop-up goes: under `anchor`, or above it when the screen ends first.
QPoint PopupPosition(QSize size, const QRect& anchor, Qt::Alignment align, const QRect& screen);

} // namespace kovalt
