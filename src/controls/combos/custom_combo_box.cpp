/*
 * Keeps a text of its own beside the stock combo box and drops a separate window instead of the
 * stock list. Typing and SetText meet in SetText, which stores the text and reports it through
 * EditChange, while StoreText changes it silently. DropDown remembers the text and opens the
 * window; CloseUp saves the window's size and, when cancelled, puts the text back. The flag
 * m_droppedDown guards both against running twice and also steers the painting. Without an edit
 * box the combo paints the text itself.
 */
#include "controls/combos/custom_combo_box.h"

#include "controls/combos/drop_down_window.h"
#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/editors/editor_keys.h"
#include "controls/grid/grid_events.h"
#include "controls/widgets/colors.h"
#include "foundation/messages/guarded.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStylePainter>
#include <QTextDocument>
#include <QToolTip>

namespace kovalt {
namespace {

constexpr int kUsualWidth = 145;
constexpr int kAutoSizePadding = 8;
constexpr int kTextMargin = 2;
constexpr int kPressedLightness = 42;

/// Gives the button the width that the combo wants.
class ButtonWidthStyle : public QProxyStyle
{
public:
    // Wraps a new style made by name, because a proxy takes ownership of a style object passed to
    // it and the application's own must not be given away. The combo is made the parent because
    // setStyle does not take ownership.
    explicit ButtonWidthStyle(TDornCustomComboBox& combo)
        : QProxyStyle(QApplication::style()->name())
        , m_combo(combo)
    {
        setParent(&combo);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_ComboBox || m_combo.ButtonWidth() <= 0)
            return rect;
        // For a combo 145 wide and a button width of 20, the button starts at 144 - 20 = 124 and
        // the edit field ends at 123.
        const int buttonLeft = option->rect.right() - m_combo.ButtonWidth();
        if (part == SC_ComboBoxArrow)
            rect.setLeft(buttonLeft);
        else if (part == SC_ComboBoxEditField)
            rect.setRight(buttonLeft - 1);
        return rect;
    }

private:
    const TDornCustomComboBox& m_combo;
};

} // namespace

void TDornDropDownBox::Assign(const TDornDropDownBox& source)
{
    // The assignment overwrites the whole object, so the target's own setting is kept aside and
    // put back.
    const bool autoSize = AutoSize;
    *this = source;
    AutoSize = autoSize;
}

// NoInsert keeps Enter from adding the text to the stock list, and WA_Hover brings the repaints
// that the flat frame needs as the mouse enters and leaves.
TDornCustomComboBox::TDornCustomComboBox(QWidget* parent)
    : QComboBox(parent)
{
    m_window = new TDropDownWindow(*this);
    setInsertPolicy(QComboBox::NoInsert);
    setAttribute(Qt::WA_Hover);
    SetShowEditor(true);
    resize(TDornCustomComboBox::sizeHint());
}

TDornCustomComboBox::~TDornCustomComboBox()
{
    // With the flag down, a hide event during the deletion does not call hidePopup. The window
    // goes here, while the combo's members that it refers to still exist, and takes the control it
    // hosts with it.
    m_droppedDown = false;
    delete m_window;
}

void TDornCustomComboBox::SetText(const QString& text)
{
    if (text == m_text)
        return;
    StoreText(text);
    EditChange();
}

void TDornCustomComboBox::StoreText(const QString& text)
{
    // The member is set before the edit box: setText emits textChanged, which calls SetText, and
    // that returns at once because the texts are already equal. In the other order a cancelled
    // close-up would fire OnChanged.
    m_text = text;
    if (lineEdit() && lineEdit()->text() != text) {
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(0);
    }
    update();
}

void TDornCustomComboBox::Changed()
{
    Fire(OnChanged);
}

void TDornCustomComboBox::SetShowEditor(bool show)
{
    if (show == isEditable())
        return;
    // Turning the editor on creates a new edit box, so the alignment, the text and the connection
    // have to be set up again each time.
    setEditable(show);
    if (!show)
        return;
    setCompleter(nullptr);
    lineEdit()->setAlignment(m_alignment);
    StoreText(m_text);
    connect(lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { RunGuarded([&] { SetText(text); }); });
}

void TDornCustomComboBox::SetShowHighLight(bool show)
{
    m_showHighLight = show;
    update();
}

void TDornCustomComboBox::SetStyle(TcbStyle style)
{
    m_style = style;
    update();
}

void TDornCustomComboBox::SetCtl3D(bool on)
{
    m_ctl3D = on;
    update();
}

void TDornCustomComboBox::SetAlignment(Qt::Alignment alignment)
{
    // A value with only a horizontal part gets centred vertically: AlignRight becomes AlignRight
    // with AlignVCenter.
    m_alignment = alignment & Qt::AlignVertical_Mask ? alignment : alignment | Qt::AlignVCenter;
    if (lineEdit())
        lineEdit()->setAlignment(m_alignment);
    update();
}

void TDornCustomComboBox::SetButtonWidth(int width)
{
    if (std::exchange(m_buttonWidth, width) == width)
        return;
    // The style reads ButtonWidth() whenever it is asked, so one installation serves later widths
    // too. A style already set on the combo is left in place.
    if (!testAttribute(Qt::WA_SetStyle))
        setStyle(new ButtonWidthStyle(*this));
    // The edit box is a child widget, which a repaint alone would not move.
    if (lineEdit())
        lineEdit()->setGeometry(PartRect(QStyle::SC_ComboBoxEditField));
    update();
}

void TDornCustomComboBox::SetAutoSize(bool on)
{
    m_autoSize = on;
    // Lifts the limits of an earlier setFixedHeight, so that switching off frees the height.
    // Switched on, a font 16 high gives 16 + 8 = 24.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (on)
        setFixedHeight(fontMetrics().height() + kAutoSizePadding);
}

QSize TDornCustomComboBox::sizeHint() const
{
    return {kUsualWidth, QComboBox::sizeHint().height()};
}

// The combo is refused as its own control, since it is the window's parent. A replaced control is
// hidden but stays the window's child. Null leaves the window without a control.
void TDornCustomComboBox::SetControl(QWidget* control)
{
    if (control == this)
        return;
    if (m_control)
        m_control->hide();
    m_control = control;
    if (control)
        m_window->Host(*control);
}

void TDornCustomComboBox::DropDown()
{
    if (std::exchange(m_droppedDown, true))
        return;
    m_oldText = m_text;
    update();
    // With AutoSize the window is at least as wide as the combo: a stored width of 145 under a
    // combo of 200 opens at 200.
    m_window->RollOut({m_box.AutoSize ? AdjustDropDownWidth() : m_box.Width, m_box.Height()});
    Fire(OnDropDown);
}

void TDornCustomComboBox::CloseUp(Closing closing)
{
    // The flag must fall before the window is hidden: hideEvent calls hidePopup while it is up,
    // and that would turn an accepted close-up into a cancelled one.
    if (!std::exchange(m_droppedDown, false))
        return;
    if (closing == Closing::Cancel)
        StoreText(m_oldText);
    m_box.Width = m_window->width();
    m_box.SetHeight(m_window->height());
    m_window->hide();
    update();
    Fire(OnCloseUp);
    // Only an accepted close-up ends the grid's edit; after a cancelled one the cell stays in
    // editing.
    if (TWqEditor* const host = TWqEditor::Of(this); host && closing == Closing::Accept)
        host->Finish(EditResult::Save);
}

void TDornCustomComboBox::showPopup()
{
    RunGuarded([this] { DropDown(); });
}

void TDornCustomComboBox::hidePopup()
{
    RunGuarded([this] { CloseUp(Closing::Cancel); });
}

void TDornCustomComboBox::ShowTextHint()
{
    // The text is converted so that any markup in it shows as plain characters.
    if (fontMetrics().horizontalAdvance(m_text) > PartRect(QStyle::SC_ComboBoxEditField).width())
        QToolTip::showText(mapToGlobal(QPoint()), Qt::convertFromPlainText(m_text), this);
}

bool TDornCustomComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_showHint && toolTip().isEmpty()) {
        ShowTextHint();
        return true;
    }
    return QComboBox::event(event);
}

void TDornCustomComboBox::changeEvent(QEvent* event)
{
    // The fixed height was worked out from the old font, so it is set anew.
    if (event->type() == QEvent::FontChange && m_autoSize)
        SetAutoSize(true);
    QComboBox::changeEvent(event);
}

void TDornCustomComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    if (alt && event->key() == Qt::Key_Down) {
        showPopup();
    } else if (alt && event->key() == Qt::Key_Up) {
        // Does nothing when the window is closed, as CloseUp then returns at once.
        RunGuarded([this] { CloseUp(Closing::Accept); });
    } else if (IsKeyForGrid(*event, TWqEditor::Of(this) && lineEdit() ? CaretPlace::Of(*lineEdit())
                                                                      : CaretPlace{!lineEdit(), !lineEdit()})) {
        event->ignore(); // for the grid, or the dialog's buttons
    } else {
        // The base class goes first, so TextTyped finds the new text already stored.
        QComboBox::keyPressEvent(event);
        if (lineEdit() && TypesText(*event))
            RunGuarded([this] { TextTyped(); });
    }
}

void TDornCustomComboBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (!lineEdit())
        return;
    QComboBox::inputMethodEvent(event);
    // Text still being composed does not count as typed; only a commit with no composition left
    // does.
    if (!event->commitString().isEmpty() && event->preeditString().isEmpty())
        RunGuarded([this] { TextTyped(); });
}

void TDornCustomComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && (!lineEdit() || PartRect(QStyle::SC_ComboBoxArrow).contains(event->pos())))
        showPopup();
}

void TDornCustomComboBox::wheelEvent(QWheelEvent* event)
{
    // The wheel is left to the parent, so scrolling past does not change the combo.
    event->ignore();
}

QRect TDornCustomComboBox::PartRect(QStyle::SubControl part) const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, part, this);
}

void TDornCustomComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.state.setFlag(QStyle::State_On, m_droppedDown);
    if (m_style == TcbStyle::cbsStandard && m_ctl3D && hasFrame())
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
    else
        DrawFlatFrame(painter, option);
    if (!lineEdit())
        DrawText(painter);
}

void TDornCustomComboBox::DrawFlatFrame(QPainter& painter, const QStyleOptionComboBox& option) const
{
    const bool active = isEnabled() && (underMouse() || hasFocus() || m_droppedDown);
    const QColor lit = palette().color(m_style == TcbStyle::cbsOfficeXP ? QPalette::Highlight : QPalette::Dark);
    QStyleOption arrow = option;
    arrow.rect = PartRect(QStyle::SC_ComboBoxArrow) & rect();
    painter.fillRect(rect(), palette().base());
    if (active)
        painter.fillRect(arrow.rect, m_droppedDown ? LightenColor(lit, kPressedLightness) : palette().button());
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    if (hasFrame()) {
        painter.setPen(active ? lit : palette().color(QPalette::Mid));
        // The outline lies one pixel beyond a rectangle's width and height, so without the -1 its
        // right and bottom edges would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TDornCustomComboBox::DrawText(QPainter& painter) const
{
    const QRect field = PartRect(QStyle::SC_ComboBoxEditField);
    // While the window is down the text is not shown as selected, even if the combo has the focus.
    const bool lit = m_showHighLight && isEnabled() && hasFocus() && !m_droppedDown;
    if (lit)
        painter.fillRect(field, palette().highlight());
    painter.setPen(palette().color(lit ? QPalette::HighlightedText : QPalette::Text));
    const QRect inner = field.adjusted(kTextMargin, 0, -kTextMargin, 0);
    painter.drawText(inner, m_alignment.toInt() | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, inner.width()));
}

TDornCustomizeComboBox::TDornCustomizeComboBox(QWidget* parent)
    : TDornCustomComboBox(parent)
{
}

} // namespace kovalt
