#pragma once

#include "foundation/messages/user_prompts.h"

#include <QDialog>

class QLineEdit;

namespace kovalt {

/// Asks for one line of text: a name, a file name or a password.
class TextInputDialog : public QDialog
{
public:
    TextInputDialog(const TextRequest& request, QWidget* parent);

    QString Text() const;
    void accept() override;

private:
    void FileNameCheckOnChange(const QString& text);

    QLineEdit* m_edit;
    InputKind m_kind;
    QString m_lastGoodText;
};

} // namespace kovalt
