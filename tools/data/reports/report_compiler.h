#pragma once

#include "platform/xml.h"

namespace kovalt::datatool {

/// Turns the parts of a report, whose variables have been filled in, into the engine's own form. `kinds` has the
/// <kind> elements that the parts name, and the <view> elements with the columns of the program's data views.
/// assets/reports/README.md describes the elements. Throws Error.
XmlDocument CompileReport(const QString& name, const XmlElement& parts, const XmlElement& kinds);

} // namespace kovalt::datatool
