/*
 * Describes one row of the ration table: its columns, and the tests that tell what kind of row it
 * is. The columns stand in a single macro list, which the class expands into its field constants
 * and accessors. The kind of a row is spread over two columns: Type separates rations from items,
 * and IsMECalc sets equipment apart. The filters and lookups of the ration data go through the
 * tests here instead of comparing stored numbers, so changing a test changes which rows they list.
 */
#pragma once

#include "data/dataset/record.h"

namespace kovalt {

/// The stored numbers of the column Type.
namespace RowType {
// Because an unset type counts as this one, code that creates an item has to write Item before
// anything asks for the kind of the row.
inline constexpr int Ration = 0;
// Shared by quantity-price items and equipment items, which IsMECalc tells apart. Like the other
// numbers here it is stored with the rows, so giving it another value would change the meaning of
// rows already saved.
inline constexpr int Item = 1;
} // namespace RowType

/// The stored numbers of CountPriceType: which direct fee an item feeds.
namespace ItemKind {
// The kinds start at 1, so a CountPriceType of 0 matches none of the three.
inline constexpr int Labour = 1;
inline constexpr int Material = 2;
inline constexpr int Machine = 3;
} // namespace ItemKind

/// The GLJID of an item whose prices are never written back to a resource.
inline constexpr int kNoPriceBackResource = -99;

// COLUMN takes a name, a field type and, for ID, the option that makes it the key. TWINS takes a
// budget column, its tender counterpart and the type they share, so the two cannot come to differ
// in type: TWINS(Profit, TenderProfit, Currency) stands for two currency columns. The second name
// is the first with Tender in front, and ApplyDisplayFormats builds names by that pattern.
// UnitDirectFee and RationUnitDirectFee have no tender twin. Each line but the last must end in a
// backslash, or the list would stop there.
#define KOVALT_RATION_COLUMNS(COLUMN, TWINS)                                                                           \
    COLUMN(ID, Integer, .key = true)                                                                                   \
    COLUMN(BillsItemID, Integer)                                                                                       \
    COLUMN(SerialNo, Integer)                                                                                          \
    COLUMN(Type, Integer)                                                                                              \
    COLUMN(CountPriceType, Integer)                                                                                    \
    COLUMN(GetFeeKind, Integer)                                                                                        \
    COLUMN(FTBillsItemID, Integer)                                                                                     \
    COLUMN(FTItemFlag, Integer)                                                                                        \
    COLUMN(GLJID, Integer)                                                                                             \
    COLUMN(IsMECalc, Boolean)                                                                                          \
    COLUMN(IsCalcProfit, Boolean)                                                                                      \
    COLUMN(IsCalcTax, Boolean)                                                                                         \
    COLUMN(Quantity, FMTBcd)                                                                                           \
    COLUMN(QuantityXS, FMTBcd)                                                                                         \
    COLUMN(UnitDirectFee, Currency)                                                                                    \
    COLUMN(RationUnitDirectFee, Currency)                                                                              \
    TWINS(LabourFee, TenderLabourFee, Currency)                                                                        \
    TWINS(MaterialFee, TenderMaterialFee, Currency)                                                                    \
    TWINS(MachineFee, TenderMachineFee, Currency)                                                                      \
    TWINS(RationLabourFee, TenderRationLabourFee, Currency)                                                            \
    TWINS(RationMaterialFee, TenderRationMaterialFee, Currency)                                                        \
    TWINS(RationMachineFee, TenderRationMachineFee, Currency)                                                          \
    TWINS(DirectFee, TenderDirectFee, Currency)                                                                        \
    TWINS(RationDirectFee, TenderRationDirectFee, Currency)                                                            \
    TWINS(RationDirectFee2, TenderRationDirectFee2, Currency)                                                          \
    TWINS(OtherFee1, TenderOtherFee1, Currency)                                                                        \
    TWINS(OtherFee2, TenderOtherFee2, Currency)                                                                        \
    TWINS(OtherDirectFee, TenderOtherDirectFee, Currency)                                                              \
    TWINS(LocaleFee, TenderLocaleFee, Currency)                                                                        \
    TWINS(ManageFee, TenderManageFee, Currency)                                                                        \
    TWINS(Profit, TenderProfit, Currency)                                                                              \
    TWINS(Tax, TenderTax, Currency)                                                                                    \
    TWINS(EquipmentFee, TenderEquipmentFee, Currency)                                                                  \
    TWINS(RationBuildingFee, TenderRationBuildingFee, Currency)                                                        \
    TWINS(BuildingFee, TenderBuildingFee, Currency)                                                                    \
    TWINS(UnitPrice, TenderUnitPrice, Currency)                                                                        \
    TWINS(BuildingUnitPrice, TenderBuildingUnitPrice, Currency)                                                        \
    TWINS(Fee109, TenderFee109, Currency)                                                                              \
    TWINS(RationDirectWorkFee, TenderRationDirectWorkFee, Currency)                                                    \
    TWINS(DirectWorkFee, TenderDirectWorkFee, Currency)                                                                \
    TWINS(IndirectFee, TenderIndirectFee, Currency)                                                                    \
    COLUMN(TenderDesignPrice, FMTBcd)                                                                                  \
    COLUMN(YZFeeRate, FMTBcd)                                                                                          \
    COLUMN(YBFeeRate, FMTBcd)                                                                                          \
    COLUMN(CBFeeRate, FMTBcd)                                                                                          \
    COLUMN(Length, Float)                                                                                              \
    COLUMN(LibID, Integer)                                                                                             \
    COLUMN(LibType, Integer)                                                                                           \
    COLUMN(CodeLength, Integer)                                                                                        \
    COLUMN(RationClass, Integer)                                                                                       \
    COLUMN(GLJMode, Integer)                                                                                           \
    COLUMN(AskQuest, Integer)                                                                                          \
    COLUMN(IsCalcEquipmentFee, Boolean)                                                                                \
    COLUMN(IsEvaluate, Boolean)                                                                                        \
    COLUMN(IsGatherQ, Boolean)                                                                                         \
    COLUMN(IsUserRationName, Boolean)                                                                                  \
    COLUMN(Code, WideString)                                                                                           \
    COLUMN(Name, WideString)                                                                                           \
    COLUMN(MaskName, WideString)                                                                                       \
    COLUMN(Specs, WideString)                                                                                          \
    COLUMN(Spec, WideString)                                                                                           \
    COLUMN(Unit, WideString)                                                                                           \
    COLUMN(AdjustState, WideString)                                                                                    \
    COLUMN(CodeForReport, WideString)                                                                                  \
    COLUMN(CodeForReport2, WideString)                                                                                 \
    COLUMN(RationProjName, WideString)                                                                                 \
    COLUMN(RationProjName2, WideString)                                                                                \
    COLUMN(Name2, WideString)                                                                                          \
    COLUMN(Unit2, WideString)                                                                                          \
    COLUMN(Content, WideString)                                                                                        \
    COLUMN(UUID, WideString)                                                                                           \
    COLUMN(GUIDStr, WideString)

/// A priced row under a bill (table RationCalcList): a library ration, a quantity-price item or an equipment item.
class TKvRationRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    // The tests below are written in what this yields: constants such as Col::GLJID and accessors
    // such as Type() and IsMECalc(). Renaming a column in the list therefore stops them from
    // compiling until they follow. Names given as text, as in the index definitions and display
    // formats of TKvRationData, are not checked by the compiler and have to be changed by hand.
    KOVALT_RECORD_COLUMNS(KOVALT_RATION_COLUMNS)

    /// Also a new row that has no type yet.
    bool IsRation() const { return Type() == RowType::Ration; }
    // True for an equipment item as well. This is not simply the opposite of IsRation: a Type
    // other than 0 or 1 makes both false.
    bool IsItem() const { return Type() == RowType::Item; }
    // Type 1 with IsMECalc false passes; Type 1 with IsMECalc true is equipment and does not. A
    // ration fails whatever its flag says.
    bool IsQuantityPriceItem() const { return IsItem() && !IsMECalc(); }
    // Reads the flag alone and ignores Type, which agrees with ListEquipment, whose index holds
    // only that flag. The equipment view asks for IsItem in addition, and a caller that must have
    // an item has to do the same.
    bool IsEquipment() const { return IsMECalc(); }
    /// The row stands under an apportionment bill, whose ID BillsItemID then holds.
    bool IsApportioned() const { return FTItemFlag() != 0; }
    // Tells whether a resource ID is stored, not whether such a resource exists. Any number
    // counts, kNoPriceBackResource included: an item with -99 is bound by this test, so code that
    // writes prices back has to check for that value separately.
    bool IsBound() const { return !IsNull(Col::GLJID); }
    // The flag matters only for items. A ration takes profit even when IsCalcProfit is false or
    // was never set, whereas an item, equipment items included, takes it only when the flag is
    // true.
    bool TakesProfit() const { return !IsItem() || IsCalcProfit(); }
    // Follows the same pattern with a flag of its own, so the two answers can differ: an item with
    // IsCalcProfit false and IsCalcTax true takes tax but no profit.
    bool TakesTax() const { return !IsItem() || IsCalcTax(); }
};

} // namespace kovalt
