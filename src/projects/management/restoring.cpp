/*
 * Brings section files back from two sources: the restore points of an existing section and the
 * folders kept for deleted ones. A restore point is either copied over the section, after a check
 * on a temporary copy, or opened as a separate copy for viewing. For deleted sections,
 * ListDeletedSections builds the descriptions that RestoreDeletedSection and RemoveDeletedSection
 * take. A restore copies the file, registers it in the catalogue, fetches its settings and linked
 * files, and clears the kept folder last.
 */
#include "projects/management/restoring.h"

#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/files/folder_entries.h"
#include "foundation/files/folders.h"
#include "foundation/messages/message_boxes.h"
#include "model/history/backup_folders.h"
#include "model/project/project_base_data.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/build_project_settings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/catalogue/summary_reader.h"
#include "projects/management/section_copies.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

namespace kovalt {
namespace {

// CopyForViewing gives its copies this extension and IsOpenForViewing knows them by it, so both
// must use the same one.
const QString kViewedCopyExt = u".bak"_s;

void RequireFile(const QString& backupFile)
{
    if (!QFile::exists(backupFile))
        throw FileError(u"操作失败！原因是文件[%1]不存在！"_s.arg(backupFile));
}

/// The section file itself, or else the newest of its save backups.
QString FindKeptCopy(const QString& folder)
{
    // Matches the whole name, 0.bak to 5.bak; 6.bak and 10.bak are passed over.
    static const QRegularExpression saveBackup(u"^[0-5]\\.bak$"_s, QRegularExpression::CaseInsensitiveOption);
    const auto created = [](const QString& path) { return GetFileTimeAsDateTime(path, FileTime::Creation); };
    QString newestBackup;
    for (const QFileInfo& entry : ListEntries(folder)) {
        const QString path = entry.filePath();
        // A section file ends the search at once, so a backup is chosen only when the folder holds
        // no such file. With neither, the result is empty and the caller skips the folder.
        if (!HasExtension(path, u".bak") && (IsProjectFile(path) || IsFixedBillsFile(path)))
            return path;
        // With equal times the later entry wins. At the first match there is no earlier backup,
        // and the comparison is with the time of an empty path.
        if (saveBackup.match(entry.fileName()).hasMatch() && created(path) >= created(newestBackup))
            newestBackup = path;
    }
    return newestBackup;
}

// The note written at deletion is preferred, as it has the full path; without it the path stays
// empty and the file's own header gives the construction project's name.
DeletedSection Describe(const QString& folder, const QString& copy)
{
    DeletedSection section{.folder = folder,
                           .fileName = copy,
                           .isBills = GetDataFileSubKind(copy) == ProjectSubKind::Bills,
                           .time = GetFileTimeAsDateTime(copy, FileTime::Creation)};
    if (const QString note = BackupDescriptionFileName(folder); QFile::exists(note)) {
        // The first line holds the path and the second the section's name, each behind a
        // full-width colon. Everything after the first colon counts, so a name may contain
        // another. A path A\B gives the construction project B. A missing second line reads as
        // empty, and the file's title takes its place below.
        const QStringList lines = ReadTextFile(note).split(u'\n');
        section.buildProjectPath = lines.value(0).section(u'：', 1).trimmed();
        section.buildProject = section.buildProjectPath.section(u'\\', -1);
        section.name = lines.value(1).section(u'：', 1).trimmed();
    } else {
        section.buildProject = ReadDataFileHeader(copy).BuildProjectName();
    }
    if (section.name.isEmpty())
        section.name = GetTitleFromFile(copy);
    if (section.buildProject.isEmpty())
        section.buildProject = u"未知建设项目"_s;
    return section;
}

/// The file gets back the name it had.
QString RestoredFileName(const DeletedSection& section)
{
    // A save backup is called something like 2.bak, so the name is taken from its folder instead.
    // The folder ends in a slash, which has to go before the last part can be extracted.
    const QString& named = HasExtension(section.fileName, u".bak") ? section.folder : section.fileName;
    return GetAppPath() + u"UserData/Files/"_s + SanitizeFileName(ExtractFileName(ExcludeTrailingBackslashText(named)));
}

/// A construction project holds one section of each name: the recent files and the gathers find sections by it.
QString FreeSectionName(const TManageProjects& catalogue, int buildProjectId, const QString& name)
{
    QString free = name;
    // Numbers start at 2 and are put behind the original name: with Road and Road(2) taken, the
    // result is Road(3).
    for (int number = 2; catalogue.FindChildNode(buildProjectId, free); ++number)
        free = u"%1(%2)"_s.arg(name, QString::number(number));
    return free;
}

/// The one of that kind that the deletion kept beside the section, or none.
QString KeptLinkedFile(const DeletedSection& section, RelatedFileType type)
{
    // Every type other than FeeRate is looked for as a unit price file. The kind decides, not the
    // file's name, and the first match is taken.
    const DataFileKind kind = type == RelatedFileType::FeeRate ? DataFileKind::FeeRate : DataFileKind::UnitPrice;
    for (const QFileInfo& entry : ListEntries(KeptLinkedFilesFolder(section.folder))) {
        if (entry.isFile() && GetDataFileKind(entry.filePath()) == kind)
            return entry.filePath();
    }
    return {};
}

/// A construction project made for the restore takes what the section's own one held: from that one while it is still
/// there, else from what the deletion kept.
void TakeBuildProjectSettings(TManageProjects& catalogue, const DeletedSection& section, int buildProjectId)
{
    try {
        const CatalogueNode* former = catalogue.FindBuildProjectByName(section.buildProjectPath);
        const auto settings = former ? BuildProjectSettings::Of(catalogue, former->ID())
                                     : BuildProjectSettings::Read(KeptBuildProjectFileName(section.folder));
        // With nothing to take over, the new construction project stays as it was created.
        if (!settings)
            return;
        settings->ApplyTo(catalogue, buildProjectId);
        catalogue.Save();
    } catch (const FileError& error) {
        LogError(error.Message()); // the section itself is back
    }
}

} // namespace

// Returns false when the user declines and throws for a file that is missing, read-only or
// damaged; in all these cases the section file is untouched.
bool RestoreSectionFile(const TKvProjBaseData& section, const QString& backupFile)
{
    RequireFile(backupFile);
    // The file is another program's while it has it open.
    if (section.IsReadOnly())
        throw FileError(u"文件[%1]是以只读方式打开的，不能用还原点覆盖它。"_s.arg(ExtractFileName(section.FileName())));
    // The history starts afresh from the restored file, and the history window deletes the restore points it leaves.
    if (!AskYesNo(u"还原项目操作将会覆盖原来的项目, 是否继续?\r\n"
                  u"还原后该分段原有的还原点（包括所选的这一个）都将删除。\r\n\r\n"
                  u"    [是] 继续， [否] 取消操作!"_s))
        return false;

    // The checks and the new title are applied to a temporary copy, so the section is overwritten
    // only with a file that has passed, and the restore point itself is not altered.
    const QString staged = GetUniqueTempFileName();
    const auto removeStaged = qScopeGuard([&staged] { QFile::remove(staged); });
    CopyFileSafely(backupFile, staged);
    if (!IsCurrentDataFile(staged) || ParseFileSummary(staged).empty())
        throw FileError(u"还原点[%1]已损坏，未作还原。"_s.arg(ExtractFileName(backupFile)));
    // The section may have been renamed since.
    SetTitleInFile(staged, section.GetProjectName());
    CopyFileSafely(staged, section.FileName());
    return true;
}

QString CopyForViewing(const TKvProjBaseData& section, const QString& backupFile)
{
    RequireFile(backupFile);
    const QString copy = GetUniqueTempFileName(kViewedCopyExt);
    CopyFileSafely(backupFile, copy);
    SetTitleInFile(copy, section.Property().GetBuildProjectName() + u'_' + ExtractFileTitle(backupFile));
    return copy;
}

// Opens in two stages, the file and then the project in it.
bool OpenForViewing(const QString& copy, int buildProjectId)
{
    TKvProjBaseData& file = GetProjList().OpenProject(copy);
    // Takes the file off the project list again if either stage fails or throws; it is dismissed
    // once both are through.
    auto close = qScopeGuard([&file] { GetProjList().Remove(file); });
    if (!file.OpenFile(buildProjectId, TKvProjBaseData::Registration::None))
        return false;
    file.OpenProject(OpenMode::Existing);
    close.dismiss();
    return true;
}

bool IsOpenForViewing(const TKvProjBaseData& file)
{
    // The extension alone would not do, since save backups are .bak files too; the working folder
    // tells the copies apart.
    return HasExtension(file.FileName(), kViewedCopyExt) && IsFileInFolder(file.FileName(), WorkingFolder());
}

std::vector<DeletedSection> ListDeletedSections()
{
    std::vector<DeletedSection> sections;
    for (const QFileInfo& entry : ListEntries(DeletedSectionsFolder())) {
        const QString folder = WithTrailingSlash(entry.filePath());
        const QString copy = IsRealFolder(entry) ? FindKeptCopy(folder) : QString();
        try {
            if (!copy.isEmpty())
                sections.push_back(Describe(folder, copy));
        } catch (const FileError& error) {
            LogError(error.Message()); // the others can still be restored
        }
    }
    // Newest first; sections with the same time keep the order of the folder listing.
    std::ranges::stable_sort(sections, std::greater{}, &DeletedSection::time);
    return sections;
}

// Returns false when the target exists, the copy fails or the import yields no node, and throws
// when a folder has the construction project's name. The kept folder survives all of these, so the
// restore can be tried again.
bool RestoreDeletedSection(TManageProjects& catalogue, const DeletedSection& section)
{
    const QString target = RestoredFileName(section);
    if (QFile::exists(target)) {
        ShowHintMessage(u"该文件已存在，无法覆盖。"_s);
        return false;
    }
    try {
        CopyFileSafely(section.fileName, target);
    } catch (const FileError& error) {
        LogError(error.Message());
        ShowWarningMessage(u"恢复文件失败。"_s);
        return false;
    }

    // Runs on every later way out, exceptions included, and removes the copy unless the catalogue
    // has registered it. It is set up after the check for an existing file, so it can only remove
    // the copy made here.
    const auto removeUnlisted = qScopeGuard([&] {
        if (!catalogue.IsRegistered(target))
            QFile::remove(target);
    });
    const auto& buildProject = catalogue.FindOrCreateBuildProject(u"已恢复项目\\"_s + section.buildProject);
    if (!buildProject.IsBuildProject())
        throw EManageProjects(u"存在同名建设项目或者文件夹[%1]。"_s.arg(section.buildProject));
    // Must be asked before the import, which adds a child. An existing construction project
    // without children counts as new too.
    const bool isNewBuildProject = !buildProject.FirstChild();
    const QString title = GetTitleFromFile(target);
    const QString name = FreeSectionName(catalogue, buildProject.ID(), title);
    // The title is changed before the import, so that the section is registered under its free
    // name.
    if (name != title)
        SetTitleInFile(target, name);
    const CatalogueNode* restored = catalogue.ImportFile(target, buildProject.ID());
    if (!restored)
        return false;
    if (isNewBuildProject)
        TakeBuildProjectSettings(catalogue, section, buildProject.ID());
    // The files kept at deletion are offered first; the former construction project, if the
    // catalogue still has it, is turned to second.
    FetchLinkedFiles(catalogue, *restored,
                     [&section](RelatedFileType type, const QString&) { return KeptLinkedFile(section, type); });
    if (const CatalogueNode* former = catalogue.FindBuildProjectByName(section.buildProjectPath))
        FetchLinkedFiles(catalogue, *restored, former->ID());
    // Comes after the linked files, which are fetched from this folder. If it throws, the restored
    // section stays in the catalogue.
    RemoveDeletedSection(section);
    if (name != title)
        ShowHintMessage(
            u"建设项目[%1]中已存在分段[%2]，恢复的分段已改名为[%3]。"_s.arg(buildProject.Name(), title, name));
    return true;
}

// Deletes the whole folder, so the section can no longer be restored from it.
void RemoveDeletedSection(const DeletedSection& section)
{
    if (!ShellDeletePath(section.folder))
        throw FileError(u"无法删除文件[%1]。"_s.arg(section.fileName));
}

} // namespace kovalt
