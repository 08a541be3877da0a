#pragma once

namespace kovalt {

class ProjectFrame;

/// 批量修改定额取费类别: the ticked rows of the current bill, or every ration of their codes, get another fee kind.
void ShowBatchFeeKindDialog(ProjectFrame& frame);

} // namespace kovalt
