#pragma once

#include "platform/paths.h"

#include <QString>

// File names as text. Paths may be given with "\"; extensions are given with their dot and match in any case.

namespace kovalt {

// A relative path is taken under the user's folder, and so is one that begins with "\".
QString ExpandAppRelativePath(const QString& path);
// "{app}" is the user's folder and "{sample}" its folder of examples.
QString ExpandPathMacros(QString path);

// The private working folder, with a trailing "/".
QString GetTempDirectory();
// Digits and capital letters.
QString RandomCodeString(int length);
// A path in the working folder that no file has. The extension is ".tmp" unless one is given.
QString GetUniqueTempFileName(const QString& extension = {});

enum class OldExtension { Keep, Replace };

// Appends the extension unless the name has it.
void EnsureFileExt(QString& fileName, QStringView extension, OldExtension old = OldExtension::Keep);
// The same for report titles such as "【21.1表】预算", where what follows the dot is no extension and is kept.
void EnsureFileExtKeepBracket(QString& fileName, QStringView extension, OldExtension old = OldExtension::Keep);
QString ForceFileExt(QString fileName, QStringView extension);

// The name of the file, or of the last folder, without its extension.
QString ExtractFileTitle(const QString& path);
// Without one trailing separator.
QString ExcludeTrailingBackslashText(QString path);
// Of "01 路基.txt", "01"; empty when the name has no blank.
QString FileNameFirstWord(const QString& path);
// Of "01 路基.txt", "路基"; the whole path when the title has no blank.
QString FileTitleAfterFirstBlank(const QString& path);
QString ParentFolderName(const QString& path);
QString GrandParentFolderName(const QString& path);

} // namespace kovalt
