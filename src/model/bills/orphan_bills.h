#pragma once

#include <QString>

#include <vector>

namespace kovalt {

class TKvBillsTree;

/// What is left to tell of a bill that was deleted because the file had lost its parent.
struct OrphanBill
{
    int depth = 1; // below the missing parent
    QString serialNo;
    QString code;
    QString name;
    QString units;
    QString quantity;

    QString IndentedCode() const { return QString(2 * (depth - 1), u' ') + code; }
};

/// Deletes the bills that hang below a placeholder, and the placeholders.
std::vector<OrphanBill> RemoveOrphans(TKvBillsTree& tree);

} // namespace kovalt
