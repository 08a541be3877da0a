/*
 * Shared building blocks for forms: a key filter for line edits, the OK and cancel buttons, a
 * click handler and some fixed choice lists. Button work goes through RunGuarded, so a failure is
 * dealt with there and does not escape into Qt's event loop.
 */
#include "views/manager/form_helpers.h"

#include "foundation/messages/guarded.h"
#include "platform/strings.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <algorithm>

namespace kovalt {
namespace {

class KeyValidator : public QValidator
{
public:
    KeyValidator(KeyFilter filter, QObject* parent)
        : QValidator(parent)
        , m_filter(std::move(filter))
    {
    }

    // The filter runs on a copy because it may change characters, and the copy replaces the text
    // only when each character is kept. One refused character makes the whole edit Invalid, so a
    // paste of ten with one bad character brings in nothing. Empty text is Acceptable.
    State validate(QString& text, int&) const override
    {
        QString kept = text;
        if (!std::all_of(kept.begin(), kept.end(), m_filter))
            return Invalid;
        text = kept;
        return Acceptable;
    }

private:
    KeyFilter m_filter;
};

} // namespace

void FilterKeys(QLineEdit& edit, KeyFilter filter, std::function<void()> refused)
{
    edit.setValidator(new KeyValidator(std::move(filter), &edit));
    // Queued, so that no message box opens in the middle of the edit.
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit, refused ? refused : &QApplication::beep,
                     Qt::QueuedConnection);
}

QDialogButtonBox* CreateOkCancel(QDialog& dialog, std::function<bool()> canAccept)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(u"确定(&O)"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(u"取消(&C)"_s, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, canAccept = std::move(canAccept)] {
        RunGuarded([&] {
            if (!canAccept || canAccept())
                dialog.accept();
        });
    });
    return buttons;
}

void OnClick(QAbstractButton* button, std::function<void()> work)
{
    // A push button in a dialog is auto-default and would take Enter once it has the focus. With
    // that off, Enter stays with the dialog's default button.
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(false);
    QObject::connect(button, &QAbstractButton::clicked, button, [work = std::move(work)] { RunGuarded(work); });
}

QStringList RoadLevelNames()
{
    return {u"高速公路"_s, u"一级公路"_s, u"二级公路"_s, u"三级公路"_s, u"四级公路"_s};
}

QStringList UsualProfitRates()
{
    return {u"7.42"_s, u"6.68"_s, u"5.94"_s};
}

QStringList UsualTaxRates()
{
    return {u"9"_s};
}

} // namespace kovalt
