#pragma once

#include "foundation/resources/resource_types.h"

#include <QStringList>

namespace kovalt {

/// Labour, materials with mixes, and machines: the parts of a ration that a coefficient can scale.
enum class FactorPart { Labour, Material, Machine, WholeRation };

struct GLJFactors
{
    double labour = 1;
    double material = 1;
    double machine = 1;

    bool operator==(const GLJFactors&) const = default;
    bool AreEqual() const { return labour == material && material == machine; }
    /// Equipment and the base price belong to no part, and get `otherwise`.
    double For(ResourceType type, double otherwise = 1) const;
    void Set(FactorPart part, double factor);
};

struct ParsedFactors
{
    GLJFactors factors; // 1 where the text gives none
    bool wellFormed = true;
};

/// Reads "人工×1.1;材料×1;机械×0.9".
ParsedFactors ParseGLJFactors(const QString& text);
QString FormatGLJFactors(const GLJFactors& factors, const QString& separator = QStringLiteral(";"));

/// "人工×1.1"
QString FactorText(FactorPart part, double factor);
/// The same for each of the three parts whose factor is not 1.
QStringList ChangedFactorTexts(const GLJFactors& factors, int digits);

} // namespace kovalt
