#pragma once

namespace kovalt {

class ProjectFrame;

/// 批量定额调整: what the user does to the current ration in it is repeated, on 确定, on the rations of the same code
/// in the ticked bills. 取消, or closing the window, takes all of it back.
void ShowBatchRAdjustDialog(ProjectFrame& frame);

} // namespace kovalt
