#pragma once

#include "foundation/numbers/typed_figures.h"

class QLineEdit;
class QWidget;

namespace kovalt {

/// Tells the user at once, below the widget, what a figure takes, when the typed text holds a key that no figure
/// holds.
void TellUnlessFigureKeys(QWidget& widget, const QString& typed, FigureKind kind = FigureKind::Decimal);

/// Makes the edit a box for a figure. Nothing typed or pasted is dropped; a key that no figure holds is told at once.
/// On Enter, and when the box is left, a formula becomes the figure it works out to, and a text that is no figure is
/// refused with the hint: the box takes back the figure it held.
void TakeFigures(QLineEdit& edit, FigureKind kind = FigureKind::Decimal);

} // namespace kovalt
