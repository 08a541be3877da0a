#pragma once

#include <QLabel>

namespace kovalt {

/// A section heading whose background fades from one colour at the left to another at the right.
class TDornGradLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TDornGradLabel(const QString& caption = {}, QWidget* parent = nullptr);

    QColor ColorBegin() const { return m_colorBegin; }
    void SetColorBegin(const QColor& color);
    QColor ColorEnd() const { return m_colorEnd; }
    void SetColorEnd(const QColor& color);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colorBegin;
    QColor m_colorEnd;
    bool m_transparent = false;
};

} // namespace kovalt
