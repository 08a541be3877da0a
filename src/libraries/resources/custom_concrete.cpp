/*
 * Loads concrete mixes and their components from a library file and tells what a mix consists of.
 * OpenFile fills both tables, then groups the components in a map under a comparable form of their
 * mix key. Both lookups search the map by that form and turn to the user's library when it yields
 * no components.
 */
#include "libraries/resources/custom_concrete.h"

#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "libraries/resources/user_glj_lib.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

// Stored and requested keys must pass through the same form to meet in the map. A text that does
// not parse is used as it stands.
QString MixKey(QStringView key)
{
    const std::optional<ResourceKey> parts = ParseGLJKey(key);
    return parts ? ComparableKey(*parts) : key.toString();
}

} // namespace

TKvCustomConcrete::TKvCustomConcrete()
    : m_concretes(u"Concrete"_s)
    , m_components(u"Con_GLJ"_s)
{
    m_concretes.AddIndex(u"idxSort", kResourceKeyFields);
}

void TKvCustomConcrete::OpenFile(const QString& fileName)
{
    if (!CheckLibraryFileExists(fileName))
        return;
    const std::unique_ptr<SqlDatabase> database = ReadDatabaseFile(fileName);
    // The map holds pointers to records of m_components, so it is emptied before that table is
    // read again.
    m_componentsByMix.clear();
    ReadLibraryTable(m_concretes, *database);
    ReadLibraryTable(m_components, *database);
    for (const ConcreteComponentRecord& component : m_components.Records())
        m_componentsByMix[MixKey(component.ConcreteKeys())].push_back(&component);
}

MixComponents TKvCustomConcrete::GetMixByKey(QStringView key) const
{
    const MixComponents components = m_componentsByMix.value(MixKey(key));
    return components.empty() ? GetGLJLib().GetMixComponents(key) : components;
}

MixComponents TKvCustomConcrete::GetMixByCode(const QString& code) const
{
    // A table that is not active is not searched; the user's library then answers, as it does for
    // an unknown code.
    const ConcreteRecord* mix = m_concretes.Active() ? m_concretes.Locate(u"Code", code) : nullptr;
    const MixComponents components = mix ? m_componentsByMix.value(ComparableKey(mix->KeyParts())) : MixComponents();
    return components.empty() ? GetGLJLib().GetMixComponentsByCode(code) : components;
}

TKvCustomConcrete& GetCustomConcrete()
{
    return Libraries::Current().Shared<TKvCustomConcrete>(
        [](TKvCustomConcrete& mixes) { mixes.OpenFile(GetAppPath() + u"Data/ConcreteData.dat"_s); });
}

} // namespace kovalt
