/*
 * Turns the project's fee parameters into rates for the standard fee kinds and writes them into
 * the fee table. Calculate stores a parameter, finds its rates by the sort of item it is, sets
 * them in the item's column, updates the sums and finally emits ParamsChanged. The object holds
 * only the project, so parameters, kinds and cross blocks are read afresh from TKvFeeRates each
 * time. Storing has to come before calculating, since the standard, the composite mileage and the
 * altitude flag are all taken from stored rows.
 */
#include "model/fees/fee_calc.h"

#include "foundation/numbers/rounding.h"
#include "model/fees/fee_rates.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kEnteredDigits = 3;
constexpr int kSiteTransferStep = 100;
constexpr int kMileageStep = 10;
constexpr int kFirstZoneAbove3000 = 3;

struct ColdHighShare
{
    int itemId;
    Extended share;
};

constexpr ColdHighShare kColdHighShares[] = {
    {FeeItemID::Winter, 0.1L},
    {FeeItemID::Rain, 0.05L},
    {FeeItemID::BasicManagement, 0.25L},
};

Extended ColdHighFactorOf(const TKvFeeRates& rates, int itemId)
{
    const auto found = std::ranges::find(kColdHighShares, itemId, &ColdHighShare::itemId);
    return found == std::end(kColdHighShares) ? 1 : rates.ColdHighFactor(found->share);
}

FeeItem ItemOf(const FeeParamRecord& row)
{
    FeeItem item{row.ID(), row.MinorID(), row.Name(), row.Param(), row.Caption(), row.SerialNo()};
    // Numbers are kept to three digits, 12.34567 becoming 12.346, while options become whole so
    // that they can be matched exactly.
    item.param = item.IsNumber() ? RoundToDigits(item.param, kEnteredDigits) : item.Option();
    return item;
}

bool Counts(const CrossBlock& block)
{
    // A length that rounds to zero counts as no block, so 0.4 is ignored.
    return Round(block.length) != 0;
}

} // namespace

int FeeItem::Option() const
{
    return static_cast<int>(Round(param));
}

QString FeeItem::Text() const
{
    return IsNumber() ? FloatToStr(param) : caption;
}

TFeeCalc::TFeeCalc(TKvProject& project)
    : m_project(project)
{
}

TKvFeeRates& TFeeCalc::Rates() const
{
    return m_project.FeeRates();
}

std::vector<FeeItem> TFeeCalc::Params() const
{
    std::vector<FeeItem> items;
    for (const FeeParamRecord& row : Rates().FeeParams())
        items.push_back(ItemOf(row));
    return items;
}

// The result is a copy; a change to it reaches the table only through StoreParam or Calculate.
std::optional<FeeItem> TFeeCalc::FindParam(int itemId, int minorId) const
{
    const FeeParamRecord* row = Rates().FindFeeParam(itemId, minorId);
    return row ? std::optional(ItemOf(*row)) : std::nullopt;
}

void TFeeCalc::StoreParam(const FeeItem& item)
{
    FeeParamRecord* row = Rates().FindFeeParam(item.id, item.minorId);
    if (!row)
        return;
    const RecordEdit edit(*row);
    row->SetParam(item.param);
    row->SetCaption(item.caption);
}

int TFeeCalc::StdID() const
{
    const std::optional<FeeItem> standard = FindParam(FeeItemID::Standard);
    return standard ? standard->Option() : -1;
}

std::span<const FeeStandardRow> TFeeCalc::StdRows(int itemId) const
{
    const std::span<const FeeStandardRow> rows = GetFeeStdLibDM().StdList(StdID());
    // This binary search relies on the standard's rows being sorted by categoryId.
    const auto [first, last] = std::ranges::equal_range(rows, itemId, {}, &FeeStandardRow::categoryId);
    return {first, last};
}

// Without an option the item's first row is taken. Null means that no row fits.
const FeeStandardRow* TFeeCalc::FindStdRow(int itemId, std::optional<int> option) const
{
    const std::span<const FeeStandardRow> rows = StdRows(itemId);
    const auto found = option ? std::ranges::find(rows, *option, &FeeStandardRow::param) : rows.begin();
    return found == rows.end() ? nullptr : &*found;
}

void TFeeCalc::Calculate()
{
    const std::vector<FeeItem> items = Params();
    if (items.empty())
        return;
    {
        const ControlsLock lock(Rates().lmsFees());
        for (const FeeItem& item : items) {
            // Parts with a minor ID are stored but get no rates of their own; only main items are
            // calculated.
            if (item.minorId == 0)
                CalcItem(item);
            StoreParam(item);
        }
        Rates().UpdateStdCache();
    }
    UpdateAltitude();
    emit Rates().ParamsChanged();
}

void TFeeCalc::Calculate(const FeeItem& item)
{
    if (Rates().lmsFeeParams().RecordCount() == 0)
        return;
    {
        const ControlsLock lock(Rates().lmsFees());
        StoreParam(item);
        if (item.minorId == 0) {
            CalcItem(item);
        } else if (std::optional<FeeItem> mileage = FindParam(FeeItemID::Mileage)) {
            // The part has just been stored, so the mileage is rebuilt from the stored parts,
            // saved with a matching caption, and calculated in place of the part.
            mileage->param = CompositeMileage();
            mileage->caption = mileage->Text();
            StoreParam(*mileage);
            CalcItem(*mileage);
        }
        Rates().UpdateStdCache(item.id);
    }
    if (item.id == FeeItemID::Highland)
        UpdateAltitude();
    emit Rates().ParamsChanged();
}

// The weights add up to 1. Parts of 10, 20, 10 and 5 give 0.6 + 1.8 + 1.5 + 3.5 = 7.4. The part
// number advances even when a row is missing, and that part then counts as 0.
double TFeeCalc::CompositeMileage() const
{
    constexpr Extended kWeights[] = {0.06L, 0.09L, 0.15L, 0.70L}; // grain, fuel, vegetables, water
    Extended mileage = 0;
    for (int part = 1; const Extended weight : kWeights) {
        if (const FeeParamRecord* row = Rates().FindFeeParam(FeeItemID::Mileage, part++))
            mileage += weight * row->Param();
    }
    return static_cast<double>(mileage);
}

// Chooses how the rates are found: one entered rate for all kinds, a distance, a mix of crossed
// blocks, or a single option. An empty result makes CalcItem leave the present rates alone.
std::optional<KindRates> TFeeCalc::RatesOf(const FeeItem& item) const
{
    const int digits = m_project.Digits().GetRateDigit();
    if (item.IsInsurance()) {
        KindRates rates;
        rates.fill(RoundToDigits(item.param, digits));
        return rates;
    }

    const StandardRates standard(StdRows(item.id), digits);
    if (item.IsDistance())
        return standard.OfDistance(item.param, item.id == FeeItemID::Mileage ? kMileageStep : kSiteTransferStep);

    const Extended factor = ColdHighFactorOf(Rates(), item.id);
    if (!item.VariesByZone())
        return standard.OfOption(item.Option(), factor);
    if (HasCrossBlocks(item.id))
        return standard.OfBlocks(StoredBlocks(item.id), factor);
    // A zone item without a matching option gets zeros, which replace its former rates, instead of
    // an empty result.
    return standard.OfOption(item.Option(), factor).value_or(KindRates{});
}

void TFeeCalc::CalcItem(const FeeItem& item)
{
    const std::optional<FloatColumn> column = FeeRecord::ItemColumn(item.id);
    const std::optional<KindRates> rates = column ? RatesOf(item) : std::nullopt;
    if (!rates)
        return;
    for (ProjectFeeRecord& kind : Rates().FeeKinds()) {
        if (!IsStandardFeeKind(kind.Code()))
            continue;
        const bool exempt = item.IsInsurance() && SameText(kind.Name(), kZeroRateKindName);
        const RecordEdit edit(kind);
        kind.Set(*column, exempt ? 0 : (*rates)[kind.Code() - 1]);
        kind.UpdateSums();
    }
}

void TFeeCalc::RecalcAllSums()
{
    const ControlsLock lock(Rates().lmsFees());
    for (ProjectFeeRecord& kind : Rates().FeeKinds()) {
        const RecordEdit edit(kind);
        kind.UpdateSums();
    }
}

void TFeeCalc::RecalcColdHighItems()
{
    for (const ColdHighShare& each : kColdHighShares) {
        if (const std::optional<FeeItem> item = FindParam(each.itemId))
            Calculate(*item);
    }
    // The items above update the sums only of standard kinds and only if they have rates. This
    // pass covers all kinds, including rates set directly by ApplyHighlandRates.
    RecalcAllSums();
    Rates().MarkRatesChanged();
}

void TFeeCalc::UpdateAltitude()
{
    // Either the caption or a crossed block is enough. Both are read as stored, so the parameter
    // must be saved before this call.
    if (const std::optional<FeeItem> highland = FindParam(FeeItemID::Highland))
        Rates().SetAboveAltitude3000(TKvFeeRates::NamesHighAltitude(highland->caption) || HasHighBlocks());
}

bool TFeeCalc::HasHighBlocks() const
{
    return std::ranges::any_of(StoredBlocks(FeeItemID::Highland), [](const CrossBlock& block) {
        // Block 2 does not count, whatever its length; block 3 or higher does, unless its length
        // rounds to zero.
        return block.blockId >= kFirstZoneAbove3000 && Counts(block);
    });
}

bool TFeeCalc::HasCrossBlocks(int itemId) const
{
    return std::ranges::any_of(StoredBlocks(itemId), Counts);
}

std::vector<CrossBlock> TFeeCalc::StoredBlocks(std::optional<int> itemId) const
{
    std::vector<CrossBlock> blocks;
    for (const CrossBlockRecord& row : Rates().lmsFeeCrossBlock().Records()) {
        // Without an itemId the row's ParamID is compared with itself, so every block is returned.
        if (itemId.value_or(row.ParamID()) == row.ParamID())
            blocks.push_back({row.ParamID(), row.BlockID(), row.BlockName(), row.Length()});
    }
    return blocks;
}

} // namespace kovalt
