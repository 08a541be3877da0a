#pragma once

#include <QStringList>

// Whether this program can be trusted with a project that another version wrote.

namespace kovalt {

class TKvFileHeader;

// False, after a warning, for a file from a program that is too old, or one that needs a newer program.
bool CheckProgramVersions(const TKvFileHeader& header);
// Puts to the user each note meant for programs as old as this one; false when the user would rather not go on.
bool CheckCompatibilityNotes(const TKvFileHeader& header);
// The header's text: the note that every project carries, then these.
QString JoinCompatibilityNotes(const QStringList& notes);

} // namespace kovalt
