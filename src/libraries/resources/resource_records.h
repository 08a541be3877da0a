#pragma once

#include "data/dataset/record_table.h"
#include "foundation/resources/resource_key.h"
#include "libraries/resource_lookup.h"

#include <array>

// What the libraries' tables have in common. A table's own record class derives from one of these and begins its column
// list with the same columns, so that a caller need not know which library answered.

namespace kovalt {

// clang-format off
#define KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) \
    COLUMN(Code, WideString) COLUMN(Name, WideString) COLUMN(Specs, WideString) COLUMN(Unit, WideString)

#define KOVALT_LIBRARY_RESOURCE_COLUMNS(COLUMN, TWINS) \
    KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(BasePrice, Currency) COLUMN(New, Boolean) \
    COLUMN(Type, Integer) COLUMN(DetailType, Integer) COLUMN(CalculateType, Integer) COLUMN(SortParam, Integer) \
    COLUMN(ShortName, WideString) COLUMN(Name2, WideString) COLUMN(Unit2, WideString)

#define KOVALT_MACHINE_COST_COLUMNS(COLUMN, TWINS) \
    COLUMN(ZJ, Currency) COLUMN(DXL, Currency) COLUMN(JCXL, Currency) COLUMN(AZFZ, Currency) COLUMN(RG, Currency) \
    COLUMN(ZY, Currency) COLUMN(QY, Currency) COLUMN(CY, Currency) COLUMN(Mei, Currency) COLUMN(Dian, Currency) \
    COLUMN(Shui, Currency) COLUMN(MC, Currency) COLUMN(MeiQ, Currency) COLUMN(YHQ, Currency) COLUMN(TRQ, Currency) \
    COLUMN(DLRL, Currency) COLUMN(YLCC, Currency) COLUMN(BBFee, Currency) COLUMN(KBFee, Currency) \
    COLUMN(RGType, Integer)

#define KOVALT_MACHINE_DETAIL_LIB_COLUMNS(COLUMN, TWINS) \
    KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(OwnerID, Integer, .key = true) \
    COLUMN(OwnerCode, WideString) COLUMN(OwnerName, WideString) \
    COLUMN(OwnerSpecs, WideString) COLUMN(OwnerUnit, WideString) \
    COLUMN(BasePrice, Currency) COLUMN(Quantity, Float)

#define KOVALT_MIX_COMPONENT_COLUMNS(COLUMN, TWINS) \
    COLUMN(GLJCode, WideString) COLUMN(GLJName, WideString) COLUMN(GLJSpecs, WideString) COLUMN(GLJUnit, WideString) \
    COLUMN(AMount, Float) COLUMN(New, Boolean)
// clang-format on

inline constexpr QStringView kResourceKeyFields = u"Code;Name;Specs;Unit";

/// The key with one spelling for every m³, for hashes.
QString ComparableKey(const ResourceKey& key);

/// The record with that key, or null; also null while the table is closed.
template <typename Record>
Record* FindByResourceKey(const RecordTable<Record>& table, QStringView key)
{
    return static_cast<Record*>(LocateGLJByKey(table, key));
}

/// A row that names a resource.
class ResourceKeyRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_RESOURCE_KEY_COLUMNS)

    ResourceKey KeyParts() const { return {Code(), Name(), Specs(), Unit()}; }
    QString Key() const { return MakeGLJKey(KeyParts()); }
    void SetKeyParts(const ResourceKey& key);
};

/// A resource of a ration library, the user's library or a unit-price file.
class LibraryResourceRecord : public ResourceKeyRecord
{
public:
    using ResourceKeyRecord::ResourceKeyRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_LIBRARY_RESOURCE_COLUMNS)
};

/// What a machine's shift price is made of.
class MachineCostRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_MACHINE_COST_COLUMNS)

    /// In the order of FuelPowerColumnNames.
    static constexpr std::array<MoneyColumn, 10> kFuels = {Col::ZY,   Col::QY, Col::CY,   Col::Mei, Col::Dian,
                                                           Col::Shui, Col::MC, Col::MeiQ, Col::YHQ, Col::TRQ};
};

/// A further resource that a machine consumes in a shift.
class LibMachineDetailRecord : public ResourceKeyRecord
{
public:
    using ResourceKeyRecord::ResourceKeyRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_MACHINE_DETAIL_LIB_COLUMNS)
};

/// How much of a resource goes into one unit of a mix.
class MixComponentRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_MIX_COMPONENT_COLUMNS)

    ResourceKey KeyParts() const { return {GLJCode(), GLJName(), GLJSpecs(), GLJUnit()}; }
};

using MixComponents = std::vector<const MixComponentRecord*>;

} // namespace kovalt
