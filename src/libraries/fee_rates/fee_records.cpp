#include "libraries/fee_rates/fee_records.h"

#include "foundation/numbers/rounding.h"

namespace kovalt {

std::optional<FloatColumn> FeeRecord::ItemColumn(int itemId)
{
    struct Group
    {
        int firstItem;
        int firstColumn;
        int lastColumn;
    };
    constexpr Group groups[] = {
        {101, Col::Value101, Col::Value111},
        {201, Col::Value201, Col::Value205},
        {301, Col::Value301, Col::Value305},
    };
    for (const auto [firstItem, firstColumn, lastColumn] : groups) {
        if (itemId >= firstItem && itemId <= firstItem + lastColumn - firstColumn)
            return FloatColumn{{firstColumn + itemId - firstItem}};
    }
    return {};
}

void FeeRecord::UpdateSums()
{
    const auto sum = [](auto... rates) { return static_cast<double>((Extended(0) + ... + rates)); };
    SetSum1(sum(Value101(), Value102(), Value103(), Value104(), Value105(), Value106(), Value107(), Value111()));
    SetSum2(Value110());
    SetSum3(sum(Value201(), Value202(), Value203(), Value204(), Value205()));
    SetSum4(sum(Value301(), Value302(), Value303(), Value304(), Value305()));
}

void FeeRecord::CopyRates(const FeeRecord& source)
{
    for (const FloatColumn column : RateColumns())
        Set(column, source.Get(column));
}

// A project's rows go on with the tender rates.
void FeeRecord::RoundLegacyRates()
{
    const RecordEdit edit(*this);
    for (FloatColumn column = Col::Value101; column < ValueCount(); ++column.index)
        Set(column, RoundToSixSignificant(static_cast<float>(Get(column))));
}

void CopyFeeRow(TlmDataRecord& target, const TlmDataRecord& source)
{
    for (int field = 0; field < target.ValueCount(); ++field)
        target.GetValue(field).Assign(source.GetValue(field));
}

} // namespace kovalt
