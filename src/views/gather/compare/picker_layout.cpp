/*
 * Builds the common frame of the comparison pickers around widgets the caller has made, and hands
 * back the confirming button unconnected.
 */
#include "views/gather/compare/picker_layout.h"

#include "platform/strings.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalt {

static constexpr QSize kPickerSize{720, 440};

QPushButton* LayOutComparePicker(QDialog& dialog, QWidget& submitted, QWidget& audited, QWidget& level,
                                 const QString& confirm, QWidget* heading)
{
    auto* sides = new QHBoxLayout;
    sides->addWidget(&submitted);
    sides->addWidget(&audited);
    auto* ok = new QPushButton(QIcon::fromTheme(u"dialog-ok"_s), confirm, &dialog);
    auto* cancel = new QPushButton(QIcon::fromTheme(u"dialog-cancel"_s), u"取消"_s, &dialog);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Installing the layout on the dialog makes the dialog the parent of the widgets placed in it,
    // including those in the nested rows.
    auto* layout = new QVBoxLayout(&dialog);
    if (heading)
        layout->addWidget(heading);
    // Only the sides have a stretch factor, so they take the extra height.
    layout->addLayout(sides, 1);
    layout->addWidget(&level);
    layout->addLayout(buttons);
    dialog.resize(kPickerSize);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return ok;
}

} // namespace kovalt
