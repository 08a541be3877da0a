#pragma once

#include "gather/gather_sections.h"

#include <optional>

class QWidget;

namespace kovalt {

/// The sections of the approved feasibility study, the approved preliminary design and, unless `twoStages`, the
/// construction drawings, for indicator sheet 04. Each chosen entry's `columnKind` is its stage, 1 to 3. Nothing when
/// the user cancels.
std::optional<SectionList> SelectThreeStages(QWidget* parent, TManageProjects& catalogue, bool twoStages);

} // namespace kovalt
