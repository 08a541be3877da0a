#pragma once

#include "gather/bills/cache_trees.h"
#include "gather/bills/sibling_order.h"
#include "gather/gather_data.h"

namespace kovalt {

class TKvBillsItem;

/// The bills gather of kinds 0, 1, 2, 3, 5, 8 and 12: every chosen section's bills walked into one tree, matched to
/// the same bill of the sections before, and written as one row per gathered bill.
class BillsGather
{
public:
    explicit BillsGather(TKvProjGatherDM& module);

    void Run();

private:
    struct Step
    {
        const TKvBillsItem* bill;
        int depth;
    };

    void SetupGatherTree(ProjectType type);
    void WalkSection(int section, const TKvBillsItem* first, ProjectType type, bool hasBill3);
    bool GoesInto(const Step& step) const;
    bool GoesOn(const Step& step) const;
    bool IsProgressiveFeeItem(const TKvBillsItem& bill, ProjectType type, bool hasBill3) const;
    TCacheGatherNode* Match(const TKvBillsItem& bill, const TCacheNode& holder, ProjectType type) const;
    TCacheGatherNode& AddNode(const TKvBillsItem& bill, TCacheNode& holder, int section, ProjectType type);
    TCacheNode* PlaceOf(const TKvBillsItem& bill, const TCacheNode& holder) const;
    int NewNodeID(int billId);
    QString KeyOf(const QString& code, const QString& name, ProjectType type) const;
    void InitGatherNode(TCacheGatherNode& node, const TKvBillsItem& bill, int section, int depth, ProjectType type);
    void AccumulateGatherNode(TCacheGatherNode& node, const TKvBillsItem& bill, int section, ProjectType type);
    void PruneDeepNodes();
    void WriteGatherRows();
    void ResolveColumns();
    void WriteRow(const TCacheGatherNode& node);

    /// Where each section's figures go in a gathered row.
    struct SectionColumns
    {
        int price, amountOne, amountTwo, ecoLine, differ, proportion;
        int tenderEcoLine = -1, tenderPrice = -1, tenderDiffer = -1;
    };
    std::vector<SectionColumns> m_columns;
    /// Where the figures over all sections go.
    struct RowColumns
    {
        int id, parentId, next, num, name, unit, serialNo, flag, xiang, mu, jie, xiMu;
        int baseEcoLine, amount, ecoLine, gather, proportion;
        int tenderGather = -1, tenderEcoLine = -1, tenderBaseEcoLine = -1, tenderProportion = -1;
    };
    RowColumns m_row{};

    TKvProjGatherDM& m_module;
    GatherTable& m_table;
    const GatherRun m_run;
    const int m_sections;
    TCacheGatherTree m_tree;
    int m_nextId = 1000;
    std::vector<TCacheGatherNode*> m_progressiveItems;
    /// The gather node of each bill of the section being walked, by the bill's ID.
    QHash<int, TCacheGatherNode*> m_nodeOfBill;
    /// The first child of a node (or of the root) under each matching key.
    QHash<QPair<const TCacheNode*, QString>, TCacheGatherNode*> m_byKey;
    SiblingOrder m_order;
};

} // namespace kovalt
