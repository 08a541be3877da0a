#pragma once

#include <QStringList>

// Whether this program can be trusted with a project that another version wrote.

namespace kovalt {

class TKvFileHeader;

// What CheckProgramVersions calls a project file that it refuses.
inline constexpr QStringView kProjectFileKind = u"项目文件";

// False, after a warning, for a file without a header of ours, from a program that is too old, or one that needs a
// newer program. `kind` says what the file was taken for, as in "项目文件" or "定额库文件".
bool CheckProgramVersions(const TKvFileHeader& header, const QString& fileName, QStringView kind);
// The first of those checks, before anything tries to open the file: false, after the same warning, for a file that
// cannot be read or has no header of ours.
bool CheckIsDataFile(const QString& fileName, QStringView kind);
// Puts to the user each note meant for programs as old as this one; false when the user would rather not go on.
bool CheckCompatibilityNotes(const TKvFileHeader& header);
// The header's text: the note that every project carries, then these.
QString JoinCompatibilityNotes(const QStringList& notes);

} // namespace kovalt
