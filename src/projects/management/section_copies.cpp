/*
 * Copies section files and brings the catalogue into line with each copy. CopySectionTo and
 * SaveSectionAs both go through AddCopy, which copies the file, registers it and carries the
 * summary over. They then deal with the fee-rate and unit-price files, which a section names by
 * title and the catalogue looks up under the section's construction project. A section that lands
 * under another construction project therefore needs files of the same titles there, and
 * FetchLinkedFiles brings those that are missing. CopyBuildProjectFiles only writes to a folder
 * and leaves the catalogue as it is.
 */
#include "projects/management/section_copies.h"

#include "foundation/messages/file_types.h"
#include "foundation/messages/message_boxes.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/property_map.h"
#include "projects/management/attached_files.h"

#include <QFile>

#include <algorithm>

namespace kovalt {
namespace {

// FetchLinkedFiles, HasLinkedFiles and SaveSectionAs loop over this list, so a kind added here is
// fetched, required and copied by all three.
constexpr RelatedFileType kLinkedTypes[] = {RelatedFileType::FeeRate, RelatedFileType::UnitPrice};

AttachedFile LinkedFileOf(const TManageProjects& catalogue, const CatalogueNode& section, RelatedFileType type)
{
    const QString title = catalogue.GetValue(section.ID(), TitleColumn(type));
    return {type, title, catalogue.FindRelaFileName(section.ParentID(), title, type)};
}

/// Gives the new section's ID, or -1. The copy reaches the catalogue with the summary of the section, which names
/// the files that it uses, so that one cut short uses them as the section does.
int AddCopy(TManageProjects& catalogue, const CatalogueNode& section, int buildProjectId, const QString& name)
{
    int id = kNoNode;
    CopyToProjectsFolder(section.FileName(), name, [&](const QString& copy) {
        {
            // The inner braces end this hold before catalogue.Save() below, so the import, the
            // summary and its changed mark are all in place when that save runs.
            const TManageProjects::SavesHeld whole(catalogue);
            id = CatalogueNode::IdOf(catalogue.ImportFile(copy, buildProjectId));
            if (id != kNoNode) {
                catalogue.CopySummary(section.ID(), id);
                // Edits that the old section has yet to take over wait for the new one too.
                if (ProjectPropertiesRecord* summary = catalogue.FindPropertiesByID(id))
                    summary->SetChanged(catalogue.IsSummaryChanged(section.ID()));
            }
        }
        catalogue.Save();
        return id != kNoNode;
    });
    return id;
}

} // namespace

void CopySectionTo(TManageProjects& catalogue, const CatalogueNode& section, int buildProjectId)
{
    if (catalogue.FindChildNode(buildProjectId, section.Name())) {
        ShowHintMessage(u"建设项目[%1]中已存在分段[%2]，请修改名称后再复制。"_s.arg(
            catalogue.GetProjectName(buildProjectId), section.Name()));
        return;
    }
    // AddCopy gives kNoNode when the copy was not registered; the lookup guards that case, and
    // nothing is fetched then.
    if (const CatalogueNode* copy = catalogue.FindNode(AddCopy(catalogue, section, buildProjectId, section.Name())))
        FetchLinkedFiles(catalogue, *copy, section.ParentID());
}

void FetchLinkedFiles(TManageProjects& catalogue, const CatalogueNode& section, int formerBuildProjectId)
{
    FetchLinkedFiles(catalogue, section, [&](RelatedFileType type, const QString& title) {
        return catalogue.FindRelaFileName(formerBuildProjectId, title, type);
    });
}

void FetchLinkedFiles(TManageProjects& catalogue, const CatalogueNode& section, const LinkedFileSource& source)
{
    for (const RelatedFileType type : kLinkedTypes) {
        // The section keeps its title for the file, so it finds the fetched one under its new
        // parent without a change to its summary.
        const QString title = catalogue.GetValue(section.ID(), TitleColumn(type));
        if (catalogue.HasRelaFileName(section.ParentID(), title, type))
            continue;
        // The source may give no path, or one where no file exists. That kind is skipped silently
        // and the other one is still tried.
        if (const QString path = source(type, title); QFile::exists(path))
            CopyRelaFile(catalogue, section.ParentID(), {type, title, path}, title);
    }
    catalogue.Save();
}

bool HasLinkedFiles(const TManageProjects& catalogue, const CatalogueNode& section)
{
    return std::ranges::all_of(
        kLinkedTypes, [&](RelatedFileType type) { return QFile::exists(LinkedFileOf(catalogue, section, type).path); });
}

void SaveSectionAs(TManageProjects& catalogue, const CatalogueNode& section, const QString& name, LinkedFileUse use)
{
    const int buildProjectId = section.ParentID();
    if (buildProjectId == kNoNode)
        throw EManageProjects(u"另存为：数据错误。"_s);
    const int id = AddCopy(catalogue, section, buildProjectId, name);
    if (id != kNoNode && use == LinkedFileUse::Copy) {
        for (const RelatedFileType type : kLinkedTypes) {
            CopyRelaFile(catalogue, buildProjectId, LinkedFileOf(catalogue, section, type), name);
            // The new section takes the new title only once a file of that title is registered.
            // Otherwise it keeps the old title and goes on sharing the old section's file.
            if (catalogue.HasRelaFileName(buildProjectId, name, type))
                catalogue.SetPropertyValue(id, TitleColumn(type), name);
        }
    }
    catalogue.Save();
}

void CopyBuildProjectFiles(const TManageProjects& catalogue, int buildProjectId, const QString& folder)
{
    QStringList files;
    for (const TKvProjManagerRecord* section : catalogue.ListBuildProjectFiles(buildProjectId))
        files.append(section->FileName());
    files += catalogue.ListRelaFileNames(buildProjectId, TManageProjects::Listing::ExistingOnly);
    files.removeDuplicates();

    QStringList failures;
    for (const QString& file : files) {
        const QString target = WithTrailingSlash(folder) + ExtractFileName(file);
        // Without this the user would be asked whether to overwrite a file with itself.
        if (SamePath(file, target))
            continue;
        if (QFile::exists(target) &&
            !ConfirmOkCancel(u"文件[%1]已存在，是否覆盖？"_s.arg(ExtractFileName(file)), u"询问"_s)) {
            continue;
        }
        // One failed file does not stop the rest; the messages are gathered and shown together at
        // the end.
        try {
            CopyFileSafely(file, target);
        } catch (const FileError& error) {
            LogError(error.Message());
            failures.append(error.Message());
        }
    }
    if (!failures.isEmpty())
        ShowErrorMessage(u"下列文件未能复制：\n%1"_s.arg(failures.join(u'\n')));
}

void AddSectionFiles(TManageProjects& catalogue, const QStringList& fileNames)
{
    std::vector<FileToAdd> files;
    for (const QString& fileName : fileNames) {
        if (HasExtension(fileName, kTenderProjectExt) || HasExtension(fileName, kBudgetProjectExt))
            files.push_back({fileName});
    }
    // Files with other extensions have been dropped without a message, so the list may be empty
    // here.
    if (!files.empty())
        catalogue.AddFiles(files);
}

} // namespace kovalt
