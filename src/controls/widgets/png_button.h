#pragma once

#include <QAbstractButton>

namespace kovalt {

enum class TPNGButtonStyle { pbsDefault, pbsFlat, pbsNoFrame };
enum class TImageLayout { pilImageAbove, pilImageBellow, pilImageLeft, pilImageRight };

/// The pictures, arrangement and caption colours of a picture button.
struct PngButtonLook
{
    QImage ImageNormal;
    QImage ImageDown;
    QImage ImageOver;
    TPNGButtonStyle ButtonStyle = TPNGButtonStyle::pbsDefault;
    TImageLayout Layout = TImageLayout::pilImageLeft;
    int Spacing = 4; // between a picture at the left and the caption
    QColor MouseEnterColor = QColor(0x80, 0x00, 0xFF);
    QColor MouseLeaveColor; // the palette's text colour when invalid
    QColor MouseDownColor = Qt::red;
};

/// A button with a picture for each state; without a frame it reads as a link.
class TVrkPNGBtn : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TVrkPNGBtn(QWidget* parent = nullptr, const PngButtonLook& look = {});

    const PngButtonLook& Look() const { return m_look; }
    void SetLook(const PngButtonLook& look);
    const QImage& DisabledImage() const { return m_disabledImage; }

    QSize sizeHint() const override;

signals:
    void OnMouseEnter();
    void OnMouseExit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Placement
    {
        QPoint image;
        QPoint caption;
    };

    const QImage& CurrentImage() const;
    QColor CaptionColor() const;
    QSize CaptionSize() const;
    Placement Place(const QSize& image) const;
    void PaintFrame(QPainter& painter) const;

    PngButtonLook m_look;
    QImage m_disabledImage;
    bool m_hot = false;
};

} // namespace kovalt
