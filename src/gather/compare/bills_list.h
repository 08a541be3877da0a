#pragma once

#include "gather/bills/audit_trees.h"
#include "model/project/project_type.h"

#include <QHash>
#include <QString>

#include <set>

namespace kovalt {

class TKvBillsItem;
class TKvBillsTree;

/// Fills the tree with every bill of both files, the audited file's first. A top-level bill keeps its ID; the others
/// take IDs from `firstFreeId` on. A submitted bill pairs with the audited one of its code and name under the paired
/// parent, the k-th of a kind with the k-th; one without a partner goes in among the children by code order.
void BuildBillsListTree(TCacheAuditLeafTree& tree, const TKvBillsTree& audited, const TKvBillsTree& submitted,
                        ProjectType type, int firstFreeId);

} // namespace kovalt
