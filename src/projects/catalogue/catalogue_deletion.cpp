#include "projects/catalogue/manage_projects.h"

#include "foundation/files/folders.h"
#include "foundation/messages/message_boxes.h"
#include "model/history/backup_folders.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"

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
        DescribeBackups(KeepCopy(fileName), *doomed);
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

/// Importing a file into a second construction project gives it a second node.
bool TManageProjects::IsUsedOutside(const QString& fileName, const Node& branch) const
{
    return std::ranges::any_of(m_tree.Nodes(), [&](const Node* other) {
        return other != &branch && !other->IsDescendantOf(&branch) && !other->FileName().isEmpty() &&
               SamePath(other->FileName(), fileName);
    });
}

} // namespace kovalt
