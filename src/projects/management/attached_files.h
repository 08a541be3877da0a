#pragma once

#include "projects/catalogue/manage_projects.h"

#include <functional>
#include <optional>
#include <vector>

// The library files of a construction project. A refusal or a failed copy is told to the user, and changes nothing.
namespace kovalt {

struct AttachedFile
{
    RelatedFileType type = RelatedFileType::FeeRate;
    QString name;
    QString path;

    bool operator==(const AttachedFile&) const = default;
};

/// 费率文件, 单价文件 or 定额库.
QString RelatedFileCaption(RelatedFileType type);
/// For the file dialogs of fee-rate and unit-price files.
QString RelatedFileFilter(RelatedFileType type);

/// Each file once, however many sections use it.
std::vector<AttachedFile> ListAttachedFiles(const TManageProjects& catalogue, int buildProjectId);
/// The fee-rate or the unit-price files, under the titles that they bear themselves.
std::vector<LibraryFile> ListTitledFiles(const TManageProjects& catalogue, int buildProjectId, RelatedFileType type);
bool IsUsedBySection(const TManageProjects& catalogue, int buildProjectId, const AttachedFile& file);

/// Enters a copy into the catalogue and saves it; false when it refuses the copy.
using CopyEntry = std::function<bool(const QString& copy)>;
/// A copy in the projects folder, under a new file name and that title, which `enter` enters. Until the catalogue names
/// it, a journal lists it for the next start's sweep, should the program be killed. Gives the path of the copy.
std::optional<QString> CopyToProjectsFolder(const QString& source, const QString& title, const CopyEntry& enter);

void NewRelaFile(TManageProjects& catalogue, int buildProjectId, RelatedFileType type, const QString& name);
/// Gives the path of the copy.
std::optional<QString> CopyRelaFile(TManageProjects& catalogue, int buildProjectId, const AttachedFile& source,
                                    const QString& newName);

// These two ask for another title while the file's own is taken, create a target that has no ID yet, and give the
// path of the copy.
std::optional<QString> CopyFromBuildProject(TManageProjects& catalogue, BuildProjectEntry& target,
                                            const AttachedFile& source);
/// Takes a file of that type, or of either when none is given.
std::optional<QString> ImportRelaFile(TManageProjects& catalogue, BuildProjectEntry& target, const QString& fileName,
                                      std::optional<RelatedFileType> type = {});

/// Asks for the name.
void SaveRelaFileAs(TManageProjects& catalogue, int buildProjectId, const AttachedFile& file);
void RenameRelaFile(TManageProjects& catalogue, int buildProjectId, const AttachedFile& file, const QString& newName);
/// Asks first.
void DeleteRelaFile(TManageProjects& catalogue, int buildProjectId, const AttachedFile& file);

/// Asks where to, starting in the construction project's output folder.
std::optional<QString> AskExportFileName(const QString& buildProjectName, const AttachedFile& file);
/// The copy takes its file name as its title. Throws FileError.
void ExportRelaFile(const AttachedFile& file, const QString& fileName);

/// The prompt of a save-as dialog: at first, and after a name that is taken.
QString SaveAsPrompt(const QString& takenName = {});

} // namespace kovalt
