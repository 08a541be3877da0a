#pragma once

#include <QStringView>

namespace kovalt {

class TKvProject;

inline constexpr QStringView kReportTable08 = u"ReportTempNew08";

/// Starts the temporary table afresh with the bills under bill 1, each leaf followed by its rations.
void BuildReportTable08(TKvProject& project);

} // namespace kovalt
