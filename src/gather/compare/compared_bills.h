#pragma once

#include "gather/gather_options.h"
#include "model/project/project_type.h"

#include <QString>

#include <vector>

namespace kovalt {

class GatherTable;
class TKvBillsTree;
class TKvProject;

/// One bill as a comparison reads it, from a file's bills tree or from a sheet that a gather or an earlier comparison
/// wrote. Links are positions in the list, -1 for none.
struct ComparedBill
{
    int id = 0;
    QString code, bCode, name, units;
    /// The code that it is paired by: a bills list's sub-item goes by its full code (see PairingCode).
    QString pairCode;
    double quantity = 0, quantity2 = 0, designQuantity = 0, designQuantity2 = 0;
    double total = 0, tenderTotal = 0, unitPrice = 0, tenderUnitPrice = 0;
    int parent = -1, next = -1, firstChild = -1;
};

/// The bills of one side of a comparison, in tree order.
class ComparedBills
{
public:
    static ComparedBills FromTree(const TKvBillsTree& tree);
    /// From rows linked by `ID`, `ParentID` and `NextSiblingID`. `ID`, `Code`, `Name` and `Units` are required;
    /// any other value that the sheet lacks reads 0. A row is paired by its `FullCode` where the sheet has one.
    static ComparedBills FromRows(const GatherTable& sheet);

    const std::vector<ComparedBill>& Bills() const { return m_bills; }
    const ComparedBill& At(int position) const { return m_bills[position]; }
    int First() const { return m_first; }
    /// The largest ID of a top-level bill, -1 without one.
    int LargestTopLevelID() const;

    struct Step
    {
        int position;
        int depth;
    };
    /// The order in which the comparison takes the bills: a bill, then its following siblings, then its first child.
    /// Below the deepest level the walk does not descend; at 项目节 it leaves out a bill with a list code and all
    /// below it. With `firstOnly` it keeps to the first top-level bill and its descendants.
    std::vector<Step> Walk(GatherLevel level, bool firstOnly = false) const;

private:
    std::vector<ComparedBill> m_bills;
    int m_first = -1;
};

} // namespace kovalt
