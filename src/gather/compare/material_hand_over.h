#pragma once

#include "gather/gather_data.h"

namespace kovalt {

class TKvProjGLJGather;

/// Hands the main materials that a resource gather found over a construction project's sections, with the material
/// and building costs of those sections, to one side of a gather-mode material sheet. The audited side goes first: it
/// starts the fee row that the submitted side then completes.
void HandOverMainMaterials(TKvProjGLJGather& resources, TKvProjectCompareDM& compare, GatherSide side);

} // namespace kovalt
