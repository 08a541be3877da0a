#pragma once

#include <QStringList>

#include <functional>

class QAbstractButton;
class QDialog;
class QDialogButtonBox;
class QLineEdit;

namespace kovalt {

/// Says whether a typed character is kept, and may turn it into another.
using KeyFilter = std::function<bool(QChar&)>;

/// Refuses an edit, typed or pasted, that brings in such a character. Without `refused` that only beeps.
void FilterKeys(QLineEdit& edit, KeyFilter filter, std::function<void()> refused = {});

/// 确定 and 取消. The dialog stays open when `canAccept` says no, or fails.
QDialogButtonBox* CreateOkCancel(QDialog& dialog, std::function<bool()> canAccept = {});

/// A failure of the work is shown and logged.
void OnClick(QAbstractButton* button, std::function<void()> work);

/// The five classes of road.
QStringList RoadLevelNames();
QStringList UsualProfitRates();
QStringList UsualTaxRates();

} // namespace kovalt
