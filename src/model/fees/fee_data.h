#pragma once

#include "libraries/fee_rates/fee_records.h"

#include <array>
#include <vector>

namespace kovalt {

enum class RateType {
    Measures1 = 0,  // Sum1, 措施费I
    Measures2 = 1,  // Sum2, 措施费II
    Statutory = 2,  // Sum3, 规费
    Management = 3, // Sum4, 企业管理费
    Highland = 4,   // Value104
    Item109 = 5,    // Value109, which belongs to no fee item
    // These three are the same for every fee kind.
    EquipmentFee = 6,
    Profit = 7,
    Tax = 8,
    Winter = 9, // Value101
    Rain = 10,  // Value102
    Night = 11, // Value103
};

// clang-format off
#define KOVALT_PROJECT_FEE_COLUMNS(COLUMN, TWINS) \
    KOVALT_FEE_COLUMNS(COLUMN, TWINS) KOVALT_FEE_RATE_COLUMNS(COLUMN, Tender)
#define KOVALT_FEE_OTHERS_COLUMNS(COLUMN, TWINS) \
    TWINS(EquipmentFee, TenderEquipmentFee, Currency) TWINS(Profit, TenderProfit, Currency) \
    TWINS(Tax, TenderTax, Currency)
#define KOVALT_ESTIMATE_FEE_RATE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(ProjectKind, WideString, .size = 128) \
    COLUMN(RoadLevel, WideString, .size = 128) COLUMN(Terrain, WideString, .size = 128) COLUMN(RegionID, Integer) \
    COLUMN(EquipmentFeeRate, Float) COLUMN(RemoveFeeRate, Float) COLUMN(ResearchFeeRate, Float) \
    COLUMN(PreWorkFeeRate, Float) COLUMN(SpecialAssessFeeRate, Float)
// clang-format on

/// A fee kind of a project, where every rate has a twin for the bid.
class ProjectFeeRecord : public FeeRecord
{
public:
    using FeeRecord::FeeRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_PROJECT_FEE_COLUMNS)

    static constexpr FloatColumn OnSide(FloatColumn budgetColumn, Side side)
    {
        return {{budgetColumn + (side == Side::Tender ? kRateCount : 0)}};
    }
};

/// The percentages that hold for the whole project.
class FeeOthersRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FEE_OTHERS_COLUMNS)
};

/// The percentages from which a proposal estimate takes its equipment, demolition and study costs.
class EstimateFeeRateRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_ESTIMATE_FEE_RATE_COLUMNS)
};

/// The rates of one side as the calculation takes them: rounded, as fractions, by fee kind.
class TKvFeeData
{
public:
    /// True when a rate has changed.
    bool Load(const RecordTable<ProjectFeeRecord>& fees, const FeeOthersRecord* others, Side side, int digits);

    double GetRate(RateType type, int code) const
    {
        const Rates& rates = static_cast<std::size_t>(code) < m_byCode.size() ? m_byCode[code] : m_withoutKind;
        const auto index = static_cast<std::size_t>(type);
        return index < rates.size() ? rates[index] : 0;
    }

private:
    using Rates = std::array<double, static_cast<int>(RateType::Night) + 1>;

    Rates m_withoutKind{};
    std::vector<Rates> m_byCode;
};

} // namespace kovalt
