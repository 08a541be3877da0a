#pragma once

#include "model/tender/tender_data.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace kovalt {

class CoefficientEdit;

/// What the user asks of the batch coefficients.
struct BatchCoefficients
{
    ConsumptionCoefficients coefficients;
    bool allBills = false;
};

/// Asks for the coefficients by which the consumption of labour, materials and machines is multiplied, or for one
/// coefficient of the whole unit price.
class TKvInputAdjustXSDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TKvInputAdjustXSDialog(const ConsumptionCoefficients& start, QWidget* parent = nullptr);

    BatchCoefficients Result() const;

private:
    QWidget* CreateEdits(const ConsumptionCoefficients& start);
    void ChooseMode();
    void KeepAlike(const CoefficientEdit* source);

    QRadioButton* m_byResources = nullptr;
    CoefficientEdit* m_labour = nullptr;
    CoefficientEdit* m_material = nullptr;
    CoefficientEdit* m_machine = nullptr;
    CoefficientEdit* m_unitPrice = nullptr;
    QCheckBox* m_allBills = nullptr;
    QCheckBox* m_alike = nullptr;
};

/// Null when the user has cancelled.
std::optional<BatchCoefficients> ShowAdjustXSDialog(const ConsumptionCoefficients& start, QWidget* parent);

} // namespace kovalt
