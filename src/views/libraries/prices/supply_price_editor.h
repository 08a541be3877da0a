#pragma once

class QWidget;

namespace kovalt {

class TMtOrgPriceFileDM;

/// Runs the editor of supply-price files. It starts on the given file, if that is open.
void EditMtOrgPriceFile(QWidget* parent, TMtOrgPriceFileDM* file);

} // namespace kovalt
