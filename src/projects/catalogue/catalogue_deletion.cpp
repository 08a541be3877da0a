#include "projects/catalogue/manage_projects.h"

#include "foundation/files/folders.h"
#include "foundation/messages/message_boxes.h"
#include "model/history/backup_folders.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/build_project_settings.h"
#include "projects/catalogue/property_map.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>

namespace kovalt {
namespace {

/// Gives the folder of the copy. That of another deleted file of the same name is not overwritten.
QString KeepCopy(const QString& fileName)
{
    const QString name = ExtractFileName(fileName);
    QString folder = DeletedSectionFolder(fileName);
    for (int number = 2; QFile::exists(folder + name) && !SameFileContents(fileName, folder + name); ++number)
        folder = DeletedSectionFolder(u"%1-%2"_s.arg(QString::number(number), name));
    CopyFileSafely(fileName, folder + name);
    if (!SameFileContents(fileName, folder + name))
        throw EManageProjects(u"无法备份文件[%1]，未作删除。"_s.arg(fileName));
    return folder;
}

void DeleteSectionFile(const QString& fileName)
{
    if (!QFile::remove(fileName)) {
        ShowWarningMessage(u"无法删除文件[%1]。"_s.arg(fileName));
        return;
    }
    for (const QString& folder : {RestorePointFolder(fileName), NodeRecycleBinFolder(fileName)}) {
        // A file that happens to be called "Del" must not take every deleted section with it.
        if (folder != DeletedSectionsFolder())
            ShellDeletePath(folder);
    }
}

} // namespace

void TManageProjects::DeleteNode(Node& node)
{
    if (HasOpenFiles(node))
        throw EManageProjects(u"文件已打开，不能被删除。"_s);

    // A section whose file is lost keeps its restore points: they are all that is left of it.
    QStringList files;
    std::vector<int> ids;
    for (const Node* doomed : node.Branch()) {
        ids.push_back(doomed->ID());
        const QString fileName = doomed->FileName();
        if (!doomed->IsProjectFile() || !QFileInfo(fileName).isFile() || IsUsedOutside(fileName, node))
            continue;
        const QString folder = KeepCopy(fileName);
        DescribeBackups(folder, *doomed);
        KeepLinkedFiles(folder, *doomed, node);
        KeepBuildProjectSettings(folder, *doomed);
        files.append(fileName);
    }
    files.removeDuplicates();

    {
        const QScopedValueRollback deleting(m_deleting, true);
        const int parentId = node.ParentID();
        m_tree.DeleteNode(&node);
        for (const int id : ids)
            DeleteProperties(id);
        Save();
        for (const int id : ids)
            DeleteRelaFiles(id);
        PurgeRelaFiles(parentId);
    }
    for (const QString& fileName : files)
        DeleteSectionFile(fileName);
    CurrentChanged();
}

/// A restored section opens with its fee rates and unit prices. Those that no section left in the catalogue uses would
/// be gone by then, so they stay with the copy of the section.
void TManageProjects::KeepLinkedFiles(const QString& folder, const Node& section, const Node& branch) const
{
    for (const RelatedFileType type : {RelatedFileType::FeeRate, RelatedFileType::UnitPrice}) {
        const QString fileName = LinkedFileName(section, type);
        if (!QFileInfo(fileName).isFile() || IsLinkedOutside(fileName, type, branch))
            continue;
        const QString copy = KeptLinkedFilesFolder(folder) + ExtractFileName(fileName);
        CopyFileSafely(fileName, copy);
        if (!SameFileContents(fileName, copy))
            throw EManageProjects(u"无法备份文件[%1]，未作删除。"_s.arg(fileName));
    }
}

/// The construction project itself goes with its last section, and a restored section would bring back none of it.
void TManageProjects::KeepBuildProjectSettings(const QString& folder, const Node& section) const
{
    if (const Node* buildProject = section.Parent(); buildProject && buildProject->IsBuildProject())
        BuildProjectSettings::Of(*this, buildProject->ID()).Write(KeptBuildProjectFileName(folder));
}

QString TManageProjects::LinkedFileName(const Node& section, RelatedFileType type) const
{
    return FindRelaFileName(section.ParentID(), GetValue(section.ID(), TitleColumn(type)), type);
}

bool TManageProjects::IsLinkedOutside(const QString& fileName, RelatedFileType type, const Node& branch) const
{
    return std::ranges::any_of(m_tree.Nodes(), [&](const Node* other) {
        return other->IsProjectFile() && other != &branch && !other->IsDescendantOf(&branch) &&
               SamePath(LinkedFileName(*other, type), fileName);
    });
}

/// Importing a file into a second construction project gives it a second node.
bool TManageProjects::IsUsedOutside(const QString& fileName, const Node& branch) const
{
    return std::ranges::any_of(m_tree.Nodes(), [&](const Node* other) {
        return other != &branch && !other->IsDescendantOf(&branch) && !other->FileName().isEmpty() &&
               SamePath(other->FileName(), fileName);
    });
}

} // namespace kovalt
