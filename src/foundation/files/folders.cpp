#include "foundation/files/folders.h"

#include "foundation/files/file_names.h"
#include "foundation/files/folder_entries.h"
#include "platform/strings.h"
#include "platform/zip.h"

#include <QDir>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <limits>

namespace kovalt {
namespace {

constexpr qint64 kCompareBlockSize = 100'000;
constexpr qint64 kMegabyte = 1'000'000;

} // namespace

bool ForceAppDirectories(const QString& path)
{
    const QDir folder(ExpandAppRelativePath(path));
    return folder.isAbsolute() && !folder.isRoot() && QDir().mkpath(folder.path());
}

bool IsFileInFolder(const QString& fileName, const QString& folder)
{
    const QString name = ExtractFileName(fileName);
    if (name.isEmpty() || !IsFolder(folder) || !QFileInfo::exists(WithTrailingSlash(folder) + name))
        return false;
    return name == fileName || SamePath(ExtractFilePath(fileName), folder);
}

void AddMatchingFiles(QStringList& list, const QString& pathMask)
{
    for (const QFileInfo& entry : ListEntries(ExtractFilePath(pathMask), ExtractFileName(pathMask)))
        list += entry.filePath();
}

QStringList GetSubDirectories(const QString& folder, DotEntries dots)
{
    QStringList names;
    if (dots == DotEntries::Include && IsFolder(folder))
        names = {u"."_s, u".."_s};
    for (const QFileInfo& entry : ListEntries(folder)) {
        if (entry.isDir())
            names += entry.fileName();
    }
    return names;
}

QStringList GetFileNames(const QString& folder, const QString& mask)
{
    QStringList names;
    for (const QFileInfo& entry : ListEntries(folder, mask)) {
        if (entry.isFile())
            names += entry.fileName();
    }
    return names;
}

QStringList FindFilesRecursive(const QString& folder, QStringView extension)
{
    QStringList paths;
    for (const QFileInfo& entry : ListEntries(folder)) {
        if (IsRealFolder(entry))
            paths += FindFilesRecursive(entry.filePath(), extension);
        else if (entry.isFile() && (extension == u".*" || HasExtension(entry.fileName(), extension)))
            paths += entry.filePath();
    }
    return paths;
}

qint64 GetDirectorySize(const QString& folder)
{
    qint64 size = 0;
    for (const QString& path : FindFilesRecursive(folder, u".*"))
        size += QFileInfo(path).size();
    return size;
}

bool SameFileSizes(const QString& a, const QString& b)
{
    const QFileInfo first(NormalizePath(a));
    const QFileInfo second(NormalizePath(b));
    return first.isFile() && second.isFile() && first.size() == second.size();
}

bool SameFileContents(const QString& a, const QString& b)
{
    QFile first(NormalizePath(a));
    QFile second(NormalizePath(b));
    if (!SameFileSizes(a, b) || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd()) {
        const QByteArray block = first.read(kCompareBlockSize);
        if (block.isEmpty() || block != second.read(kCompareBlockSize))
            return false;
    }
    return true;
}

DateTime GetFileTimeAsDateTime(const QString& fileName, FileTime which)
{
    const QFileInfo file(NormalizePath(fileName));
    if (!file.exists())
        return {};
    // Not every file system records when a file was created.
    const bool useBirth = which == FileTime::Creation && file.birthTime().isValid();
    return DateTime::FromQDateTime(useBirth ? file.birthTime() : file.lastModified());
}

int GetDiskFreeMegabytes(const QString& path)
{
    constexpr qint64 kUnknown = std::numeric_limits<int>::max();
    const qint64 bytes = QStorageInfo(NormalizePath(path)).bytesAvailable();
    return static_cast<int>(bytes < 0 ? kUnknown : std::min(bytes / kMegabyte, kUnknown));
}

QString GetMyDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString UnzipToFolderMainXml(const QString& zipFile)
{
    const ZipReader archive = ZipReader::Open(zipFile);
    const QString folder = ExtractFilePath(zipFile);
    if (archive.ExtractAll(folder).isEmpty())
        return {};
    // Other programs may spell it in capitals.
    const QString mainName = u"main.xml"_s;
    return folder + archive.Names().value(archive.IndexOf(mainName), mainName);
}

} // namespace kovalt
