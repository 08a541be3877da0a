#pragma once

#include "foundation/messages/user_prompts.h"

#include <QMessageBox>

#include <map>

namespace kovalt {

/// A label would draw the carriage returns that stored texts break their lines with.
QString WithPlainLineBreaks(QString text);

/// A warning, hint, question or error. One that lists many rows names the first few and lists all in a box below.
class MessageWindow : public QMessageBox
{
public:
    MessageWindow(const Message& message, QWidget* parent);

    Answer GivenAnswer() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::map<const QAbstractButton*, Answer> m_answers;
    Answer m_declining;
    bool m_rowsShown = false;
};

/// A message with a box to tick for not seeing it again.
class TAdvMsgDlg : public QDialog
{
public:
    TAdvMsgDlg(const QString& text, bool canSuppress, QWidget* parent);

    bool IsSuppressed() const;

private:
    QCheckBox* m_suppress;
};

/// Shows a long text that can be scrolled and copied.
class TShowMemoForm : public QDialog
{
public:
    TShowMemoForm(const QString& caption, const QString& text, QWidget* parent);
};

} // namespace kovalt
