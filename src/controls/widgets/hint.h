#pragma once

#include <QLabel>
#include <QTimer>

#include <memory>

namespace kovalt {

/// Shows a message at a chosen point for a while, apart from the tool tips that follow the mouse.
class TDornHint : public QObject
{
    Q_OBJECT

public:
    explicit TDornHint(QObject* parent = nullptr);

    /// How many milliseconds the hint stays.
    int HintPause() const { return m_timer.interval(); }
    void SetHintPause(int milliseconds) { m_timer.setInterval(milliseconds); }
    QFont Font() const { return m_window->font(); }
    void SetFont(const QFont& font) { m_window->setFont(font); }
    void SetTextColor(const QColor& color);

    void ShowHintAt(const QString& text, const QPoint& screenPoint);
    void HideHint();
    const QLabel& Window() const { return *m_window; }

private:
    std::unique_ptr<QLabel> m_window;
    QTimer m_timer;
};

/// Says below the field why it refused a key. The hint takes neither the focus nor the keys typed after it, as a
/// message box would.
void ShowRefusalBelow(QWidget& field, const QString& text);

} // namespace kovalt
