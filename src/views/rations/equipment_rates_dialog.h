#pragma once

class QWidget;

namespace kovalt {

class TKvProject;

/// "批量调整设备": sets prices, distances and surcharges of the equipment purchase items, one row per resource.
void ShowEquipmentRatesDialog(TKvProject& project, QWidget* parent);

} // namespace kovalt
