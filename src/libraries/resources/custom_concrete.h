#pragma once

#include "libraries/resources/resource_records.h"

#include <QHash>

namespace kovalt {

// clang-format off
#define KOVALT_CONCRETE_COLUMNS(COLUMN, TWINS) \
    KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) COLUMN(New, Boolean) COLUMN(ShortName, WideString)

#define KOVALT_CONCRETE_COMPONENT_COLUMNS(COLUMN, TWINS) \
    KOVALT_MIX_COMPONENT_COLUMNS(COLUMN, TWINS) COLUMN(ConcreteKeys, WideString)
// clang-format on

class ConcreteRecord : public ResourceKeyRecord
{
public:
    using ResourceKeyRecord::ResourceKeyRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_CONCRETE_COLUMNS)
};

class ConcreteComponentRecord : public MixComponentRecord
{
public:
    using MixComponentRecord::MixComponentRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_CONCRETE_COMPONENT_COLUMNS)
};

/// The compositions of concretes and mortars. It is only read.
class TKvCustomConcrete
{
public:
    TKvCustomConcrete();

    /// A missing file gives a hint and leaves it empty; one that cannot be read throws.
    void OpenFile(const QString& fileName);

    // From here, else from the user's library.
    MixComponents GetMixByKey(QStringView key) const;
    MixComponents GetMixByCode(const QString& code) const;

    const RecordTable<ConcreteRecord>& Concrete() const { return m_concretes; }

private:
    RecordTable<ConcreteRecord> m_concretes;
    RecordTable<ConcreteComponentRecord> m_components;
    QHash<QString, MixComponents> m_componentsByMix;
};

TKvCustomConcrete& GetCustomConcrete();

} // namespace kovalt
