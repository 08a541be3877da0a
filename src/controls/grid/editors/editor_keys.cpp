/*
 * Decides, key by key, whether an in-place text editor or the grid around it handles the input,
 * and strips typed text of what the grid or cell refuses. An editor reports its caret as a
 * CaretPlace and passes the event to FilterEditorKey, which ignores keys meant for the grid and
 * runs the rest through the editor's own handler. Input method commits take a parallel path
 * through FilterEditorInput. Nothing is stored here between events.
 */
#include "controls/grid/editors/editor_keys.h"

#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace kovalt {
namespace {

bool IsAnyOf(int key, std::initializer_list<int> keys)
{
    return std::ranges::find(keys, key) != keys.end();
}

bool Erases(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Backspace || event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut);
}

// CanEditAcceptKey takes the character by reference, so it may replace it, and the replacement is
// what gets appended. The size comparison therefore beeps for dropped characters, not for replaced
// ones. CanEdit is asked last, and a refusal discards the whole text.
QString AcceptedText(TwqCell& cell, const QString& typed)
{
    QString accepted;
    for (QChar character : typed) {
        if (cell.Grid().CanEditAcceptKey(character))
            accepted += character;
    }
    if (accepted.size() != typed.size())
        QApplication::beep();
    return cell.CanEdit() ? accepted : QString();
}

} // namespace

CaretPlace CaretPlace::Of(int selectionStart, int selectionEnd, int length)
{
    // A selection that covers part of the text counts as at an end only if it lies entirely there.
    // In a text of 5, selecting 0 to 2 gives neither end, so Left and Right still collapse the
    // selection in the editor. An empty text is at both ends.
    const bool whole = selectionStart == 0 && selectionEnd == length;
    return {.atStart = whole || selectionEnd == 0, .atEnd = whole || selectionStart == length};
}

CaretPlace CaretPlace::Of(const QLineEdit& edit)
{
    const int length = static_cast<int>(edit.text().size());
    if (edit.hasSelectedText())
        return Of(edit.selectionStart(), edit.selectionEnd(), length);
    return Of(edit.cursorPosition(), edit.cursorPosition(), length);
}

bool IsKeyForGrid(const QKeyEvent& event, CaretPlace caret)
{
    const int key = event.key();
    if (IsAnyOf(key, {Qt::Key_End, Qt::Key_Right}))
        return caret.atEnd;
    if (IsAnyOf(key, {Qt::Key_Home, Qt::Key_Left}))
        return caret.atStart;
    const bool leaves = (key >= Qt::Key_F1 && key <= Qt::Key_F12) ||
                        IsAnyOf(key, {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,
                                      Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Down});
    // Ctrl keeps these keys in the editor, so Ctrl+Enter is not handed over. The caret keys above
    // are judged by position alone, whatever the modifiers.
    return leaves && !event.modifiers().testFlag(Qt::ControlModifier);
}

bool TypesText(const QKeyEvent& event)
{
    // Ctrl with Alt is how some keyboards report AltGr.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool isCommand = modifiers.testFlag(Qt::ControlModifier) != modifiers.testFlag(Qt::AltModifier);
    return !isCommand && !event.text().isEmpty() && event.text().front().category() != QChar::Other_Control;
}

bool IsEditingKey(const QKeyEvent& event)
{
    if (event.modifiers() == Qt::ControlModifier)
        return IsAnyOf(event.key(), {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_Delete});
    return TypesText(event) ||
           IsAnyOf(event.key(), {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter});
}

void FilterEditorKey(TwqCell& cell, QKeyEvent& event, CaretPlace caret, const std::function<void(QKeyEvent*)>& edit)
{
    if (IsKeyForGrid(event, caret)) {
        event.ignore();
        return;
    }
    RunGuarded([&] {
        if (TypesText(event)) {
            // The event's text cannot be changed in place, so a copy with the filtered text goes
            // to the editor.
            QKeyEvent accepted(event.type(), event.key(), event.modifiers(), AcceptedText(cell, event.text()));
            if (!accepted.text().isEmpty()) {
                cell.Grid().MakeCellVisible(cell.Coord());
                edit(&accepted);
            }
        } else if (!Erases(event) || cell.CanEdit()) {
            edit(&event);
        }
    });
    // Accepted even if the text was refused; otherwise Qt would offer the key to the parent
    // widget.
    event.accept();
}

void FilterEditorInput(TwqCell& cell, QInputMethodEvent& event)
{
    QString accepted;
    RunGuarded([&] { accepted = AcceptedText(cell, event.commitString()); });
    event.setCommitString(accepted, event.replacementStart(), event.replacementLength());
    if (!accepted.isEmpty() || !event.preeditString().isEmpty())
        cell.Grid().MakeCellVisible(cell.Coord());
}

void DropPastedLineEnds(QLineEdit& edit)
{
    // The editor is also the connection's context, so the captured reference cannot outlive it.
    // Only a text that ends at the caret with the whole clipboard text is trimmed, by one line
    // break: pasting "abc\r\n" removes 2 characters and leaves "abc".
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [&edit](const QString& text) {
        const QStringView before = QStringView(text).left(edit.cursorPosition());
        if (!before.endsWith(u'\n'))
            return;
        const QString pasted = QGuiApplication::clipboard()->text();
        if (pasted.isEmpty() || !before.endsWith(pasted))
            return;
        const int length = before.endsWith(u"\r\n") ? 2 : 1;
        edit.setSelection(edit.cursorPosition() - length, length);
        edit.del();
    });
}

} // namespace kovalt
