/*
 * Turns a file path stated in a document into an existing file on this machine, or into nothing.
 */
#include "interchange/clipboard/unit_price_files.h"

#include "foundation/files/file_names.h"
#include "foundation/settings/config_info.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace kovalt {

std::optional<QString> ResolveUnitPriceFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        return std::nullopt;
    const QString stated = NormalizePath(ExpandPathMacros(path));
    // The added slash keeps a sibling such as `/app2/x` from matching `/app`, and cleaning
    // resolves `..` before the comparison.
    const bool inUserFolder = QDir::cleanPath(stated).startsWith(QDir::cleanPath(GetAppPath()) + u'/');
    if (inUserFolder && QFileInfo(stated).isFile())
        return QDir::cleanPath(stated);
    const QString candidate = GetConfigInfo().GetUnitPricePath() + SanitizeFileName(ExtractFileName(stated));
    if (QFileInfo(candidate).isFile())
        return candidate;
    return std::nullopt;
}

} // namespace kovalt
