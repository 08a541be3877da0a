/*
 * A single column list describes a row of the bills table, and the record, table and view types
 * all rest on it. `COLUMN` gives one column, while `TWINS` pairs a budget column with its tender
 * counterpart, so that calculations can pick one by `Side`. `TKvBillsRecord` adds the link to the
 * bill's tree node and a typed reading of `CalcFlag`. Pricing code goes through `Pricing` and
 * `SetPricing`, because the latter keeps the convention that a derived amount is null in the
 * table.
 */
#pragma once

#include "data/dataset/record_table.h"

// clang-format off
#define KOVALT_BILLS_COLUMNS(COLUMN, TWINS) \
    COLUMN(SerialNo, Integer) \
    COLUMN(ChapterID, Integer) \
    COLUMN(ID, Integer, .key = true) \
    COLUMN(ParentID, Integer) \
    COLUMN(NextSiblingID, Integer) \
    COLUMN(Code, WideString) \
    COLUMN(FullCode, WideString) \
    COLUMN(Name, WideString) \
    COLUMN(Units, WideString) \
    COLUMN(Quantity, FMTBcd) \
    TWINS(UnitPrice, TenderUnitPrice, BCD) \
    TWINS(TotalPrice, TenderTotalPrice, BCD) \
    TWINS(RationTotalPrice, TenderRationTotalPrice, BCD) \
    COLUMN(IndirectFee, BCD) \
    TWINS(BuildingFee, TenderBuildingFee, BCD) \
    TWINS(RationBuildingFee, TenderRationBuildingFee, BCD) \
    COLUMN(SystemCode, WideString) \
    COLUMN(IsCreatePriceAnalysis, Boolean) \
    COLUMN(IsNonparticipation, Boolean) \
    COLUMN(IsSpecialInterim, Boolean) \
    COLUMN(IsFTItem, Boolean) \
    COLUMN(FTAccepters, WideString) \
    COLUMN(CalcKinds, Integer) \
    COLUMN(IsPreDefine, Boolean) \
    COLUMN(Type, Integer) \
    COLUMN(Flag, Integer) \
    COLUMN(CalcFlag, Integer) \
    COLUMN(MemoStr, Memo) \
    COLUMN(IsLeaf, Boolean) \
    COLUMN(Locked, Boolean) \
    COLUMN(CanEditQuantity, Boolean) \
    COLUMN(Quantity2, FMTBcd) \
    COLUMN(GLJPriceLib, WideString) \
    COLUMN(XS_Labour, FMTBcd) \
    COLUMN(XS_Material, FMTBcd) \
    COLUMN(XS_Machine, FMTBcd) \
    COLUMN(XS_FeeRate, FMTBcd) \
    COLUMN(XS_LabourPrice, FMTBcd) \
    COLUMN(XS_MaterialPrice, FMTBcd) \
    COLUMN(XS_MachinePrice, FMTBcd) \
    COLUMN(IsTender_Labour, Boolean) \
    COLUMN(IsTender_Material, Boolean) \
    COLUMN(IsTender_Machine, Boolean) \
    COLUMN(InterimType, Integer) \
    COLUMN(EnglishName, WideString) \
    COLUMN(EnglishUnits, WideString) \
    COLUMN(B_Code, WideString) \
    COLUMN(LimitedPrice, FMTBcd) \
    COLUMN(DesignQuantity, FMTBcd) \
    COLUMN(DesignQuantity2, FMTBcd) \
    COLUMN(SourceQuantity, FMTBcd) \
    COLUMN(SourceUnitPrice, FMTBcd) \
    TWINS(DesignPrice, TenderDesignPrice, FMTBcd) \
    COLUMN(QuantityPercent, FMTBcd) \
    COLUMN(UnitPricePercent, FMTBcd) \
    COLUMN(RelateBillID, Integer) \
    COLUMN(StandardLibBillID, Integer) \
    COLUMN(Selected, Boolean) \
    COLUMN(AskQuest, Integer) \
    COLUMN(HaveBookmark, Boolean) \
    COLUMN(BookmarkStr, WideString) \
    COLUMN(BookmarkColor, Integer) \
    COLUMN(RightName, WideString) \
    COLUMN(RightUnits, WideString) \
    COLUMN(NameErrorFlag, Integer) \
    COLUMN(UnitsErrorFlag, Integer) \
    COLUMN(ErrorHint, WideString) \
    COLUMN(IsSuperscale, Boolean) \
    COLUMN(StandardGrade, FMTBcd) \
    COLUMN(DeductGrade, FMTBcd) \
    COLUMN(IsIgNore, Boolean) \
    COLUMN(UserModified, Boolean) \
    COLUMN(LostPreSiblingCount, Integer) \
    COLUMN(LostChildrenCount, Integer) \
    COLUMN(LostNextSiblingCount, Integer) \
    COLUMN(GradeID, Integer) \
    COLUMN(CodeID, WideString) \
    COLUMN(PeriodQty1, FMTBcd) \
    COLUMN(PeriodQty2, FMTBcd) \
    COLUMN(PeriodQty3, FMTBcd) \
    COLUMN(PeriodQty4, FMTBcd) \
    COLUMN(PeriodQty5, FMTBcd) \
    COLUMN(PeriodQty6, FMTBcd) \
    COLUMN(PeriodQty7, FMTBcd) \
    COLUMN(PeriodQty8, FMTBcd) \
    COLUMN(PeriodQty9, FMTBcd) \
    COLUMN(PeriodQty10, FMTBcd) \
    COLUMN(PeriodQty11, FMTBcd) \
    COLUMN(PeriodQty12, FMTBcd) \
    COLUMN(CustomStepValue, FMTBcd) \
    COLUMN(DeleteForZero, Boolean) \
    COLUMN(CheckQuantity, FMTBcd) \
    COLUMN(TenderTargetPrice, FMTBcd) \
    COLUMN(TenderTargetUnitPrice, FMTBcd) \
    COLUMN(StandardPrice, FMTBcd) \
    COLUMN(OfficialCode, WideString) \
    COLUMN(IsQDYS, Boolean) \
    COLUMN(GUIDstr, WideString) \
    COLUMN(DataType, Integer) \
    COLUMN(Category, Integer) \
    COLUMN(ChapterCode, Integer)
// clang-format on

namespace kovalt {

// A declaration is enough here; the source file includes the full type, which the `dynamic_cast`
// in `GetBillsItem` needs.
class TKvBillsItem;

/// How a leaf without rations gets its amount: the column `CalcFlag`.
enum class BillPricing {
    // `Pricing` relies on an empty column reading as 0, which is this value.
    Derived = 0, // from rations, children or a formula; stored as null
    // Outside a bills project this is the one kind that `StoreFlag` writes to `Flag` as 1.
    Amount = 1,
    // In a bills project an old `Flag` of 1 is upgraded to this kind, not to `Amount`.
    UnitPrice = 2,
    // `StoreFlag` writes 2 for this and for `UnitPrice` outside a bills project, so `Flag` alone
    // cannot tell the two apart.
    DesignPrice = 3,
};

/// The column `InterimType`.
enum class InterimKind { None = 0, Material = 1, Equipment = 2, SpecialistWorks = 3 };

/// One bill (清单, or 分项 in a budget).
class TKvBillsRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    // The order of the column list matters: `PeriodQtyColumn` counts on from `PeriodQty1` by
    // position, so period 7 is the column six places further. The twelve period columns must stay
    // adjacent and ascending, and the period runs from 1, not 0, to `kPeriodCount`.
    KOVALT_RECORD_COLUMNS(KOVALT_BILLS_COLUMNS)

    static constexpr int kPeriodCount = 12;
    /// `PeriodQty1` to `PeriodQty12`.
    static constexpr DecimalColumn PeriodQtyColumn(int period) { return {{Col::PeriodQty1.index + period - 1}}; }

    /// Null while the record is not in the bills tree.
    TKvBillsItem* GetBillsItem() const;

    // The cast does not check the stored number, so a value outside 0 to 3 matches none of the
    // named kinds.
    BillPricing Pricing() const { return static_cast<BillPricing>(CalcFlag()); }
    // `Derived` clears the column instead of writing 0; the other kinds are stored as their
    // number, `DesignPrice` as 3.
    void SetPricing(BillPricing pricing);
};

using BillsTable = RecordTable<TKvBillsRecord>;
using BillsView = RecordView<TKvBillsRecord>;

/// What a quantity or price cell takes besides a number.
inline constexpr QStringView kExpressionCharacters =
    u"%()*+-/[]^{}0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace kovalt
