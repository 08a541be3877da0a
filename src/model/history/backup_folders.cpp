/*
 * Works out as plain text where the copies of a section file and their side files lie below the
 * application folder. Callers append a file name straight to a returned folder, so a folder built
 * here has to keep its closing slash. Only WriteBackupDescription writes to the disk.
 */
#include "model/history/backup_folders.h"

#include "foundation/files/file_names.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

QString RestorePointsFolder()
{
    return BackupRootFolder() + u"BackUpFiles/"_s;
}

// Drops the directory of the section file; its sanitized file name alone becomes the subfolder.
QString SubfolderFor(const QString& parent, const QString& sectionFile)
{
    return parent + SanitizeFileName(ExtractFileName(sectionFile)) + u'/';
}

} // namespace

QString BackupRootFolder()
{
    return GetAppPath() + u"Pro_BackUp/"_s;
}

QString DeletedSectionsFolder()
{
    return RestorePointsFolder() + u"Del/"_s;
}

QString InfoPacksFolder()
{
    return BackupRootFolder() + u"FilesInfoPack/"_s;
}

QString RestorePointFolder(const QString& sectionFile)
{
    return SubfolderFor(RestorePointsFolder(), sectionFile);
}

QString DeletedSectionFolder(const QString& sectionFile)
{
    return SubfolderFor(DeletedSectionsFolder(), sectionFile);
}

QString NodeRecycleBinFolder(const QString& sectionFile)
{
    return SubfolderFor(BackupRootFolder() + u"NodeRecycleBin/"_s, sectionFile);
}

QString KeptLinkedFilesFolder(const QString& deletedSectionFolder)
{
    return deletedSectionFolder + u"RelaFiles/"_s;
}

QString KeptBuildProjectFileName(const QString& deletedSectionFolder)
{
    return deletedSectionFolder + u"建设项目信息.json"_s;
}

QString InfoPackFileName(const QString& buildProjectName, const QString& sectionName)
{
    return InfoPacksFolder() + SanitizeFileName(buildProjectName) + u'/' + SanitizeFileName(sectionName) + u".fip"_s;
}

// Keeps only the last part of the listed directory. The trailing separator goes first, or
// ExtractFileName would find nothing after it: "X:/old/a/" with "3.bak" becomes a/3.bak below the
// restore points.
QString RestorePointFileName(const QString& fileDir, const QString& name)
{
    return RestorePointFolder(ExcludeTrailingBackslashText(fileDir)) + SanitizeFileName(name);
}

QString BackupDescriptionFileName(const QString& folder)
{
    return folder + u"说明.txt"_s;
}

void WriteBackupDescription(const QString& folder, const QString& buildProjectPath, const QString& sectionName)
{
    // One arg call fills both places, so a path that itself contains "%2" is not filled in again.
    const QString text = u"建设项目：%1\r\n标段：%2\r\n"_s.arg(buildProjectPath, sectionName);
    ReplaceFile(BackupDescriptionFileName(folder), text.toUtf8());
}

} // namespace kovalt
