#pragma once

class QToolBar;

// Where the commands stand. One that no area has added is left out, and so is a menu that stays empty.

namespace kovalt {

class TKvMainForm;

QToolBar& AddStandardBar(TKvMainForm& window);
/// The special characters and the manager's commands, which the user can switch on.
void AddHiddenBars(TKvMainForm& window);
/// Comes last, since it lists the bars.
void AddMenus(TKvMainForm& window);

} // namespace kovalt
