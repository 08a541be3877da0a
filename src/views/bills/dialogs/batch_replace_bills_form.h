#pragma once

class QWidget;

namespace kovalt {

class TKvProject;

/// 批量替换清单数据: the code, name and unit of the current bill, replaced on every bill that has the same three.
void BatchReplaceBills(TKvProject& project, QWidget* parent);

} // namespace kovalt
