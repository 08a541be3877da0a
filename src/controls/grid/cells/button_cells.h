#pragma once

#include "controls/grid/cells/edit_cell.h"

namespace kovalt {

/// A text cell that shows a button at its right while it is current.
class TWqCustomComboCell : public TWqProEditCell
{
public:
    virtual int GetButtonWidth() const;
    virtual QRect GetButtonRect() const;
    /// Only while the grid has the keyboard: in a grid the user has left, a cell with its button would look like a
    /// list left open.
    bool ShowsButton() const;

    void Draw(QPainter& painter, const QRect& rect) override;
    bool WantsFirstClick() const override { return false; }
    bool WantsKey(int key) const override { return key == Qt::Key_Up || key == Qt::Key_Down; }

protected:
    virtual void DrawButton(QPainter& painter, const QRect& rect) const;
    bool IsPressOnButton(const QMouseEvent& event) const;

private:
    QRect ButtonIn(const QRect& interior) const;
};

/// Its button, Alt+Up and Alt+Down open the editor and drop its list.
class TWqComboCell : public TWqCustomComboCell
{
public:
    void MouseDown(const QMouseEvent& event) override;
    void MouseUp(const QMouseEvent& event) override;
    void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

private:
    bool m_dropOnRelease = false;
};

/// A text cell with a push button, which stays in view beside the editor.
class TWqCustomBtnCell : public TWqCustomComboCell
{
public:
    bool IsPressed() const { return m_pressed; }

    void AdjustEditorRect(QRect& rect) const override;
    void CancelMode() override;
    void MouseDown(const QMouseEvent& event) override;
    void MouseMove(const QMouseEvent& event) override;
    void MouseUp(const QMouseEvent& event) override;

protected:
    void DrawButton(QPainter& painter, const QRect& rect) const override;

private:
    void SetPressed(bool pressed);

    bool m_pressed = false;
    bool m_tracking = false;
};

/// Three dots; fires `OnCellButtonClick` when a press on the button is released on it.
class TWqEllipsisBtnCell : public TWqCustomBtnCell
{
public:
    void MouseUp(const QMouseEvent& event) override;
};

/// An arrow; fires `OnCellButtonClick` as soon as the button is pressed.
class TWqDropDownBtnCell : public TWqCustomBtnCell
{
public:
    void MouseDown(const QMouseEvent& event) override;

protected:
    void DrawButton(QPainter& painter, const QRect& rect) const override;
};

} // namespace kovalt
