/*
 * Turns stored file names into usable paths and compares them.
 */
#include "projects/catalogue/catalogue_records.h"

#include "foundation/files/file_names.h"

namespace kovalt {

QString RelaFileRecord::Path() const
{
    return ExpandPathMacros(FileName());
}

bool SameFileName(const QString& a, const QString& b)
{
    // Empty names match nothing, not even each other.
    return !a.isEmpty() && a.size() == b.size() && NormalizePath(a).compare(NormalizePath(b), Qt::CaseInsensitive) == 0;
}

} // namespace kovalt
