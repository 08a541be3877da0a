#pragma once

#include "foundation/messages/progress_display.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kovalt {

/// The borderless window with the gauge of a long operation. It steps aside while a dialog waits for the user.
class TProgressForm : public QWidget
{
    Q_OBJECT

public:
    explicit TProgressForm(QWidget* owner);

    /// Draws the state at once, since long operations do not return to the event loop.
    void Present(const ProgressState& state);

signals:
    /// The user asks to stop an operation that allows it.
    void CancelClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void BuildLayout();
    void CentreOnOwner();
    void AwaitExposure();

    QLabel* m_title;
    QLabel* m_percent;
    QProgressBar* m_gauge;
    QLabel* m_message;
    QLabel* m_timeNeeded;
    QPushButton* m_cancel;
    bool m_isBlocked = false;
};

} // namespace kovalt
