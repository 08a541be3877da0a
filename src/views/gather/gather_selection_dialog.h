#pragma once

#include "gather/report_requests.h"

class QWidget;

namespace kovalt {

/// "选择项目": the sections to gather, and by mode the base unit price, the lowest level and the matching rules.
/// Nothing when the user cancels; the rules the user clicked stay in the running program either way.
std::optional<SectionChoice> SelectGatherSections(QWidget* parent, TManageProjects& catalogue,
                                                  const SectionList& offered, SelectionMode mode);

} // namespace kovalt
