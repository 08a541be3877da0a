#pragma once

// What a project's file was brought up to date with when it was last saved fully open: the program, and every other
// file that opening it reads. While all of them still hold, opening the file again would change nothing in it, so
// that a reader of its stored tables sees what a full open would give.
namespace kovalt {

class TKvProject;
class TKvProjProperty;

/// Records what the project, fully open, has been brought up to date with, or drops the record where a later open
/// may find more to take up. Written with the properties.
void StampOpening(TKvProject& project);
/// For a file that is written without its project in memory. Whether there was a record to drop.
bool DropOpeningStamp(TKvProjProperty& properties);

/// Whether opening the file fully would change nothing of it: its record holds for this program, for every file that
/// opening would read, and no edit of the project manager waits. Needs the project's properties and related files.
bool OpeningChangesNothing(TKvProject& project);

} // namespace kovalt
