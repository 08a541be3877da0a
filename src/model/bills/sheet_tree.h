#pragma once

#include "model/bills/bills_import.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kovalt {

/// What every row of a sheet tree carries. `id` is the bill ID the row will have in the project.
struct TXlsBase
{
    int id = 0;
    QString code;
    QString name;
    QString units;
    std::optional<double> quantity; // none: the cell was empty or held no number
    QString memo;
};

/// A bill row of a sheet tree, with the rows placed under it in the order they were read.
struct TXlsNode : TXlsBase
{
    TXlsNode* parent = nullptr;
    std::vector<TXlsNode*> children;
    std::optional<double> quantity2;
    std::optional<double> unitPrice;
    std::optional<double> totalPrice;
    // Rows of the summary and drawing tables.
    bool isPreDefine = false;
    bool filled = false;
    std::optional<double> designQuantity;
    std::optional<double> designQuantity2;
    std::optional<double> designPrice;
    bool priceFromSheet = false;
};

/// A ration or an item row of a summary or drawing table, under the bill `billId`.
struct TXlsRation : TXlsBase
{
    enum class Kind { Ration = 0, Item = 1 };
    enum class SubKind { None = 0, Equipment = 1, Calculated = 2 };

    int rationId = 0; // its number within the bill
    int feeRateId = 0;
    int billId = 0;
    bool adjusted = false;
    Kind kind = Kind::Ration;
    SubKind subKind = SubKind::None;
    double value = 0; // the amount of a calculated item
    bool isBudgetRation = true;
};

/// The rows an Excel importer has recognised, before anything is written: which bill goes where, with its bill ID,
/// and the drawing quantities and rations under the bills. Where rows go is the importer's rule; the tree only keeps
/// them. Fixed summary bills have IDs up to FixedBill::HighestID, every other row the next free bill ID.
class TXlsTree
{
public:
    static constexpr int kRootID = -1;

    TXlsTree();
    virtual ~TXlsTree() = default;
    Q_DISABLE_COPY_MOVE(TXlsTree)

    /// Appended as the last child of `parentId` (kRootID: the top level); null when there is no such parent.
    TXlsNode* AddNode(int id, int parentId);
    TXlsNode* FindNode(int id) const;
    TXlsNode* FirstTopNode() const { return m_root.children.empty() ? nullptr : m_root.children.front(); }
    const TXlsNode& Root() const { return m_root; }
    static bool HasChildren(const TXlsNode& node) { return !node.children.empty(); }

    /// The ID the next ordinary row takes; set before the first row from the project's highest bill ID.
    int NextID() const { return m_nextId; }
    void SetNextID(int id) { m_nextId = id; }
    /// Past the bill IDs that mean something else.
    void AdvanceNextID();

    void SetNextDrawingID(int id) { m_nextDrawingId = id; }
    TDrawingQuantityItem& AddDrawingQuantity(int billId);
    const std::vector<TDrawingQuantityItem>& DrawingQuantities() const { return m_drawings; }

    /// Its `id` is a running number over the tree, from 1.
    TXlsRation& AddRation(int billId);
    const std::vector<TXlsRation>& Rations() const { return m_rations; }

    /// The nodes below the root as the bills writer takes them, with their links, drawing quantities and rations;
    /// the rations take IDs from `firstRationId` on.
    BillsImportTree ToImportTree(int firstRationId = 0) const;

private:
    void Convert(const TXlsNode& node, std::vector<BillsImportNode>& out) const;

    TXlsNode m_root;
    std::vector<std::unique_ptr<TXlsNode>> m_nodes;
    std::vector<TXlsNode*> m_fixedNodes; // IDs up to FixedBill::HighestID, looked through one by one
    std::vector<TXlsNode*> m_ordinary;   // by rising ID
    std::vector<TDrawingQuantityItem> m_drawings;
    std::vector<TXlsRation> m_rations;
    int m_nextId = 0;
    int m_nextDrawingId = 0;
};

} // namespace kovalt
