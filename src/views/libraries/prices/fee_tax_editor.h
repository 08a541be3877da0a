#pragma once

class QWidget;

namespace kovalt {

class TFeeTaxDM;

/// Runs the editor of road-fee and vehicle-tax standards. It starts on the given file, if that is open.
void EditFeeTaxFile(QWidget* parent, TFeeTaxDM* file);

} // namespace kovalt
