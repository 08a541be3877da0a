#pragma once

class QWidget;

namespace kovalt {

class TKvProject;

/// "检查项目数据冗余": lists the rations, resource lines and resources that nothing refers to, and removes them on
/// request.
void ShowCheckProjectDataForm(TKvProject& project, QWidget* parent);

} // namespace kovalt
