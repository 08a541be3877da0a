/*
 * Builds buttons for the library dialogs whose work runs inside RunGuarded, so that a failure is
 * handled there and does not escape into Qt's event loop.
 */
#include "views/libraries/dialog_parts.h"

#include "foundation/messages/guarded.h"
#include "platform/strings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>

namespace kovalt {

QDialogButtonBox* CreateOkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);
    // accept() is virtual, so a dialog may do work there that can fail; hence the guard.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                     [&dialog] { RunGuarded([&] { dialog.accept(); }); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

QPushButton* AddButton(QLayout& layout, const QString& caption, std::function<void()> work)
{
    auto* button = new QPushButton(caption);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [work = std::move(work)] { RunGuarded(work); });
    layout.addWidget(button);
    return button;
}

} // namespace kovalt
