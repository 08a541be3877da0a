#pragma once

#include <QString>

namespace kovalt {
class TKvProject;
}

namespace kovalt::datatool {

class UnattendedPrompts;

/// Enters the rows of a script into the project; assets/README.md explains them. Throws SourceError for a row that
/// cannot be entered, or that makes the program say anything.
void RunSectionScript(const QString& fileName, TKvProject& project, UnattendedPrompts& prompts);

} // namespace kovalt::datatool
