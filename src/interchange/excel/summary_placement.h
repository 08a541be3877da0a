#pragma once

#include "model/bills/bills_import.h"

#include <QStringList>

namespace kovalt {

class TKvBillsTree;

/// Puts the rows of a summary table where they go in the project. A row that names a bill the project keeps, a
/// top-level bill or a predefined one such as 基本预备费, lands on it: the bill stays as it is, and the rows below the
/// row take the place of what lay below the bill, but for its predefined bills. Any other row at the top, and a row
/// that names a fixed bill the project does not have, is passed over with every row below it. `tree.top` becomes the
/// rows to write, each under its bill, and `tree.replaced` what they replace; gives one line for each row passed over.
QStringList PlaceSummaryRows(const TKvBillsTree& bills, BillsImportTree& tree);

} // namespace kovalt
