/*
 * Turns a parameter's value into a count of steps, rounded by the row's own digit and mode, and
 * refills a parameter row from a variant.
 */
#include "model/adjustments/adjust_records.h"

#include "data/dataset/guards.h"
#include "foundation/numbers/rounding.h"

namespace kovalt {

double TKvFZAdjustRecord::ExactSteps(double value) const
{
    // With base 1000 and step 500, 1800 gives 1.6 and 800 gives -0.4.
    return IncStep() != 0 ? (value - BaseValue()) / IncStep() : 0;
}

double TKvFZAdjustRecord::RoundSteps(double steps) const
{
    return static_cast<double>(RoundDoubleTo(-RoundDigit(), static_cast<kovalt::RoundMode>(RoundMode()), steps));
}

void TKvFZAdjustRecord::TakeVariant(const TKvMultiMinorRationRecord& variant)
{
    const RecordEdit edit(*this);
    SetMinorIndex(variant.MinorIndex());
    SetParamName(variant.ParamName());
    SetBaseValue(variant.BaseValue());
    SetIncStep(variant.IncStep());
    SetRoundDigit(variant.RoundDigit());
    SetRoundMode(variant.RoundMode());
    SetRationCode(variant.RationCode());
    SetRationCode1(variant.IDCode());
}

} // namespace kovalt
