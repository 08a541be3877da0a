#pragma once

#include "libraries/unit_prices/unit_price_records.h"

// A project keeps its material calculation in the same tables as a unit-price file. Here OwnerID, GLJID, RGLJID and the
// ID of a material refer to the project's resources, and LibID to its attached libraries.

namespace kovalt {

/// Which half of a material's price a ration works out: `Type` of a ration, `MPType` of its lines.
enum class MaterialSide { Transport = 0, Origin = 1 };

/// `CalculateType` of a transport row.
enum class FreightRule { National = 0, InnerMongolia = 1 };

// Values of `Conveyance`.
inline constexpr int kOwnTransport = 0;
inline constexpr int kByLorry = 2;

/// `CoeID` of a material ration's coefficient row.
enum class MaterialCoef { WholeRation = -1, MainRation = -2 };

/// A material whose price is calculated; its ID is that of the resource.
class TKvMaterialPriceRecord : public UnitPriceMaterialRecord
{
public:
    using UnitPriceMaterialRecord::UnitPriceMaterialRecord;

    /// In percent: the loss on the way, and that of every loading after the first.
    Currency LossRate() const { return SHRate() + ZXRate() * ((ZXCount() == 0 ? 1 : ZXCount()) - 1); }
};

class TKvMaterialTransPriceRecord : public UnitPriceFreightRecord
{
public:
    using UnitPriceFreightRecord::UnitPriceFreightRecord;

    bool Follows(FreightRule rule) const { return CalculateType() == static_cast<int>(rule); }
    bool IsPricedByRations() const { return Conveyance() == kOwnTransport; }
};

class TKvMaterialOrgPriceRecord : public UnitPriceSupplyRecord
{
public:
    using UnitPriceSupplyRecord::UnitPriceSupplyRecord;
};

/// BillsID is the ID of its transport or origin row.
class TKvMaterialRationsRecord : public UnitPriceRationRecord
{
public:
    using UnitPriceRationRecord::UnitPriceRationRecord;

    MaterialSide PriceSide() const { return Type() == 0 ? MaterialSide::Transport : MaterialSide::Origin; }
};

class TKvMaterialGLJListRecord : public UnitPriceRationLineRecord
{
public:
    using UnitPriceRationLineRecord::UnitPriceRationLineRecord;
};

class TKvMaterialMinorRationRecord : public UnitPriceMinorRecord
{
public:
    using UnitPriceMinorRecord::UnitPriceMinorRecord;
};

class TKvMaterialXSAdjustRecord : public UnitPriceCoefficientRecord
{
public:
    using UnitPriceCoefficientRecord::UnitPriceCoefficientRecord;
};

// clang-format off
#define KOVALT_CONVEYANCE_COLUMNS(COLUMN, TWINS) COLUMN(ID, Smallint, .key = true) COLUMN(Name, WideString)
// clang-format on

class TKvMaterialConveyanceRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_CONVEYANCE_COLUMNS)
};

} // namespace kovalt
