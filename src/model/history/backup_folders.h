#pragma once

#include <QString>

// Where the safety copies of section files are kept, below the user's folder. Folders end in "/".

namespace kovalt {

QString BackupRootFolder();
QString DeletedSectionsFolder();
QString InfoPacksFolder();

// Each section file has one of these, named after it.
QString RestorePointFolder(const QString& sectionFile);
QString DeletedSectionFolder(const QString& sectionFile);
QString NodeRecycleBinFolder(const QString& sectionFile);
/// Inside the folder of a deleted section: the fee-rate and unit-price files that went with it.
QString KeptLinkedFilesFolder(const QString& deletedSectionFolder);
/// Inside the folder of a deleted section: the properties and settings of its construction project.
QString KeptBuildProjectFileName(const QString& deletedSectionFolder);

QString InfoPackFileName(const QString& buildProjectName, const QString& sectionName);

/// The file of a listed restore point. Lists travel inside section files, so whatever they say, the result lies in a
/// restore-point folder of this user.
QString RestorePointFileName(const QString& fileDir, const QString& name);

/// The note that tells a person whose copies a folder holds.
QString BackupDescriptionFileName(const QString& folder);
void WriteBackupDescription(const QString& folder, const QString& buildProjectPath, const QString& sectionName);

} // namespace kovalt
