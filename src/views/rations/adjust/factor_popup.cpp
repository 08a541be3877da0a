/*
 * Edits the factors of one coefficient row, in a box for the whole ration and one each for labour,
 * material and machine. SetRow must come before the popup is shown, as it fills the boxes. Leaving
 * a changed box or closing the popup runs Store, which passes the text to the model and shows what
 * the row then holds.
 */
#include "views/rations/adjust/factor_popup.h"

#include "controls/widgets/figure_box.h"
#include "foundation/messages/guarded.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace kovalt {
namespace {

constexpr int kEditWidth = 80;

// The order here is the order of the boxes, and so the way the Up and Down keys travel.
constexpr std::pair<FactorPart, QStringView> kParts[] = {
    {FactorPart::WholeRation, u"定额"},
    {FactorPart::Labour, u"人工"},
    {FactorPart::Material, u"材料"},
    {FactorPart::Machine, u"机械"},
};

} // namespace

FactorPopup::FactorPopup(TKvRAdjustData& adjust, QWidget* parent)
    : TWqPopupPanel(parent)
    , m_adjust(adjust)
{
    auto* layout = new QFormLayout(this);
    for (const auto& [part, label] : kParts) {
        auto* edit = m_edits[part] = new QLineEdit;
        edit->setObjectName(label.toString());
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(kEditWidth);
        TakeFigures(*edit);
        layout->addRow(label.toString(), edit);
        connect(edit, &QLineEdit::editingFinished, this, [this, edited = part] { Store(edited); });
    }
    // A box may still hold unsaved typing when the popup closes, so each one is stored first. The
    // row is let go only afterwards, because Store does nothing without it.
    BeforeClose = [this] {
        for (const auto& [part, edit] : m_edits)
            Store(part);
        m_row = nullptr;
    };
}

void FactorPopup::SetRow(TKvXSAdjustRecord& row)
{
    m_row = &row;
    ShowFactors();
}

void FactorPopup::ShowFactors()
{
    if (!m_row)
        return;
    const GLJFactors factors = ParseGLJFactors(static_cast<TKvXSAdjustRecord&>(*m_row).Data()).factors;
    // The box for the whole ration has a figure only when the parts agree: 1.2, 1.2 and 1.2 show
    // 1.2, while 1.2, 1 and 1 leave it empty.
    m_edits[FactorPart::WholeRation]->setText(factors.AreEqual() ? FloatToStr(factors.labour) : QString());
    m_edits[FactorPart::Labour]->setText(FloatToStr(factors.labour));
    m_edits[FactorPart::Material]->setText(FloatToStr(factors.material));
    m_edits[FactorPart::Machine]->setText(FloatToStr(factors.machine));
}

void FactorPopup::Store(FactorPart part)
{
    QLineEdit& edit = *m_edits[part];
    const RecordPtr row = m_row;
    if (!edit.isModified() || !row || !row->IsInDataSet())
        return;
    // Cleared before the model is called, so that a second call for the same box in the meantime
    // finds nothing to store.
    edit.setModified(false);
    RunGuarded([&] { m_adjust.TypeCoefFactor(static_cast<TKvXSAdjustRecord&>(*row), part, edit.text()); });
    ShowFactors();
}

void FactorPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // setText clears the modified flag, so the typing is gone before BeforeClose runs and
        // nothing gets stored. The two calls can't change places.
        ShowFactors();
        ClosePopup();
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Down:
        focusNextChild();
        break;
    case Qt::Key_Up:
        focusPreviousChild();
        break;
    default:
        TWqPopupPanel::keyPressEvent(event);
    }
}

} // namespace kovalt
