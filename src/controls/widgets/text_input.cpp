#include "controls/widgets/text_input.h"

#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/grid.h"
#include "foundation/messages/message_boxes.h"
#include "platform/strings.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTextEdit>

namespace kovalt {
namespace {

QWidget* OpenEditor(TWQGrid& grid)
{
    const bool wasEditing = grid.IsEditing();
    grid.SetEditing(true);
    QWidget* const input = grid.Editor().InputWidget();
    if (!input || wasEditing)
        return input;
    // The editor opens with its text selected, which the character would replace.
    auto* const line = qobject_cast<QLineEdit*>(input);
    if (auto* const text = qobject_cast<QTextEdit*>(input))
        text->moveCursor(QTextCursor::End);
    else if (QLineEdit* const edit = line ? line : input->findChild<QLineEdit*>())
        edit->end(false);
    return input;
}

bool TakesText(const QWidget* widget)
{
    // Item views take input methods too, to search by what is typed.
    return widget && widget->testAttribute(Qt::WA_InputMethodEnabled) && !widget->property("readOnly").toBool() &&
           widget->inputMethodQuery(Qt::ImCursorPosition).isValid();
}

} // namespace

void InsertSpecialChar(QChar character)
{
    const QWidget* const window = QApplication::activeWindow();
    QWidget* target = window ? window->focusWidget() : nullptr;
    if (auto* const grid = qobject_cast<TWQGrid*>(target))
        target = OpenEditor(*grid);
    if (!TakesText(target)) {
        ShowErrorMessage(u"此处无法插入特殊字符"_s);
        return;
    }
    QInputMethodEvent typed;
    typed.setCommitString(character);
    QCoreApplication::sendEvent(target, &typed);
}

QSize AverageCharSize(const QFontMetrics& metrics)
{
    const QString letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s;
    return {metrics.horizontalAdvance(letters) / static_cast<int>(letters.size()), metrics.height()};
}

} // namespace kovalt
