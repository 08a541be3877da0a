#pragma once

#include "foundation/messages/user_prompts.h"

#include <QStringList>

namespace kovalt {

// With the standard captions 警告, 提示 and 错误.
void ShowWarningMessage(const QString& text);
void ShowHintMessage(const QString& text);
void ShowErrorMessage(const QString& text);

/// Captioned 询问; true on Yes.
bool AskYesNo(const QString& text);
bool ConfirmOkCancel(const QString& text, const QString& caption);

Answer WarningMessageBox(const QString& text, const QString& caption, Buttons buttons = Buttons::Ok,
                         std::optional<Answer> defaultAnswer = {});
Answer HintMessageBox(const QString& text, const QString& caption, Buttons buttons = Buttons::Ok,
                      std::optional<Answer> defaultAnswer = {});
Answer ErrorMessageBox(const QString& text, const QString& caption, Buttons buttons = Buttons::Ok,
                       std::optional<Answer> defaultAnswer = {});
Answer QuestionMessageBox(const QString& text, const QString& caption, Buttons buttons,
                          std::optional<Answer> defaultAnswer = {});

/// A message that, with `canSuppress`, the user can turn off for good; the choice is remembered under `key`.
void ShowAdvMessage(const QString& text, const QString& key, bool canSuppress = true);

/// Shows a long text in a window that scrolls.
void ShowMemoText(const QString& caption, const QString& text);

QString InvalidFileNameText();
void ShowInvalidFileNameMessage();

/// While one lives, a warning, hint or error of ShowWarningMessage and its kin that it has already shown is not shown
/// again: a command over many rows that refuses several for one reason says so once. Only the outermost one counts.
class ShowEachMessageOnce
{
public:
    ShowEachMessageOnce();
    ~ShowEachMessageOnce();
    ShowEachMessageOnce(const ShowEachMessageOnce&) = delete;
    ShowEachMessageOnce& operator=(const ShowEachMessageOnce&) = delete;

    /// False when the text was shown already.
    static bool FirstTime(const QString& text);

private:
    QStringList m_shown;
};

} // namespace kovalt
