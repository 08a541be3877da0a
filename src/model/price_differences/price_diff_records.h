#pragma once

#include "model/resources/project_glj_record.h"

namespace kovalt {

/// Construction is divided into so many periods, counted from 1.
inline constexpr int kPricePeriodCount = 12;

// clang-format off
#define KOVALT_FREIGHT_GRADE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(Name, WideString, .size = 128) \
    COLUMN(Price1, BCD) COLUMN(Price2, BCD) COLUMN(Price3, BCD) COLUMN(MZRate, Float)
#define KOVALT_PLACE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(Name, WideString, .size = 128) \
    COLUMN(Distance1, Float) COLUMN(Distance2, Float) COLUMN(Distance3, Float)
#define KOVALT_REMOTE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(GLJID, Integer) COLUMN(PlaceID, Integer) COLUMN(BaseUnitFee, Float) \
    KOVALT_TWELVE_PERIODS(COLUMN, Quantity) \
    KOVALT_TWELVE_PERIODS(COLUMN, UnitFee) \
    KOVALT_TWELVE_PERIODS(COLUMN, PriceDiff)
// clang-format on

/// A class of goods, with its freight rates on three kinds of road and its gross-weight factor.
class FreightGradeRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FREIGHT_GRADE_COLUMNS)
};

/// A material yard, with its distance from the site on each kind of road.
class PlaceRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_PLACE_COLUMNS)
};

/// A resource that is hauled from a yard.
class RemoteRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_REMOTE_COLUMNS)

    static constexpr FloatColumn QuantityColumn(int period) { return {{Col::Quantity1 + period - 1}}; }
    static constexpr FloatColumn UnitFeeColumn(int period) { return {{Col::UnitFee1 + period - 1}}; }
    static constexpr FloatColumn PriceDiffColumn(int period) { return {{Col::PriceDiff1 + period - 1}}; }
};

} // namespace kovalt
