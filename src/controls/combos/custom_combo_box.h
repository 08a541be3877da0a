#pragma once

#include "platform/errors.h"

#include <QComboBox>
#include <QPointer>

#include <functional>

namespace kovalt {

class TDropDownWindow;

class EDornComboBox : public Error
{
public:
    using Error::Error;
};

/// The office styles are flat: their frame lights up under the mouse and with the focus.
enum class TcbStyle { cbsStandard, cbsOffice2000, cbsOfficeXP };

/// How a combo's window opens. Its size is written back whenever it closes.
class TDornDropDownBox
{
public:
    static constexpr int kMinHeight = 35;

    int Width = 145;
    bool ShowToolBar = true;
    bool AutoSize = true; // widens it to the combo and to the items
    bool Border = true;
    bool Ctl3D = false;

    int Height() const { return m_height; }
    void SetHeight(int height) { m_height = std::max(height, kMinHeight); }
    /// Everything but AutoSize.
    void Assign(const TDornDropDownBox& source);

private:
    int m_height = 150;
};

/// A text with a button that drops down a sizable window holding any control. As a grid's editor it leaves the
/// navigation keys to the grid, and an accepted close-up ends the edit.
///
/// The stock combo box gives it its look and its edit box; the stock list of items stays empty.
class TDornCustomComboBox : public QComboBox
{
    Q_OBJECT

public:
    enum class Closing { Cancel, Accept };

    ~TDornCustomComboBox() override;

    /// After every change of the text, typed or set. A cancelled close-up restores the text silently.
    std::function<void()> OnChanged;
    std::function<void()> OnDropDown;
    std::function<void()> OnCloseUp;

    const QString& Text() const { return m_text; }
    void SetText(const QString& text);
    virtual void Clear() { SetText({}); }

    /// Off, the text cannot be typed and a click anywhere drops the window.
    bool ShowEditor() const { return isEditable(); }
    void SetShowEditor(bool show);
    /// Without the editor, shows the text as selected while the combo has the focus.
    bool ShowHighLight() const { return m_showHighLight; }
    void SetShowHighLight(bool show);
    /// Whether Enter in the window accepts and closes it.
    bool AutoCloseUp() const { return m_autoCloseUp; }
    void SetAutoCloseUp(bool close) { m_autoCloseUp = close; }
    TcbStyle Style() const { return m_style; }
    void SetStyle(TcbStyle style);
    /// Off, the standard style is flat too. `setFrame` takes the border away.
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool on);
    /// Horizontal and vertical.
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);
    /// 0 for the style's own.
    int ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(int width);
    /// Whether the height follows the font.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    /// Whether a text that does not fit is shown as a hint.
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show) { m_showHint = show; }

    TDornDropDownBox& DropDownBox() { return m_box; }
    TDropDownWindow& DropDownWindow() const { return *m_window; }
    QWidget* Control() const { return m_control; }
    bool DroppedDown() const { return m_droppedDown; }
    virtual void DropDown();
    virtual void CloseUp(Closing closing);

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;

protected:
    explicit TDornCustomComboBox(QWidget* parent);

    /// The window becomes its parent.
    void SetControl(QWidget* control);
    /// Stores and shows a text without any event.
    void StoreText(const QString& text);
    /// The text has changed, typed or set.
    virtual void EditChange() { Changed(); }
    void Changed();
    /// The user has typed characters into the edit box.
    virtual void TextTyped() {}
    /// Enter, or the window's OK button.
    virtual void Confirm() { CloseUp(Closing::Accept); }
    /// Sees every key that is pressed in the window.
    virtual void EditKeyDown(QKeyEvent&) {}
    virtual int AdjustDropDownWidth() const { return std::max(m_box.Width, width()); }
    virtual void ShowTextHint();

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TDropDownWindow;

    // These would reach the stock list.
    using QComboBox::addItem;
    using QComboBox::addItems;
    using QComboBox::clear;
    using QComboBox::count;
    using QComboBox::currentIndex;
    using QComboBox::currentText;
    using QComboBox::setCurrentIndex;
    using QComboBox::setCurrentText;
    using QComboBox::setEditable;

    QRect PartRect(QStyle::SubControl part) const;
    void DrawFlatFrame(QPainter& painter, const QStyleOptionComboBox& option) const;
    void DrawText(QPainter& painter) const;

    QString m_text;
    QString m_oldText;
    TDornDropDownBox m_box;
    TDropDownWindow* m_window = nullptr;
    QPointer<QWidget> m_control;
    TcbStyle m_style = TcbStyle::cbsStandard;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_buttonWidth = 0;
    bool m_ctl3D = true;
    bool m_autoSize = false;
    bool m_showHint = true;
    bool m_showHighLight = false;
    bool m_autoCloseUp = true;
    bool m_droppedDown = false;
};

/// Drops down the control that its owner gives it; the owner also sets the text.
class TDornCustomizeComboBox : public TDornCustomComboBox
{
public:
    explicit TDornCustomizeComboBox(QWidget* parent = nullptr);

    using TDornCustomComboBox::SetControl;
};

} // namespace kovalt
