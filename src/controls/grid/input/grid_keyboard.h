#pragma once

#include "controls/grid/core/grid_types.h"

#include <QPoint>
#include <QTimer>

class QInputMethodEvent;
class QKeyEvent;

namespace kovalt {

class TWQGrid;

/// What keys and input methods do to a grid.
class GridKeyboard
{
public:
    explicit GridKeyboard(TWQGrid& grid);

    void Handle(QEvent& event);
    /// A key that the open editor did not want.
    void KeyFromEditor(QKeyEvent& event);

    /// Moving the focus makes an input method drop what it holds. So when a composition opens the editor, the grid
    /// keeps the focus and passes everything on until the composition is over.
    bool IsComposing() const { return m_composing; }
    void EndComposition();

private:
    void KeyPress(QKeyEvent& event);
    void KeyRelease(QKeyEvent& event);
    void Compose(QInputMethodEvent& event);
    void HandFocusToEditor();

    /// These return whether the key was used.
    bool KeyDown(int& key, Qt::KeyboardModifiers modifiers);
    bool RunKey(int key, Qt::KeyboardModifiers modifiers);
    bool RunClipboardKey(int key);
    bool Escape();
    void Move(TGridDir direction);
    void Arrow(TGridDir direction, Qt::KeyboardModifiers modifiers);
    void Page(int direction, Qt::KeyboardModifiers modifiers);
    void Jump(QPoint corner, Qt::KeyboardModifiers modifiers);

    TWQGrid& m_grid;
    QTimer m_compositionOver;
    bool m_composing = false;
};

} // namespace kovalt
