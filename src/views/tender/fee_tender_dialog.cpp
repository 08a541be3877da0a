#include "views/tender/fee_tender_dialog.h"

#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/tender/tender_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/tender/coefficient_edit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr int kEditWidth = 120;

CoefficientEdit* MakeEdit(const QString& name, double start)
{
    auto* edit = new CoefficientEdit;
    edit->setObjectName(name);
    edit->setMinimumWidth(kEditWidth);
    edit->SetText(FloatToStr(start));
    return edit;
}

} // namespace

TSetFeeTenderForm::TSetFeeTenderForm(TKvProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
{
    setWindowTitle(u"调整费率及工料机单价"_s);
    const TKvProjProperty& property = project.Property();
    m_fee = MakeEdit(u"edtFeeTenderXS"_s, property.GetFeeTenderXS());
    m_price = MakeEdit(u"edtGLJPriceXS"_s, property.GetGLJPriceXS());
    m_profit = new QCheckBox(u"调整利润"_s);
    m_profit->setChecked(property.GetIsTenderProfit());
    m_tax = new QCheckBox(u"调整税金"_s);
    m_tax->setChecked(property.GetIsTenderTax());
    // Not offered, but its choice is kept.
    m_equipmentFee = new QCheckBox(u"调整技术装备费"_s);
    m_equipmentFee->setChecked(property.GetIsTenderEquipmentFee());
    m_equipmentFee->hide();

    auto* form = new QFormLayout;
    form->addRow(u"费率调整系数"_s, m_fee);
    form->addRow(u"工料机单价调整系数"_s, m_price);
    form->addRow(m_profit);
    form->addRow(m_tax);
    form->addRow(m_equipmentFee);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    QDialogButtonBox* buttons = CreateOkCancel(*this, [this] { return Store(); });
    layout->addWidget(buttons);
    connect(m_fee, &CoefficientEdit::Entered, m_price, qOverload<>(&QWidget::setFocus));
    connect(m_price, &CoefficientEdit::Entered, buttons->button(QDialogButtonBox::Ok), qOverload<>(&QWidget::setFocus));
    m_fee->setFocus();
}

bool TSetFeeTenderForm::Store()
{
    return m_project.Tender().SetRateCoefficients({.feeCoefficient = m_fee->Text(),
                                                   .priceCoefficient = m_price->Text(),
                                                   .profit = m_profit->isChecked(),
                                                   .tax = m_tax->isChecked(),
                                                   .equipmentFee = m_equipmentFee->isChecked()});
}

} // namespace kovalt
