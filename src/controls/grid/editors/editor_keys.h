#pragma once

#include <QString>

#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

namespace kovalt {

class TwqCell;

/// Where the caret of a text editor is. A text that is wholly selected is at both ends.
struct CaretPlace
{
    bool atStart = true;
    bool atEnd = true;

    static CaretPlace Of(int selectionStart, int selectionEnd, int length);
    static CaretPlace Of(const QLineEdit& edit);
};

/// Whether an editor hands the key to the grid: keys that leave the cell, and caret keys with nowhere left to go.
bool IsKeyForGrid(const QKeyEvent& event, CaretPlace caret);

/// Whether the key types a printable text, as opposed to running a command.
bool TypesText(const QKeyEvent& event);

/// Whether an open editor keeps the key from the window's shortcuts.
bool IsEditingKey(const QKeyEvent& event);

/// The key handling of a text editor on `cell`: leaves navigation to the grid, and passes to `edit` only what the
/// grid and the cell accept.
void FilterEditorKey(TwqCell& cell, QKeyEvent& event, CaretPlace caret, const std::function<void(QKeyEvent*)>& edit);

/// Leaves in the committed text only what the grid and the cell accept.
void FilterEditorInput(TwqCell& cell, QInputMethodEvent& event);

/// A copied cell ends in a line break, which would be pasted into a one-line editor unseen. This takes it out again.
void DropPastedLineEnds(QLineEdit& edit);

} // namespace kovalt
