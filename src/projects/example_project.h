#pragma once

#include <QString>

namespace kovalt {

/// The shipped projects database, which lists the example project and nothing else.
QString FirstProjectsDatabaseFileName();

/// Gives a user who has no projects database yet a copy of the shipped one. Call it after SeedUserFolder and before
/// the Workspace is created.
void ListExampleAtFirstStart();

} // namespace kovalt
