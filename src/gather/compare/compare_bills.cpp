/*
 * Merges two sets of bills into one cache tree, with both sides' figures on shared nodes, and
 * writes the tree out as sheet rows. The first set, audited bills or the earlier stages' rows, is
 * laid down before the second is paired into it; a bill without a partner gets its own node. That
 * order is binding, since pairing, placing and numbering rely on what the first pass recorded.
 * Top-level bills meet by ID, deeper ones by keys of code and name under their parent's node. The
 * three-stage comparison reads the sheet filled by the bills comparison, so it runs after it.
 */
#include "gather/bills/audit_trees.h"
#include "gather/bills/sibling_order.h"
#include "gather/compare/compared_bills.h"
#include "gather/compare/project_compare.h"
#include "gather/gather_data.h"

#include "data/tree/id_tree.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/bills/drawing_quantities.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_list.h"
#include "platform/number_format.h"

#include <QHash>
#include <QScopeGuard>

namespace kovalt {
namespace {

double R2(double x)
{
    return RoundToDigits(x, 2);
}

QString F2(double x)
{
    // Rounds before formatting, so that RoundToDigits and not the formatter decides how a half is
    // rounded.
    return FormatFixed(R2(x), 2);
}

QString F3(double x)
{
    return FormatFixed(RoundToDigits(x, 3), 3);
}

/// The quantity as a side shows it, and its economic indicator: the total per unit of each quantity. A lump sum has
/// neither.
std::pair<QString, QString> QuantityTexts(double q1, double q2, double total)
{
    // The second quantity decides the form: 2 and 4 with a total of 100 give "2.000/4.000" and
    // "50.00/25.00". With a first quantity of 0 its half of the indicator is the fixed "0.00",
    // which avoids a division by zero.
    if (q2 != 0)
        return {F3(q1) + u'/' + F3(q2), (q1 != 0 ? F2(total / q1) : u"0.00"_s) + u'/' + F2(total / q2)};
    if (q1 != 0)
        return {F3(q1), F2(total / q1)};
    return {};
}

/// Which figures of a bill fill one side of a node.
struct SideReading
{
    GatherSide side;
    bool adjusted; // the prices after the tender adjustment
    // Reads designQuantity and designQuantity2 of the bill in place of quantity and quantity2.
    bool designQuantities;
};

/// The walk of one comparison: the audited bills laid out as a tree, the submitted bills paired into it.
class AuditTreeBuilder
{
public:
    // Keeps a reference to the tree, which must outlive the builder. The counter has to start
    // above the top-level bill IDs of both sides, as FirstFreeID arranges, or a generated ID could
    // equal one that a top-level node keeps.
    AuditTreeBuilder(TCacheAuditTree& tree, ProjectType type, ComparePrices prices, int firstFreeID)
        : m_tree(tree)
        , m_type(type)
        , m_prices(prices)
        , m_options(GatherRun::FromSettings(GatherKind::Whole))
        , m_nextID(firstFreeID)
    {
    }

    /// With a project, each node also takes the drawing quantities of its bills.
    void AddAudited(const ComparedBills& bills, const TKvProject* details);
    // Needs AddAudited to have run on the same builder: without its nodes and keys every bill
    // would come out as unpaired.
    void PairSubmitted(const ComparedBills& bills, const TKvProject* details);

private:
    TCacheAuditNode* TopLevelPair(const ComparedBill& bill) const;
    TCacheAuditNode* PairOf(const ComparedBill& bill, const TCacheNode& holder);
    TCacheAuditNode& AddSubmitted(const ComparedBills& bills, int position, TCacheNode& holder);
    QString NodeKey(const TCacheNode& node) const;
    QStringList BillKeys(const ComparedBill& bill) const;
    void FillTexts(TCacheAuditNode& node, const ComparedBills& bills, int position, int depth) const;
    void FillSide(TCacheAuditNode& node, const ComparedBill& bill, const SideReading& reading) const;
    void LoadDetails(TCacheAuditNode& node, const TKvProject& project, int billId, GatherSide side) const;
    bool IsBillsProject() const { return m_type == ProjectType::Bills; }
    bool IsBillsBudget() const { return m_type == ProjectType::BillsBudget; }
    bool DesignTypes() const { return IsBudgetType(m_type); }
    bool HasDesignQuantities() const { return DesignTypes() || IsBillsBudget(); }

    TCacheAuditTree& m_tree;
    ProjectType m_type;
    ComparePrices m_prices;
    // Read from the settings once, so that both passes walk to the same level and build their keys
    // by the same rules.
    GatherRun m_options;
    // Shared by both passes, so a node added for a submitted bill has a higher ID than the
    // numbered audited ones.
    int m_nextID;
    /// The audited children of a node under each pairing key, in their order.
    QHash<QPair<const TCacheNode*, QString>, std::vector<TCacheAuditNode*>> m_byKey;
    /// How many submitted children of a node have had each key so far.
    QHash<QPair<const TCacheNode*, QString>, int> m_seen;
    // Told of every node below the top level that either pass adds; one left out would be missed
    // when a later sibling looks for its place.
    SiblingOrder m_order;
};

// Lays the bills down in walk order. nodeOf maps a bill's position to its node, so the walk has to
// reach a parent before its children.
void AuditTreeBuilder::AddAudited(const ComparedBills& bills, const TKvProject* details)
{
    std::vector<TCacheAuditNode*> nodeOf(bills.Bills().size(), nullptr);
    for (const auto& [position, depth] : bills.Walk(m_options.level)) {
        const ComparedBill& bill = bills.At(position);
        TCacheNode* parent = depth == 0 ? nullptr : nodeOf[bill.parent];
        // A top-level node keeps its bill's ID because TopLevelPair finds it by that ID later. If
        // the ID is already in the tree, the node takes a number from the counter, as every deeper
        // node does.
        const bool ownID = !parent && !m_tree.FindNode(bill.id);
        TCacheAuditNode& node = m_tree.AddAuditNode(ownID ? bill.id : m_nextID++, parent ? parent->ID : -1, -1);
        nodeOf[position] = &node;
        // Has to come before NodeKey below, which reads the pairing code, the name and B_Code from
        // the node and not from the bill.
        FillTexts(node, bills, position, depth);
        const bool design = HasDesignQuantities() && !bill.code.isEmpty();
        FillSide(node, bill, {GatherSide::Audited, m_prices.compareAdjusted, design});
        if (details)
            LoadDetails(node, *details, bill.id, GatherSide::Audited);
        if (parent) {
            // Top-level nodes get no key, since they pair by ID.
            m_byKey[{parent, NodeKey(node)}].push_back(&node);
            m_order.Added(*parent, node, nullptr, bill.pairCode, IsBillsBudget() ? QString() : bill.name);
        }
    }
}

// Puts every walked bill on a node, found or new, and fills the submitted half of its figures. The
// audited half of a new node is left untouched.
void AuditTreeBuilder::PairSubmitted(const ComparedBills& bills, const TKvProject* details)
{
    std::vector<TCacheAuditNode*> nodeOf(bills.Bills().size(), nullptr);
    for (const auto& [position, depth] : bills.Walk(m_options.level)) {
        const ComparedBill& bill = bills.At(position);
        // The holder is the node the parent bill went into, so a bill can pair only with children
        // of its parent's partner. Under a node added for a submitted bill there are no audited
        // keys, and the whole branch below it is added as new.
        TCacheNode& holder = depth == 0 ? m_tree.Root() : *nodeOf[bill.parent];
        TCacheAuditNode* node = depth == 0 ? TopLevelPair(bill) : PairOf(bill, holder);
        const bool merged = node != nullptr;
        // Texts are written to new nodes only; a merged node goes on showing the audited code,
        // name and units.
        if (!merged) {
            node = &AddSubmitted(bills, position, holder);
            FillTexts(*node, bills, position, depth);
        }
        nodeOf[position] = node;
        // A bill merged into a budget's node measures in design quantities even without a code of its own.
        const bool design = merged ? DesignTypes() || (IsBillsBudget() && !node->Code.isEmpty())
                                   : HasDesignQuantities() && !bill.code.isEmpty();
        FillSide(*node, bill, {GatherSide::Submitted, m_prices.sourceAdjusted, design});
        if (details)
            LoadDetails(*node, *details, bill.id, GatherSide::Submitted);
    }
}

TCacheAuditNode* AuditTreeBuilder::TopLevelPair(const ComparedBill& bill) const
{
    // The parent check turns down a node that has this ID but sits deeper in the tree.
    TCacheAuditNode* same = m_tree.FindAuditNode(bill.id);
    return same && !same->Parent() ? same : nullptr;
}

// The k-th submitted child with a key pairs with the k-th audited child with that key.
TCacheAuditNode* AuditTreeBuilder::PairOf(const ComparedBill& bill, const TCacheNode& holder)
{
    // Example: two audited children have the key "Ca" and three submitted bills bring it. The
    // first two take the audited ones in order; the third makes seen 3 against a size of 2, finds
    // nothing and becomes a new node.
    TCacheAuditNode* first = nullptr;
    for (const QString& key : BillKeys(bill)) {
        const QPair<const TCacheNode*, QString> slot{&holder, key};
        // A missing entry starts at 0, so the first bill with a key counts as 1. The count goes up
        // before the lookup, whether or not a partner is found.
        const int seen = ++m_seen[slot];
        const auto found = m_byKey.constFind(slot);
        if (found == m_byKey.cend() || static_cast<int>(found->size()) < seen)
            continue;
        // Audited children were numbered in their order, so the lower ID stands first.
        TCacheAuditNode* candidate = (*found)[seen - 1];
        if (!first || candidate->ID < first->ID)
            first = candidate;
    }
    return first;
}

// Called for a bill that found no partner. The new node is not entered in m_byKey, so no later
// submitted bill can pair with it.
TCacheAuditNode& AuditTreeBuilder::AddSubmitted(const ComparedBills& bills, int position, TCacheNode& holder)
{
    const ComparedBill& bill = bills.At(position);
    const int id = m_nextID++;
    // SiblingOrder is not used at the top level. The place comes from the submitted list itself:
    // if bill 7 is followed by bill 9 and node 9 is top-level, the new node goes before 9;
    // otherwise -1 is passed, as AddAudited does for its nodes.
    if (&holder == &m_tree.Root()) {
        // Before the node of the bill that follows it, if that one is a top-level node already.
        const TCacheNode* before = bill.next >= 0 ? m_tree.FindNode(bills.At(bill.next).id) : nullptr;
        return m_tree.AddAuditNode(id, -1, before && !before->Parent() ? before->ID : -1);
    }
    // Among its siblings by code order; a bills budget orders by the codes alone.
    const QString name = IsBillsBudget() ? QString() : bill.name;
    const TCacheNode* before = m_order.FirstNotBefore(holder, bill.pairCode, name);
    TCacheAuditNode& node = m_tree.AddAuditNode(id, holder.ID, before ? before->ID : -1);
    // Recorded with the same code and name that FirstNotBefore was asked about, so that the next
    // new sibling is placed with this one in view.
    m_order.Added(holder, node, before, bill.pairCode, name);
    return node;
}

// Gives a node exactly one key. The leading letter keeps the kinds apart: code "12" gives "C12"
// and name "12" gives "N12". The \x1f between two parts keeps code "1" with name "23" distinct
// from code "12" with name "3". Letters, separator and lower-casing have to match BillKeys, or
// nothing pairs.
QString AuditTreeBuilder::NodeKey(const TCacheNode& node) const
{
    const QString code = node.PairCode.toLower();
    const QString name = node.Name.toLower();
    const bool byName = m_options.xmjRule == GatherRule::ByCodeAndName;
    if (!code.isEmpty())
        return byName ? u"C"_s + code + u'\x1f' + name : u"C"_s + code;
    if (!IsBillsBudget())
        return u"N"_s + name;
    const QString bCode = node.B_Code.toLower();
    if (m_options.billsRule == GatherRule::ByCodeAndName)
        return u"A"_s + bCode + u'\x1f' + name;
    return bCode.isEmpty() ? u"M"_s + name : u"B"_s + bCode;
}

// The keys under which a bill would meet each kind of node; a node's own key decides which one counts.
QStringList AuditTreeBuilder::BillKeys(const ComparedBill& bill) const
{
    // In a bills budget matched by code alone, a bill without a code, with bCode "101-1" and name
    // "Survey", gives "B101-1" and "Msurvey". It can meet a node with that B_Code, or one of that
    // name that has neither code. A bill with a code gives its "C" key and the "M" key.
    const QString code = bill.pairCode.toLower();
    const QString name = bill.name.toLower();
    const bool byName = m_options.xmjRule == GatherRule::ByCodeAndName;
    QStringList keys;
    if (!code.isEmpty())
        keys << (byName ? u"C"_s + code + u'\x1f' + name : u"C"_s + code);
    if (!IsBillsBudget()) {
        // Outside bills budgets a bill has one key, by code or, without a code, by name; a coded
        // bill therefore never meets an uncoded node.
        if (code.isEmpty())
            keys << u"N"_s + name;
        return keys;
    }
    const QString bCode = bill.bCode.toLower();
    if (m_options.billsRule == GatherRule::ByCodeAndName) {
        // With names in the rule, the "A" key is built even when bCode is empty, just as NodeKey
        // does, so two bills without codes still meet by name.
        if (code.isEmpty())
            keys << u"A"_s + bCode + u'\x1f' + name;
        return keys;
    }
    if (code.isEmpty() && !bCode.isEmpty())
        keys << u"B"_s + bCode;
    keys << u"M"_s + name;
    return keys;
}

void AuditTreeBuilder::FillTexts(TCacheAuditNode& node, const ComparedBills& bills, int position, int depth) const
{
    const ComparedBill& bill = bills.At(position);
    node.Code = bill.code;
    node.Name = bill.name;
    node.Units = bill.units;
    node.FullCode = node.PairCode = bill.pairCode;
    if (IsBillsBudget())
        node.B_Code = bill.bCode;
    // Depths 1 to 3 set just the field of their own level; the codes of the levels above are not
    // copied down.
    switch (depth) {
    case 0:
        break;
    case 1:
        node.Xiang = bill.code;
        break;
    case 2:
        node.Mu = bill.code;
        break;
    case 3:
        node.Jie = bill.code;
        break;
    default: {
        // Below the 细目 level the nearest code up to the 细目 stands for the item.
        int at = position;
        // At depth 6 this looks at the bill, its parent and its grandparent, that is depths 6, 5
        // and 4, and takes the first code found. If none of them has one, XiMu stays as it was.
        for (int up = depth; up >= 4 && at >= 0; --up, at = bills.At(at).parent) {
            if (!bills.At(at).code.isEmpty()) {
                node.XiMu = bills.At(at).code;
                break;
            }
        }
    }
    }
}

void AuditTreeBuilder::FillSide(TCacheAuditNode& node, const ComparedBill& bill, const SideReading& reading) const
{
    // Quantities are rounded before they are used, so the indicator divides by the figure shown. A
    // quantity of 0.0004 becomes 0 and counts as none, which leaves the texts of a lump sum.
    const double q1 = RoundToDigits(reading.designQuantities ? bill.designQuantity : bill.quantity, 3);
    const double q2 = RoundToDigits(reading.designQuantities ? bill.designQuantity2 : bill.quantity2, 3);
    const double total = reading.adjusted ? bill.tenderTotal : bill.total;
    const double unitPrice = reading.adjusted ? bill.tenderUnitPrice : bill.unitPrice;
    auto [quantityText, ecoLine] = QuantityTexts(q1, q2, total);
    // Replaces both texts, so here a quantity of 0 shows as "0.000" where QuantityTexts would
    // leave it empty. The submitted side keeps the economic indicator.
    if (reading.side == GatherSide::Audited && IsBillsProject()) {
        // The audited side of a bills list shows the quantity and the unit price it was priced at.
        quantityText = F3(q1);
        ecoLine = F2(unitPrice);
    }
    if (reading.side == GatherSide::Audited) {
        node.CompareQuantity = quantityText;
        node.CompareQuantity1 = q1;
        node.CompareQuantity2 = q2;
        node.ComparePrice = total;
        node.CompareUnitPrice = unitPrice;
        node.CompareEcoLine = ecoLine;
    } else {
        node.SourceQuantity = quantityText;
        node.SourceQuantity1 = q1;
        node.SourceQuantity2 = q2;
        node.SourcePrice = total;
        node.SourceUnitPrice = unitPrice;
        node.SourceEcoLine = ecoLine;
    }
}

// Both sides look up their details by line name, so lines of the same name share one detail with a
// quantity for each side. Units and memo have no side: the submitted pass runs second, and its
// values replace the audited ones.
void AuditTreeBuilder::LoadDetails(TCacheAuditNode& node, const TKvProject& project, int billId, GatherSide side) const
{
    for (const TKvDrawingQuantityRecord& line : project.BillsData().DrawingQuantities().LinesOfBill(billId)) {
        TCacheDetailNode& detail = node.FindOrAddDetail(line.Name());
        detail.Units = line.Units();
        detail.MemoContext = line.MemoContext();
        (side == GatherSide::Audited ? detail.CompareQuantity : detail.SourceQuantity) = line.DQuantity1();
    }
}

} // namespace

namespace {

/// A node of the three-stage sheet: the two earlier stages and the current section.
class ThreeStageNode : public TCacheAuditNode
{
public:
    using TCacheAuditNode::TCacheAuditNode;
    // Stay 0 for a node that no bill of the current section reaches.
    double CurrentPrice = 0, CurrentQuantity = 0;
};

// Creates its nodes as ThreeStageNode. The static casts from TCacheNode in this code depend on
// that: with the base class's nodes they would be undefined behaviour.
class ThreeStageTree : public TCacheAuditTree
{
public:
    ThreeStageNode& AddStageNode(int id, int parentId, int nextId)
    {
        return static_cast<ThreeStageNode&>(AddNode(id, parentId, nextId));
    }

protected:
    std::unique_ptr<TCacheNode> CreateNode() override { return std::make_unique<ThreeStageNode>(*this); }
};

double Whole(double x)
{
    // Prices in the three-stage sheet are whole numbers: 1234.56 becomes 1235. Quantities are not
    // passed through here.
    return RoundToDigits(x, 0);
}

void SetLevelCode(TCacheNode& node, int depth)
{
    // Depth 1 picks Xiang and depth 4 or more picks XiMu: for depth 6, min(6, 4) - 1 is index 3.
    // At depth 0 nothing is set, which also keeps the index from becoming -1.
    QString* levels[] = {&node.Xiang, &node.Mu, &node.Jie, &node.XiMu};
    if (depth >= 1)
        *levels[std::min(depth, 4) - 1] = node.Code;
}

/// The earlier stages as the bills comparison left them in its sheet, then the current section's bills.
class ThreeStageBuilder
{
public:
    explicit ThreeStageBuilder(GatherLevel level, int firstFreeID)
        : m_level(level)
        , m_nextID(firstFreeID)
    {
    }

    // The tree belongs to the builder, so the reference is good only while the builder lives.
    ThreeStageTree& Tree() { return m_tree; }

    // Must run before AddCurrentSection, on the same rows from which the free ID was worked out.
    // Top-level rows keep their IDs for TopLevelPair; deeper ones are renumbered from the counter.
    void AddEarlierStages(const GatherTable& compare)
    {
        const ComparedBills rows = ComparedBills::FromRows(compare);
        // The figures of the two stages are read from the rows themselves, so each bill needs its
        // way back to its row by ID.
        QHash<int, const TlmDataRecord*> byId;
        for (const TlmDataRecord* row : compare.Rows())
            byId.insert(compare.Get(*row, u"ID"_s).ToInt(), row);
        std::vector<ThreeStageNode*> nodeOf(rows.Bills().size(), nullptr);
        for (const auto& [position, depth] : rows.Walk(m_level, true)) {
            const ComparedBill& bill = rows.At(position);
            TCacheNode* parent = depth == 0 ? nullptr : nodeOf[bill.parent];
            const bool ownID = !parent && !m_tree.FindNode(bill.id);
            ThreeStageNode& node = m_tree.AddStageNode(ownID ? bill.id : m_nextID++, parent ? parent->ID : -1, -1);
            if (parent)
                m_order.Added(*parent, node, nullptr, bill.pairCode, bill.name);
            nodeOf[position] = &node;
            node.Code = bill.code;
            node.FullCode = node.PairCode = bill.pairCode;
            node.Name = bill.name;
            node.Units = bill.units;
            // Comes after the pairing code and the name are set, since the key is made from them.
            Remember(node, parent ? *parent : m_tree.Root());
            const TlmDataRecord& row = *byId.value(bill.id);
            for (const auto& [field, into] : {std::pair{u"Xiang"_s, &node.Xiang}, std::pair{u"Mu"_s, &node.Mu},
                                              std::pair{u"Jie"_s, &node.Jie}, std::pair{u"Ximu"_s, &node.XiMu}})
                *into = compare.Text(row, field);
            node.SourcePrice = Whole(compare.Number(row, u"SourcePrice"_s));
            node.ComparePrice = Whole(compare.Number(row, u"ComparePrice"_s));
            node.SourceQuantity1 = compare.Number(row, u"SourceQuantity1"_s);
            node.CompareQuantity1 = compare.Number(row, u"CompareQuantity1"_s);
        }
    }

    // Pairs the section's bills into the earlier stages, top level by ID and the rest by code and
    // name under the parent's node. A paired node keeps its texts and gains just the current
    // figures; a new one has no figures for the earlier stages.
    void AddCurrentSection(const ComparedBills& bills)
    {
        std::vector<ThreeStageNode*> nodeOf(bills.Bills().size(), nullptr);
        for (const auto& [position, depth] : bills.Walk(m_level, true)) {
            const ComparedBill& bill = bills.At(position);
            TCacheNode& holder = depth == 0 ? m_tree.Root() : *nodeOf[bill.parent];
            ThreeStageNode* node = depth == 0 ? TopLevelPair(bill) : PairOf(bill, holder);
            if (!node) {
                node = &AddNode(bills, position, holder);
                node->Code = bill.code;
                node->FullCode = node->PairCode = bill.pairCode;
                node->Name = bill.name;
                node->Units = bill.units;
                SetLevelCode(*node, depth);
                // Lets a later bill with the same holder, code and name find this node and not add
                // another.
                Remember(*node, holder);
            }
            nodeOf[position] = node;
            node->CurrentPrice = Whole(bill.total);
            node->CurrentQuantity = bill.designQuantity;
        }
    }

private:
    ThreeStageNode* TopLevelPair(const ComparedBill& bill) const
    {
        TCacheNode* same = m_tree.FindNode(bill.id);
        return same && !same->Parent() ? static_cast<ThreeStageNode*>(same) : nullptr;
    }

    using PairingKey = QPair<const TCacheNode*, QString>;

    static PairingKey KeyOf(const TCacheNode& holder, const QString& code, const QString& name)
    {
        return {&holder, code.toLower() + u'\x1f' + name.toLower()};
    }

    /// A bill pairs with the first child of its holder that has its code and name, whatever their case.
    ThreeStageNode* PairOf(const ComparedBill& bill, const TCacheNode& holder) const
    {
        // Gives null when the key is unknown, which is the caller's sign to add a node.
        return m_firstByKey.value(KeyOf(holder, bill.pairCode, bill.name));
    }

    // The earlier stages are read in sibling order and a new node only comes for a key that is not there yet, so
    // the first node of a key is the first among its siblings.
    void Remember(ThreeStageNode& node, const TCacheNode& holder)
    {
        if (const PairingKey key = KeyOf(holder, node.PairCode, node.Name); !m_firstByKey.contains(key))
            m_firstByKey.insert(key, &node);
    }

    ThreeStageNode& AddNode(const ComparedBills& bills, int position, const TCacheNode& holder)
    {
        const ComparedBill& bill = bills.At(position);
        const int id = m_nextID++;
        // The same placing as AddSubmitted: at the top level before the node of the bill that
        // follows, below it by code and name order.
        if (&holder == &m_tree.Root()) {
            const TCacheNode* before = bill.next >= 0 ? m_tree.FindNode(bills.At(bill.next).id) : nullptr;
            return m_tree.AddStageNode(id, -1, before && !before->Parent() ? before->ID : -1);
        }
        const TCacheNode* before = m_order.FirstNotBefore(holder, bill.pairCode, bill.name);
        ThreeStageNode& node = m_tree.AddStageNode(id, holder.ID, before ? before->ID : -1);
        m_order.Added(holder, node, before, bill.pairCode, bill.name);
        return node;
    }

    GatherLevel m_level;
    int m_nextID;
    ThreeStageTree m_tree;
    QHash<PairingKey, ThreeStageNode*> m_firstByKey;
    SiblingOrder m_order;
};

// The quantity columns take the numeric SourceQuantity1 and CompareQuantity1, not the node's
// SourceQuantity and CompareQuantity, which hold display text in the audit tree.
void WriteThreeStageRow(GatherTable& sheet, const ThreeStageNode& node)
{
    TlmDataRecord& row = sheet.Append();
    const std::pair<QString, Variant> values[] = {
        {u"ID"_s, node.ID},
        {u"ParentID"_s, node.ParentIDOf()},
        {u"NextSiblingID"_s, node.NextIDOf()},
        {u"Code"_s, node.Code},
        {u"FullCode"_s, node.FullCode},
        {u"Name"_s, node.Name},
        {u"Units"_s, node.Units},
        {u"Xiang"_s, node.Xiang},
        {u"Mu"_s, node.Mu},
        {u"Jie"_s, node.Jie},
        {u"Ximu"_s, node.XiMu},
        {u"SourcePrice"_s, node.SourcePrice},
        {u"ComparePrice"_s, node.ComparePrice},
        {u"CurrentPrice"_s, node.CurrentPrice},
        {u"SourceQuantity"_s, node.SourceQuantity1},
        {u"CompareQuantity"_s, node.CompareQuantity1},
        {u"CurrentQuantity"_s, node.CurrentQuantity},
        {u"SerialNo"_s, node.SerialNo},
    };
    for (const auto& [field, value] : values)
        sheet.Set(row, field, value);
}

/// The counter of a comparison's own node IDs starts above every top-level bill, whose IDs the nodes keep.
int FirstFreeID(std::initializer_list<int> largestTopLevelIDs)
{
    // With 12 and 40 as the largest top-level IDs, the counter starts at 41 or at kFirstFreeID,
    // whichever is higher.
    return std::max(TCacheTree::kFirstFreeID, std::max(largestTopLevelIDs) + 1);
}

} // namespace

// Details are read from the two project files, so withDetail has no effect when the bills come
// from a gather. After a failure the sheets are cleared, so that no half-built comparison stays on
// show.
bool TKvProjectCompareDM::CompareProjects(const QString& auditedFile, const QString& submittedFile, bool withDetail,
                                          bool fromGather, ComparePrices prices)
{
    const bool built = !fromGather && withDetail ? BuildDetailCompare(auditedFile, submittedFile, prices)
                                                 : BuildBillsCompare(auditedFile, submittedFile, fromGather, prices);
    if (!built)
        ClearSheets();
    return built;
}

bool TKvProjectCompareDM::BuildBillsCompare(const QString& auditedFile, const QString& submittedFile, bool fromGather,
                                            ComparePrices prices)
{
    // The tree is switched off and detached before its rows are cleared and rewritten, and gets
    // the view back once the sheet is complete.
    m_compareTree->SetActive(false);
    m_compareTree->SetDataView(nullptr);
    m_compare.Clear();
    if (!BuildAuditTree(auditedFile, submittedFile, AuditSheet::Bills, fromGather, prices)) {
        m_compare.Clear();
        return false;
    }
    m_compareTree->SetDataView(&m_compare.View());
    m_compareTree->SetActive(true);
    return true;
}

bool TKvProjectCompareDM::BuildDetailCompare(const QString& auditedFile, const QString& submittedFile,
                                             ComparePrices prices)
{
    m_fxDetail.Clear();
    if (BuildAuditTree(auditedFile, submittedFile, AuditSheet::Details, false, prices))
        return true;
    m_fxDetail.Clear();
    return false;
}

bool TKvProjectCompareDM::BuildAuditTree(const QString& auditedFile, const QString& submittedFile, AuditSheet sheet,
                                         bool fromGather, ComparePrices prices)
{
    // Stays open to the end of the function: the details and the project data at the end are read
    // from these files. For gathered rows there is nothing to open, so an empty pair is a failure
    // only in the other case.
    const std::optional<OpenPair> files = fromGather ? std::nullopt : OpenComparePair(auditedFile, submittedFile);
    if (!fromGather && !files)
        return false;
    ComparedBills audited, submitted;
    ProjectType type = m_gatherProjectType;
    if (fromGather) {
        // The gather's compare rows take the audited side and its source rows the submitted side,
        // matching the Compare and Source fields that FillSide writes.
        audited = ComparedBills::FromRows(m_gatherCompare);
        submitted = ComparedBills::FromRows(m_gatherSource);
        WriteProjNames(m_gatherCompareName, m_gatherSourceName);
    } else {
        audited = ComparedBills::FromTree(files->audited.Project().BillsTree());
        submitted = ComparedBills::FromTree(files->submitted.Project().BillsTree());
        // The audited file's type governs both sides, including the keys and the choice of
        // quantities for submitted bills.
        type = files->audited.File().GetProjType();
    }
    const bool withDetails = sheet == AuditSheet::Details && files;

    TCacheAuditTree tree;
    AuditTreeBuilder builder(tree, type, prices,
                             FirstFreeID({audited.LargestTopLevelID(), submitted.LargestTopLevelID()}));
    builder.AddAudited(audited, withDetails ? &files->audited.Project() : nullptr);
    builder.PairSubmitted(submitted, withDetails ? &files->submitted.Project() : nullptr);

    // The rows written here carry their IDs already.
    const bool autoID = std::exchange(m_autoID, false);
    // Puts the earlier value back on every way out, so later edits of the sheets number their rows
    // as before.
    const auto restore = qScopeGuard([&] { m_autoID = autoID; });
    tree.SetProjectType(static_cast<int>(type));
    tree.CalcDifferences();
    // The filter runs when both passes are over; sooner, it could remove nodes to which the
    // builder's maps still point.
    const TKvConfigInfo& config = GetConfigInfo();
    if (config.GetOnlyShowExceed())
        tree.RemoveWithinRange(config.GetFloatRange());
    if (sheet == AuditSheet::Details) {
        TlmDataSet& table = m_fxDetail.Table();
        table.BeginUpdate();
        const auto end = qScopeGuard([&] { table.EndUpdate(); });
        tree.WriteTree(m_fxDetail.View(), tree.FirstNode());
    } else {
        tree.WriteAll(m_compare.View());
    }
    if (files)
        WriteProjData(files->audited.File());
    return true;
}

bool TKvProjectCompareDM::CompareThreeStages(int sectionRecordId)
{
    TKvProjBaseData* section = GetProjList().FindByManagerID(sectionRecordId);
    // Cleared ahead of the checks, so that a section that cannot be opened leaves an empty sheet
    // and not the previous result.
    m_multiCompare.Clear();
    if (!section || !section->Project()) {
        ShowWarningMessage(u"无法打开当前标段"_s);
        return false;
    }
    const ComparedBills current = ComparedBills::FromTree(section->Project()->BillsTree());
    // The earlier stages are whatever m_compare holds at this moment, so the bills comparison has
    // to have filled it.
    const ComparedBills earlier = ComparedBills::FromRows(m_compare);
    const GatherLevel level = GatherRun::FromSettings(GatherKind::Whole).level;
    ThreeStageBuilder builder(level, FirstFreeID({earlier.LargestTopLevelID(), current.LargestTopLevelID()}));
    builder.AddEarlierStages(m_compare);
    builder.AddCurrentSection(current);

    ThreeStageTree& tree = builder.Tree();
    // Merging goes first, so that the serial numbers are given to the nodes as they stand in the
    // final tree.
    tree.MergeFixedNodes();
    tree.NumberNodes();
    const bool autoID = std::exchange(m_autoID, false);
    const auto restore = qScopeGuard([&] { m_autoID = autoID; });
    TlmDataSet& table = m_multiCompare.Table();
    table.BeginUpdate();
    // Guards run in reverse order on leaving: the table update ends first, then m_autoID is
    // restored, so the update closes with automatic IDs still off.
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    for (const TCacheNode* node : tree.Nodes())
        WriteThreeStageRow(m_multiCompare, static_cast<const ThreeStageNode&>(*node));
    WriteProjData(*section);
    return true;
}

} // namespace kovalt
