#pragma once

class QWidget;

namespace kovalt {

class TKvProject;

/// 关联行: links the current bill with the bill of another row, both ways, or undoes the link.
void ShowRelateBill(TKvProject& project, QWidget* parent);

} // namespace kovalt
