/*
 * Puts messages before the user and decides which to leave out. The warnings, hints and errors
 * with standard captions first pass FirstTime, which asks the outermost ShowEachMessageOnce.
 * ShowAdvMessage instead looks its key up in a file, so that choice outlasts the run. The
 * functions ending in MessageBox go straight to the prompts, so a question is put each time it is
 * asked.
 */
#include "foundation/messages/message_boxes.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

/// Holds a line "key=0" for each message that the user has turned off.
QString DialogInfoPath()
{
    return GetAppPath() + u"Data/DlgInfo.dat"_s;
}

QStringList ReadDialogInfo()
{
    try {
        // Carriage returns are dropped because ShowAdvMessage compares whole lines. A file that
        // can't be read counts as nothing turned off.
        return ReadTextFile(DialogInfoPath()).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
    } catch (const FileError&) {
        return {};
    }
}

// Not being able to remember the choice must not stop the command that showed the message.
void RememberSuppressed(const QString& key)
{
    QStringList lines = ReadDialogInfo();
    // Removing the old line first keeps one line for a key. The equals sign in the test keeps the
    // key "Save" from removing "SaveAs=0".
    lines.removeIf([&](const QString& line) { return line.startsWith(key + u'=', Qt::CaseInsensitive); });
    lines << key + u"=0"_s;
    try {
        ReplaceFile(DialogInfoPath(), (lines.join(u'\n') + u'\n').toUtf8());
    } catch (const FileError& error) {
        ShowWarningMessage(error.Message());
    }
}

ShowEachMessageOnce* g_onceScope = nullptr;

} // namespace

ShowEachMessageOnce::ShowEachMessageOnce()
{
    // An inner scope leaves the pointer alone, and its destructor then finds another scope there
    // and does nothing.
    if (!g_onceScope)
        g_onceScope = this;
}

ShowEachMessageOnce::~ShowEachMessageOnce()
{
    if (g_onceScope == this)
        g_onceScope = nullptr;
}

// Also records the text, so asking twice about one message gives false the second time. Only the
// text counts, not the kind: a hint worded like an earlier warning is held back too. Outside a
// scope each text passes.
bool ShowEachMessageOnce::FirstTime(const QString& text)
{
    if (!g_onceScope)
        return true;
    if (g_onceScope->m_shown.contains(text))
        return false;
    g_onceScope->m_shown << text;
    return true;
}

void ShowWarningMessage(const QString& text)
{
    if (ShowEachMessageOnce::FirstTime(text))
        WarningMessageBox(text, u"警告"_s);
}

void ShowHintMessage(const QString& text)
{
    if (ShowEachMessageOnce::FirstTime(text))
        HintMessageBox(text, u"提示"_s);
}

void ShowErrorMessage(const QString& text)
{
    if (ShowEachMessageOnce::FirstTime(text))
        ErrorMessageBox(text, u"错误"_s);
}

bool AskYesNo(const QString& text)
{
    return QuestionMessageBox(text, u"询问"_s, Buttons::YesNo) == Answer::Yes;
}

bool ConfirmOkCancel(const QString& text, const QString& caption)
{
    return QuestionMessageBox(text, caption, Buttons::OkCancel) == Answer::Ok;
}

Answer WarningMessageBox(const QString& text, const QString& caption, Buttons buttons,
                         std::optional<Answer> defaultAnswer)
{
    return CurrentPrompts().ShowMessage({MessageKind::Warning, text, caption, buttons, defaultAnswer});
}

Answer HintMessageBox(const QString& text, const QString& caption, Buttons buttons, std::optional<Answer> defaultAnswer)
{
    return CurrentPrompts().ShowMessage({MessageKind::Hint, text, caption, buttons, defaultAnswer});
}

Answer ErrorMessageBox(const QString& text, const QString& caption, Buttons buttons,
                       std::optional<Answer> defaultAnswer)
{
    return CurrentPrompts().ShowMessage({MessageKind::Error, text, caption, buttons, defaultAnswer});
}

Answer QuestionMessageBox(const QString& text, const QString& caption, Buttons buttons,
                          std::optional<Answer> defaultAnswer)
{
    return CurrentPrompts().ShowMessage({MessageKind::Question, text, caption, buttons, defaultAnswer});
}

void ShowAdvMessage(const QString& text, const QString& key, bool canSuppress)
{
    // With canSuppress false the message appears even if its key was turned off before.
    if (canSuppress && ReadDialogInfo().contains(key + u"=0"_s, Qt::CaseInsensitive))
        return;
    if (CurrentPrompts().ShowNotice(text, canSuppress))
        RememberSuppressed(key);
}

void ShowMemoText(const QString& caption, const QString& text)
{
    CurrentPrompts().ShowLongText(caption, text);
}

QString InvalidFileNameText()
{
    return u"文件名不能包含无效字符(/, \\, :, *, ?, <, >, |, \")。"_s;
}

void ShowInvalidFileNameMessage()
{
    ShowHintMessage(InvalidFileNameText());
}

} // namespace kovalt
