/*
 * Keeps the current owner of the shared libraries; each new one remembers its predecessor and
 * restores it when destroyed, so owners must go in reverse order of creation.
 */
#include "libraries/libraries.h"

#include "platform/errors.h"
#include "platform/strings.h"

#include <algorithm>
#include <utility>

namespace kovalt {
namespace {

Libraries* currentLibraries = nullptr;

} // namespace

Libraries::Libraries()
    : m_previous(std::exchange(currentLibraries, this))
{
}

Libraries::~Libraries()
{
    // Newest first, and each while the older ones can still be found.
    while (!m_modules.empty()) {
        // Moved out first, so that the entry is released after pop_back, when Find no longer
        // reaches it.
        const Entry newest = std::move(m_modules.back());
        m_modules.pop_back();
    }
    currentLibraries = m_previous;
}

Libraries& Libraries::Current()
{
    if (!currentLibraries)
        throw Error(u"The libraries are used before they were created"_s);
    return *currentLibraries;
}

void* Libraries::FindModule(std::type_index type) const
{
    const auto entry = std::ranges::find(m_modules, type, &Entry::type);
    return entry == m_modules.end() ? nullptr : entry->module.get();
}

} // namespace kovalt
