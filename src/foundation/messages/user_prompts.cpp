/*
 * Keeps two global chains: the prompts in force and the gates still closed, each link remembering
 * the one it replaced. CurrentPrompts first runs the work of the closed gates, then gives the
 * prompts of the latest scope or, without one, a fallback that logs messages and declines
 * questions. The chains have no lock of their own.
 */
#include "foundation/messages/user_prompts.h"

#include <QDebug>

#include <utility>

namespace kovalt {
namespace {

/// Stands in for the user in the command-line tools.
class UnattendedPrompts : public UserPrompts
{
public:
    Answer ShowMessage(const Message& message) override
    {
        ShowLongText(message.caption, message.text);
        return DecliningAnswer(message.buttons);
    }

    bool ShowNotice(const QString& text, bool) override
    {
        qWarning().noquote() << text;
        return false;
    }

    void ShowLongText(const QString& caption, const QString& text) override
    {
        qWarning().noquote().nospace() << caption << ": " << text;
    }

    std::optional<QString> AskText(const TextRequest&) override { return {}; }
    std::optional<FileChoice> AskFile(FileAction, const FileRequest&) override { return {}; }
};

UserPrompts* promptsInForce = nullptr;
PromptGate* closedGate = nullptr;

} // namespace

Answer DecliningAnswer(Buttons buttons)
{
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

UserPrompts& CurrentPrompts()
{
    // Each gate opens once, the latest first; the work may close further gates or throw.
    while (PromptGate* gate = closedGate) {
        // Unlinked before its work runs, so a prompt raised by that work does not start it again,
        // and a throw leaves this gate open while the earlier ones stay closed.
        closedGate = gate->m_previous;
        std::exchange(gate->m_work, {})();
    }
    static UnattendedPrompts unattended;
    return promptsInForce ? *promptsInForce : unattended;
}

UserPromptsScope::UserPromptsScope(UserPrompts& prompts)
    : m_previous(std::exchange(promptsInForce, &prompts))
{
}

UserPromptsScope::~UserPromptsScope()
{
    // Scopes have to end in the reverse of their order of creation, or an ended one's prompts come
    // back into force.
    promptsInForce = m_previous;
}

PromptGate::PromptGate(std::function<void()> work)
    : m_work(std::move(work))
    , m_previous(std::exchange(closedGate, this))
{
}

PromptGate::~PromptGate()
{
    // A gate that has opened is no longer in the chain, and the walk then changes nothing; one
    // destroyed out of order is cut from the middle.
    for (PromptGate** link = &closedGate; *link; link = &(*link)->m_previous) {
        if (*link == this) {
            *link = m_previous;
            break;
        }
    }
}

} // namespace kovalt
