#pragma once

class QWidget;

namespace kovalt {

class TKvProject;

/// 节点回收站: the bills that deletions have kept, to put back into the project's tree or to drop for good.
void ShowNodeRecycleBin(TKvProject& project, QWidget* parent);

} // namespace kovalt
