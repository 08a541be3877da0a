#pragma once

namespace kovalt {

class ProjectFrame;

/// 批量调整数量单价: the prices and the profit and tax switches of the quantity-price items, one row per resource.
void ShowBatchCountPriceDialog(ProjectFrame& frame);

} // namespace kovalt
