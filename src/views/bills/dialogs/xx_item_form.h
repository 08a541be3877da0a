#pragma once

class QWidget;

namespace kovalt {

class TKvProject;

/// 汇总XX清单: the branches below the children of the current bill, side by side. Only an XX parent has them; for
/// another bill the user is told so.
void ShowXXSummary(TKvProject& project, QWidget* parent);

} // namespace kovalt
