#pragma once

#include <QString>

#include <functional>

class QDialog;
class QDialogButtonBox;
class QLayout;
class QPushButton;

namespace kovalt {

/// "确定" and "取消", which accept and reject the dialog.
QDialogButtonBox* CreateOkCancel(QDialog& dialog);

/// A button that Enter does not press. A failure of its work is shown.
QPushButton* AddButton(QLayout& layout, const QString& caption, std::function<void()> work);

} // namespace kovalt
