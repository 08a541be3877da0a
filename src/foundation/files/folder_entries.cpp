#include "foundation/files/folder_entries.h"

#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace kovalt {
namespace {

// Only "*" and "?" are wild: square brackets are common in report titles.
QRegularExpression MaskExpression(const QString& mask)
{
    QString pattern;
    for (const QChar character : mask == u"*.*" ? u"*"_s : mask) {
        if (character == u'*')
            pattern += u".*"_s;
        else if (character == u'?')
            pattern += u'.';
        else
            pattern += character.unicode() < 0x80 ? QRegularExpression::escape(QString(character)) : character;
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(NormalizePath(path)).isDir();
}

bool IsRealFolder(const QFileInfo& entry)
{
    return entry.isDir() && !entry.isSymLink();
}

QFileInfoList ListEntries(const QString& folder, const QString& mask)
{
    if (!IsFolder(folder))
        return {};
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QFileInfoList entries = QDir(NormalizePath(folder)).entryInfoList(everything, QDir::NoSort);

    const QRegularExpression expression = MaskExpression(mask);
    entries.removeIf([&expression](const QFileInfo& entry) { return !expression.match(entry.fileName()).hasMatch(); });
    std::sort(entries.begin(), entries.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return CompareOrdinal(a.filePath(), b.filePath()) < 0; });
    return entries;
}

} // namespace kovalt
