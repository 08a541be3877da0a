#pragma once

#include <QString>

#include <array>
#include <optional>

namespace kovalt {

// The kinds of figure that each have their own number of decimals.
enum class Digit {
    BillQuantity,
    UnitPrice,
    TotalPrice,
    RationQuantity,
    RationFees,
    RationBuildPrice,
    BudgetPrice,
    GLJQuantity,
    Rate
};

inline constexpr std::array kAllDigits{Digit::BillQuantity,   Digit::UnitPrice,   Digit::TotalPrice,
                                       Digit::RationQuantity, Digit::RationFees,  Digit::RationBuildPrice,
                                       Digit::BudgetPrice,    Digit::GLJQuantity, Digit::Rate};

// "BillQuantityDigit" and so on: the kind's key in ini files and project properties.
QString DigitKeyName(Digit kind);
std::optional<Digit> DigitOfKeyName(QStringView keyName);

// The decimals used by every project that has none of its own. Any count is accepted.
class TKvDigitConfigInfo
{
public:
    // Loads the user's file.
    TKvDigitConfigInfo();

    static QString GetIniFileName();
    // The settings in force.
    void LoadFromFile(const QString& fileName);
    // The factory values.
    void LoadDefaults(const QString& fileName);
    void SaveToFile(const QString& fileName) const;
    void Save() const;

    int GetDigit(Digit kind) const { return m_digits[static_cast<std::size_t>(kind)]; }
    void SetDigit(Digit kind, int value) { m_digits[static_cast<std::size_t>(kind)] = value; }
    // A name that is not exactly a key reads 0 and is not stored.
    int GetDigit(QStringView keyName) const;
    void SetDigit(QStringView keyName, int value);

    int BillQuantityDigit() const { return GetDigit(Digit::BillQuantity); }
    int UnitPriceDigit() const { return GetDigit(Digit::UnitPrice); }
    int TotalPriceDigit() const { return GetDigit(Digit::TotalPrice); }
    int RationQuantityDigit() const { return GetDigit(Digit::RationQuantity); }
    int RationFeesDigit() const { return GetDigit(Digit::RationFees); }
    int RationBuildPriceDigit() const { return GetDigit(Digit::RationBuildPrice); }
    int BudgetPriceDigit() const { return GetDigit(Digit::BudgetPrice); }
    int GLJQuantityDigit() const { return GetDigit(Digit::GLJQuantity); }
    int RateDigit() const { return GetDigit(Digit::Rate); }

    void SetBillQuantityDigit(int value) { SetDigit(Digit::BillQuantity, value); }
    void SetUnitPriceDigit(int value) { SetDigit(Digit::UnitPrice, value); }
    void SetTotalPriceDigit(int value) { SetDigit(Digit::TotalPrice, value); }
    void SetRationQuantityDigit(int value) { SetDigit(Digit::RationQuantity, value); }
    void SetRationFeesDigit(int value) { SetDigit(Digit::RationFees, value); }
    void SetRationBuildPriceDigit(int value) { SetDigit(Digit::RationBuildPrice, value); }
    void SetBudgetPriceDigit(int value) { SetDigit(Digit::BudgetPrice, value); }
    void SetGLJQuantityDigit(int value) { SetDigit(Digit::GLJQuantity, value); }
    void SetRateDigit(int value) { SetDigit(Digit::Rate, value); }

private:
    void LoadSection(const QString& fileName, QStringView section);

    std::array<int, kAllDigits.size()> m_digits{};
};

// The one of the living Settings. It stays where it is, so a calculation may keep the reference.
TKvDigitConfigInfo& DigitConfigInfo();

} // namespace kovalt
