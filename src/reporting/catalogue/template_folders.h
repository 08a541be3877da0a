#pragma once

#include <QStringList>

namespace kovalt {

// A template is kept in three folders: the working one, the originals and the confirmed copies. These ask before they
// replace a file, tell the user of each one that fails, and go on with the next.

QString ReservedTemplateFile(const QString& templateFile);
/// True when all that the user did not skip, and at least one, have been imported.
bool ImportTemplateFiles(const QStringList& files);
void CopyTemplatesToFolder(const QStringList& files, const QString& folder);
/// Into the trash.
void DeleteTemplateFile(const QString& file);

} // namespace kovalt
