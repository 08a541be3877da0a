#pragma once

#include "foundation/numbers/typed_figures.h"
#include "model/materials/material_data.h"
#include "model/unit_prices/project_unit_price_lib.h"

#include <optional>
#include <vector>

// What the user asks of a project's prices as a whole.

namespace kovalt {

/// How a column of a calculated material counts its figure; nothing for the supply place, which is text.
std::optional<FigureKind> MaterialFigureKind(int column);
/// What to tell a user who types a figure of the material that its pricing works out, and would replace; empty for a
/// figure that the material keeps as typed.
QString WorkedOutFigureNote(const TMaterialData& materials, const TMaterialData::Material& material, int column);
/// A typed figure of a material as it is stored: whole, or rounded; a formula worked out. Nothing, once the user is
/// told, when it is no figure or too large.
std::optional<QString> NormalizeMaterialEntry(int column, const QString& text);

/// Makes the standard the project's, gives its rates to the materials that it lists, and prices them all again.
void ApplyMaterialStandard(TMaterialData& materials, int fileId);

// Each of these is one undo step.
/// From the open supply-price file.
void ReplaceSupplyPrices(TMaterialData& materials);
/// These two are about the side's current ration.
void SetRationCoefs(TMaterialData& materials, MaterialSide side, const MaterialRationCoefs& coefs);
void TypeRationParam(TMaterialData& materials, MaterialSide side, int paramIndex, double value);
/// False when the file cannot be opened.
bool ChooseFeeTaxFile(TKvProject& project, const QString& fileName);
void RestoreBudgetPrices(TKvProject& project, TKvProjectUnitPriceLib::MaterialData materials);
void CalcAllResources(TKvProject& project);

/// Links the project to the file and takes its resource prices. Like the link, they are not undone.
bool ChooseUnitPriceFile(TKvProject& project, const QString& fileName);

/// Those that are used and should have a budget price, but have none.
RecordRange<TKvProjectGLJRecord> FindUnpricedResources(const TProjectGLJ& resources);

} // namespace kovalt
