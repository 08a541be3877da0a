/*
 * Gathers the bills of a construction project's sections into one tree, with figures per section
 * in each node, and writes the tree as rows of the gather table. Run opens the sections in order
 * and walks each one's bills; a bill is either added to a matching node or becomes a new node
 * below its parent's node. The first section is never matched and so lays down the basic order,
 * into which later sections insert what they have in addition. The map from bill to node lasts for
 * one section, while the tree, the match keys and the sibling order last for the whole run. Totals
 * come after the last section, then the pruning of deep nodes, and the rows last.
 */
#include "gather/bills/bills_gather.h"

#include "data/dataset/guards.h"
#include "foundation/numbers/rounding.h"
#include "gather/bills/item_codes.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/number_format.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

constexpr int kFixedBillLimit = 100; // a bill below it has one meaning in every file
// Bill IDs below this may serve as node IDs too; NewNodeID draws the others from a counter.
constexpr int kFirstNewNodeID = 1000;
// The last depth whose children are still visited when the level sets no limit of its own.
constexpr int kDeepestWalk = 15;
constexpr int kChapter21 = 21;
// InitGatherNode does not register a node for this type, although it may count as progressive.
constexpr int kProgressiveWithoutNode = 10001;
// A gathered row's texts are mostly its own: its code, name, quantity, unit price and price text. Units and the
// level columns repeat.
constexpr qsizetype kNewTextsPerRow = 5;

// Which IDs apply depends on the project type: 9 and 1 in a bills list, 8 and 5 in a budget. Bill
// 3 is only tested for being there.
enum FixedBill { BillsGrandTotal = 9, BillsWorks = 1, BudgetGrandTotal = 8, BudgetWorks = 5, ProgressiveHead = 3 };

double R2(double x)
{
    return RoundToDigits(x, 2);
}

QString NameOf(const TKvBillsItem& bill)
{
    return TrimmedName(bill.GetName());
}

bool IsBills(ProjectType type)
{
    return type == ProjectType::Bills;
}

struct Quantities
{
    Currency first, second;
};

// A budget measures in design quantities. The fixed bills of a bills list are sums of money: an amount typed into
// 暂列金额 gives it the quantity 1, which measures nothing and adds up to no quantity over the sections.
Quantities GatheredQuantities(const TKvBillsItem& bill, bool bills)
{
    const TKvBillsRecord& record = bill.Record();
    if (!bills)
        return {Currency::FromFloat(record.DesignQuantity()), Currency::FromFloat(record.DesignQuantity2())};
    if (bill.ID() < kFixedBillLimit)
        return {};
    return {Currency::FromFloat(record.Quantity()), Currency::FromFloat(record.Quantity2())};
}

/// "115.00", and for a second quantity "115.00/230.00". Without a quantity there is no cost per unit: empty.
QString EcoLineOf(double total, double q1, double q2)
{
    // A total of 1150 over 10 and 5 gives "115.00/230.00". A second quantity without a first one
    // gives nothing.
    if (q1 == 0)
        return {};
    QString text = FormatFixed(R2(total / q1), 2);
    if (q2 != 0)
        text += u'/' + FormatFixed(R2(total / q2), 2);
    return text;
}

// For summary rows and progressive fees, which show one cost even if there is a second quantity.
QString SingleEcoLineOf(double total, double q1)
{
    return q1 == 0 ? QString() : FormatFixed(R2(total / q1), 2);
}

// 100 over 3 gives 33.33. Without a quantity the price is zero, and WriteRow takes a zero as the
// section having no unit price.
Currency UnitPriceOf(Currency total, Currency quantity)
{
    return quantity.IsZero() ? Currency() : Currency::FromFloat(R2(total.ToDouble() / quantity.ToDouble()));
}

} // namespace

BillsGather::BillsGather(TKvProjGatherDM& module)
    : m_module(module)
    , m_table(module.ProjGather())
    , m_run(module.m_run)
    , m_sections(module.SectionCount())
    , m_tree(module.SectionCount())
{
}

void BillsGather::Run()
{
    // Taking the front of the section list below needs at least one entry.
    if (m_sections == 0)
        return;
    // The first section's type decides the type of the tree and its total rows; each section is
    // still walked by its own type.
    SetupGatherTree(m_module.m_sections.front().projectType);
    SectionOpener opener(m_module.m_buildProjectId);
    for (int i = 0; i < m_sections; ++i) {
        TProjChapterSum& entry = m_module.m_sections[i];
        StepToSection(i, entry);
        const std::optional<BackgroundSection> opened = opener.Open(entry, SectionOpener::Reading::Memory);
        // A section that does not open keeps its index, so the columns of the others do not shift
        // and its own receive no amounts.
        if (!opened)
            continue;
        TKvProject& section = opened->Project();
        m_module.AddSectionPropertyRow(section, entry);
        const TKvBillsTree& bills = section.BillsTree();
        // A section without chapter 21 gives null here, and WalkSection returns at once.
        const TKvBillsItem* first =
            m_run.kind == GatherKind::Chapter21 ? bills.FindItem(kChapter21) : bills.FirstNode();
        // Bill IDs identify a bill only within its own file. An entry left from the section before
        // could hang a bill under the node of an unrelated one.
        m_nodeOfBill.clear();
        WalkSection(i, first, section.GetProjType(), bills.FindItem(ProgressiveHead) != nullptr);
    }
    // The totals are taken while the deep progressive fee nodes are still in the tree. The rows
    // come last, since they read the totals and must not include pruned nodes.
    m_tree.CalcGatherTotals();
    PruneDeepNodes();
    WriteGatherRows();
}

void BillsGather::SetupGatherTree(ProjectType type)
{
    m_tree.SetProjectType(static_cast<int>(type));
    m_tree.BaseSection = m_run.baseSection;
    // These two IDs mark the rows that WriteRow treats as summaries.
    m_tree.GrandTotalID = IsBills(type) ? BillsGrandTotal : BudgetGrandTotal;
    m_tree.SummaryID = IsBills(type) ? BillsWorks : BudgetWorks;
}

// A bill, then the rest of its sibling chain, and only then its children: the IDs of new nodes are drawn in this
// order. A stack keeps it a loop.
void BillsGather::WalkSection(int section, const TKvBillsItem* first, ProjectType type, bool hasBill3)
{
    if (!first)
        return;
    const bool chapterOnly = m_run.kind == GatherKind::Chapter21;
    // Depth counts from the bill the walk starts at, so chapter 21 has depth 0 when gathered
    // alone, wherever it stands in its file.
    std::vector<Step> pending{{first, 0}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const TKvBillsItem& bill = *step.bill;
        const bool progressive = IsProgressiveFeeItem(bill, type, hasBill3);
        // Holds a place until the node is known. If the bill is skipped below, the entry stays
        // null and is erased after the walk.
        if (progressive)
            m_progressiveItems.push_back(nullptr);

        // A skipped bill gets no node, but the walk still looks at its children and siblings.
        const bool listItemSkipped = m_run.level == GatherLevel::ProjectSection && !bill.GetB_Code().isEmpty();
        if (!listItemSkipped) {
            const TKvBillsItem* parent = step.depth == 0 ? nullptr : bill.Parent();
            // A parent that was not gathered yields null, and the bill then goes to the top level.
            TCacheGatherNode* parentNode = parent ? m_nodeOfBill.value(parent->ID()) : nullptr;
            TCacheNode& holder = parentNode ? static_cast<TCacheNode&>(*parentNode) : m_tree.Root();
            // Two bills of the first section with one key stay two nodes. In a later section,
            // bills with one key below the same holder add up in a single node.
            TCacheGatherNode* node = section == 0 ? nullptr : Match(bill, holder, type);
            if (node)
                AccumulateGatherNode(*node, bill, section, type);
            else
                node = &AddNode(bill, holder, section, type);
            m_nodeOfBill.insert(bill.ID(), node);
            if (progressive)
                m_progressiveItems.back() = node;
        }

        const TKvBillsItem* child = bill.FirstChild();
        // A progressive fee is followed even beyond the chosen level; PruneDeepNodes takes it out
        // again once the totals are done. The sibling is pushed after the child and is thus popped
        // before it.
        if (child && (GoesInto(step) || IsProgressiveFeeItem(*child, type, hasBill3)))
            pending.push_back({child, step.depth + 1});
        // Gathering chapter 21 alone must not run on into the chapters beside it; siblings deeper
        // down are walked as usual.
        const TKvBillsItem* next = chapterOnly && step.depth == 0 ? nullptr : bill.NextSibling();
        if (next && (GoesOn(step) || IsProgressiveFeeItem(*next, type, hasBill3)))
            pending.push_back({next, step.depth});
    }
    std::erase(m_progressiveItems, nullptr);
}

bool BillsGather::GoesInto(const Step& step) const
{
    const int level = static_cast<int>(m_run.level);
    // With a level of value 2, children of bills at depth 2 are still taken, so gathered bills
    // reach depth 3. From Lowest on, the fixed limit replaces the level.
    return m_run.level >= GatherLevel::Lowest ? step.depth <= kDeepestWalk : step.depth <= level;
}

bool BillsGather::GoesOn(const Step& step) const
{
    const int level = static_cast<int>(m_run.level);
    // One deeper than GoesInto allows: bills at depth level + 1 are not entered, but their sibling
    // chain is completed. Beyond that only progressive fees carry the chain on.
    return m_run.level >= GatherLevel::Lowest || step.depth <= level + 1;
}

bool BillsGather::IsProgressiveFeeItem(const TKvBillsItem& bill, ProjectType type, bool hasBill3) const
{
    // Holds only for a leaf of a budget that has bill 3, and only when gathering at the Xiang
    // level. At other levels nothing is marked for pruning.
    return !IsBills(type) && m_run.level == GatherLevel::Xiang && !bill.HasChildren() && hasBill3 &&
           TCacheGatherTree::IsProgressiveType(bill.Record().Type());
}

// The control characters keep the parts apart: code "1" with name "2a" must not equal code "12"
// with name "a", and a bare name must not equal another bill's code. Under the other rules "K1"
// gives "k1" whatever the name; the name counts only where the code is empty. Case never matters.
QString BillsGather::KeyOf(const QString& code, const QString& name, ProjectType type) const
{
    const GatherRule rule = IsBills(type) ? m_run.billsRule : m_run.xmjRule;
    if (rule == GatherRule::ByCodeAndName)
        return code.toLower() + u'\x1f' + name.toLower();
    return code.isEmpty() ? u'\x1e' + name.toLower() : code.toLower();
}

// Only the fixed bills mean the same in every file; any other bill is matched by what it is, not by its ID.
TCacheGatherNode* BillsGather::Match(const TKvBillsItem& bill, const TCacheNode& holder, ProjectType type) const
{
    if (bill.ID() < kFixedBillLimit) {
        TCacheNode* node = m_tree.FindNode(bill.ID());
        // A top-level node reports no parent while its holder is the root object, so the two cases
        // need separate tests. A fixed bill that stands elsewhere in this file is not matched and
        // gets a node of its own.
        const bool sameParent = node && (node->Parent() ? node->Parent() == &holder : &holder == &m_tree.Root());
        return sameParent ? static_cast<TCacheGatherNode*>(node) : nullptr;
    }
    // The holder is part of the key, so equal codes below different parents stay apart.
    return m_byKey.value({&holder, KeyOf(PairingCode(bill), NameOf(bill), type)});
}

int BillsGather::NewNodeID(int billId)
{
    // Keeping a low ID where it is free lets Match and PlaceOf find fixed bills by their ID later.
    // If a later section brings an unmatched bill 205 and node 205 exists, the bill takes the next
    // number from the counter.
    if (billId < kFirstNewNodeID && !m_tree.FindNode(billId))
        return billId;
    return m_nextId++;
}

// Gives the node before which a new one is inserted, or null to put it at the end of its siblings.
TCacheNode* BillsGather::PlaceOf(const TKvBillsItem& bill, const TCacheNode& holder) const
{
    if (&holder == &m_tree.Root()) {
        // Gathered alone, chapter 21 stands as a tree of its own, without a next sibling.
        const bool chapterRoot = m_run.kind == GatherKind::Chapter21 && bill.ID() == kChapter21;
        const TKvBillsItem* next = chapterRoot ? nullptr : bill.NextSibling();
        TCacheNode* before = next ? m_tree.FindNode(next->ID()) : nullptr;
        // A node with that ID may sit below some parent, and then it cannot serve as a sibling at
        // the top level.
        return before && !before->Parent() ? before : nullptr;
    }
    // Below the top level the place follows from code and name, not from the neighbours in the
    // bill's own file.
    return m_order.FirstNotBefore(holder, PairingCode(bill), NameOf(bill));
}

TCacheGatherNode& BillsGather::AddNode(const TKvBillsItem& bill, TCacheNode& holder, int section, ProjectType type)
{
    // The first section's siblings are walked in file order, so appending each at the end keeps
    // that order.
    TCacheNode* before = section == 0 ? nullptr : PlaceOf(bill, holder);
    const int parentId = &holder == &m_tree.Root() ? -1 : holder.ID;
    TCacheGatherNode& node = m_tree.AddGatherNode(NewNodeID(bill.ID()), parentId, before ? before->ID : -1);
    // Counts the ancestors in the gathered tree, which is 0 at the top level. The node has to be
    // in the tree already.
    int depth = 0;
    for (const TCacheNode* above = node.Parent(); above; above = above->Parent())
        ++depth;
    InitGatherNode(node, bill, section, depth, type);
    // Needs PairCode and Name, which InitGatherNode has just set. Top-level nodes are left out
    // because PlaceOf orders them by the next bill's ID.
    if (&holder != &m_tree.Root())
        m_order.Added(holder, node, before, node.PairCode, node.Name);
    // Candidates are searched in order: of two siblings with one key, the first one takes the later sections' bill.
    const QPair<const TCacheNode*, QString> key{&holder, KeyOf(node.PairCode, node.Name, type)};
    if (!m_byKey.contains(key))
        m_byKey.insert(key, &node);
    return node;
}

void BillsGather::InitGatherNode(TCacheGatherNode& node, const TKvBillsItem& bill, int section, int depth,
                                 ProjectType type)
{
    const TKvBillsRecord& record = bill.Record();
    node.Code = record.Code();
    node.PairCode = PairingCode(bill);
    node.Name = NameOf(bill);
    node.Units = record.Units();
    node.SerialNo = record.SerialNo();
    node.Type = record.Type();
    // Indexed by depth: 1 fills Xiang, 2 Mu, 3 Jie, while 4 and 5 share XiMu. The top level and
    // anything deeper than 5 fill none.
    QString* levelCode[] = {nullptr, &node.Xiang, &node.Mu, &node.Jie, &node.XiMu, &node.XiMu};
    if (depth >= 1 && depth <= 5)
        *levelCode[depth] = node.Code;
    // The accumulation below only adds, so these sums must start at zero. Type has to be set
    // before it as well, because it is compared there.
    node.Total = node.Qty = node.Qty2 = 0;
    AccumulateGatherNode(node, bill, section, type);
    if (!IsBills(type) && TCacheGatherTree::IsProgressiveType(node.Type) && node.Type != kProgressiveWithoutNode)
        m_tree.SetProgressiveFeeNode(node.Type, &node);
}

void BillsGather::AccumulateGatherNode(TCacheGatherNode& node, const TKvBillsItem& bill, int section, ProjectType type)
{
    const TKvBillsRecord& record = bill.Record();
    const bool bills = IsBills(type);
    const Currency total = record.TotalPrice();
    const auto [quantity, quantity2] = GatheredQuantities(bill, bills);
    // Adds rather than assigns, since several bills of one section may land on the same node.
    node.TotalPrice[section] += total;
    node.Quantity[section] += quantity;
    node.Quantity2[section] += quantity2;
    node.Total += total.ToDouble();
    node.Qty += quantity.ToDouble();
    node.Qty2 += quantity2.ToDouble();
    // Derived again from the sums, never averaged: 100 for 10 units and then 300 for 10 units make
    // 400 over 20, a price of 20.00.
    node.UnitPrice[section] = UnitPriceOf(node.TotalPrice[section], node.Quantity[section]);
    if (bills) {
        // Taken from the record as it is, not derived from the sums like the unit price above.
        node.TenderUnitPrice[section] = record.TenderUnitPrice();
        node.TenderTotalPrice[section] += record.TenderTotalPrice();
        return;
    }
    // A node that takes in a bill of another type no longer stands for its fee type, so it gives
    // up that place and adopts the new type. A node that is not registered keeps the type of its
    // first bill.
    if (node.Type != record.Type() && m_tree.GetProgressiveFeeNode(node.Type) == &node) {
        m_tree.SetProgressiveFeeNode(node.Type, nullptr);
        node.Type = record.Type();
    }
}

void BillsGather::PruneDeepNodes()
{
    const int deepest = static_cast<int>(m_run.level) + 1;
    // Removing a node frees its descendants, which may stand later in the list: go by ID, not by pointer.
    std::vector<int> ids;
    ids.reserve(m_progressiveItems.size());
    for (const TCacheGatherNode* node : m_progressiveItems)
        ids.push_back(node->ID);
    m_progressiveItems.clear();
    for (const int id : ids) {
        // Null if the node already went with a removed ancestor, or if several sections listed the
        // same node and it was removed on its first turn.
        TCacheGatherNode* node = m_tree.FindGatherNode(id);
        if (node && node->Depth() > deepest) {
            // The table of fee nodes holds plain pointers, so each entry for this node has to be
            // cleared before the node is freed.
            for (int type = 0; type < TCacheGatherTree::kProgressiveTypeCount; ++type) {
                if (m_tree.GetProgressiveFeeNode(TCacheGatherTree::kFirstProgressiveType + type) == node)
                    m_tree.SetProgressiveFeeNode(TCacheGatherTree::kFirstProgressiveType + type, nullptr);
            }
            m_tree.RemoveNode(*node);
        }
    }
}

void BillsGather::WriteGatherRows()
{
    TlmDataSet& table = m_table.Table();
    table.BeginUpdate();
    table.DisableControls();
    // Undoes both calls in reverse order, also when writing a row throws.
    const auto end = qScopeGuard([&] {
        table.EnableControls();
        table.EndUpdate();
    });
    ResolveColumns();
    table.ReserveTexts(static_cast<qsizetype>(m_tree.Nodes().size()) * kNewTextsPerRow);
    {
        // The rows are written once and then only read: filled like a load, without a change event per value.
        const LoadScope filling(table);
        for (TCacheNode* node : m_tree.Nodes())
            WriteRow(static_cast<const TCacheGatherNode&>(*node));
    }
    // The rows stand in the order of the main list; this map gives the pre-order position for each
    // node ID. It is rebuilt in full, so IDs of an earlier gathering do not linger.
    m_module.m_preOrder.clear();
    int position = 0;
    for (const TCacheNode* node : m_tree.PreOrder())
        m_module.m_preOrder.insert(node->ID, position++);
}

// Looks every column up once, so that WriteRow can work with plain indexes.
void BillsGather::ResolveColumns()
{
    const bool bills = m_tree.ProjectType() == static_cast<int>(ProjectType::Bills);
    const auto column = [this](QStringView name) { return m_table.ColumnOf(name.toString()); };
    m_row = {.id = column(u"ID"),
             .parentId = column(u"ParentID"),
             .next = column(u"Next"),
             .num = column(u"Num"),
             .name = column(u"Name"),
             .unit = column(u"Unit"),
             .serialNo = column(u"SerialNo"),
             .flag = column(u"Flag"),
             .xiang = column(u"Xiang"),
             .mu = column(u"Mu"),
             .jie = column(u"Jie"),
             .xiMu = column(u"XiMu"),
             .baseEcoLine = column(u"BaseEcoLine"),
             .amount = column(u"Amount"),
             .ecoLine = column(u"EcoLine"),
             .gather = column(u"Gather"),
             .proportion = column(u"Proportion")};
    // Only a bills list gets tender columns; for a budget WriteRow returns before it would use
    // them.
    if (bills) {
        m_row.tenderGather = column(u"TenderGather");
        m_row.tenderEcoLine = column(u"TenderEcoLine");
        m_row.tenderBaseEcoLine = column(u"TenderBaseEcoLine");
        m_row.tenderProportion = column(u"TenderProportion");
    }
    for (int i = 0; i < m_sections; ++i) {
        // Appended in section order, which makes the position in this list the section's index. A
        // second call would append the sections again.
        SectionColumns& columns = m_columns.emplace_back();
        const auto at = [&](QStringView stem) { return m_table.ColumnOf(TKvProjGatherDM::FieldOf(stem, i)); };
        columns.price = at(u"ProjPrice");
        columns.amountOne = at(u"ProjAmountOne");
        columns.amountTwo = at(u"ProjAmountTwo");
        columns.ecoLine = at(u"ProjEcoLine");
        columns.differ = at(u"ProjDifferEcoLine");
        columns.proportion = at(u"ProjProportion");
        if (bills) {
            columns.tenderEcoLine = at(u"TenderProjEcoLine");
            columns.tenderPrice = at(u"TenderProjPrice");
            columns.tenderDiffer = at(u"TenderProjDifferEcoLine");
        }
    }
}

void BillsGather::WriteRow(const TCacheGatherNode& node)
{
    TlmDataRecord& row = m_table.Append();
    const auto put = [&row](int column, double value) { row.GetValue(column).SetAsFloat(value); };
    const auto write = [&row](int column, const QString& text) { row.GetValue(column).SetAsString(text); };
    const auto count = [&row](int column, int value) { row.GetValue(column).SetAsInteger(value); };
    const bool bills = m_tree.ProjectType() == static_cast<int>(ProjectType::Bills);
    const bool isSummary = node.ID == m_tree.GrandTotalID || node.ID == m_tree.SummaryID;
    const TCacheGatherNode* grand = m_tree.GrandTotalNode;
    const double g = node.Total, q1 = node.Qty, q2 = node.Qty2;
    const double T = m_tree.ProjectTotal.ToDouble();
    const double tenderGrand = m_tree.TenderProjectTotal.ToDouble();
    double t = 0;
    for (const Currency& value : node.TenderTotalPrice)
        t += value.ToDouble();
    // A base section outside the range counts as none, and -1 then stands for comparing with the
    // average over all sections.
    const int base = m_tree.BaseSection >= 0 && m_tree.BaseSection < m_sections ? m_tree.BaseSection : -1;

    count(m_row.id, node.ID);
    count(m_row.parentId, node.ParentIDOf());
    count(m_row.next, node.NextIDOf());
    write(m_row.num, node.Code);
    write(m_row.name, node.Name);
    write(m_row.unit, node.Units);
    count(m_row.serialNo, node.SerialNo);
    count(m_row.flag, node.Type);
    write(m_row.xiang, node.Xiang);
    write(m_row.mu, node.Mu);
    write(m_row.jie, node.Jie);
    write(m_row.xiMu, node.XiMu);

    // Without a base section, 900 over a total quantity of 30 gives 30.00; with one, that
    // section's own unit price is the base.
    const double baseUnitPrice = base < 0 ? (q1 != 0 ? R2(g / q1) : 0) : R2(node.UnitPrice[base].ToDouble());
    // Having neither a base section nor a quantity is written as "0", apart from a calculated
    // "0.00".
    write(m_row.baseEcoLine, base < 0 && q1 == 0 ? u"0"_s : FormatFixed(baseUnitPrice, 2));
    QString amount = FormatFixed(q1, 3);
    if (q2 != 0)
        amount += u'/' + FormatFixed(q2, 3);
    write(m_row.amount, amount);
    const bool progressive = m_tree.GetProgressiveFeeNode(node.Type) == &node;
    // Such rows show one cost per unit even when the amount text above has two quantities.
    write(m_row.ecoLine, progressive || isSummary ? SingleEcoLineOf(g, q1) : EcoLineOf(g, q1, q2));
    put(m_row.gather, g);
    // The share of the whole project: 250 of 1000 is 25. A zero total gives 0 instead of a
    // division by zero.
    put(m_row.proportion, T != 0 ? R2(g * 100 / T) : 0.0);

    for (int i = 0; i < m_sections; ++i) {
        const SectionColumns& columns = m_columns[i];
        // Summary rows derive the price from the very total and quantity written beside it, not
        // from the price kept while accumulating.
        const double unitPrice =
            isSummary ? UnitPriceOf(node.TotalPrice[i], node.Quantity[i]).ToDouble() : node.UnitPrice[i].ToDouble();
        put(columns.price, node.TotalPrice[i].ToDouble());
        put(columns.amountOne, node.Quantity[i].ToDouble());
        put(columns.amountTwo, node.Quantity2[i].ToDouble());
        put(columns.ecoLine, unitPrice);
        // Against a base of 30, a price of 32.5 gives 2.5. A section without a unit price shows
        // the whole base as a shortfall, -30.
        put(columns.differ,
            node.UnitPrice[i].IsZero() ? R2(-baseUnitPrice) : R2(node.UnitPrice[i].ToDouble() - baseUnitPrice));
        // Each section is measured against its own grand total, not the project's. Without a grand
        // total node the proportion is 0.
        const double grandColumn = grand ? grand->TotalPrice[i].ToDouble() : 0;
        put(columns.proportion, !node.UnitPrice[i].IsZero() && grandColumn != 0
                                    ? R2(node.TotalPrice[i].ToDouble() * 100 / grandColumn)
                                    : 0.0);
    }
    if (!bills)
        return;

    // The two summary rows show the tree's tender totals in place of their own sum over the
    // sections.
    double tenderGather = t;
    if (node.ID == m_tree.SummaryID)
        tenderGather = m_tree.TenderSummaryTotal.ToDouble();
    else if (node.ID == m_tree.GrandTotalID)
        tenderGather = tenderGrand;
    const double tenderBase = base < 0 ? (q1 != 0 ? R2(t / q1) : 0) : R2(node.UnitPrice[base].ToDouble());
    put(m_row.tenderGather, tenderGather);
    write(m_row.tenderEcoLine, isSummary ? SingleEcoLineOf(tenderGather, q1) : EcoLineOf(t, q1, q2));
    put(m_row.tenderBaseEcoLine, tenderBase);
    put(m_row.tenderProportion, tenderGrand != 0 ? R2(t * 100 / tenderGrand) : 0.0);
    for (int i = 0; i < m_sections; ++i) {
        const SectionColumns& columns = m_columns[i];
        put(columns.tenderEcoLine, node.TenderUnitPrice[i].ToDouble());
        put(columns.tenderPrice, node.TenderTotalPrice[i].ToDouble());
        put(columns.tenderDiffer,
            node.UnitPrice[i].IsZero() ? R2(-tenderBase) : R2(node.TenderUnitPrice[i].ToDouble() - tenderBase));
    }
}

} // namespace kovalt
