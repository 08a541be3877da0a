/*
 * Hosts a combo's control in a pop-up with a strip of two buttons and a size grip. The combo opens
 * it through RollOut, which picks the side, sets the geometry and may uncover the window step by
 * step with a mask. Keys from the control's filter and from the window itself meet in PreviewKey;
 * they, the buttons and presses outside end in the combo's Confirm or close-up, which hides the
 * window. The side chosen in RollOut also governs the layout, the mask, the dragging and the
 * painting until the next opening.
 */
#include "controls/combos/drop_down_window.h"

#include "controls/combos/custom_combo_box.h"
#include "controls/grid/editors/popup_panel.h"
#include "controls/widgets/window_animation.h"
#include "foundation/messages/guarded.h"
#include "platform/strings.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QToolButton>

namespace kovalt {
namespace {

using Closing = TDornCustomComboBox::Closing;

// The smallest size that dragging allows. Its height equals the least that the combo's box stores,
// so a dragged height is written back unchanged.
constexpr QSize kMinSize{100, TDornDropDownBox::kMinHeight};
constexpr int kRollMilliseconds = 60;

} // namespace

TDropDownWindow::TDropDownWindow(TDornCustomComboBox& combo)
    : QFrame(&combo, Qt::Popup)
    , m_combo(combo)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_strip(new QWidget(this))
    , m_grip(new QWidget(m_strip))
{
    setAttribute(Qt::WA_WindowPropagation);
    m_layout->setContentsMargins({});
    // Leaves the one-pixel gap in which paintEvent draws the line between control and strip.
    m_layout->setSpacing(1);
    // Without this the layout would impose a minimum size on the window.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_layout->addWidget(m_strip);

    m_strip->setFixedHeight(kToolStripHeight - 1);
    // Giving the layout its parent installs it on the strip, which AddButton relies on, so this
    // has to come before the buttons.
    auto* const row = new QHBoxLayout(m_strip);
    row->setContentsMargins(1, 0, 0, 0);
    row->setSpacing(0);
    m_ok = AddButton(u"✓"_s, u"确定"_s, Qt::darkCyan);
    m_cancel = AddButton(u"×"_s, u"取消"_s, palette().color(QPalette::ButtonText));
    m_grip->setFixedSize(kToolStripHeight, kToolStripHeight - 1);
    row->addStretch();
    row->addWidget(m_grip);
    connect(m_ok, &QToolButton::clicked, this, [this] { RunGuarded([this] { m_combo.Confirm(); }); });
    // Needs no guard here, because hidePopup has its own.
    connect(m_cancel, &QToolButton::clicked, &combo, &QComboBox::hidePopup);

    m_rolling.setDuration(kRollMilliseconds);
    connect(&m_rolling, &QVariantAnimation::valueChanged, this, [this](const QVariant& to) { Reveal(to.toInt()); });
    connect(&m_rolling, &QVariantAnimation::finished, this, &QWidget::clearMask);
}

QToolButton* TDropDownWindow::AddButton(const QString& glyph, const QString& hint, const QColor& color)
{
    auto* const button = new QToolButton(m_strip);
    button->setText(glyph);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A click on the button leaves the focus in the hosted control.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kToolStripHeight + 2, kToolStripHeight - 1);
    QPalette colors = button->palette();
    colors.setColor(QPalette::ButtonText, color);
    button->setPalette(colors);
    m_strip->layout()->addWidget(button);
    return button;
}

QRect TDropDownWindow::GripRect() const
{
    // The grip's geometry is relative to the strip, so it is shifted into the window's
    // coordinates. With the strip hidden the result is empty and no press can start a resize.
    return m_strip->isHidden() ? QRect() : m_grip->geometry().translated(m_strip->pos());
}

// The control goes in before the strip and takes all the stretch; the Ignored policy lets it
// shrink or grow to whatever the window has. It becomes the window's child, and the filter shows
// the window its keys first.
void TDropDownWindow::Host(QWidget& control)
{
    m_layout->insertWidget(0, &control, 1);
    control.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    control.show();
    control.installEventFilter(this);
}

void TDropDownWindow::RollOut(QSize size)
{
    const TDornDropDownBox& box = m_combo.DropDownBox();
    const QRect anchor(m_combo.mapToGlobal(QPoint()), m_combo.size());
    const QScreen* const screen = QGuiApplication::screenAt(anchor.center());
    // There may be no screen at the combo's centre, for instance when it is partly off the
    // desktop; the combo's own screen then serves.
    const QRect room = (screen ? screen : m_combo.screen())->geometry();
    size = size.boundedTo(room.size());
    setGeometry({PopupPosition(size, anchor, Qt::AlignLeft, room), size});
    // With the combo's top at 700, a window at 724 counts as below and one at 550 as above.
    m_droppedBelow = y() >= anchor.top();

    setFrameStyle(!box.Border ? int{NoFrame} : StyledPanel | (box.Ctl3D ? Raised : Plain));
    m_layout->setDirection(m_droppedBelow ? QBoxLayout::TopToBottom : QBoxLayout::BottomToTop);
    m_strip->setVisible(box.ShowToolBar);
    m_grip->setCursor(m_droppedBelow ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    // Undoes what a press on the combo may have set at the last closing.
    setAttribute(Qt::WA_NoMouseReplay, false);
    if (GetWindowAnimation()) {
        m_rolling.setStartValue(kToolStripHeight);
        m_rolling.setEndValue(size.height());
        m_rolling.start();
    }
    show();
    if (QWidget* const control = m_combo.Control())
        control->setFocus(Qt::PopupFocusReason);
}

void TDropDownWindow::Reveal(int shown)
{
    // The window has its full size from the start and only the mask grows, away from the combo.
    // Above it, with height 150 and 40 shown, the mask covers rows 110 to 149.
    setMask(QRect(0, m_droppedBelow ? 0 : height() - shown, width(), shown));
}

bool TDropDownWindow::PreviewKey(QKeyEvent& event)
{
    const int key = event.key();
    RunGuarded([&] {
        if (key == Qt::Key_Escape || (key == Qt::Key_Up && event.modifiers().testFlag(Qt::AltModifier)))
            m_combo.CloseUp(Closing::Cancel);
        else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (m_combo.AutoCloseUp() || !focusWidget()))
            m_combo.Confirm();
        m_combo.EditKeyDown(event);
    });
    // True once the window is closed, so the filter keeps the closing key from the hosted control.
    return !m_combo.DroppedDown();
}

bool TDropDownWindow::eventFilter(QObject*, QEvent* event)
{
    return event->type() == QEvent::KeyPress && isVisible() && PreviewKey(static_cast<QKeyEvent&>(*event));
}

void TDropDownWindow::keyPressEvent(QKeyEvent* event)
{
    // The filter has seen the keys that the hosted control passes on.
    if (!m_combo.Control() || focusWidget() != m_combo.Control())
        PreviewKey(*event);
    event->accept();
}

// As a pop-up the window also receives presses outside it. One on the combo accepts, one elsewhere
// cancels, and one on the grip records the starting point and geometry.
void TDropDownWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint onScreen = event->globalPosition().toPoint();
    if (GripRect().contains(event->pos())) {
        m_sizing = {onScreen, geometry()};
    } else if (!rect().contains(event->pos())) {
        // Passed on to the combo, the press would drop the window again.
        const bool onCombo = m_combo.rect().contains(m_combo.mapFromGlobal(onScreen));
        setAttribute(Qt::WA_NoMouseReplay, onCombo);
        RunGuarded([&] { m_combo.CloseUp(onCombo ? Closing::Accept : Closing::Cancel); });
    }
}

void TDropDownWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_sizing)
        return;
    // Measured from the start of the drag, not from the last move, so going past the minimum size
    // and back loses nothing.
    const QPoint moved = event->globalPosition().toPoint() - m_sizing->grabbedAt;
    const QRect& from = m_sizing->geometry;
    const QSize size = (from.size() + QSize(moved.x(), m_droppedBelow ? moved.y() : -moved.y())).expandedTo(kMinSize);
    // The edge next to the combo stays put. Above the combo, a window with top 100 and height 150
    // that is dragged up by 20 gets height 170 and top 249 + 1 - 170 = 80.
    setGeometry({{from.left(), m_droppedBelow ? from.top() : from.bottom() + 1 - size.height()}, size});
}

void TDropDownWindow::mouseReleaseEvent(QMouseEvent*)
{
    m_sizing.reset();
}

void TDropDownWindow::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_strip->isHidden())
        return;
    QPainter painter(this);
    const QRect strip = m_strip->geometry();
    painter.fillRect(strip.left(), m_droppedBelow ? strip.top() - 1 : strip.bottom() + 1, strip.width(), 1,
                     palette().mid());
    QStyleOptionSizeGrip grip;
    grip.initFrom(this);
    grip.rect = GripRect().adjusted(3, 2, -2, -2);
    grip.corner = m_droppedBelow ? Qt::BottomRightCorner : Qt::TopRightCorner;
    style()->drawControl(QStyle::CE_SizeGrip, &grip, &painter, this);
}

void TDropDownWindow::hideEvent(QHideEvent*)
{
    // Stopping early does not emit finished, so the mask has to be cleared here or the next
    // opening could be clipped.
    m_rolling.stop();
    clearMask();
    m_sizing.reset();
    // The window system closes a pop-up when another program comes to the front.
    if (m_combo.DroppedDown())
        m_combo.hidePopup();
}

} // namespace kovalt
