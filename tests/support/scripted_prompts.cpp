/*
 * Plays the user for a test: the Expect methods queue steps, and each prompt the program raises is
 * matched against the front of that queue by TakeStep(). Order therefore matters. A prompt that
 * does not fit, or a step left over at the end, is reported as a test failure without stopping the
 * run. The last request of each sort is kept, whether or not it matched.
 */
#include "support/scripted_prompts.h"

#include "platform/strings.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

const QString kNotice = u"notice"_s;
const QString kLongText = u"long text"_s;
const QString kInput = u"input"_s;
const QString kFileDialog = u"file dialog"_s;

QString NameOf(MessageKind kind)
{
    // Indexed by the enum's value, so the order must match the declaration of MessageKind.
    const QString names[] = {u"warning"_s, u"hint"_s, u"question"_s, u"error"_s};
    return names[static_cast<int>(kind)];
}

std::string Describe(const QString& kind, const QString& text)
{
    return u"%1 \"%2\""_s.arg(kind, text).toStdString();
}

} // namespace

ScriptedPrompts::ScriptedPrompts()
    : m_scope(*this)
{
}

ScriptedPrompts::~ScriptedPrompts()
{
    VerifyPrompts();
}

void ScriptedPrompts::ExpectWarning(const QString& text, Answer answer)
{
    m_script.push_back({NameOf(MessageKind::Warning), text, answer});
}

void ScriptedPrompts::ExpectHint(const QString& text, Answer answer)
{
    m_script.push_back({NameOf(MessageKind::Hint), text, answer});
}

void ScriptedPrompts::ExpectError(const QString& text, Answer answer)
{
    m_script.push_back({NameOf(MessageKind::Error), text, answer});
}

void ScriptedPrompts::ExpectQuestion(const QString& text, Answer answer)
{
    m_script.push_back({NameOf(MessageKind::Question), text, answer});
}

void ScriptedPrompts::ExpectNotice(const QString& text, bool suppress)
{
    // A step has no field of its own for this choice, so Yes stands for suppressing the notice;
    // ShowNotice() reads it back.
    m_script.push_back({kNotice, text, suppress ? Answer::Yes : Answer::No});
}

void ScriptedPrompts::ExpectLongText(const QString& text)
{
    m_script.push_back({kLongText, text});
}

void ScriptedPrompts::ExpectInput(const QString& prompt, const std::optional<QString>& reply)
{
    m_script.push_back({.kind = kInput, .text = prompt, .typed = reply});
}

void ScriptedPrompts::ExpectFileDialog(const QString& path, int filterIndex)
{
    // An empty path becomes an empty list, which AskFile() returns as a cancelled dialog.
    ExpectFilesDialog(path.isEmpty() ? QStringList() : QStringList{path}, filterIndex);
}

void ScriptedPrompts::ExpectFilesDialog(const QStringList& paths, int filterIndex)
{
    m_script.push_back({.kind = kFileDialog, .files = {paths, filterIndex}});
}

void ScriptedPrompts::VerifyPrompts()
{
    // The queue is emptied before it is reported, so a test that calls this itself does not get
    // the same failures again from the destructor.
    for (const Step& step : std::exchange(m_script, {}))
        ADD_FAILURE() << "The expected " << Describe(step.kind, step.text) << " never came";
}

Answer ScriptedPrompts::ShowMessage(const Message& message)
{
    m_lastMessage = message;
    const auto step = TakeStep(NameOf(message.kind), message.text);
    // Without a fitting step the prompt is declined, so the program can go on after the failure is
    // noted.
    return step ? step->answer : DecliningAnswer(message.buttons);
}

bool ScriptedPrompts::ShowNotice(const QString& text, bool canSuppress)
{
    const auto step = TakeStep(kNotice, text);
    return canSuppress && step && step->answer == Answer::Yes;
}

void ScriptedPrompts::ShowLongText(const QString& caption, const QString& text)
{
    m_lastMessage = {.text = text, .caption = caption};
    TakeStep(kLongText, text);
}

std::optional<QString> ScriptedPrompts::AskText(const TextRequest& request)
{
    m_lastTextRequest = request;
    const auto step = TakeStep(kInput, request.prompt);
    return step ? step->typed : std::nullopt;
}

std::optional<FileChoice> ScriptedPrompts::AskFile(FileAction, const FileRequest& request)
{
    m_lastFileRequest = request;
    const auto step = TakeStep(kFileDialog, request.filter);
    return step && !step->files.paths.isEmpty() ? std::optional(step->files) : std::nullopt;
}

std::optional<ScriptedPrompts::Step> ScriptedPrompts::TakeStep(const QString& kind, const QString& text)
{
    if (m_script.empty()) {
        ADD_FAILURE() << "Unexpected " << Describe(kind, text);
        return {};
    }
    Step step = m_script.front();
    // The expected text may be just a part of the real one. On a mismatch the step stays in front,
    // so the next prompt is compared with it again, and it is reported as missing if it never
    // comes.
    if (step.kind != kind || !text.contains(step.text)) {
        ADD_FAILURE() << "Unexpected " << Describe(kind, text) << " instead of " << Describe(step.kind, step.text);
        return {};
    }
    m_script.pop_front();
    return step;
}

} // namespace kovalt
