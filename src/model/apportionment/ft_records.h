#pragma once

#include "data/dataset/record.h"

// clang-format off
#define KOVALT_FT_BILLS_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) \
    COLUMN(Name, WideString) \
    COLUMN(AlreadyFT, Boolean) \
    COLUMN(Accepter, Memo) \
    COLUMN(TotalPrice, Float) \
    COLUMN(Units, WideString) \
    COLUMN(Quantity, Float) \
    COLUMN(UnitPrice, Float) \
    COLUMN(FTMode, Integer)

#define KOVALT_FT_DETAIL_COLUMNS(COLUMN, TWINS) \
    COLUMN(BillsItemID, Integer) \
    COLUMN(ID, Integer) \
    COLUMN(LibID, Integer) \
    COLUMN(Code, WideString) \
    COLUMN(Name, WideString) \
    COLUMN(Units, WideString) \
    COLUMN(Quantity, Float) \
    COLUMN(UnitPrice, Float) \
    COLUMN(GetFeeKind, Smallint) \
    COLUMN(Type, Integer) \
    COLUMN(FTRate, Float) \
    COLUMN(FTSum, Float) \
    COLUMN(OldSum, Float) \
    COLUMN(NewSum, Float) \
    COLUMN(TotalSum, Float) \
    COLUMN(BillsID, Integer)
// clang-format on

namespace kovalt {

/// By what the shares are measured: the column `FTMode`.
enum class ApportionBasis { BillAmount = 0, ConcreteQuantity = 1, Custom = 2 };

/// Work whose cost is spread over other bills (分摊清单). `Accepter` lists them: "15:30%; 27:70%".
class TKvFTBillsRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FT_BILLS_COLUMNS)
};

/// The share of the apportionment bill `BillsItemID` that the bill `BillsID` has received (table FTRation).
class TKvFTDetailRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FT_DETAIL_COLUMNS)
};

} // namespace kovalt
