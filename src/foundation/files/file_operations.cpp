#include "foundation/files/folders.h"

#include "foundation/files/file_names.h"
#include "foundation/files/folder_entries.h"
#include "foundation/messages/message_boxes.h"
#include "platform/files.h"
#include "platform/strings.h"

#include <QDir>
#include <QStandardPaths>

namespace kovalt {
namespace {

// With a trailing separator, a link to a folder would pass for the folder.
QFileInfo EntryAt(const QString& path)
{
    return QFileInfo(ExcludeTrailingBackslashText(NormalizePath(path)));
}

bool Delete(const QFileInfo& entry)
{
    if (IsRealFolder(entry))
        return QDir(entry.filePath()).removeRecursively();
    return (entry.exists() || entry.isSymLink()) && QFile::remove(entry.filePath());
}

void Copy(const QFileInfo& source, const QString& target)
{
    if (!IsRealFolder(source))
        return CopyFileSafely(source.filePath(), target);
    CreateFolder(target);
    for (const QFileInfo& entry : ListEntries(source.filePath()))
        Copy(entry, WithTrailingSlash(target) + entry.fileName());
}

bool IsAtOrBelow(const QString& path, const QString& folder)
{
    for (QString level = QFileInfo(path).absoluteFilePath(); !level.isEmpty(); level = level.section(u'/', 0, -2)) {
        if (SamePath(level, folder))
            return true;
    }
    return false;
}

bool Transfer(const QFileInfo& source, const QString& to, FileOperation operation)
{
    const bool intoFolder = operation != FileOperation::Rename && IsFolder(to);
    const QString target = intoFolder ? WithTrailingSlash(to) + source.fileName() : NormalizePath(to);
    if (!source.exists() || to.isEmpty() || IsAtOrBelow(target, source.filePath()))
        return false;

    const bool keepsSource = operation == FileOperation::Copy;
    if (!keepsSource && QDir().rename(source.filePath(), target))
        return true;
    try {
        Copy(source, target);
    } catch (const FileError&) {
        return false;
    }
    return keepsSource || Delete(source);
}

// Without the folder that holds the trash, Qt would move the file below the current folder instead.
bool MoveToTrash(const QString& path)
{
    return QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) &&
           QFile::moveToTrash(path);
}

} // namespace

bool DeleteDirectoryTree(const QString& folder, RootFolder root)
{
    if (!IsFolder(folder))
        return false;
    if (root == RootFolder::Remove)
        return ShellDeletePath(folder);
    for (const QFileInfo& entry : ListEntries(folder)) {
        if (IsRealFolder(entry))
            DeleteDirectoryTree(entry.filePath(), RootFolder::Keep);
        else
            Delete(entry);
    }
    return true;
}

void DeleteFolderAndFiles(const QString& folder)
{
    const QFileInfo root = EntryAt(folder);
    if (root.isSymLink())
        Delete(root);
    if (!IsFolder(root.filePath()))
        return;
    for (const QFileInfo& entry : ListEntries(folder)) {
        if (IsRealFolder(entry))
            DeleteFolderAndFiles(entry.filePath());
        else
            Delete(entry);
    }
    if (!QDir().rmdir(root.filePath()))
        ShowWarningMessage(u"删除失败！该文件夹下的某个文件正在被使用。"_s);
}

bool RecycleFiles(const QString& fileSpec)
{
    const QString name = ExtractFileName(fileSpec);
    const QFileInfo named = EntryAt(fileSpec);
    const bool isMask = !named.exists() && (name.contains(u'*') || name.contains(u'?'));
    bool recycled = true;
    for (const QFileInfo& entry : isMask ? ListEntries(ExtractFilePath(fileSpec), name) : QFileInfoList{named}) {
        if (entry.isFile())
            recycled = MoveToTrash(entry.filePath()) && recycled;
    }
    return recycled;
}

bool ShellDeletePath(const QString& path)
{
    return Delete(EntryAt(path));
}

bool ShellFileOperation(const QString& from, const QString& to, FileOperation operation, Deletion deletion)
{
    const QFileInfo source = EntryAt(from);
    if (operation != FileOperation::Delete)
        return Transfer(source, to, operation);
    if (deletion == Deletion::ToTrash)
        return source.exists() && MoveToTrash(source.filePath());
    return Delete(source);
}

bool ShellDeleteFolder(const QString& folder, Deletion deletion)
{
    return ShellFileOperation(folder, {}, FileOperation::Delete, deletion);
}

} // namespace kovalt
