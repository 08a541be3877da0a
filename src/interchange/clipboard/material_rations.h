#pragma once

#include "model/materials/material_records.h"

#include <QByteArray>

#include <span>

namespace kovalt {

class TKvProject;
struct ClipDocument;

/// The rations of a material's transport or origin-price rows as a material ration list.
QByteArray MaterialRationListBytes(TKvProject& project, std::span<const TKvMaterialRationsRecord* const> rations);

/// Adds the rations of a material ration list to the current transport or origin row of the current material, as one
/// undo step "粘贴", and prices the row and the material again. A ration that uses the material itself is refused with
/// a warning; the others are still added. Gives how many were added.
int PasteMaterialRations(TKvProject& project, const ClipDocument& document, MaterialSide side);

} // namespace kovalt
