#pragma once

#include "platform/date_time.h"

#include <QString>

#include <vector>

// Getting back a restore point, or a section that was deleted.
namespace kovalt {

class TKvProjBaseData;
class TManageProjects;

/// After asking, puts the restore point in the place of the section's file. On true the project must be closed
/// without saving. Throws when the restore point is missing or damaged, or cannot be copied; nothing has changed then.
bool RestoreSectionFile(const TKvProjBaseData& section, const QString& backupFile);
/// A copy of the restore point in the working folder, under a title of its own. Throws as above.
QString CopyForViewing(const TKvProjBaseData& section, const QString& backupFile);
/// Opens such a copy. The catalogue does not list it, or the construction project would count the section twice.
/// False after telling the user why.
bool OpenForViewing(const QString& copy, int buildProjectId);
/// Such a project is never saved: it shares its fee-rate and unit-price files with the section.
bool IsOpenForViewing(const TKvProjBaseData& file);

/// The copy that was kept of a section when it was deleted.
struct DeletedSection
{
    QString folder;
    QString fileName;
    QString buildProject;
    QString buildProjectPath; // with its folders
    QString name;
    bool isBills = false;
    DateTime time;
};

/// The newest first.
std::vector<DeletedSection> ListDeletedSections();
/// Into its construction project in the folder 已恢复项目. False, after telling the user, leaves the copy where it is.
bool RestoreDeletedSection(TManageProjects& catalogue, const DeletedSection& section);
/// For good. Throws FileError.
void RemoveDeletedSection(const DeletedSection& section);

} // namespace kovalt
