/*
 * Asks for the coefficients that adjust the consumption of labour, material and machines, or for a
 * single one for the unit price. The two radio buttons decide through ChooseMode which edits are
 * enabled, and Result reads only those of the chosen mode. While the box for equal coefficients is
 * ticked, KeepAlike copies a change in one resource edit to the other two. ShowAdjustXSDialog runs
 * the dialog and returns nothing unless it is accepted.
 */
#include "views/tender/adjust_xs_dialog.h"

#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/tender/coefficient_edit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr int kEditWidth = 110;

// No coefficient becomes an empty text, which keeps it distinct from a coefficient of 0.
QString TextOf(const std::optional<double>& coefficient)
{
    return coefficient ? FloatToStr(*coefficient) : QString();
}

CoefficientEdit* MakeEdit(const QString& name, const std::optional<double>& start)
{
    auto* edit = new CoefficientEdit;
    edit->setObjectName(name);
    edit->setMinimumWidth(kEditWidth);
    edit->SetText(TextOf(start));
    return edit;
}

} // namespace

TKvInputAdjustXSDialog::TKvInputAdjustXSDialog(const ConsumptionCoefficients& start, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(u"设置工料机消耗量调整系数"_s);

    auto* hint = new QLabel(u"请先在清单项前面的选择框上打勾，选择要成批设置系数的项目，然\n"
                            u"后设置工料机消耗量或综合单价的调整系数。"_s);
    m_allBills = new QCheckBox(u"选择所有清单项目"_s);
    m_allBills->setObjectName(u"chkAllBills"_s);
    m_alike = new QCheckBox(u"消耗量系数保持一致"_s);
    QDialogButtonBox* buttons = CreateOkCancel(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    // Creates the edits that the connections below and ChooseMode use, so it has to come before
    // them.
    layout->addWidget(CreateEdits(start));
    layout->addWidget(m_allBills);
    layout->addWidget(m_alike);
    layout->addWidget(buttons);

    connect(m_alike, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking the box spreads the labour coefficient: with 1.2 there, material and machines
        // become 1.2 too. A blank labour edit is not spread, as that would wipe what the others
        // hold.
        if (on && !m_labour->Text().trimmed().isEmpty())
            KeepAlike(m_labour);
    });
    // Enter goes on to the next kind of resource, and from the machines to 确定.
    connect(m_labour, &CoefficientEdit::Entered, m_material, qOverload<>(&QWidget::setFocus));
    connect(m_material, &CoefficientEdit::Entered, m_machine, qOverload<>(&QWidget::setFocus));
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    connect(m_machine, &CoefficientEdit::Entered, ok, qOverload<>(&QWidget::setFocus));
    connect(m_unitPrice, &CoefficientEdit::Entered, ok, qOverload<>(&QWidget::setFocus));
    ChooseMode();
}

QWidget* TKvInputAdjustXSDialog::CreateEdits(const ConsumptionCoefficients& start)
{
    m_byResources = new QRadioButton(u"调整工料机"_s);
    auto* byUnitPrice = new QRadioButton(u"调整综合单价"_s);
    // Checked before toggled is connected, since ChooseMode would otherwise run while the edits do
    // not exist yet. The constructor calls it at the end instead.
    m_byResources->setChecked(true);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_byResources);
    modes->addButton(byUnitPrice);
    // One button is enough to watch: the group is exclusive, so choosing either one toggles this
    // one.
    connect(m_byResources, &QRadioButton::toggled, this, &TKvInputAdjustXSDialog::ChooseMode);

    m_labour = MakeEdit(u"edtLabour"_s, start.labour);
    m_material = MakeEdit(u"edtMaterial"_s, start.material);
    m_machine = MakeEdit(u"edtMachine"_s, start.machine);
    // Starts from the labour coefficient, as this mode has one number for all three resources and
    // start holds no separate one for it.
    m_unitPrice = MakeEdit(u"edtUnitPrice"_s, start.labour);
    for (CoefficientEdit* edit : {m_labour, m_material, m_machine})
        connect(edit, &CoefficientEdit::Changed, this, [this, edit] { KeepAlike(edit); });

    auto* box = new QGroupBox(u"调整系数"_s);
    auto* form = new QFormLayout(box);
    form->addRow(m_byResources);
    form->addRow(u"人工"_s, m_labour);
    form->addRow(u"材料"_s, m_material);
    form->addRow(u"机械"_s, m_machine);
    form->addRow(byUnitPrice);
    form->addRow(u"综合单价"_s, m_unitPrice);
    return box;
}

void TKvInputAdjustXSDialog::ChooseMode()
{
    const bool byResources = m_byResources->isChecked();
    // The edits are enabled before the focus is set, because a disabled widget does not accept it.
    for (CoefficientEdit* edit : {m_labour, m_material, m_machine})
        edit->setEnabled(byResources);
    m_unitPrice->setEnabled(!byResources);
    (byResources ? m_labour : m_unitPrice)->setFocus();
}

void TKvInputAdjustXSDialog::KeepAlike(const CoefficientEdit* source)
{
    if (!m_alike->isChecked())
        return;
    // The text is copied, not the value, so unfinished or cleared input is mirrored as it stands.
    // The source is skipped to leave the edit being typed in alone.
    for (CoefficientEdit* edit : {m_labour, m_material, m_machine}) {
        if (edit != source)
            edit->SetText(source->Text());
    }
}

BatchCoefficients TKvInputAdjustXSDialog::Result() const
{
    if (!m_byResources->isChecked()) {
        // One coefficient stands for all three: 1.05 gives 1.05 for labour, material and machines,
        // and no value leaves all three unset.
        const std::optional<double> all = m_unitPrice->Value();
        return {.coefficients = {all, all, all}, .allBills = m_allBills->isChecked()};
    }
    return {.coefficients = {m_labour->Value(), m_material->Value(), m_machine->Value()},
            .allBills = m_allBills->isChecked()};
}

std::optional<BatchCoefficients> ShowAdjustXSDialog(const ConsumptionCoefficients& start, QWidget* parent)
{
    TKvInputAdjustXSDialog dialog(start, parent);
    // nullopt means cancelled; an accepted dialog returns a result even if its coefficients are
    // unset.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Result();
}

} // namespace kovalt
