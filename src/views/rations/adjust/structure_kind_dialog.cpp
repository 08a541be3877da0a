/*
 * Asks whether to replace the fee kind with one of three, chosen by radio button. The code of each
 * kind doubles as its button's id in the group, so the answer is read straight from the group
 * without a lookup.
 */
#include "views/rations/adjust/structure_kind_dialog.h"

#include "platform/strings.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr std::pair<int, QStringView> kKinds[] = {
    {9, u"(09) 构造物Ⅲ(桥梁)"},
    {10, u"(10) 构造物Ⅲ(设备不计雨夜)"},
    {17, u"(17) 构造物Ⅲ(除桥以外)"},
};

} // namespace

TKvStructureIIISelectForm::TKvStructureIIISelectForm(QWidget* parent)
    : QDialog(parent)
    , m_kinds(new QButtonGroup(this))
{
    setWindowTitle(u"构造物III选择"_s);
    auto* layout = new QVBoxLayout(this);
    // The dialog keeps to the size its contents need and can't be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(u"是否替换为以下勾选的工程类别？"_s));
    for (const auto& [code, caption] : kKinds) {
        auto* button = new QRadioButton(caption.toString());
        m_kinds->addButton(button, code);
        layout->addWidget(button);
    }
    // With one button checked from the start, an exclusive group always has an answer. Confirming
    // without a choice gives 9.
    m_kinds->button(kKinds[0].first)->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u"是"_s, QDialogButtonBox::YesRole)->setDefault(true);
    buttons->addButton(u"否"_s, QDialogButtonBox::NoRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addSpacing(8);
    layout->addWidget(buttons);
}

int TKvStructureIIISelectForm::FeeKind() const
{
    return m_kinds->checkedId();
}

std::optional<int> AskStructureKind(QWidget* parent)
{
    TKvStructureIIISelectForm dialog(parent);
    // The No button, Escape and the title bar's close button all end in reject and give nullopt.
    return dialog.exec() == QDialog::Accepted ? std::optional(dialog.FeeKind()) : std::nullopt;
}

} // namespace kovalt
