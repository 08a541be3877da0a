/*
 * Finds an attached standard library, and a resource in a library by code and name.
 */
#include "model/resources/library_resources.h"

#include "libraries/rations/ration_lib_records.h"
#include "libraries/rations/standard_libs.h"
#include "model/rations/project_ration_libs.h"

namespace kovalt {

TKvProjectRationLib* FirstStandardLibrary(const TKvProjectRationLibs& libs)
{
    // The order of the titles decides which library is taken when several are attached.
    for (const QString& title : StandardLibTitles()) {
        if (TKvProjectRationLib* library = libs.LibByName(title))
            return library;
    }
    return nullptr;
}

const TrlGLJListRecord* FindByCodeName(const TKvProjectRationLib* library, const QString& code, const QString& name)
{
    // The cast relies on the library's search yielding records of this type.
    return library ? static_cast<const TrlGLJListRecord*>(library->FindLibGLJByCodeName(code, name)) : nullptr;
}

} // namespace kovalt
