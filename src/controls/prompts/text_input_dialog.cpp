/*
 * Builds the one-line input dialog and applies the rules of each input kind. File names are
 * checked twice: each edit that spoils a good name is undone at once, and accepting checks again
 * for a proposed name that was bad from the start. Other kinds are judged only on accepting, where
 * a required text must not be empty.
 */
#include "controls/prompts/text_input_dialog.h"

#include "controls/prompts/message_dialogs.h"
#include "controls/widgets/hint.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/input_filters.h"
#include "platform/strings.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kovalt {
namespace {

constexpr int kLongestText = 255;
constexpr int kEditWidth = 300;

bool IsFileName(QStringView text)
{
    return CheckFileNameText(text, CheckFileNameKind::AllowBar);
}

} // namespace

TextInputDialog::TextInputDialog(const TextRequest& request, QWidget* parent)
    : QDialog(parent)
    , m_edit(new QLineEdit(request.text, this))
    , m_kind(request.kind)
    , m_lastGoodText(request.text)
{
    setWindowTitle(request.caption);
    auto* prompt = new QLabel(this);
    prompt->setTextFormat(Qt::PlainText);
    prompt->setText(WithPlainLineBreaks(request.prompt));
    prompt->setWordWrap(true);

    m_edit->setMaxLength(kLongestText);
    m_edit->setMinimumWidth(kEditWidth);
    // Typing then replaces the proposed text at once.
    m_edit->selectAll();
    if (m_kind == InputKind::Password)
        m_edit->setEchoMode(QLineEdit::Password);
    // This signal reports only the user's edits and not setText, so putting the old text back does
    // not call the check again.
    if (m_kind == InputKind::FileName)
        connect(m_edit, &QLineEdit::textEdited, this, &TextInputDialog::FileNameCheckOnChange);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u"确定(&O)"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(u"取消(&C)"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TextInputDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TextInputDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // Keeps the dialog at the size its content asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addSpacing(8);
    layout->addWidget(buttons);
}

QString TextInputDialog::Text() const
{
    return m_edit->text();
}

void TextInputDialog::accept()
{
    // Falls through to the focus line only when the text is refused. An empty required text is
    // refused without a message; text of only spaces counts as given.
    if (m_kind == InputKind::FileName && !IsFileName(Text()))
        ShowInvalidFileNameMessage(); // only the proposed name can get this far
    else if (m_kind != InputKind::Required || !Text().isEmpty())
        return QDialog::accept();
    m_edit->setFocus();
}

void TextInputDialog::FileNameCheckOnChange(const QString& text)
{
    // A proposed name that is already bad must stay open to correction.
    if (IsFileName(text) || !IsFileName(m_lastGoodText)) {
        m_lastGoodText = text;
        return;
    }
    // Counting from the end puts the cursor back where it was before the edit. If a refused
    // character is typed after "ab" in "abc", the text has 4 characters with the cursor at 3, so 1
    // follows it; in the restored 3 characters the cursor goes to 2.
    const auto charactersAfterCursor = text.size() - m_edit->cursorPosition();
    m_edit->setText(m_lastGoodText);
    m_edit->setCursorPosition(static_cast<int>(m_lastGoodText.size() - charactersAfterCursor));
    ShowRefusalBelow(*m_edit, InvalidFileNameText());
}

} // namespace kovalt
