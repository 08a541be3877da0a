#pragma once

#include "model/bills/drawing_quantities.h"
#include "model/rations/parsed_row.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kovalt {

class TKvBillsData;

/// One row of an imported sheet, with the rows below it.
struct BillsImportNode
{
    int id = 0;
    int parentId = -1;      // -1 at the top
    int nextSiblingId = -1; // -1 when last
    QString code;
    QString name;
    QString units;
    QString memo;
    // None leaves the field empty: the sheet gave no number.
    std::optional<double> quantity;
    std::optional<double> quantity2;
    std::optional<double> unitPrice;
    std::optional<double> totalPrice;
    // Drawing rows only.
    std::optional<double> designQuantity;
    std::optional<double> designQuantity2;
    std::optional<double> designPrice;
    bool predefined = false;
    bool skipped = false;
    /// A leaf that is priced by its unit price rather than by rations.
    bool priced = false;
    std::vector<BillsImportNode> children;
};

/// What a spreadsheet importer has read: the top node with its following siblings, and what goes under them.
struct BillsImportTree
{
    std::vector<BillsImportNode> top;
    /// Bills that the drawing import deletes first, each with everything below it.
    std::vector<int> replaced;
    std::vector<ParsedRationRow> rations;
    std::vector<TDrawingQuantityItem> drawings;

    bool IsEmpty() const { return top.empty(); }
};

/// How the nodes of an import become bills.
enum class BillsImportMode {
    Bills = 0,
    Bills1 = 1,
    Bills2 = 2,
    Drawings = 3,
    Drawings4 = 4,
    Drawings5 = 5,
    PricedLeaves = 6,
};

/// Why an import tree was refused; nothing was changed.
struct BillsImportFault
{
    QString text;
};

/// Writes an import tree into the bills of the open project. The importer sets the mode and calls one entry.
class TKvBillsOpr
{
public:
    BillsImportMode Mode() const { return m_mode; }
    void SetMode(BillsImportMode mode) { m_mode = mode; }

    /// Replace: all bills give way to the tree. Otherwise the top node updates its bill and its first child with the
    /// siblings after it replaces what lay below the first top-level bill. Refuses a tree whose IDs clash or whose
    /// links lead nowhere or round in a circle, before anything is deleted.
    std::optional<BillsImportFault> ImportBills(TKvBillsData& bills, const BillsImportTree& tree, bool replace);
    /// Deletes the replaced bills, appends the nodes as drawing-quantity bills, then the rations listed with the tree.
    /// A top node goes under a bill that stays: the top nodes of one parent follow that bill's last child in order.
    std::optional<BillsImportFault> ImportDrawingBills(TKvBillsData& bills, BillsImportTree& tree,
                                                       const ParsedRowOptions& options = {});
    /// The IDs of all bills below the first, second and third top-level bills.
    void CollectRootSubtrees(TKvBillsData& bills);
    const std::vector<int>& RootSubtree(int index) const { return m_rootSubtrees.at(index); }
    void DeleteCollectedBills(TKvBillsData& bills);

    /// Told the running count and the name of each bill written.
    std::function<void(int, const QString&)> OnImportProgress;

private:
    struct Walk;
    void WriteNode(Walk& walk, const BillsImportNode& node);
    void WriteSiblings(Walk& walk, const std::vector<BillsImportNode>& nodes);

    BillsImportMode m_mode = BillsImportMode::Bills;
    std::array<std::vector<int>, 3> m_rootSubtrees;
};

/// Created on first use; lives until the program ends.
TKvBillsOpr& GetBillsOpr();

} // namespace kovalt
