#pragma once

#include "data/dataset/record.h"

namespace kovalt {

// clang-format off
#define KOVALT_FOUND_BILL_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer) COLUMN(Code, WideString) COLUMN(Name, WideString) COLUMN(Units, WideString) \
    COLUMN(Quantity, FMTBcd) COLUMN(UnitPrice, FMTBcd) COLUMN(DesignQuantity, FMTBcd) COLUMN(DesignPrice, FMTBcd) \
    COLUMN(TotalPrice, Currency)

#define KOVALT_FOUND_RATION_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer) COLUMN(BillsItemID, Integer) COLUMN(Code, WideString) COLUMN(Name, WideString) \
    COLUMN(Unit, WideString) COLUMN(Quantity, FMTBcd) COLUMN(UnitPrice, Currency) COLUMN(BasePrice, FMTBcd) \
    COLUMN(AdjustState, WideString)

#define KOVALT_FOUND_RESOURCE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer) COLUMN(Code, WideString) COLUMN(Name, WideString) COLUMN(Specs, WideString) \
    COLUMN(Unit, WideString) COLUMN(BudgetPrice, Currency)

#define KOVALT_RESOURCE_USE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer) COLUMN(ParentID, Integer) COLUMN(NextSiblingID, Integer) COLUMN(Code, WideString) \
    COLUMN(Name, WideString) COLUMN(UnitPrice, Currency) COLUMN(IsRation, Boolean) COLUMN(BillsItemID, Integer) \
    COLUMN(RationID, Integer)
// clang-format on

/// Quantities and prices of 0 are left empty.
class FoundBill : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FOUND_BILL_COLUMNS)
};

/// A ration, a quantity-price item or equipment.
class FoundRation : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FOUND_RATION_COLUMNS)
};

class FoundResource : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FOUND_RESOURCE_COLUMNS)
};

/// A ration that uses a resource, or a bill above one. BillsItemID is the bill's own ID, or that of the ration's bill.
class ResourceUse : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_RESOURCE_USE_COLUMNS)
};

} // namespace kovalt
