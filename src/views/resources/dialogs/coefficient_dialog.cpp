/*
 * Shows a modal dialog with two groups of four factors, one for the main ration and one for the
 * whole ration, and returns the edited set, or nothing on cancel. Each group fills its edits from
 * a MaterialRationCoef and reads them back in Coef(). OK runs EntryDialog::accept, which calls
 * Commit to gather both groups into m_result, and this is copied out while the form still lives.
 */
#include "controls/widgets/figure_box.h"
#include "platform/number_format.h"
#include "views/resources/dialogs/entry_dialog.h"
#include "views/resources/dialogs/material_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace kovalt {
namespace {

class FactorGroup : public QGroupBox
{
public:
    FactorGroup(const QString& title, const MaterialRationCoef& coef)
        : QGroupBox(title)
        , m_offered(coef.offered)
    {
        auto* form = new QFormLayout(this);
        const auto add = [form](const QString& label, double factor) {
            auto* edit = new QLineEdit(FloatToStr(factor));
            edit->setAlignment(Qt::AlignRight);
            TakeFigures(*edit);
            form->addRow(label, edit);
            return edit;
        };
        m_ration = add(u"定额 ×"_s, coef.factors.ration);
        m_labour = add(u"人工 ×"_s, coef.factors.lines.labour);
        m_material = add(u"材料 ×"_s, coef.factors.lines.material);
        m_machine = add(u"机械 ×"_s, coef.factors.lines.machine);
        // The parts follow the ration's factor as typed, and take the figure that it works out to.
        for (QLineEdit* part : {m_labour, m_material, m_machine}) {
            // textEdited comes only from typing, so filling the edits in code does not start this
            // copy. setText also clears the part's modified flag, so a part counts as set by hand
            // only if it is typed in after the last change to the ration's factor.
            connect(m_ration, &QLineEdit::textEdited, part, &QLineEdit::setText);
            connect(m_ration, &QLineEdit::editingFinished, part, [part, ration = m_ration] {
                if (part->text() != ration->text() && !part->isModified())
                    part->setText(ration->text());
            });
        }
        setCheckable(true);
        // setCheckable has just checked the box, so the state must be set after it. A coefficient
        // that is not offered starts unchecked, even if it is marked as selected.
        setChecked(coef.offered && coef.selected);
        setEnabled(coef.offered);
    }

    /// Throws when a text is no number.
    MaterialRationCoef Coef() const
    {
        // The texts are read whether or not the group is checked, so a bad text in an unchecked
        // group throws too.
        const auto factor = [](const QLineEdit* edit) { return static_cast<double>(StrToFloat(edit->text())); };
        return {m_offered, isChecked(), {factor(m_ration), {factor(m_labour), factor(m_material), factor(m_machine)}}};
    }

private:
    bool m_offered;
    QLineEdit* m_ration;
    QLineEdit* m_labour;
    QLineEdit* m_material;
    QLineEdit* m_machine;
};

class TMaterialXSForm : public EntryDialog
{
public:
    TMaterialXSForm(const MaterialRationCoefs& coefs, QWidget* parent)
        : EntryDialog(u"材料计算定额乘系数调整"_s, parent)
        , m_main(u"主定额乘系数"_s, coefs.mainRation)
        , m_whole(u"全部乘系数"_s, coefs.wholeRation)
    {
        auto* layout = new QGridLayout(this);
        layout->addWidget(&m_main, 0, 0);
        layout->addWidget(&m_whole, 0, 1);
        layout->addWidget(CreateKeyedOkCancel(*this), 1, 0, 1, 2);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    const MaterialRationCoefs& Result() const { return m_result; }

private:
    bool Commit() override
    {
        // Both groups are read before the assignment, so a text that throws leaves m_result as it
        // was.
        m_result = {m_main.Coef(), m_whole.Coef()};
        return true;
    }

    FactorGroup m_main;
    FactorGroup m_whole;
    MaterialRationCoefs m_result;
};

} // namespace

std::optional<MaterialRationCoefs> ShowMaterialXSDialog(const MaterialRationCoefs& coefs, QWidget* parent)
{
    TMaterialXSForm form(coefs, parent);
    return form.exec() == QDialog::Accepted ? std::optional(form.Result()) : std::nullopt;
}

} // namespace kovalt
