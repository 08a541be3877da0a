/*
 * Converts the percentages of one side, budget or tender, into fractions that can be looked up by
 * fee kind. Load builds both tables anew, compares them with those held, and only then replaces
 * them. The rates without a kind are the starting values for each kind's row.
 */
#include "model/fees/fee_data.h"

#include "foundation/numbers/rounding.h"

namespace kovalt {
namespace {

using Col = FeeRecord::Col;

constexpr std::pair<RateType, FloatColumn> kKindRates[] = {
    {RateType::Measures1, Col::Sum1},  {RateType::Measures2, Col::Sum2},    {RateType::Statutory, Col::Sum3},
    {RateType::Management, Col::Sum4}, {RateType::Highland, Col::Value104}, {RateType::Item109, Col::Value109},
    {RateType::Winter, Col::Value101}, {RateType::Rain, Col::Value102},     {RateType::Night, Col::Value103},
};

double Fraction(Extended percent)
{
    return static_cast<double>(percent / 100);
}

double RoundedFraction(Extended percent, int digits)
{
    return Fraction(RoundDoubleTo(-digits, RoundMode::Nearest, static_cast<double>(percent)));
}

} // namespace

bool TKvFeeData::Load(const RecordTable<ProjectFeeRecord>& fees, const FeeOthersRecord* others, Side side, int digits)
{
    const auto at = [](Rates& rates, RateType type) -> double& { return rates[static_cast<int>(type)]; };

    Rates withoutKind{};
    if (others) {
        // Of the three shared rates, only the equipment fee is rounded to the given digits.
        at(withoutKind, RateType::EquipmentFee) = RoundedFraction(others->EquipmentFee(side).ToExtended(), digits);
        at(withoutKind, RateType::Profit) = Fraction(static_cast<double>(others->Profit(side).ToExtended()));
        at(withoutKind, RateType::Tax) = Fraction(static_cast<double>(others->Tax(side).ToExtended()));
    }

    std::vector<Rates> byCode;
    for (const ProjectFeeRecord& kind : fees.Records()) {
        if (kind.Code() < 0)
            continue;
        // Codes without a record get the shared rates and 0 elsewhere. A first record with code 3
        // makes four rows, 0 to 3.
        if (kind.Code() >= std::ssize(byCode))
            byCode.resize(kind.Code() + 1, withoutKind);
        for (const auto& [type, column] : kKindRates) {
            const auto percent = static_cast<float>(kind.Get(ProjectFeeRecord::OnSide(column, side)));
            // Rounds the percentage before dividing it: with 2 digits, 3.456 becomes 3.46 and then
            // 0.0346.
            at(byCode[kind.Code()], type) =
                RoundedFraction(RoundSingleTo(-digits, RoundMode::Nearest, percent), digits);
        }
    }

    const bool changed = withoutKind != m_withoutKind || byCode != m_byCode;
    m_withoutKind = withoutKind;
    m_byCode = std::move(byCode);
    return changed;
}

} // namespace kovalt
