#pragma once

#include <QString>

namespace kovalt {

class TKvProjectRationLib;
class TKvProjectRationLibs;
class TrlGLJListRecord;

/// The first national norm book of 2018 that is attached, or null.
TKvProjectRationLib* FirstStandardLibrary(const TKvProjectRationLibs& libs);

/// An empty code or name is left out of the search. Null also for no library, or one that is not open.
const TrlGLJListRecord* FindByCodeName(const TKvProjectRationLib* library, const QString& code, const QString& name);

} // namespace kovalt
