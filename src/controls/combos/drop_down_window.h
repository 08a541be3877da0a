#pragma once

#include <QFrame>
#include <QVariantAnimation>

#include <optional>

class QBoxLayout;
class QToolButton;

namespace kovalt {

class TDornCustomComboBox;

/// The pop-up of a combo: the hosted control, and on the side away from the combo a strip with OK, cancel and a size
/// grip. A click elsewhere cancels it; one on the combo accepts.
class TDropDownWindow : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kToolStripHeight = 20;

    explicit TDropDownWindow(TDornCustomComboBox& combo);

    bool DroppedBelow() const { return m_droppedBelow; }
    QToolButton& OkButton() const { return *m_ok; }
    QToolButton& CancelButton() const { return *m_cancel; }
    /// Empty without the strip.
    QRect GripRect() const;

    void Host(QWidget& control);
    void RollOut(QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Sizing
    {
        QPoint grabbedAt;
        QRect geometry;
    };

    QToolButton* AddButton(const QString& glyph, const QString& hint, const QColor& color);
    /// Whether the key has closed the window.
    bool PreviewKey(QKeyEvent& event);
    void Reveal(int height);

    TDornCustomComboBox& m_combo;
    QBoxLayout* m_layout;
    QWidget* m_strip;
    QWidget* m_grip;
    QToolButton* m_ok = nullptr;
    QToolButton* m_cancel = nullptr;
    QVariantAnimation m_rolling;
    std::optional<Sizing> m_sizing;
    bool m_droppedBelow = false;
};

} // namespace kovalt
