#include "platform/digests.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDateTime>
#include <QDirIterator>

#include <map>

namespace kovalt {
namespace {

// What a file was when it was last copied. The stamp spares reading every library at every start.
struct SeededFile
{
    QString digest;
    QString shippedStamp;

    bool operator==(const SeededFile&) const = default;
};

// By path below the folder.
using Manifest = std::map<QString, SeededFile>;

Manifest ReadManifest(const QString& path)
{
    Manifest manifest;
    if (!QFileInfo(path).isReadable())
        return manifest;
    for (const QString& line : ReadTextFile(path).split(u'\n', Qt::SkipEmptyParts))
        manifest[line.section(u'\t', 2)] = {line.section(u'\t', 0, 0), line.section(u'\t', 1, 1)};
    return manifest;
}

void WriteManifest(const QString& path, const Manifest& manifest)
{
    QString text;
    for (const auto& [name, file] : manifest)
        text += u"%1\t%2\t%3\n"_s.arg(file.digest, file.shippedStamp, name);
    ReplaceFile(path, text.toUtf8());
}

void SeedFile(const QFileInfo& shipped, const QString& target, SeededFile& seeded)
{
    const QString stamp = u"%1@%2"_s.arg(shipped.size()).arg(shipped.lastModified().toMSecsSinceEpoch());
    const bool exists = QFileInfo::exists(target);
    if (exists && stamp == seeded.shippedStamp)
        return;

    const QByteArray content = ReadFile(shipped.filePath());
    const QString digest = Md5Hex(content);
    const QString userDigest = exists ? Md5Hex(ReadFile(target)) : QString();
    const bool changedByUser = exists && userDigest != seeded.digest && userDigest != digest;
    if (!changedByUser) {
        if (userDigest != digest)
            ReplaceFile(target, content);
        seeded.digest = digest;
    }
    seeded.shippedStamp = stamp;
}

} // namespace

void SeedUserFolder(const QString& shippedFolder, const QString& userFolder)
{
    const QDir shipped(shippedFolder);
    const QDir user(userFolder);
    const QString manifestPath = user.filePath(u".shipped-files"_s);
    const Manifest before = ReadManifest(manifestPath);
    Manifest manifest = before;

    QDirIterator entries(shipped.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        const QString name = shipped.relativeFilePath(entry.absoluteFilePath());
        try {
            if (entry.isDir())
                CreateFolder(user.filePath(name));
            else
                SeedFile(entry, user.filePath(name), manifest[name]);
        } catch (const FileError& error) {
            // One file that cannot be refreshed must not keep the program from starting.
            LogError(error.Message());
        }
    }
    if (manifest != before)
        WriteManifest(manifestPath, manifest);
}

} // namespace kovalt
