#pragma once

// Two windows that list doubtful rations and lead to them. Each exists at most once, and closes with the project
// window whose rations it lists.
namespace kovalt {

class ProjectFrame;

/// Opens only when the project has rations without resources.
void ShowNullRationCheck(ProjectFrame& frame);
/// An open window lists this project's rations from now on.
void RefreshNullRationCheck(ProjectFrame& frame);

/// The rations, items and equipment whose quantity is 0.
void ShowZeroQuantityCheck(ProjectFrame& frame);
/// Whether it was visible.
bool HideZeroQuantityCheck();
void RefreshZeroQuantityCheck(ProjectFrame& frame);

} // namespace kovalt
