#pragma once

#include <QString>

namespace kovalt {

// Makes the printer this user's default, in other programs too. Throws with the print system's complaint.
void SetDefaultPrinter(const QString& name);

} // namespace kovalt
