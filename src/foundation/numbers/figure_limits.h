#pragma once

#include "platform/currency.h"

#include <QStringView>

namespace kovalt {

/// Whether an amount can hold the figure. A quantity or a price beyond it leaves no total that could be worked out.
bool FitsAnAmount(Extended figure);

/// Whether a formula that is sound in itself works out beyond any figure, and so is too large rather than wrong.
bool WorksOutTooLarge(QStringView formula);

/// Tells the user that the figure typed is too large, and gives false: the entry is refused.
bool RefuseOutOfRange();

} // namespace kovalt
