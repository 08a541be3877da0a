#pragma once

#include "data/dataset/record.h"

// clang-format off
// The amounts from which the price of a parcel is built. They stand together, from GroundCompFee to OtherFeeSubtotal.
#define KOVALT_LAND_FEE_COLUMNS(COLUMN) \
    COLUMN(GroundCompFee, Currency) COLUMN(Resettle, Currency) \
    COLUMN(NewAddFee_GC_1, Currency) COLUMN(NewAddFee_GC_2, Currency) COLUMN(NewAddFee_GC_3, Currency) \
    COLUMN(GroundCompSubtotal, Currency) \
    COLUMN(SeedlingCompFee, Currency) \
    COLUMN(NewAddFee_SC_1, Currency) COLUMN(NewAddFee_SC_2, Currency) COLUMN(NewAddFee_SC_3, Currency) \
    COLUMN(SeedlingCompSubtotal, Currency) \
    COLUMN(ExtractBase, Currency) COLUMN(ExtractRatio, Currency) COLUMN(ExtractSubtotal, Currency) \
    COLUMN(TilthAmountPerPeople, Currency) COLUMN(InsurePeopleCount, Currency) COLUMN(AreaStandard, Currency) \
    COLUMN(InsureSubtotal, Currency) \
    COLUMN(Age16Rate, Currency) COLUMN(PensionCount, Currency) COLUMN(Year15Insur, Currency) \
    COLUMN(AgricultureTax, Currency) COLUMN(TilthImprTax, Currency) COLUMN(TilthAssartFee, Currency) \
    COLUMN(ForestRecoverFee, Currency) COLUMN(GroundRepayUseFee, Currency) COLUMN(GroundManageFee, Currency) \
    COLUMN(NewAddFee_GT_1, Currency) COLUMN(NewAddFee_GT_2, Currency) COLUMN(NewAddFee_GT_3, Currency) \
    COLUMN(GroundTaxFeeSubtotal, Currency) \
    COLUMN(LeftGroundRate, Currency) COLUMN(industryLandPrice, Currency) COLUMN(LeftGroundFee2019, Currency) \
    COLUMN(PackageFee, Currency) \
    COLUMN(LeftGroundFee, Currency) COLUMN(GroundSurveyFee, Currency) COLUMN(RewardFee, Currency) \
    COLUMN(NewAddFee_Other_1, Currency) COLUMN(NewAddFee_Other_2, Currency) COLUMN(NewAddFee_Other_3, Currency) \
    COLUMN(OtherFeeSubtotal, Currency)

#define KOVALT_DETAIL_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(BillID, Integer) COLUMN(ParentID, Integer) COLUMN(NextSiblingID, Integer) \
    COLUMN(SerialNo, Integer) COLUMN(Type, Integer) COLUMN(IsLeaf, Boolean) \
    COLUMN(Code, WideString, .size = 50) COLUMN(Name, WideString, .size = 128) COLUMN(Units, WideString, .size = 50) \
    COLUMN(Quantity, Currency) COLUMN(UnitPrice, Currency) COLUMN(TotalPrice, Currency) COLUMN(MemoStr, WideString) \
    COLUMN(AreaID, Integer) COLUMN(AreaName, WideString) \
    COLUMN(AreaCategoryID, Integer) COLUMN(AreaCategoryName, WideString) \
    COLUMN(GroundKindID, Integer) COLUMN(GroundKindName, WideString) COLUMN(ForestRecoverID, Integer) \
    COLUMN(IsCountPriceMode, Boolean) COLUMN(IsProtectedArea, Boolean) COLUMN(IsPaddyField, Boolean) \
    COLUMN(IsCityForest, Boolean) \
    KOVALT_LAND_FEE_COLUMNS(COLUMN)
// clang-format on

namespace kovalt {

/// What a bill's detail rows are about: the column `Type`.
enum class DetailKind { Land = 1, SurveyAndDesign = 2, Supervision = 3, Demolition = 4, TemporaryLand = 5 };

/// A detail row of a bill (table GroundCompensate). Only land rows use more than quantity, price and total.
class DetailRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_DETAIL_COLUMNS)

    /// The total over the quantity; 0 without a quantity.
    Extended AveragePrice() const
    {
        return Quantity() == Currency{} ? 0 : TotalPrice().ToExtended() / Quantity().ToExtended();
    }
};

} // namespace kovalt
