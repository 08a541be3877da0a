/*
 * Resolves the name of a price file to an existing file, first at its absolute path and then, if
 * the search allows it, by its bare name in the standards folder beside the program.
 */
#include "model/materials/standard_files.h"

#include "platform/paths.h"
#include "platform/strings.h"

#include <QFileInfo>

namespace kovalt {

std::optional<QString> FindStandardFile(const QString& fileName, FileSearch search)
{
    const QString path = NormalizePath(fileName);
    // A relative path is not tried against the working directory.
    if (const QFileInfo file(path); file.isAbsolute() && file.isFile())
        return path;
    if (search == FileSearch::ExactPath || path.isEmpty())
        return {};
    const QString standard = GetAppPath() + u"养路费车船税标准/"_s + SanitizeFileName(ExtractFileName(path));
    return QFileInfo(standard).isFile() ? std::optional(standard) : std::nullopt;
}

} // namespace kovalt
