/*
 * Keeps the rows that tie ration libraries, fee-rate files and unit-price files to construction
 * projects and their sections. BuildProjectID names the construction project and ProjectID the
 * section; kNoNode in ProjectID marks a file of the construction project as a whole. The adding
 * methods go through AttachFile, which refuses duplicates, and AppendRelaFile, which writes the
 * row; RelaFilesChanged then saves and tells the listeners. SetSectionRelaFiles does neither, so
 * its caller has to save. A file on disk is given up only after no row names it any more.
 */
#include "projects/catalogue/manage_projects.h"

#include "data/archive/archiver_manager.h"
#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/files/folders.h"
#include "foundation/settings/config_info.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "projects/catalogue/property_map.h"

#include <QFile>

#include <algorithm>

namespace kovalt {
namespace {

// Empty for every other kind of file, which is how AttachFile knows what to refuse.
std::optional<RelatedFileType> LibraryTypeOf(const QString& fileName)
{
    switch (GetDataFileKind(fileName)) {
    case DataFileKind::RationLib:
        return RelatedFileType::RationLib;
    case DataFileKind::FeeRate:
        return RelatedFileType::FeeRate;
    case DataFileKind::UnitPrice:
        return RelatedFileType::UnitPrice;
    default:
        return {};
    }
}

// Puts the bare file name behind the projects path and compares the result with the whole path. A
// file in a subfolder therefore does not count: for the folder P, P\a matches itself, but P\sub\a
// is compared with P\a.
bool IsInProjectsFolder(const QString& fileName)
{
    return SamePath(fileName, WithTrailingSlash(GetConfigInfo().GetProjectsPath()) + ExtractFileName(fileName));
}

// A row without a path matches nothing, not even an empty file name. Otherwise either comparison
// is enough.
bool NamesFile(const RelaFileRecord& row, const QString& fileName)
{
    const QString path = row.Path();
    return !path.isEmpty() && (SameFileName(path, fileName) || SamePath(path, fileName));
}

// The title is written into the copy only, so the original stays as it was. The caller has to put
// the returned path into its row.
QString CopyIntoProjectsFolder(const LibraryFile& file)
{
    const QString copy = GetConfigInfo().GetUniqueProjectFileName();
    CopyFileSafely(file.fileName, copy);
    // A file without a title went by its name, which the copy does not share.
    if (GetTitleFromFile(copy) != file.title)
        SetTitleInFile(copy, file.title);
    return copy;
}

} // namespace

// The ID is captured by value, so the predicate does not depend on this call's parameter after the
// return.
RecordRange<RelaFileRecord> TManageProjects::RelaFilesOf(int buildProjectId) const
{
    return m_relaFiles.Select([=](const RelaFileRecord& row) { return row.BuildProjectID() == buildProjectId; },
                              u"ProjectID;ID");
}

// The first match in the order of RelaFilesOf wins, so a row of the construction project as a
// whole comes before a section's row with the same title and type.
RelaFileRecord* TManageProjects::FindRelaFile(int buildProjectId, const QString& title, RelatedFileType type) const
{
    for (RelaFileRecord& row : RelaFilesOf(buildProjectId)) {
        if (row.IsOfType(type) && SameText(row.Name(), title))
            return &row;
    }
    return nullptr;
}

// An empty result can mean no row or a row without a path; HasRelaFileName tells the two apart.
QString TManageProjects::FindRelaFileName(int buildProjectId, const QString& title, RelatedFileType type) const
{
    const RelaFileRecord* row = FindRelaFile(buildProjectId, title, type);
    return row ? row->Path() : QString();
}

// Answers for the row, not for the disk: a registered file that has since vanished still counts.
bool TManageProjects::HasRelaFileName(int buildProjectId, const QString& title, RelatedFileType type) const
{
    return FindRelaFile(buildProjectId, title, type) != nullptr;
}

// Walks the rows by ProjectID, then ID. When several construction projects use the file, the first
// row in that order decides, so the result is one user of the file and not a list. AttachFile and
// DeleteRelaFile rely on kNoNode meaning that no row at all names it.
int TManageProjects::GetRelaFileBuildProjectID(const QString& fileName) const
{
    for (const RelaFileRecord& row : m_relaFilesInOrder.Records()) {
        if (NamesFile(row, fileName))
            return row.BuildProjectID();
    }
    return kNoNode;
}

// The construction project is not part of the key, so this needs the ID of a real section: kNoNode
// would match a row that any construction project holds for itself.
QString TManageProjects::GetRelaFileNameByProject(int sectionId, RelatedFileType type) const
{
    const RelaFileRecord* row = m_relaFiles.Locate(u"ProjectID;FileType", {sectionId, type});
    return row ? row->Name() : QString();
}

QString TManageProjects::GetRelaFilePathByProject(int sectionId, RelatedFileType type) const
{
    const RelaFileRecord* row = m_relaFiles.Locate(u"ProjectID;FileType", {sectionId, type});
    return row ? row->Path() : QString();
}

// Covers all types and does not merge rows: a file registered for the construction project and for
// two of its sections is listed three times.
QStringList TManageProjects::ListRelaFileNames(int buildProjectId, Listing listing) const
{
    QStringList paths;
    for (const RelaFileRecord& row : RelaFilesOf(buildProjectId)) {
        if (listing == Listing::All || QFile::exists(row.Path()))
            paths.append(row.Path());
    }
    return paths;
}

// Gives one entry for each file, however many rows name it. A fee-rate file held by the
// construction project and by two sections comes out once, at the place of its first row.
std::vector<LibraryFile> TManageProjects::ListLibraryFiles(int buildProjectId, RelatedFileType type,
                                                           Listing listing) const
{
    std::vector<LibraryFile> files;
    for (const RelaFileRecord& row : RelaFilesOf(buildProjectId)) {
        const QString path = row.Path();
        const auto isSame = [&path](const LibraryFile& file) { return SameFileName(file.fileName, path); };
        if (!row.IsOfType(type) || std::ranges::any_of(files, isSame))
            continue;
        // An existing file is asked for its own title, which may differ from the name in the row.
        // A missing one can only be shown by its file name, and only when all are wanted.
        if (QFile::exists(path))
            files.push_back({GetFileArchiverManager().GetFileTitle(path), path});
        else if (listing == Listing::All)
            files.push_back({ExtractFileTitle(path), path});
    }
    return files;
}

std::vector<LibraryFile> TManageProjects::ListFeeRateFiles(int buildProjectId, Listing listing) const
{
    return ListLibraryFiles(buildProjectId, RelatedFileType::FeeRate, listing);
}

std::vector<LibraryFile> TManageProjects::ListUnitPriceFiles(int buildProjectId, Listing listing) const
{
    return ListLibraryFiles(buildProjectId, RelatedFileType::UnitPrice, listing);
}

// Checks for no duplicates and does not save; both are left to the callers.
void TManageProjects::AppendRelaFile(int buildProjectId, int sectionId, RelatedFileType type, const LibraryFile& file)
{
    int id = 0;
    // One above the highest ID in the whole table: 0, 4 and 7 give 8, and an empty table gives 0.
    // Gaps are not filled.
    for (const RelaFileRecord& row : m_relaFiles.Records())
        id = std::max(id, row.ID() + 1);
    m_relaFiles.AddRecord([&](RelaFileRecord& row) {
        row.SetID(id);
        row.SetBuildProjectID(buildProjectId);
        row.SetProjectID(sectionId);
        row.SetName(file.title);
        row.SetFileName(file.fileName);
        row.SetFileType(static_cast<int>(type));
    });
}

/// False when it is no library file, or the construction project has it already.
bool TManageProjects::AttachFile(const QString& fileName, int buildProjectId, int sectionId, ForeignFile foreign)
{
    const auto type = LibraryTypeOf(fileName);
    if (!type)
        return false;
    StampLegacyHeaderTitle(fileName);
    LibraryFile file{GetFileArchiverManager().GetFileTitle(fileName), fileName};
    if (HasRelaFileName(buildProjectId, file.title, *type))
        return false;
    // The title check above misses a file that is registered under another title, so the file
    // itself is compared too, whatever type its row has.
    for (const RelaFileRecord& row : RelaFilesOf(buildProjectId)) {
        if (NamesFile(row, fileName))
            return false;
    }
    // The loop above has ruled out this construction project, so an owner found here is another
    // one. Only the path is replaced by that of the copy; the row keeps the title read from the
    // original.
    if (foreign == ForeignFile::Copy &&
        (!IsInProjectsFolder(fileName) || GetRelaFileBuildProjectID(fileName) != kNoNode)) {
        file.fileName = CopyIntoProjectsFolder(file);
    }
    AppendRelaFile(buildProjectId, sectionId, *type, file);
    return true;
}

// While saves are held, Save returns without writing, but the signal still goes out, so listeners
// see the rows in memory.
void TManageProjects::RelaFilesChanged()
{
    Save();
    emit OnChange();
}

void TManageProjects::AddRelaFile(const QString& fileName, int buildProjectId, ForeignFile foreign)
{
    if (AttachFile(fileName, buildProjectId, kNoNode, foreign))
        RelaFilesChanged();
}

// Saves and signals once for the whole list, even if no file was taken. Each file is checked
// against the rows added before it, so the second of two files with the same title and type is
// refused.
void TManageProjects::AddRelaFiles(const QStringList& fileNames, int buildProjectId)
{
    for (const QString& fileName : fileNames)
        AttachFile(fileName, buildProjectId, kNoNode, ForeignFile::Copy);
    RelaFilesChanged();
}

// The duplicate checks span the whole construction project: if it or another of its sections has
// the file already, this section gets no row of its own.
void TManageProjects::AddSectionRelaFile(const QString& fileName, int buildProjectId, int sectionId)
{
    if (AttachFile(fileName, buildProjectId, sectionId, ForeignFile::Attach))
        RelaFilesChanged();
}

// Matches files to the section's rows by position. With three rows and two files, the first two
// rows are rewritten and the third is deleted; with two rows and three files, the third file gets
// a new row.
void TManageProjects::SetSectionRelaFiles(int sectionId, RelatedFileType type, std::span<const LibraryFile> files)
{
    const int buildProjectId = GetParentID(sectionId);
    if (buildProjectId == kNoNode)
        return;
    // Collects pointers first, so that the index is not being walked while rows are deleted or
    // appended below.
    const auto rowsOf = [&](int projectId) {
        std::vector<RelaFileRecord*> rows;
        for (RelaFileRecord& row : m_relaFilesInOrder.Range(projectId)) {
            if (row.BuildProjectID() == buildProjectId && row.IsOfType(type))
                rows.push_back(&row);
        }
        return rows;
    };

    // Rows are reused, so that registering the same files again changes nothing.
    const auto rows = rowsOf(sectionId);
    for (size_t i = files.size(); i < rows.size(); ++i)
        rows[i]->Delete();
    for (size_t i = 0; i < files.size(); ++i) {
        const LibraryFile& file = files[i];
        const auto isSame = [&file](const RelaFileRecord* row) { return NamesFile(*row, file.fileName); };
        if (i >= rows.size()) {
            AppendRelaFile(buildProjectId, sectionId, type, file);
        } else {
            rows[i]->SetName(file.title);
            // A row that names this file already keeps its path as stored.
            if (!isSame(rows[i]))
                rows[i]->SetFileName(file.fileName);
        }
        // Fee-rate and unit-price files are also listed for the construction project as a whole,
        // while a ration library stays with its section. The rows are fetched anew for each file,
        // so that one appended a moment ago is seen and not added twice.
        if (type != RelatedFileType::RationLib && std::ranges::none_of(rowsOf(kNoNode), isSame))
            AppendRelaFile(buildProjectId, kNoNode, type, file);
    }
}

void TManageProjects::RenameRelaFile(int buildProjectId, const QString& newName, RelatedFileType type,
                                     const QString& oldName)
{
    // Has to come before the rows are renamed, since the search goes by the old title. Only the
    // file of the first matching row gets the new title.
    if (const RelaFileRecord* first = FindRelaFile(buildProjectId, oldName, type))
        GetFileArchiverManager().SetFileTitle(first->Path(), newName);
    for (RelaFileRecord& row : RelaFilesOf(buildProjectId)) {
        if (row.IsOfType(type) && SameText(row.Name(), oldName))
            row.SetName(newName);
    }
    // Sections also hold the titles of their fee-rate and unit-price files in their summaries.
    // Those that name another title are left alone.
    if (type != RelatedFileType::RationLib) {
        const SummaryColumn column = TitleColumn(type);
        for (const TKvProjManagerRecord* section : ListBuildProjectFiles(buildProjectId)) {
            if (SameText(GetValue(section->ID(), column), oldName))
                SetValue(section->ID(), column, newName);
        }
    }
    RelaFilesChanged();
}

void TManageProjects::DeleteRelaFile(RelaFileRecord& row)
{
    // Both are taken from the row while it still exists.
    const QString path = row.Path();
    const bool isOwn = !row.IsOfType(RelatedFileType::RationLib) && IsInProjectsFolder(path);
    row.Delete();
    Save();
    // With the row gone, the search finds only other users, in any construction project, and one
    // is enough to keep the file. The rows are saved first, so a save that throws leaves the file
    // in place. If recycling fails, that is only logged and the row stays deleted.
    if (isOwn && GetRelaFileBuildProjectID(path) == kNoNode && GetDataFileKind(path) != DataFileKind::None &&
        !RecycleFiles(path)) {
        LogError(u"无法删除文件[%1]。"_s.arg(path));
    }
}

void TManageProjects::DeleteRelaFiles(int buildProjectId)
{
    // Searches afresh each time, because the row just found is gone. Of two rows that name one
    // file, the first deletion leaves the file and the second may recycle it.
    while (RelaFileRecord* row = m_relaFiles.Locate(u"BuildProjectID", buildProjectId))
        DeleteRelaFile(*row);
}

// Sections count as gone when FindNode no longer knows them, so their nodes must be removed first.
// Rows of the construction project as a whole stay, and no file is touched.
void TManageProjects::PurgeRelaFiles(int buildProjectId)
{
    for (RelaFileRecord& row : RelaFilesOf(buildProjectId)) {
        if (row.ProjectID() != kNoNode && !FindNode(row.ProjectID()))
            row.Delete();
    }
    Save();
}

} // namespace kovalt
