#include "projects/example_project.h"

#include "foundation/settings/config_info.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFile>

namespace kovalt {

QString FirstProjectsDatabaseFileName()
{
    return GetAppPath() + u"Data/FirstProjects.dat"_s;
}

// The user's own database is never a shipped file itself, which an update could replace.
void ListExampleAtFirstStart()
{
    const QString database = TKvConfigInfo::GetProjectsDatabaseFileName();
    if (QFile::exists(database) || !QFile::exists(FirstProjectsDatabaseFileName()))
        return;
    try {
        CopyFileSafely(FirstProjectsDatabaseFileName(), database);
    } catch (const FileError& error) {
        // The user then starts with an empty one.
        LogError(error.Message());
    }
}

} // namespace kovalt
