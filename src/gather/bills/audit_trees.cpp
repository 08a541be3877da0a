/*
 * Works out how the compare side of a tree of bills differs from its source side, and writes such
 * trees as rows of a data view. CalcDifferences reads the quantities and prices already held by
 * the nodes and stores rounded differences, percentages and ready-made texts back into them, so it
 * has to run before WriteTree or WriteAll if their rows are to show these. Both writers resolve
 * the table's columns once, then append a row per node, followed by a row for each of its detail
 * lines. The leaf tree has a plainer writer that numbers its nodes and finds each field by name. A
 * field the table lacks is skipped.
 */
#include "gather/bills/audit_trees.h"

#include "data/dataset/data_view.h"
#include "data/dataset/dataset.h"
#include "data/dataset/record.h"
#include "foundation/numbers/rounding.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QScopeGuard>

#include <array>

namespace kovalt {
namespace {

// The ID of the node that holds the grand total: 9 in a tree of project type 0, 8 in a tree of
// another type.
constexpr int kBillsGrandTotal = 9;
constexpr int kBudgetGrandTotal = 8;

double R2(double x)
{
    return RoundToDigits(x, 2);
}

double R3(double x)
{
    return RoundToDigits(x, 3);
}

QString F2(double x)
{
    return FormatFixed(x, 2);
}

QString F3(double x)
{
    return FormatFixed(x, 3);
}

// The result is rounded here, so callers compare and subtract costs that already have two digits:
// 100 over 3 gives 33.33. A zero whole gives 0, which DiffQuantities treats as having no cost to
// relate to.
double Ratio(double part, double whole)
{
    return whole == 0 ? 0 : R2(part / whole);
}

/// The percentage change from `source`, "0.00" without a source.
QString Change(double compare, double source)
{
    return source == 0 ? u"0.00"_s : F2(R2((compare - source) / source * 100));
}

// Fills the four difference texts for quantity and cost per unit. c1 and s1 are the compare and
// source price per first quantity, c2 and s2 the same per second quantity.
void DiffQuantities(TCacheAuditNode& node, double c1, double s1, double c2, double s2)
{
    // One side with a second quantity is enough to give both halves of the text, "first/second".
    if (node.CompareQuantity2 != 0 || node.SourceQuantity2 != 0) {
        // The comparison is exact while the texts are rounded: a first quantity that is off by
        // 0.0001 yields "0.000/0.000", but equal quantities yield the single "0.000".
        const bool differ =
            node.CompareQuantity1 != node.SourceQuantity1 || node.CompareQuantity2 != node.SourceQuantity2;
        // Compare 12 and 4 against source 10 and 5 gives "2.000/-1.000" here and "20.00/-20.00" as
        // the percentages below.
        node.DifferQuantity = differ ? F3(R3(node.CompareQuantity1 - node.SourceQuantity1)) + u'/' +
                                           F3(R3(node.CompareQuantity2 - node.SourceQuantity2))
                                     : u"0.000"_s;
        node.DifferPtQuantity = differ ? Change(node.CompareQuantity1, node.SourceQuantity1) + u'/' +
                                             Change(node.CompareQuantity2, node.SourceQuantity2)
                                       : u"0.00"_s;
        const bool sameSecond = node.CompareQuantity2 != 0 && node.SourceQuantity2 != 0 && c2 == s2 &&
                                node.CompareUnitPrice == node.SourceUnitPrice;
        if (sameSecond) {
            node.DifferEcoLine = node.DifferPtEcoLine = u"0.00"_s;
        } else {
            // A side without a second quantity has a second cost of 0, so the other side's whole
            // cost shows up as the difference.
            node.DifferEcoLine = F2(R2(c1 - s1)) + u'/' + F2(R2(c2 - s2));
            // Without a source cost there is no base for a percentage, hence 0.00; a compare cost
            // of 0 is a full drop. With 30 against 25 the text is "20.00".
            const QString second = s2 == 0 ? u"0.00"_s : c2 == 0 ? u"-100.00"_s : F2(R2((c2 - s2) / s2 * 100));
            node.DifferPtEcoLine = (s1 == 0 ? u"0.00"_s : F2(R2((c1 - s1) / s1 * 100))) + u'/' + second;
        }
        return;
    }
    // From here on neither side has a second quantity, so c2 and s2 play no part.
    if (node.CompareQuantity1 != node.SourceQuantity1) {
        // 12.5 against 10 gives "2.500" and "25.00".
        const double difference = node.CompareQuantity1 - node.SourceQuantity1;
        node.DifferQuantity = F3(R3(difference));
        node.DifferPtQuantity = node.SourceQuantity1 == 0 ? u"0.00"_s : F2(R2(difference / node.SourceQuantity1 * 100));
    } else {
        node.DifferQuantity = u"0.000"_s;
        node.DifferPtQuantity = u"0.00"_s;
    }
    // Both costs were rounded by Ratio: prices of 1001 and 1000 over a quantity of 1000 are both
    // 1.00 per unit and count as equal.
    if (c1 != s1) {
        node.DifferEcoLine = F2(R2(c1 - s1));
        node.DifferPtEcoLine = s1 == 0 ? u"0.00"_s : F2(R2((c1 - s1) / s1 * 100));
    } else {
        node.DifferEcoLine = node.DifferPtEcoLine = u"0.00"_s;
    }
}

/// The fields of a compared node in the order of `NodeValues`, then those that only `WriteAll` fills.
constexpr QStringView kNodeFields[] = {
    u"ID",
    u"ParentID",
    u"NextSiblingID",
    u"Code",
    u"FullCode",
    u"Name",
    u"Units",
    u"Xiang",
    u"Mu",
    u"Jie",
    u"XiMu",
    u"SourceQuantity",
    u"CompareQuantity",
    u"SourceQuantity1",
    u"SourceQuantity2",
    u"CompareQuantity1",
    u"CompareQuantity2",
    u"SourcePrice",
    u"ComparePrice",
    u"SourceUnitPrice",
    u"CompareUnitPrice",
    u"SourceEcoLine",
    u"CompareEcoLine",
    u"SourceProportion",
    u"CompareProportion",
    u"DifferQuantity",
    u"DifferEcoLine",
    u"DifferPtQuantity",
    u"DifferPtEcoLine",
    u"DifferPrice",
    u"DifferUnitPrice",
    u"DifferProportion",
    u"DifferPtPrice",
    u"SerialNo",
    u"Proportion",
    u"DifferDesignPrice",
    u"StageProportion",
};
// The last two names have no entry in NodeValues; WriteNode reaches them as kNodeValueCount and
// kNodeValueCount + 1. A field added after them would break that arithmetic.
constexpr std::size_t kNodeValueCount = std::size(kNodeFields) - 2;

// The position of a value selects its column through kNodeFields, so both lists must change
// together and at the same place. The compiler does not catch a swap, and a missing value only
// leaves the last element empty.
std::array<Variant, kNodeValueCount> NodeValues(const TCacheAuditNode& node)
{
    return {node.ID,
            node.ParentIDOf(),
            node.NextIDOf(),
            node.Code,
            node.FullCode,
            node.Name,
            node.Units,
            node.Xiang,
            node.Mu,
            node.Jie,
            node.XiMu,
            node.SourceQuantity,
            node.CompareQuantity,
            node.SourceQuantity1,
            node.SourceQuantity2,
            node.CompareQuantity1,
            node.CompareQuantity2,
            node.SourcePrice,
            node.ComparePrice,
            node.SourceUnitPrice,
            node.CompareUnitPrice,
            node.SourceEcoLine,
            node.CompareEcoLine,
            node.SourceProportion,
            node.CompareProportion,
            node.DifferQuantity,
            node.DifferEcoLine,
            node.DifferPtQuantity,
            node.DifferPtEcoLine,
            node.DifferPrice,
            node.DifferUnitPrice,
            node.DifferProportion,
            node.DifferPtPrice,
            node.SerialNo,
            node.Proportion};
}

/// Where each field of a compared node lies in the view's table, -1 for one it lacks; looked up once per write.
class NodeColumns
{
public:
    explicit NodeColumns(const TlmDataView& view)
    {
        for (std::size_t i = 0; i < std::size(kNodeFields); ++i) {
            const TlmField* field = view.DataSet()->FindField(kNodeFields[i]);
            m_at[i] = field ? field->GetIndex() : -1;
        }
        // Detail rows share these five columns with the node rows; the pairs let one loop fill the
        // separate members.
        for (const auto& [name, at] :
             {std::pair{u"Name", &m_detailName}, std::pair{u"Units", &m_detailUnits},
              std::pair{u"SourceQuantity", &m_detailSource}, std::pair{u"CompareQuantity", &m_detailCompare},
              std::pair{u"DifferQuantity", &m_detailDiffer}}) {
            const TlmField* field = view.DataSet()->FindField(name);
            *at = field ? field->GetIndex() : -1;
        }
    }

    void Put(TlmDataRecord& row, std::size_t field, const Variant& value) const
    {
        if (m_at[field] >= 0)
            row.GetValue(m_at[field]).SetAsVariant(value);
    }

    void WriteNode(TlmDataView& view, const TCacheAuditNode& node, bool withStageFigures) const
    {
        TlmDataRecord& row = *view.AppendRecord(EditState::Closed);
        const auto values = NodeValues(node);
        for (std::size_t i = 0; i < values.size(); ++i)
            Put(row, i, values[i]);
        // When the flag is off, as in WriteTree, these two fields of the new row are left
        // untouched even if the table has them.
        if (withStageFigures) {
            Put(row, kNodeValueCount, node.DifferDesignPrice());
            Put(row, kNodeValueCount + 1, node.StageProportion());
        }
    }

    void WriteDetails(TlmDataView& view, const TCacheAuditNode& node) const
    {
        // A detail row carries no ID or parent. It belongs to its node only by standing right
        // after it, so nothing may be appended between WriteNode and WriteDetails.
        for (const TCacheDetailNode& detail : node.Details()) {
            TlmDataRecord& row = *view.AppendRecord(EditState::Closed);
            const std::pair<int, Variant> values[] = {
                {m_detailName, detail.Name},
                {m_detailUnits, detail.Units},
                {m_detailSource, FloatToStr(detail.SourceQuantity)},
                {m_detailCompare, FloatToStr(detail.CompareQuantity)},
                {m_detailDiffer, FloatToStr(detail.Difference())},
            };
            for (const auto& [at, value] : values) {
                if (at >= 0)
                    row.GetValue(at).SetAsVariant(value);
            }
        }
    }

private:
    std::array<int, std::size(kNodeFields)> m_at{};
    int m_detailName = -1, m_detailUnits = -1, m_detailSource = -1, m_detailCompare = -1, m_detailDiffer = -1;
};

// Looks the field up in the row by name on every call, where NodeColumns does so once per write; a
// row without the field is left as it is.
void Put(TlmDataRecord& row, QStringView field, const Variant& value)
{
    if (const TlmValue cell = row.ValueByName(field))
        cell.SetAsVariant(value);
}

} // namespace

// Ignores case, and the first of several matching lines wins. The pointer stays valid while more
// details are appended, because a deque does not move its elements when it grows at the end.
TCacheDetailNode* TCacheAuditNode::FindDetail(const QString& name)
{
    const auto found = std::ranges::find_if(
        m_details, [&](const TCacheDetailNode& detail) { return detail.Name.compare(name, Qt::CaseInsensitive) == 0; });
    return found == m_details.end() ? nullptr : &*found;
}

// Appends without looking for the name, so a node can hold several lines of one name. Units and
// quantities start at their defaults.
TCacheDetailNode& TCacheAuditNode::AddDetail(const QString& name)
{
    return m_details.emplace_back(TCacheDetailNode{.Name = name});
}

// Names that differ only in case share one line, which keeps the spelling it was first added with.
TCacheDetailNode& TCacheAuditNode::FindOrAddDetail(const QString& name)
{
    TCacheDetailNode* found = FindDetail(name);
    return found ? *found : AddDetail(name);
}

double TCacheAuditNode::DifferDesignPrice() const
{
    // The divisor is read back from the text, so it has three digits and is there only after
    // CalcDifferences. A price difference of 50 with "2.000" gives 25; the result itself is not
    // rounded.
    const double quantity = StrToFloatDef(DifferQuantity, 0);
    return quantity == 0 ? 0 : DifferPrice / quantity;
}

double TCacheAuditNode::StageProportion() const
{
    // A price difference of 50 on a source price of 200 gives 25.
    return SourcePrice == 0 ? 0 : R2(DifferPrice / SourcePrice * 100);
}

void TCacheAuditTree::CalcDifferences()
{
    // Both totals are copied before the fixed nodes are merged, so the merge cannot shift the
    // bases of the proportions. Without a grand total node both are 0, and so are all proportions.
    const TCacheAuditNode* grand = FindAuditNode(ProjectType() == 0 ? kBillsGrandTotal : kBudgetGrandTotal);
    const double a = grand ? grand->SourcePrice : 0;
    const double b = grand ? grand->ComparePrice : 0;
    MergeFixedNodes();
    for (TCacheNode* each : Nodes()) {
        auto& node = static_cast<TCacheAuditNode&>(*each);
        node.DifferUnitPrice = R2(node.CompareUnitPrice - node.SourceUnitPrice);
        node.SourceProportion = a > 0 ? R2(node.SourcePrice * 100 / a) : 0;
        // Each side is measured against its own total: 250 of 1000 is 25. The compare side needs
        // both totals to be positive.
        node.CompareProportion = a > 0 && b > 0 ? R2(node.ComparePrice * 100 / b) : 0;
        const double c1 = Ratio(node.ComparePrice, node.CompareQuantity1);
        const double s1 = Ratio(node.SourcePrice, node.SourceQuantity1);
        const double c2 = Ratio(node.ComparePrice, node.CompareQuantity2);
        const double s2 = Ratio(node.SourcePrice, node.SourceQuantity2);
        DiffQuantities(node, c1, s1, c2, s2);
        node.DifferPrice = R2(node.ComparePrice - node.SourcePrice);
        node.DifferPtPrice =
            node.SourcePrice != 0 ? R2((node.ComparePrice - node.SourcePrice) / node.SourcePrice * 100) : 0;
        // Subtracts the two rounded proportions, so they have to be set earlier in this pass.
        node.DifferProportion = R2(node.CompareProportion - node.SourceProportion);
    }
    // Comes after the merge, so that the numbers follow the tree as it then stands.
    NumberNodes();
}

void TCacheAuditTree::RemoveWithinRange(double ratio)
{
    // A node whose children have all gone is judged as a leaf.
    RemoveLeavesIf([ratio](const TCacheNode& each) {
        const auto& node = static_cast<const TCacheAuditNode&>(each);
        // With a ratio of 0.1 and a source price of 100, a compare price of 105 goes and 120
        // stays. A leaf without a source price stays only if its compare price is above 0. Serial
        // numbers are not renewed here, so gaps remain until NumberNodes runs.
        return node.ComparePrice <= (1 + ratio) * node.SourcePrice;
    });
}

void TCacheAuditTree::NumberNodes()
{
    int serialNo = 0;
    for (TCacheNode* node : PreOrder())
        static_cast<TCacheAuditNode&>(*node).SerialNo = serialNo++;
}

// Neither empties the table nor brackets the writing in an update. A null start writes no row.
void TCacheAuditTree::WriteTree(TlmDataView& view, const TCacheNode* start) const
{
    const NodeColumns columns(view);
    std::vector<const TCacheNode*> pending;
    if (start)
        pending.push_back(start);
    while (!pending.empty()) {
        const TCacheNode* node = pending.back();
        pending.pop_back();
        columns.WriteNode(view, static_cast<const TCacheAuditNode&>(*node), false);
        columns.WriteDetails(view, static_cast<const TCacheAuditNode&>(*node));
        // The sibling goes on the stack first so that the child is popped first: A with child A1
        // and sibling B comes out as A, A1, B. The start node's later siblings are therefore
        // written too.
        if (node->NextSibling())
            pending.push_back(node->NextSibling());
        if (node->FirstChild())
            pending.push_back(node->FirstChild());
    }
}

void TCacheAuditTree::WriteAll(TlmDataView& view) const
{
    TlmDataSet& table = *view.DataSet();
    table.DeleteAll();
    table.BeginUpdate();
    // The guard ends the update on every way out, also when a write throws.
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    const NodeColumns columns(view);
    // The rows follow the main list; the pre-order position is found in SerialNo, as last set by
    // NumberNodes.
    for (const TCacheNode* each : Nodes()) {
        const auto& node = static_cast<const TCacheAuditNode&>(*each);
        columns.WriteNode(view, node, true);
        columns.WriteDetails(view, node);
    }
}

void TCacheAuditLeafTree::WriteLeaves(TlmDataView& view) const
{
    int serialNo = 0;
    // Numbering comes first because the rows carry SerialNo. The method is const, yet it changes
    // the nodes it reaches through the tree's pointers.
    for (TCacheNode* node : PreOrder())
        static_cast<TCacheAuditLeafNode&>(*node).SerialNo = serialNo++;
    TlmDataSet& table = *view.DataSet();
    // The table is not emptied, unlike in WriteAll: the rows are added to those already there.
    table.BeginUpdate();
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    for (const TCacheNode* each : Nodes()) {
        const auto& node = static_cast<const TCacheAuditLeafNode&>(*each);
        TlmDataRecord& row = *view.AppendRecord(EditState::Closed);
        const std::pair<QStringView, Variant> values[] = {
            {u"ID", node.ID},
            {u"ParentID", node.ParentIDOf()},
            {u"NextSiblingID", node.NextIDOf()},
            {u"Code", node.Code},
            {u"FullCode", node.FullCode},
            {u"Name", node.Name},
            {u"Units", node.Units},
            {u"SourceID", node.SourceID},
            {u"SourceQuantity", node.SourceQuantity},
            {u"SourceUnitPrice", node.SourceUnitPrice},
            {u"CompareID", node.CompareID},
            {u"CompareQuantity", node.CompareQuantity},
            {u"CompareUnitPrice", node.CompareUnitPrice},
            {u"Flag", node.Flag},
            {u"IsLeaf", node.IsLeaf},
            {u"SerialNo", node.SerialNo},
            {u"TotalPriceIsZero", node.TotalPriceIsZero},
        };
        for (const auto& [field, value] : values)
            Put(row, field, value);
    }
}

} // namespace kovalt
