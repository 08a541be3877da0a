#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QDialog;
class QDialogButtonBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kovalt {

class TlmIDTreeNode;

/// Says whether a typed character is kept, and may turn it into another.
using KeyFilter = std::function<bool(QChar&)>;

/// Refuses an edit, typed or pasted, that brings in such a character. Without `refused` that only beeps.
void FilterKeys(QLineEdit& edit, KeyFilter filter, std::function<void()> refused = {});

/// 确定 and 取消. The dialog stays open when `canAccept` says no, or fails.
QDialogButtonBox* CreateOkCancel(QDialog& dialog, std::function<bool()> canAccept = {});
/// The same, with the access keys O and C.
QDialogButtonBox* CreateKeyedOkCancel(QDialog& dialog, std::function<bool()> canAccept = {});

/// A failure of the work is shown and logged. Enter does not press the button.
void OnClick(QAbstractButton* button, std::function<void()> work);
/// A new button, connected by OnClick.
QPushButton* AddButton(QLayout& layout, const QString& caption, std::function<void()> work);

/// Esc closes a window of its own, as it cancels a dialog: only once nothing inside the window took it, so that an
/// open cell edit or a drop-down list is cancelled first.
void CloseOnEscape(QWidget& window);

/// Tells on the status bar of the window that holds the widget what a command has done, until the next news.
void ShowStatusNote(QWidget& widget, const QString& text);
/// "已导出" with the file, or with their number and the folder that holds them all.
void ShowFilesWritten(QWidget& widget, const QStringList& paths);

/// Ticks or unticks a node of a tick column together with every node below it.
void TickBranch(QSet<int>& ticked, const TlmIDTreeNode& node, bool tick);

} // namespace kovalt
