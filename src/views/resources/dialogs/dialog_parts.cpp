/*
 * Supplies the common base of entry dialogs and a key filter for line edits. Accepting first
 * closes the open cell edits of the grids, then runs the derived class's Commit, and closes the
 * dialog only if both succeed.
 */
#include "views/resources/dialogs/dialog_parts.h"

#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/grid.h"
#include "platform/strings.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace kovalt {
namespace {

class KeyValidator : public QValidator
{
public:
    KeyValidator(bool (*filter)(QChar&), QObject* parent)
        : QValidator(parent)
        , m_filter(filter)
    {
    }

    State validate(QString& text, int&) const override
    {
        // The filter may rewrite characters as it goes, so it works on a copy and a refused text
        // stays untouched. With a filter that upper-cases letters and refuses digits, "ab" becomes
        // "AB", while "a1" stays "a1" and is Invalid. An empty text is Acceptable.
        QString kept = text;
        if (!std::ranges::all_of(kept, m_filter))
            return Invalid;
        text = kept;
        return Acceptable;
    }

private:
    bool (*m_filter)(QChar&);
};

} // namespace

EntryDialog::EntryDialog(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
}

void EntryDialog::accept()
{
    RunGuarded([this] {
        for (TWQGrid* grid : findChildren<TWQGrid*>()) {
            if (!grid->IsEditing())
                continue;
            grid->SetEditing(false);
            if (grid->Editor().SaveFailed())
                return;
        }
        if (Commit())
            QDialog::accept();
    });
}

QDialogButtonBox* EntryDialog::MakeButtons(const QString& acceptCaption)
{
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(acceptCaption, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    // accept is virtual, so this connection reaches EntryDialog::accept and its Commit.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

QPushButton* EntryDialog::MakeButton(const QString& caption, const std::function<void()>& work)
{
    auto* button = new QPushButton(caption, this);
    // Push buttons in a dialog are auto-default, and would take the Enter key from the accepting
    // button while they have the focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, Guarded(work));
    return button;
}

void FilterKeys(QLineEdit& edit, bool (*filter)(QChar&))
{
    edit.setValidator(new KeyValidator(filter, &edit));
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit, &QApplication::beep);
}

} // namespace kovalt
