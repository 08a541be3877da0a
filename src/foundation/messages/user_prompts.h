#pragma once

#include <QStringList>

#include <functional>
#include <optional>

namespace kovalt {

enum class MessageKind { Warning, Hint, Question, Error };
enum class Buttons { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };
enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

/// The answer that agrees to nothing, which is also what closing the box means.
Answer DecliningAnswer(Buttons buttons);

struct Message
{
    MessageKind kind = MessageKind::Hint;
    QString text;
    QString caption;
    Buttons buttons = Buttons::Ok;
    std::optional<Answer> defaultAnswer; // the first button when not given
};

enum class InputKind {
    Plain,
    Password,
    FileName, // characters that a file name cannot hold are refused as they are typed
    Required, // OK is refused while the text is empty
};

struct TextRequest
{
    QString caption;
    QString prompt;
    QString text;
    InputKind kind = InputKind::Plain;
};

enum class FileAction { Open, OpenSeveral, Save, PickFolder };

struct FileRequest
{
    QString title;      // the usual title when empty
    QString folder;     // where to start, unless fileName is a full path; else the last chosen or the user folder
    QString fileName;   // the proposed name
    QString filter;     // "description|*.a;*.b|description|*.c"
    QString defaultExt; // added to a name typed without one; the dot is optional
    int filterIndex = 0;
};

struct FileChoice
{
    QStringList paths;   // never empty
    int filterIndex = 0; // the chosen entry of the filter, from 0

    const QString& Path() const { return paths.first(); }
};

/// The port through which code without windows talks to the user. Call the routines of message_boxes.h,
/// input_dialogs.h and file_dialogs.h rather than this. Every prompt is modal, over the active window.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    virtual Answer ShowMessage(const Message& message) = 0;
    /// True when the user asked not to see the message again.
    virtual bool ShowNotice(const QString& text, bool canSuppress) = 0;
    virtual void ShowLongText(const QString& caption, const QString& text) = 0;
    virtual std::optional<QString> AskText(const TextRequest& request) = 0;
    /// Does not ask before an existing file is chosen for saving.
    virtual std::optional<FileChoice> AskFile(FileAction action, const FileRequest& request) = 0;
};

/// The prompts in force. Without any, messages go to the error stream and every question is declined.
UserPrompts& CurrentPrompts();

/// Puts prompts in force for its lifetime.
class UserPromptsScope
{
public:
    explicit UserPromptsScope(UserPrompts& prompts);
    ~UserPromptsScope();
    Q_DISABLE_COPY_MOVE(UserPromptsScope)

private:
    UserPrompts* m_previous;
};

/// Holds back the next prompt until some work is done, such as a check whose verdict decides whether what is being
/// opened may be shown at all. The work runs once, before that prompt reaches the user, and may throw to stop it.
class PromptGate
{
public:
    explicit PromptGate(std::function<void()> work);
    ~PromptGate();
    Q_DISABLE_COPY_MOVE(PromptGate)

private:
    friend UserPrompts& CurrentPrompts();

    std::function<void()> m_work;
    PromptGate* m_previous;
};

} // namespace kovalt
