#pragma once

class QWidget;

namespace kovalt {

/// The window in which the restore points of all sections are looked through and cleared away.
void ShowBackUpManagerForm(QWidget* parent);

} // namespace kovalt
