#pragma once

#include "foundation/messages/user_prompts.h"

class QWidget;

namespace kovalt {

/// Prompts the user with real windows for as long as it lives.
class DialogPrompts : public UserPrompts
{
public:
    DialogPrompts();

    Answer ShowMessage(const Message& message) override;
    bool ShowNotice(const QString& text, bool canSuppress) override;
    void ShowLongText(const QString& caption, const QString& text) override;
    std::optional<QString> AskText(const TextRequest& request) override;
    std::optional<FileChoice> AskFile(FileAction action, const FileRequest& request) override;

private:
    UserPromptsScope m_scope;
};

/// The window that a new dialog belongs over: the modal or active one, else the main window, else null.
QWidget* PromptOwner();

} // namespace kovalt
