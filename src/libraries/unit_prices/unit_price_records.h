/*
 * Defines the row types of a unit-price file, each from a column list that a macro expands into
 * the record's column names and accessors. Each list takes COLUMN for a single column and TWINS,
 * which is merely handed on to the nested lists. GLJList is the centre: prices share a resource's
 * ID, and freights, supplies and rations point to it through OwnerID. Ration lines, minors and
 * coefficients hang on a ration through RationID. A renamed column must also be changed in the
 * index definitions, which name fields as text.
 */
#pragma once

#include "libraries/resources/resource_records.h"

// The rows of a unit-price file. OwnerID, RGLJID, GLJID and the ID of a machine or material price all refer to the
// file's own GLJList.

namespace kovalt {

// clang-format off
#define KOVALT_FILE_RESOURCE_COLUMNS(COLUMN, TWINS) \
    KOVALT_LIBRARY_RESOURCE_COLUMNS(COLUMN, TWINS) COLUMN(Price, Currency) COLUMN(TypeSort, Integer) \
    COLUMN(DutiablePrice, Currency) COLUMN(TaxFeeRate, Float) COLUMN(IsPriceMinusTax, Boolean) \
    COLUMN(LoadedTax, Boolean) COLUMN(TaxMemoStr, WideString)

// The ID is not the row's own number but that of its resource, so a machine has at most one price
// row, and FindMachinePrice can go from one to the other directly.
#define KOVALT_FILE_MACHINE_COLUMNS(COLUMN, TWINS) \
    KOVALT_MACHINE_COST_COLUMNS(COLUMN, TWINS) KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(Price, Currency)

// OwnerID, on which the library indexes these rows, comes from the nested list.
#define KOVALT_FILE_MACHINE_DETAIL_COLUMNS(COLUMN, TWINS) \
    KOVALT_MACHINE_DETAIL_LIB_COLUMNS(COLUMN, TWINS) COLUMN(BudgetPrice, Currency)

// The key is the numeric Code, with no link to GLJList; GetMachineLabourPrice looks a price up by
// it and gives zero for an unknown code.
#define KOVALT_FILE_LABOUR_COLUMNS(COLUMN, TWINS) \
    COLUMN(Code, Integer, .key = true) COLUMN(Name, WideString) COLUMN(Price, Currency)

// The row carries both its resource's ID and a copy of the resource's key. The copy can outlive
// the resource, which is why AppendGLJ searches by key and then checks whether the ID is still in
// use.
#define KOVALT_FILE_MATERIAL_COLUMNS(COLUMN, TWINS) \
    KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) COLUMN(ID, Integer, .key = true) COLUMN(LibID, Integer) \
    COLUMN(ProvidePlace, WideString) COLUMN(OrgPrice, Currency) COLUMN(TransPrice, Currency) COLUMN(MZRate, Float) \
    COLUMN(ZXCount, Integer) COLUMN(ZXRate, Currency) COLUMN(SHRate, Currency) COLUMN(SHValue, Currency) \
    COLUMN(BGRate, Currency) COLUMN(BGValue, Currency) COLUMN(HSValue, Currency) COLUMN(Exprs, WideString) \
    COLUMN(Deleted, Boolean)

// The shared head of freights, supplies and rations. ID numbers the row itself and OwnerID names
// the material: three freights of material 12 have three IDs and the same OwnerID 12. NextGLJID
// therefore reads OwnerID from these tables and not ID.
#define KOVALT_FILE_LINE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(OwnerID, Integer) COLUMN(LibID, Integer) COLUMN(SerialNo, Integer)

#define KOVALT_FILE_FREIGHT_COLUMNS(COLUMN, TWINS) \
    KOVALT_FILE_LINE_COLUMNS(COLUMN, TWINS) COLUMN(Locations, WideString) COLUMN(Conveyance, Smallint) \
    COLUMN(SumRate, Currency) COLUMN(Length, Currency) COLUMN(UnitPrice, Currency) COLUMN(Price, Currency) \
    COLUMN(ZXPrice, Currency) COLUMN(ZXCount, Integer) COLUMN(OtherPrice, Currency) COLUMN(AddRate, Currency) \
    COLUMN(Exprs, WideString) COLUMN(CalculateType, Integer) COLUMN(MaterialType, Integer)

#define KOVALT_FILE_SUPPLY_COLUMNS(COLUMN, TWINS) \
    KOVALT_FILE_LINE_COLUMNS(COLUMN, TWINS) COLUMN(Location, WideString) COLUMN(SumRate, Currency) \
    COLUMN(Price, Currency) COLUMN(XCPrice, Currency) COLUMN(GYPrice, Currency)

// The ID from the shared head is what RationID means in the line, minor and coefficient rows, so a
// ration that gets another ID needs those rows changed with it.
#define KOVALT_FILE_RATION_COLUMNS(COLUMN, TWINS) \
    KOVALT_FILE_LINE_COLUMNS(COLUMN, TWINS) COLUMN(Code, WideString) COLUMN(BillsID, Integer) \
    COLUMN(Name, WideString) COLUMN(MaskName, WideString) COLUMN(Unit, WideString) COLUMN(Quantity, FMTBcd) \
    COLUMN(GYFeeKind, Smallint) COLUMN(AdjustState, WideString) \
    COLUMN(LabourFee, Currency) COLUMN(MaterialFee, Currency) COLUMN(MachineFee, Currency) \
    COLUMN(RLabourFee, Currency) COLUMN(RMaterialFee, Currency) COLUMN(RMachineFee, Currency) \
    COLUMN(DirectFee, Currency) COLUMN(RationDirectFee, Currency) COLUMN(GYFee, Currency) COLUMN(FZFee, Currency) \
    COLUMN(RationDirectWorkFee, Currency) COLUMN(DirectWorkFee, Currency) COLUMN(RationBuildingFee, Currency) \
    COLUMN(BuildingFee, Currency) COLUMN(UnitPrice, Currency) COLUMN(RationProjName, WideString) COLUMN(Type, Integer)

// The key holds the resource that the ration names, so using another in its place changes GLJID
// and leaves the key alone: ration 3 naming 15 but using 20 has RationID 3, RGLJID 15 and GLJID
// 20. OwnerID repeats the ration's owner, which lets DeleteMaterialPrice remove all lines of a
// material at once.
#define KOVALT_FILE_RATION_LINE_COLUMNS(COLUMN, TWINS) \
    COLUMN(RGLJID, Integer, .key = true) COLUMN(RationID, Integer, .key = true) COLUMN(OwnerID, Integer) \
    COLUMN(BillsID, Integer) COLUMN(GLJID, Integer) COLUMN(OrgRQuantity, Float) COLUMN(RQuantity, Float) \
    COLUMN(CustomQuantity, Float) COLUMN(Quantity, Float) COLUMN(BudgetPrice, Currency) COLUMN(RationPrice, Currency) \
    COLUMN(Flag, Integer) COLUMN(Type, Integer) COLUMN(MPType, Integer) COLUMN(LibID, Smallint) \
    COLUMN(MinorRQ1, Float) COLUMN(MinorRQ2, Float) COLUMN(MinorRQ3, Float) COLUMN(RationItemQuantity, Float)

// A ration has one row for each ParamIndex. Without an OwnerID, the rows can be reached from a
// material only by way of its rations.
#define KOVALT_FILE_MINOR_COLUMNS(COLUMN, TWINS) \
    COLUMN(RationID, Integer, .key = true) COLUMN(ParamIndex, Integer, .key = true) COLUMN(ParamName, WideString) \
    COLUMN(NewValue, Float) COLUMN(BaseValue, Float) COLUMN(IncStep, Float) COLUMN(RationCode, WideString)

// The library's idxSort orders these rows by CoeID within a ration, so a walk along it does not
// follow CalcOrder.
#define KOVALT_FILE_COEFFICIENT_COLUMNS(COLUMN, TWINS) \
    COLUMN(RationID, Integer, .key = true) COLUMN(CoeID, Integer, .key = true) COLUMN(Selected, Boolean) \
    COLUMN(CalcOrder, Integer) COLUMN(Flag, Integer) COLUMN(Data, WideString)

// No OwnerID ties a library to one material, so DeleteMaterialPrice leaves these rows alone and
// only ClearMaterialData empties them.
#define KOVALT_FILE_RATION_LIB_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(FileName, WideString) COLUMN(IsExist, Boolean)
// clang-format on

/// A resource with its budget price.
class UnitPriceGLJRecord : public LibraryResourceRecord
{
public:
    using LibraryResourceRecord::LibraryResourceRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_RESOURCE_COLUMNS)
};

/// A machine's shift price.
class UnitPriceMachineRecord : public MachineCostRecord
{
public:
    using MachineCostRecord::MachineCostRecord;
    // The key columns are present, but the library checks only resources and materials for
    // duplicate keys; a machine price is found by ID.
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_MACHINE_COLUMNS)
};

/// A further resource of a machine, with its price.
class UnitPriceMachineDetailRecord : public LibMachineDetailRecord
{
public:
    using LibMachineDetailRecord::LibMachineDetailRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_MACHINE_DETAIL_COLUMNS)
};

/// A kind of machine operator.
class UnitPriceLabourRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_LABOUR_COLUMNS)
};

/// A material whose price is calculated.
class UnitPriceMaterialRecord : public ResourceKeyRecord
{
public:
    using ResourceKeyRecord::ResourceKeyRecord;
    // The resource key as base lets CheckUnique and FindByResourceKey treat these rows just like
    // resources.
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_MATERIAL_COLUMNS)
};

/// One leg of a material's transport.
class UnitPriceFreightRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_FREIGHT_COLUMNS)
};

/// One of a material's sources.
class UnitPriceSupplyRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_SUPPLY_COLUMNS)
};

/// A ration by which a material is quarried or hauled.
class UnitPriceRationRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_RATION_COLUMNS)
};

/// A resource of such a ration: RGLJID as the ration names it, GLJID as it is used.
class UnitPriceRationLineRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_RATION_LINE_COLUMNS)
};

/// An auxiliary measure of such a ration.
class UnitPriceMinorRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_MINOR_COLUMNS)
};

/// A coefficient of such a ration.
class UnitPriceCoefficientRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_COEFFICIENT_COLUMNS)
};

/// A library from which such rations come.
class UnitPriceRationLibRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_FILE_RATION_LIB_COLUMNS)
};

} // namespace kovalt
