#pragma once

#include <QDialog>

class QCheckBox;

namespace kovalt {

class CoefficientEdit;
class TKvProject;

/// Sets the coefficients by which the bid multiplies the fee rates and the resource prices.
class TSetFeeTenderForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSetFeeTenderForm(TKvProject& project, QWidget* parent = nullptr);

private:
    bool Store();

    TKvProject& m_project;
    CoefficientEdit* m_fee = nullptr;
    CoefficientEdit* m_price = nullptr;
    QCheckBox* m_profit = nullptr;
    QCheckBox* m_tax = nullptr;
    QCheckBox* m_equipmentFee = nullptr;
};

} // namespace kovalt
