#pragma once

#include "foundation/messages/user_prompts.h"

#include <QStringList>

namespace kovalt {

/// For tests that cannot know which messages will come: agrees to each and keeps its text.
class AgreeingPrompts : public UserPrompts
{
public:
    QStringList messages;

private:
    Answer ShowMessage(const Message& message) override
    {
        messages << message.text;
        return message.buttons == Buttons::YesNo || message.buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
    bool ShowNotice(const QString&, bool) override { return false; }
    void ShowLongText(const QString&, const QString&) override {}
    std::optional<QString> AskText(const TextRequest&) override { return {}; }
    std::optional<FileChoice> AskFile(FileAction, const FileRequest&) override { return {}; }

    UserPromptsScope m_scope{*this};
};

} // namespace kovalt
