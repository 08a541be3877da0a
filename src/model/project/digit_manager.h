#pragma once

#include "foundation/settings/digit_config.h"

#include <QString>

#include <array>

namespace kovalt {

class TKvProject;

enum class NumberStyle { Plain = 0, Thousands = 1 };

/// The decimals of one project: its own when it stands alone, else those of the installation.
class TKvDigitManager
{
public:
    explicit TKvDigitManager(TKvProject& project);

    bool IsAlone() const { return m_isAlone; }
    void SetIsAlone(bool alone) { m_isAlone = alone; }

    int GetDigit(Digit kind) const { return m_isAlone ? GetOwnDigit(kind) : m_global.GetDigit(kind); }
    int GetOwnDigit(Digit kind) const { return m_digits[static_cast<std::size_t>(kind)]; }
    /// Formula results follow the project's own total-price digits, even while it does not stand alone.
    void SetDigit(Digit kind, int value);

    int GetBillQuantityDigit() const { return GetDigit(Digit::BillQuantity); }
    int GetUnitPriceDigit() const { return GetDigit(Digit::UnitPrice); }
    int GetTotalPriceDigit() const { return GetDigit(Digit::TotalPrice); }
    int GetRationQuantityDigit() const { return GetDigit(Digit::RationQuantity); }
    int GetRationFeesDigit() const { return GetDigit(Digit::RationFees); }
    int GetRationBuildPriceDigit() const { return GetDigit(Digit::RationBuildPrice); }
    int GetBudgetPriceDigit() const { return GetDigit(Digit::BudgetPrice); }
    int GetGLJQuantityDigit() const { return GetDigit(Digit::GLJQuantity); }
    int GetRateDigit() const { return GetDigit(Digit::Rate); }

    void LoadDigits();
    void SaveDigits();

    /// "0.00" or "###,##0.00"; a count outside 0 to 10 gives ten decimals.
    static QString GetDisplayFormat(int digits, NumberStyle style = NumberStyle::Plain);
    QString GetDisplayFormat(Digit kind, NumberStyle style = NumberStyle::Plain) const;
    /// Has every module set the formats of its views.
    void ApplyDisplayFormats();

private:
    TKvProject& m_project;
    const TKvDigitConfigInfo& m_global;
    bool m_isAlone = false;
    std::array<int, kAllDigits.size()> m_digits{};
};

} // namespace kovalt
