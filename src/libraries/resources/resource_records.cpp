/*
 * Writes the four parts of a resource key within one RecordEdit, and builds comparison keys whose
 * unit has gone through UnitKey.
 */
#include "libraries/resources/resource_records.h"

#include "platform/text_encoding.h"

namespace kovalt {

void ResourceKeyRecord::SetKeyParts(const ResourceKey& key)
{
    const RecordEdit edit(*this);
    SetCode(key.code);
    SetName(key.name);
    SetSpecs(key.specs);
    SetUnit(key.unit);
}

QString ComparableKey(const ResourceKey& key)
{
    return MakeGLJKey(key.code, key.name, key.specs, UnitKey(key.unit));
}

} // namespace kovalt
