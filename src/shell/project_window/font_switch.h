#pragma once

class QWidget;

namespace kovalt {

/// Shows the grids, trees and notes of a window in 12 points, with wider columns and higher rows, or as they were.
/// Those that have the size already are left alone, so it can be repeated when the window has gained some.
void SetLargeFonts(QWidget& window, bool large);
bool HasLargeFonts(const QWidget& window);

} // namespace kovalt
