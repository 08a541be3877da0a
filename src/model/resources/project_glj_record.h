/*
 * Declares the record of one project resource and the macro lists from which its columns are
 * generated. The project list extends the library's column list, so a project record carries the
 * library fields as well as its own amounts, prices and twelve periods. Type and TypeSort are
 * meant to be set together through SetTypeAndSort, and period values are reached by number through
 * the column functions at the end.
 */
#pragma once

#include "foundation/resources/resource_types.h"
#include "libraries/resources/resource_records.h"

namespace kovalt {

// clang-format off
#define KOVALT_TWELVE_PERIODS(COLUMN, Name) \
    COLUMN(Name##1, Float) COLUMN(Name##2, Float) COLUMN(Name##3, Float) COLUMN(Name##4, Float) \
    COLUMN(Name##5, Float) COLUMN(Name##6, Float) COLUMN(Name##7, Float) COLUMN(Name##8, Float) \
    COLUMN(Name##9, Float) COLUMN(Name##10, Float) COLUMN(Name##11, Float) COLUMN(Name##12, Float)

// COLUMN receives a name and a type, TWINS two names that share one type. The twelve columns of a
// period group must stay adjacent and ascending, because the Period...Column functions find them
// by adding an offset to the first.
#define KOVALT_PROJECT_RESOURCE_COLUMNS(COLUMN, TWINS) \
    KOVALT_LIBRARY_RESOURCE_COLUMNS(COLUMN, TWINS) \
    COLUMN(LibID, Integer) COLUMN(TypeSort, Integer) COLUMN(CategoryID, Integer) COLUMN(UUID, WideString) \
    TWINS(Amount, TenderAmount, Currency) TWINS(BudgetPrice, TenderPrice, Currency) \
    COLUMN(Main, Boolean) COLUMN(IsEvaluate, Boolean) COLUMN(NotTender, Boolean) COLUMN(Remark, WideString) \
    COLUMN(OtherAmount, Float) COLUMN(FZAmount, Float) COLUMN(SHRate, Float) COLUMN(SHAmount, Float) \
    COLUMN(IsCalcMachine, Boolean) COLUMN(ResCalcFlag, Integer) \
    COLUMN(DutiablePrice, Currency) COLUMN(TaxFeeRate, Float) COLUMN(IsPriceMinusTax, Boolean) \
    COLUMN(LoadedTax, Boolean) COLUMN(TaxMemoStr, WideString) \
    COLUMN(RiskRange, Float) COLUMN(PeriodQtyCoe, Float) COLUMN(PeriodBasePrice, Float) \
    KOVALT_TWELVE_PERIODS(COLUMN, PeriodQuantity) \
    KOVALT_TWELVE_PERIODS(COLUMN, PeriodUnitPrice) \
    KOVALT_TWELVE_PERIODS(COLUMN, PeriodTotalPrice)
// clang-format on

inline const QString kLabourCode = u"1001001"_s;
inline const QString kMachineLabourCode = u"1051001"_s;
inline const QString kElectricityCode = u"3005002"_s;

/// A labour, material or machine resource of a project, with its amounts and prices. Key() gives its key text.
class TKvProjectGLJRecord : public LibraryResourceRecord
{
public:
    using LibraryResourceRecord::LibraryResourceRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_PROJECT_RESOURCE_COLUMNS)

    bool Is(ResourceType type) const { return Type() == static_cast<int>(type); }

    /// Sets `Type`, and `TypeSort` with it: semi-finished products are listed last.
    void SetTypeAndSort(int type)
    {
        constexpr int kSemiFinishedSort = 20;
        SetType(type);
        // Is() reads the Type stored by the line above, so the two calls can't be swapped. A
        // semi-finished product gets 20, while another type sorts by its own number.
        SetTypeSort(Is(ResourceType::SemiFinished) ? kSemiFinishedSort : type);
    }

    // Periods count from 1 to 12.
    static constexpr FloatColumn PeriodQuantityColumn(int period) { return {{Col::PeriodQuantity1 + period - 1}}; }
    // Period 3 gives PeriodUnitPrice1 + 2, which is PeriodUnitPrice3. The number isn't checked, so
    // the caller must keep it within 1 to 12.
    static constexpr FloatColumn PeriodUnitPriceColumn(int period) { return {{Col::PeriodUnitPrice1 + period - 1}}; }
    static constexpr FloatColumn PeriodTotalPriceColumn(int period) { return {{Col::PeriodTotalPrice1 + period - 1}}; }
};

} // namespace kovalt
