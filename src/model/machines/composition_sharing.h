#pragma once

#include <QString>

// A machine's composition travels with its shift price: a project without it would price the machine lower, and pass
// that price on to all the others.

namespace kovalt {

class TKvUnitPriceLib;
class TProjectGLJ;

/// For the machine with that key. True when the file has changed.
bool WriteComposition(TKvUnitPriceLib& file, const TProjectGLJ& resources, const QString& machineKey);
/// What the linked file does not list stays as it is.
void TakeComposition(TProjectGLJ& resources, const QString& machineKey);

} // namespace kovalt
