#include "foundation/files/file_names.h"

#include "foundation/text/text_helpers.h"
#include "platform/strings.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace kovalt {
namespace {

constexpr int kTempNameLength = 8;

void ReplaceFirst(QString& text, QStringView macro, const QString& value)
{
    if (const qsizetype position = text.indexOf(macro); position >= 0)
        text.replace(position, macro.size(), value);
}

QString FolderOf(const QString& path)
{
    return ExcludeTrailingBackslashText(ExtractFilePath(path));
}

} // namespace

QString ExpandAppRelativePath(const QString& path)
{
    // A path with a drive was written on another system and names nothing under the user's folder.
    if (path.contains(u":\\"))
        return path;
    if (path.startsWith(u'/'))
        return NormalizePath(path);
    return GetAppPath() + NormalizePath(path.startsWith(u'\\') ? path.mid(1) : path);
}

QString ExpandPathMacros(QString path)
{
    if (path.contains(u'{')) {
        const QString folder = GetAppPath();
        ReplaceFirst(path, u"{sample}", folder + u"例题"_s);
        ReplaceFirst(path, u"{app}", folder.chopped(1));
    }
    return path.contains(u":\\") ? path : NormalizePath(path);
}

QString GetTempDirectory()
{
    return WorkingFolder();
}

QString RandomCodeString(int length)
{
    constexpr QStringView kAlphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString code;
    while (code.size() < length)
        code += kAlphabet[QRandomGenerator::system()->bounded(kAlphabet.size())];
    return code;
}

QString GetUniqueTempFileName(const QString& extension)
{
    QString path;
    do {
        const QString name = RandomCodeString(kTempNameLength) + (extension.isEmpty() ? u".tmp"_s : extension);
        path = GetTempDirectory() + SanitizeFileName(name);
    } while (QFileInfo::exists(path));
    return path;
}

void EnsureFileExt(QString& fileName, QStringView extension, OldExtension old)
{
    if (HasExtension(fileName, extension))
        return;
    if (old == OldExtension::Replace)
        fileName = ChangeFileExt(fileName, extension);
    else
        fileName += extension;
}

void EnsureFileExtKeepBracket(QString& fileName, QStringView extension, OldExtension old)
{
    EnsureFileExt(fileName, extension, ExtractFileExt(fileName).contains(u'】') ? OldExtension::Keep : old);
}

QString ForceFileExt(QString fileName, QStringView extension)
{
    EnsureFileExt(fileName, extension);
    return fileName;
}

QString ExtractFileTitle(const QString& path)
{
    return ChangeFileExt(ExtractFileName(ExcludeTrailingBackslashText(path)), {});
}

QString ExcludeTrailingBackslashText(QString path)
{
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

QString FileNameFirstWord(const QString& path)
{
    const QString name = Trim(ExtractFileName(path));
    return name.contains(u' ') ? name.section(u' ', 0, 0) : QString();
}

QString FileTitleAfterFirstBlank(const QString& path)
{
    const QString title = Trim(ExtractFileTitle(path));
    return title.contains(u' ') ? title.section(u' ', 1) : path;
}

QString ParentFolderName(const QString& path)
{
    return ExtractFileName(FolderOf(path));
}

QString GrandParentFolderName(const QString& path)
{
    return ParentFolderName(FolderOf(path));
}

} // namespace kovalt
