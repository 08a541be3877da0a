#pragma once

#include "foundation/messages/user_prompts.h"

#include <deque>

namespace kovalt {

/// Plays the user for its lifetime. Prompts must come in the order in which they were expected: one that was not
/// expected fails the test and is declined, and so does one that is still awaited at the end.
/// An expected text matches any prompt that contains it.
///
/// Derive a fixture from it to write plain ExpectError("…").
class ScriptedPrompts : public UserPrompts
{
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    void ExpectWarning(const QString& text, Answer answer = Answer::Ok);
    void ExpectHint(const QString& text, Answer answer = Answer::Ok);
    void ExpectError(const QString& text, Answer answer = Answer::Ok);
    void ExpectQuestion(const QString& text, Answer answer);
    /// For ShowAdvMessage.
    void ExpectNotice(const QString& text, bool suppress = false);
    /// For ShowMemoText.
    void ExpectLongText(const QString& text);

    /// Without a reply the user cancels.
    void ExpectInput(const QString& prompt, const std::optional<QString>& reply);
    /// For any file or folder dialog. With an empty path the user cancels.
    void ExpectFileDialog(const QString& path, int filterIndex = 0);
    void ExpectFilesDialog(const QStringList& paths, int filterIndex = 0);

    /// Fails the test now if a prompt is still awaited.
    void VerifyPrompts();

    const Message& LastMessage() const { return m_lastMessage; }
    const TextRequest& LastTextRequest() const { return m_lastTextRequest; }
    const FileRequest& LastFileRequest() const { return m_lastFileRequest; }

private:
    struct Step
    {
        QString kind;
        QString text;
        Answer answer = Answer::Ok;
        std::optional<QString> typed;
        FileChoice files;
    };

    Answer ShowMessage(const Message& message) override;
    bool ShowNotice(const QString& text, bool canSuppress) override;
    void ShowLongText(const QString& caption, const QString& text) override;
    std::optional<QString> AskText(const TextRequest& request) override;
    std::optional<FileChoice> AskFile(FileAction action, const FileRequest& request) override;

    std::optional<Step> TakeStep(const QString& kind, const QString& text);

    std::deque<Step> m_script;
    Message m_lastMessage;
    TextRequest m_lastTextRequest;
    FileRequest m_lastFileRequest;
    UserPromptsScope m_scope;
};

} // namespace kovalt
