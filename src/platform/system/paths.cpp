#include "platform/paths.h"

#include "platform/strings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kovalt {
namespace {

// File systems allow 255 bytes; the rest is left for an extension or a number that the caller adds.
constexpr qsizetype kMaxNameBytes = 230;
constexpr qsizetype kMaxExtensionLength = 10;

qsizetype NameStart(const QString& path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
}

// Follows links in the part of the path that exists.
QString Resolved(const QString& path)
{
    QString existing = QDir::current().absoluteFilePath(NormalizePath(path));
    QString rest;
    while (existing.size() > 1 && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        rest.prepend(existing.sliced(slash));
        existing.truncate(std::max<qsizetype>(slash, 1));
    }
    return QDir::cleanPath(QFileInfo(existing).canonicalFilePath() + rest);
}

QString Shortened(const QString& name)
{
    QString extension = ExtractFileExt(name);
    if (extension.size() > kMaxExtensionLength)
        extension.clear();
    QString title = name.chopped(extension.size()).left(kMaxNameBytes);
    while ((title + extension).toUtf8().size() > kMaxNameBytes || (!title.isEmpty() && title.back().isHighSurrogate()))
        title.chop(1);
    return title + extension;
}

} // namespace

QString GetAppPath()
{
    QString folder = qEnvironmentVariable("KOVALT_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Kovalt"_s;
    folder = WithTrailingSlash(QDir(folder).absolutePath());
    QDir().mkpath(folder);
    return folder;
}

QString ExecutableFolder()
{
    return ExtractFilePath(QFileInfo(u"/proc/self/exe"_s).symLinkTarget());
}

QString ShippedDataFolder()
{
    return WithTrailingSlash(QDir::cleanPath(ExecutableFolder() + u"../share/kovalt"_s));
}

QString NormalizePath(QString path)
{
    return path.replace(u'\\', u'/');
}

QString WithTrailingSlash(const QString& folder)
{
    const QString path = NormalizePath(folder);
    return path.isEmpty() || path.endsWith(u'/') ? path : path + u'/';
}

QString ExtractFilePath(const QString& path)
{
    return NormalizePath(path.left(NameStart(path)));
}

QString ExtractFileName(const QString& path)
{
    return path.mid(NameStart(path));
}

QString ExtractFileExt(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot >= NameStart(path) ? path.mid(dot) : QString();
}

QString ChangeFileExt(const QString& path, QStringView extension)
{
    return path.chopped(ExtractFileExt(path).size()).append(extension);
}

bool HasExtension(const QString& path, QStringView extension)
{
    return ExtractFileExt(path).compare(extension, Qt::CaseInsensitive) == 0;
}

bool SamePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a == b;
    return a == b || Resolved(a) == Resolved(b);
}

QString WidenReservedCharacters(QString name)
{
    constexpr QStringView kReserved = u"*<>/\\?:|\"";
    constexpr QStringView kFullWidth = u"×＜＞／＼？：｜＂";
    for (qsizetype i = 0; i < kReserved.size(); ++i)
        name.replace(kReserved[i], kFullWidth[i]);
    return name;
}

QString SanitizeFileName(const QString& name)
{
    QString clean = WidenReservedCharacters(name);
    clean.removeIf([](QChar character) { return character.category() == QChar::Other_Control; });
    clean = Shortened(clean.trimmed());
    return clean.count(u'.') == clean.size() ? u"_"_s : clean;
}

QString ConfinedPath(const QString& folder, const QString& relativePath)
{
    QStringList levels;
    for (const QString& level : NormalizePath(relativePath).split(u'/', Qt::SkipEmptyParts)) {
        if (level != u"." && level != u"..")
            levels += SanitizeFileName(level);
    }
    return WithTrailingSlash(folder) + (levels.isEmpty() ? SanitizeFileName({}) : levels.join(u'/'));
}

} // namespace kovalt
