/*
 * Decides which path to open for a picked file, copying a project file from outside the program
 * and projects folders into the latter unless the same content is already there.
 */
#include "projects/outside_files.h"

#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/files/folders.h"
#include "foundation/settings/config_info.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFileInfo>

namespace kovalt {
namespace {

bool LiesBelow(const QString& fileName, const QString& folder)
{
    // The trailing slash keeps a folder "Projects2" from counting as below "Projects".
    return QFileInfo(fileName).canonicalFilePath().startsWith(WithTrailingSlash(QFileInfo(folder).canonicalFilePath()));
}

} // namespace

QString BringIntoProjectsFolder(const QString& fileName)
{
    const QString folder = GetConfigInfo().GetProjectsPath();
    if (!IsProjectFile(fileName) || LiesBelow(fileName, GetAppPath()) || LiesBelow(fileName, folder))
        return fileName;

    QString copy = folder + ExtractFileName(fileName);
    // Tries a.x, then a(2).x, a(3).x, until a path is free or holds the same content, so picking a
    // file twice reuses its copy.
    for (int number = 2; QFileInfo::exists(copy); ++number) {
        if (SameFileContents(copy, fileName))
            return copy;
        copy =
            folder + u"%1(%2)%3"_s.arg(ExtractFileTitle(fileName), QString::number(number), ExtractFileExt(fileName));
    }
    CopyFileSafely(fileName, copy);
    return copy;
}

} // namespace kovalt
