#pragma once

#include <QString>

// Carrying the user's resources to and from other computers. Whatever fails has been explained to the user.

namespace kovalt {

class TGLJLib;

/// Asks for a name and copies the library's file, as it was last saved.
void ExportUserLibrary();

/// Asks for another user library or a ration library, and adds its new resources. Those of a user library are not
/// saved yet. True when something may have been added.
bool ImportIntoUserLibrary(TGLJLib& library);

} // namespace kovalt
