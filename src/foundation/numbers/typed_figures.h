#pragma once

#include "platform/currency.h"

#include <QString>

#include <optional>

namespace kovalt {

/// Whether a figure counts in whole units, as the number of handlings of a material does.
enum class FigureKind { Decimal, Whole };

/// What a figure cell or box takes, told where something else is typed or entered.
QString FigureHint(FigureKind kind = FigureKind::Decimal);

/// Whether the key can stand in a number or in a formula worked out to one. The full stop of a Chinese input method
/// counts, as the point it stands for.
bool IsFigureKey(QChar key);

/// The figure that a text entered into a figure cell or box stands for: a number as it stands, or a formula worked
/// out as the bills work out theirs (2*3 is 6). A text that is neither, and a figure that no amount holds, are
/// refused: the user is told and nothing is given.
std::optional<Extended> ReadTypedFigure(QStringView text, FigureKind kind = FigureKind::Decimal);

/// The text that a figure cell stores for what was entered: an empty text or a number as it stands, a formula as the
/// figure it works out to. Nothing, once the user is told, for what ReadTypedFigure refuses.
std::optional<QString> WorkOutTypedFigure(const QString& text, FigureKind kind = FigureKind::Decimal);

} // namespace kovalt
