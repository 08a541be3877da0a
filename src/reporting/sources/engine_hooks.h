#pragma once

#include "model/project/project_type.h"
#include "reporting/engine/layout/layout_hooks.h"

namespace kovalt {

class PrintSettings;

/// The field whose value 1.5 keeps a cross-tab column whole; the hooks read it by ID, whether the template shows it or
/// not.
inline constexpr int kCrossTabMarkField = 6;

/// What the program changes in the pages of that template. The hooks refer to nothing outside themselves, since pages
/// are laid out long after their report was opened.
ReportLayoutHooks MakeLayoutHooks(const PrintSettings& settings, ProjectType type, const QString& templateFile);

} // namespace kovalt
