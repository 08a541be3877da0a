/*
 * Paints a button from a picture, a caption and an optional frame, all described by one look
 * structure. Mouse events maintain a hot flag; together with the enabled and pressed states it
 * selects picture, caption colour and frame at each repaint. SetLook prepares the faded picture
 * for the disabled state once, so painting only has to choose. Size hint and placement work in the
 * same device-independent units.
 */
#include "controls/widgets/png_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace kovalt {

namespace {

constexpr int kPressOffset = 2;
constexpr int kRightImageGap = 5;

QImage Faded(const QImage& image)
{
    // A null picture has no pixels to fade, and in one with a colour table setPixel expects a
    // table index rather than a colour, so both are returned unchanged.
    if (image.isNull() || image.colorCount() > 0)
        return image;
    // This format stores colour not multiplied by alpha, so the alpha can be cut alone: an opaque
    // 255 becomes 85.
    QImage faded = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faded.height(); ++y) {
        for (int x = 0; x < faded.width(); ++x) {
            const QRgb pixel = faded.pixel(x, y);
            faded.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel) / 3));
        }
    }
    return faded;
}

QSize SizeOf(const QImage& image)
{
    // A picture 64 pixels wide with a device pixel ratio of 2 counts as 32 here, the width it
    // takes up when drawn.
    return image.deviceIndependentSize().toSize();
}

} // namespace

TVrkPNGBtn::TVrkPNGBtn(QWidget* parent, const PngButtonLook& look)
    : QAbstractButton(parent)
{
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    resize(73, 73);
    SetLook(look);
}

void TVrkPNGBtn::SetLook(const PngButtonLook& look)
{
    m_look = look;
    m_disabledImage = Faded(look.ImageNormal);
    updateGeometry();
    update();
}

QSize TVrkPNGBtn::sizeHint() const
{
    const QSize image = SizeOf(m_look.ImageNormal);
    const QSize caption = CaptionSize();
    QSize content = image.expandedTo(caption);
    if (m_look.Layout == TImageLayout::pilImageAbove || m_look.Layout == TImageLayout::pilImageBellow)
        content.setHeight(image.height() + caption.height());
    else
        content.setWidth(image.width() + caption.width() + std::max(m_look.Spacing, kRightImageGap));
    return content.grownBy({6, 4, 6, 4});
}

const QImage& TVrkPNGBtn::CurrentImage() const
{
    if (!isEnabled())
        return m_disabledImage;
    // A pressed button without a picture for that state falls through to the hover picture, and
    // from there to the normal one.
    if (isDown() && !m_look.ImageDown.isNull())
        return m_look.ImageDown;
    return m_hot && !m_look.ImageOver.isNull() ? m_look.ImageOver : m_look.ImageNormal;
}

QColor TVrkPNGBtn::CaptionColor() const
{
    if (isDown())
        return m_look.MouseDownColor;
    if (isEnabled() && m_hot && isActiveWindow())
        return m_look.MouseEnterColor;
    // A disabled button, or a look without a valid leave colour, takes the text colour of the
    // palette.
    return isEnabled() && m_look.MouseLeaveColor.isValid() ? m_look.MouseLeaveColor : palette().windowText().color();
}

QSize TVrkPNGBtn::CaptionSize() const
{
    return text().isEmpty() ? QSize(0, 0) : fontMetrics().size(Qt::TextShowMnemonic, text());
}

TVrkPNGBtn::Placement TVrkPNGBtn::Place(const QSize& image) const
{
    const QSize caption = CaptionSize();
    // The sideways part of the press offset sits in the centred positions. Stacked layouts keep it
    // and move right and down; side-by-side layouts overwrite x and move down only.
    const int press = isDown() ? kPressOffset : 0;
    const auto centred = [&](const QSize& part) {
        return QPoint((width() - part.width()) / 2 + press, (height() - part.height()) / 2);
    };
    const int stackTop = (height() - image.height() - caption.height()) / 2;
    const int spareWidth = width() - image.width() - caption.width();

    Placement at{centred(image), centred(caption)};
    switch (m_look.Layout) {
    case TImageLayout::pilImageAbove:
        at.image.setY(stackTop);
        at.caption.setY(stackTop + image.height());
        break;
    case TImageLayout::pilImageBellow:
        at.caption.setY(stackTop);
        at.image.setY(stackTop + caption.height());
        break;
    case TImageLayout::pilImageLeft:
        // In a button 100 wide with a picture of 32, a caption of 40 and spacing 4, the spare
        // width is 28, so the picture starts at 12 and the caption at 48.
        at.image.setX((spareWidth - m_look.Spacing) / 2);
        at.caption.setX(at.image.x() + image.width() + m_look.Spacing);
        break;
    case TImageLayout::pilImageRight:
        at.caption.setX(spareWidth / 2);
        at.image.setX(at.caption.x() + caption.width() + kRightImageGap);
        break;
    }
    return {at.image + QPoint(0, press), at.caption + QPoint(0, press)};
}

void TVrkPNGBtn::PaintFrame(QPainter& painter) const
{
    if (m_look.ButtonStyle == TPNGButtonStyle::pbsDefault) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        // The style draws only the bevel, as picture and caption are placed by this class.
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    } else if (m_look.ButtonStyle == TPNGButtonStyle::pbsFlat && isEnabled() && (m_hot || isDown())) {
        qDrawShadePanel(&painter, rect(), palette(), isDown());
    }
}

void TVrkPNGBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFrame(painter);
    const QImage& image = CurrentImage();
    const Placement at = Place(SizeOf(image));
    painter.drawImage(at.image, image);
    painter.setPen(CaptionColor());
    painter.drawText(QRect(at.caption, CaptionSize()), Qt::TextShowMnemonic, text());
}

void TVrkPNGBtn::enterEvent(QEnterEvent*)
{
    if (!isEnabled())
        return;
    emit OnMouseEnter();
    m_hot = true;
    update();
}

void TVrkPNGBtn::leaveEvent(QEvent*)
{
    if (isEnabled())
        emit OnMouseExit();
    // Cleared even when disabled; otherwise a button disabled under the pointer would still look
    // hot once enabled again.
    m_hot = false;
    update();
}

} // namespace kovalt
