#pragma once

class QWidget;

namespace kovalt {

class TKvProject;

/// "跨区费率计算": the road length of each zone of the seven parameters that vary along a route. True when confirmed.
bool ExecuteFeeCrossBlock(TKvProject& project, int paramId, QWidget* parent);
/// "高寒高海拔地区计算": altitudes, a basket of materials, and from them the highland rates and factors. True when they
/// were applied.
bool ExecuteColdHighRates(TKvProject& project, QWidget* parent);

} // namespace kovalt
