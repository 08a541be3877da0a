#pragma once

namespace kovalt {

class LibraryResourceRecord;
class TKvProject;

/// Deletes a user's own resource from the library that lists it, after asking, and the project's loss rates for it.
/// False when it stays.
bool DeleteNewResource(TKvProject& project, LibraryResourceRecord& resource);

} // namespace kovalt
