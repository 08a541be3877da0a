#pragma once

#include <QStatusBar>
#include <QTimer>

class QLabel;
class QProgressBar;

namespace kovalt {

/// The main window's status bar: what is going on and how far it is, the maker and the service telephone.
class StatusDisplay : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusDisplay(QWidget* parent);

    /// Repaints at once. An empty text keeps the one shown.
    void ShowProgress(int position, int maximum, const QString& text);

private:
    void Reset();

    QLabel* m_operation;
    QProgressBar* m_gauge;
    QTimer m_resetTimer;
};

} // namespace kovalt
