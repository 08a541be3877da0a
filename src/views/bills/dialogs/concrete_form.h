#pragma once

namespace kovalt {

class ProjectFrame;

/// "混凝土合计": shows the concrete of the current bill of the window, and follows the bill. There is one at most; it
/// is made on the first call.
void ShowConcreteForm(ProjectFrame& frame);
/// When it is shown, it turns to the project of this window.
void RebindConcreteForm(ProjectFrame& frame);
void CloseConcreteForm();

} // namespace kovalt
