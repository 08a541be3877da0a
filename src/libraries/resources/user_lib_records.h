#pragma once

#include "libraries/resources/resource_records.h"

namespace kovalt {

// clang-format off
#define KOVALT_USER_RESOURCE_COLUMNS(COLUMN, TWINS) \
    KOVALT_LIBRARY_RESOURCE_COLUMNS(COLUMN, TWINS) \
    COLUMN(NotLocal, Boolean) COLUMN(CreateDateTime, DateTime) COLUMN(ModifyDateTime, DateTime)

#define KOVALT_USER_MATERIAL_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(MZRate, Float) \
    COLUMN(SHRate, Currency) COLUMN(ZXRate, Currency) COLUMN(BGRate, Currency) COLUMN(SRate, Float)

#define KOVALT_USER_MACHINE_COLUMNS(COLUMN, TWINS) \
    KOVALT_MACHINE_COST_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(BasePrice, Currency) COLUMN(New, Boolean)

#define KOVALT_USER_COMPONENT_COLUMNS(COLUMN, TWINS) \
    KOVALT_MIX_COMPONENT_COLUMNS(COLUMN, TWINS) COLUMN(ConcreteID, Integer)
// clang-format on

/// A resource of the user's own. The three classes below refer to it by its ID.
class UserResourceRecord : public LibraryResourceRecord
{
public:
    using LibraryResourceRecord::LibraryResourceRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_USER_RESOURCE_COLUMNS)
};

/// A material's gross-weight factor and its rates of loss, storage and tax.
class UserMaterialRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_USER_MATERIAL_COLUMNS)
};

class UserMachineRecord : public MachineCostRecord
{
public:
    using MachineCostRecord::MachineCostRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_USER_MACHINE_COLUMNS)
};

class UserComponentRecord : public MixComponentRecord
{
public:
    using MixComponentRecord::MixComponentRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_USER_COMPONENT_COLUMNS)
};

/// A new resource on its way from a dialog to a library or a project.
struct TGLJRec
{
    ResourceKey key;
    Currency price;
    Currency basePrice;
    int type = 0;
    int detailType = 0;
    QString shortName;
    int calculateType = 0;
};

} // namespace kovalt
