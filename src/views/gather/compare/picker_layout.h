#pragma once

#include <QString>

class QDialog;
class QPushButton;
class QWidget;

namespace kovalt {

/// Lays out a comparison picker as they all look: the submitted side on the left, the audited one on the right, below
/// them the level and the buttons, and `heading` above all when there is one. "取消" rejects the dialog; the confirming
/// button, which it gives, is the caller's to connect.
QPushButton* LayOutComparePicker(QDialog& dialog, QWidget& submitted, QWidget& audited, QWidget& level,
                                 const QString& confirm, QWidget* heading = nullptr);

} // namespace kovalt
