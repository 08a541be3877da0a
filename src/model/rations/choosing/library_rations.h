#pragma once

#include <QString>

// Putting a ration of the active library into the page that is in front. Each call is one undo step, or none when
// it changes nothing; on a page without rations it does nothing.

namespace kovalt {

class TKvProject;

/// At the end of the current bill, where it becomes the current row.
void AddLibraryRation(TKvProject& project, const QString& code, const QString& undoCaption);

bool CanInsertLibraryRation(const TKvProject& project);
/// Before the current row.
void InsertLibraryRation(TKvProject& project, const QString& code);

bool CanReplaceByLibraryRation(const TKvProject& project);
/// The current ration keeps its quantity.
void ReplaceByLibraryRation(TKvProject& project, const QString& code);

} // namespace kovalt
