#pragma once

namespace kovalt {

class ProjectFrame;

/// 分项模板: a tool window beside the bills page that adds the rations of a saved template to the current bill. It
/// belongs to the project window, and goes with it.
void ShowBillsTemplates(ProjectFrame& frame);
/// The open templates window shows only while the bills page is in front.
void FollowBillsPage(ProjectFrame& frame, bool billsInFront);

} // namespace kovalt
