#pragma once

#include <QString>

class QWidget;

namespace kovalt {

class TKvProject;

/// Lets the user replace the current ration, and its like in other bills, by a ration of the active library.
/// `newCode` is the one proposed. Does nothing without a current ration.
void ShowBatchReplace(QWidget* parent, TKvProject& project, const QString& newCode = {});

} // namespace kovalt
