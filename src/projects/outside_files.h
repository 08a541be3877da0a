#pragma once

#include <QString>

namespace kovalt {

/// The file to open for one that the user has picked. A section from outside the user's own folders is copied into
/// the projects folder, under another name when a different file there has its name. Throws FileError.
QString BringIntoProjectsFolder(const QString& fileName);

} // namespace kovalt
