#pragma once

#include <QString>

namespace kovalt {

enum class ResourceType {
    Labour = 1,
    SemiFinished = 2,
    Material = 4,
    Equipment = 6,
    Machine = 8,
    RationBasePrice = 9,
    Unknown = 255,
};

/// Empty for a type without a name.
QString GetGLJTypeName(ResourceType type);
ResourceType GetGLJTypeByName(QStringView name);

enum class MaterialCategory {
    General = 0,
    ReadyMixedConcrete = 1,
    PrecastConcrete = 2,
    NurseryStock = 3,
    SubgradeFill = 4,
    ReadyMixedAsphalt = 5,
    StabilisedSoil = 6,
    Unknown = 255,
};

/// Empty for a category without a name.
QString GetMaterialCategoryName(MaterialCategory category);
MaterialCategory GetMaterialCategoryIndex(QStringView name);

/// The factor that takes VAT out of the lump-sum resources 996, 997 and 1998; 0 for any other code.
double GetCodeCoefficient(QStringView code);

} // namespace kovalt
