/*
 * Shows messages, notices, long texts and questions as modal dialogs. Each one is built over the
 * window that PromptOwner finds, run by RunModal and asked for its result before it is destroyed.
 */
#include "controls/prompts/dialog_prompts.h"

#include "controls/prompts/file_picker.h"
#include "controls/prompts/message_dialogs.h"
#include "controls/prompts/text_input_dialog.h"

#include <QApplication>
#include <QMainWindow>
#include <QScopeGuard>

namespace kovalt {
namespace {

// A prompt may interrupt work that shows the busy cursor.
bool RunModal(QDialog& dialog)
{
    // Override cursors form a stack, so the arrow is removed only if it was put there, also when
    // the dialog throws.
    const bool isBusy = QApplication::overrideCursor() != nullptr;
    if (isBusy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto restore = qScopeGuard([isBusy] {
        if (isBusy)
            QApplication::restoreOverrideCursor();
    });
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

DialogPrompts::DialogPrompts()
    : m_scope(*this)
{
}

Answer DialogPrompts::ShowMessage(const Message& message)
{
    MessageWindow box(message, PromptOwner());
    RunModal(box);
    // Read however the window was closed, as the result of RunModal is not used here.
    return box.GivenAnswer();
}

bool DialogPrompts::ShowNotice(const QString& text, bool canSuppress)
{
    TAdvMsgDlg dialog(text, canSuppress, PromptOwner());
    RunModal(dialog);
    return dialog.IsSuppressed();
}

void DialogPrompts::ShowLongText(const QString& caption, const QString& text)
{
    TShowMemoForm form(caption, text, PromptOwner());
    RunModal(form);
}

std::optional<QString> DialogPrompts::AskText(const TextRequest& request)
{
    TextInputDialog dialog(request, PromptOwner());
    // An accepted empty text is an empty string, which callers can tell from a cancelled prompt.
    return RunModal(dialog) ? std::optional(dialog.Text()) : std::nullopt;
}

std::optional<FileChoice> DialogPrompts::AskFile(FileAction action, const FileRequest& request)
{
    FilePicker picker(action, request, PromptOwner());
    return RunModal(picker) ? picker.Choice() : std::nullopt;
}

QWidget* PromptOwner()
{
    // An open modal dialog comes first, since it blocks the windows behind it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    // Reached when no visible window of the application is active, for example while another
    // program has the focus.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QMainWindow*>(window))
            return window;
    }
    return nullptr;
}

} // namespace kovalt
