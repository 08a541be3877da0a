/*
 * Compares a source and a compare version of a project's cost tree and writes the result to data
 * views. CalcDifferences fills the difference fields of the nodes from their quantities and
 * prices, and the write methods only copy those fields, so it has to run before them.
 * RemoveWithinRange can prune the tree in between. Node differences with two quantities are kept
 * as texts joined by a slash, which matters to code that reads them back as numbers. The leaf tree
 * shares the row-writing helper but has its own set of columns.
 */
#include "gather/audit_trees.h"

#include "data/dataset/data_view.h"
#include "data/dataset/dataset.h"
#include "data/dataset/record.h"
#include "foundation/numbers/rounding.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

// Passed to FindAuditNode to fetch the node with the project's totals: 9 when ProjectType() is 0,
// otherwise 8.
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

// Rounded to two decimals at once, so later comparisons and differences work on the rounded
// figures: 1000 / 3 counts as 333.33. A zero quantity gives 0 instead of a division by zero.
double Ratio(double part, double whole)
{
    return whole == 0 ? 0 : R2(part / whole);
}

/// The percentage change from `source`, "0.00" without a source.
QString Change(double compare, double source)
{
    return source == 0 ? u"0.00"_s : F2(R2((compare - source) / source * 100));
}

// c1 and s1 are the prices per first quantity of the compare and source sides, c2 and s2 those per
// second quantity. The caller has rounded them with Ratio, which is why they can be compared with
// == and !=.
void DiffQuantities(TCacheAuditNode& node, double c1, double s1, double c2, double s2)
{
    // One nonzero second quantity on either side is enough for the two-part form. Quantities of 12
    // and 5 against 10 and 4 give "2.000/1.000" and the percentages "20.00/25.00". If neither
    // quantity changed, a single zero without a slash is written.
    if (node.CompareQuantity2 != 0 || node.SourceQuantity2 != 0) {
        const bool differ =
            node.CompareQuantity1 != node.SourceQuantity1 || node.CompareQuantity2 != node.SourceQuantity2;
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
            node.DifferEcoLine = F2(R2(c1 - s1)) + u'/' + F2(R2(c2 - s2));
            // Without a source price there is no base for a percentage, so the text is "0.00"; a
            // price that is gone on the compare side is a full drop.
            const QString second = s2 == 0 ? u"0.00"_s : c2 == 0 ? u"-100.00"_s : F2(R2((c2 - s2) / s2 * 100));
            node.DifferPtEcoLine = (s1 == 0 ? u"0.00"_s : F2(R2((c1 - s1) / s1 * 100))) + u'/' + second;
        }
        return;
    }
    if (node.CompareQuantity1 != node.SourceQuantity1) {
        const double difference = node.CompareQuantity1 - node.SourceQuantity1;
        node.DifferQuantity = F3(R3(difference));
        // A quantity of 8 against 10 gives "-2.000" above and "-20.00" here.
        node.DifferPtQuantity = node.SourceQuantity1 == 0 ? u"0.00"_s : F2(R2(difference / node.SourceQuantity1 * 100));
    } else {
        node.DifferQuantity = u"0.000"_s;
        node.DifferPtQuantity = u"0.00"_s;
    }
    if (c1 != s1) {
        node.DifferEcoLine = F2(R2(c1 - s1));
        node.DifferPtEcoLine = s1 == 0 ? u"0.00"_s : F2(R2((c1 - s1) / s1 * 100));
    } else {
        node.DifferEcoLine = node.DifferPtEcoLine = u"0.00"_s;
    }
}

void Put(TlmDataRecord& row, QStringView field, const Variant& value)
{
    // A field the row does not offer is skipped, so one list of values can serve views with
    // different columns.
    if (const TlmValue cell = row.ValueByName(field))
        cell.SetAsVariant(value);
}

void WriteNode(TlmDataView& view, const TCacheAuditNode& node)
{
    // The new row goes to the end of the table; WriteAll relies on this to find it again.
    TlmDataRecord& row = *view.AppendRecord(EditState::Closed);
    const std::pair<QStringView, Variant> values[] = {
        {u"ID", node.ID},
        {u"ParentID", node.ParentIDOf()},
        {u"NextSiblingID", node.NextIDOf()},
        {u"Code", node.Code},
        {u"FullCode", node.FullCode},
        {u"Name", node.Name},
        {u"Units", node.Units},
        {u"Xiang", node.Xiang},
        {u"Mu", node.Mu},
        {u"Jie", node.Jie},
        {u"XiMu", node.XiMu},
        {u"SourceQuantity", node.SourceQuantity},
        {u"CompareQuantity", node.CompareQuantity},
        {u"SourceQuantity1", node.SourceQuantity1},
        {u"SourceQuantity2", node.SourceQuantity2},
        {u"CompareQuantity1", node.CompareQuantity1},
        {u"CompareQuantity2", node.CompareQuantity2},
        {u"SourcePrice", node.SourcePrice},
        {u"ComparePrice", node.ComparePrice},
        {u"SourceUnitPrice", node.SourceUnitPrice},
        {u"CompareUnitPrice", node.CompareUnitPrice},
        {u"SourceEcoLine", node.SourceEcoLine},
        {u"CompareEcoLine", node.CompareEcoLine},
        {u"SourceProportion", node.SourceProportion},
        {u"CompareProportion", node.CompareProportion},
        {u"DifferQuantity", node.DifferQuantity},
        {u"DifferEcoLine", node.DifferEcoLine},
        {u"DifferPtQuantity", node.DifferPtQuantity},
        {u"DifferPtEcoLine", node.DifferPtEcoLine},
        {u"DifferPrice", node.DifferPrice},
        {u"DifferUnitPrice", node.DifferUnitPrice},
        {u"DifferProportion", node.DifferProportion},
        {u"DifferPtPrice", node.DifferPtPrice},
        {u"SerialNo", node.SerialNo},
        {u"Proportion", node.Proportion},
    };
    for (const auto& [field, value] : values)
        Put(row, field, value);
}

// Adds one row per detail, directly after the row of its node when called right after WriteNode.
// These rows get no ID or ParentID, and their quantities are written as text.
void WriteDetails(TlmDataView& view, const TCacheAuditNode& node)
{
    for (const TCacheDetailNode& detail : node.Details()) {
        TlmDataRecord& row = *view.AppendRecord(EditState::Closed);
        Put(row, u"Name", detail.Name);
        Put(row, u"Units", detail.Units);
        Put(row, u"SourceQuantity", FloatToStr(detail.SourceQuantity));
        Put(row, u"CompareQuantity", FloatToStr(detail.CompareQuantity));
        Put(row, u"DifferQuantity", FloatToStr(detail.Difference()));
    }
}

} // namespace

TCacheDetailNode* TCacheAuditNode::FindDetail(const QString& name)
{
    const auto found = std::ranges::find_if(
        m_details, [&](const TCacheDetailNode& detail) { return detail.Name.compare(name, Qt::CaseInsensitive) == 0; });
    // The pointer leads into m_details itself, so it is good only while that element stays in
    // place.
    return found == m_details.end() ? nullptr : &*found;
}

TCacheDetailNode& TCacheAuditNode::AddDetail(const QString& name)
{
    // Does not look for an existing detail of that name; FindOrAddDetail does so first.
    return m_details.emplace_back(TCacheDetailNode{.Name = name});
}

TCacheDetailNode& TCacheAuditNode::FindOrAddDetail(const QString& name)
{
    TCacheDetailNode* found = FindDetail(name);
    return found ? *found : AddDetail(name);
}

double TCacheAuditNode::DifferDesignPrice() const
{
    // DifferQuantity is a text. The two-part form, such as "2.000/1.000", is not a number and
    // falls back to 0, so the result is 0 as well. With "2.000" and a price difference of 50 the
    // result is 25.
    const double quantity = StrToFloatDef(DifferQuantity, 0);
    return quantity == 0 ? 0 : DifferPrice / quantity;
}

double TCacheAuditNode::StageProportion() const
{
    // The price difference as a percentage of the source price: 15 on 200 is 7.5.
    return SourcePrice == 0 ? 0 : R2(DifferPrice / SourcePrice * 100);
}

void TCacheAuditTree::CalcDifferences()
{
    const TCacheAuditNode* grand = FindAuditNode(ProjectType() == 0 ? kBillsGrandTotal : kBudgetGrandTotal);
    // Both totals are copied before MergeFixedNodes runs, so the shares do not depend on what the
    // merge does to the nodes. Without a grand total node they are 0, and so is every share.
    const double a = grand ? grand->SourcePrice : 0;
    const double b = grand ? grand->ComparePrice : 0;
    MergeFixedNodes();
    for (TCacheNode* each : Nodes()) {
        auto& node = static_cast<TCacheAuditNode&>(*each);
        node.DifferUnitPrice = R2(node.CompareUnitPrice - node.SourceUnitPrice);
        node.SourceProportion = a > 0 ? R2(node.SourcePrice * 100 / a) : 0;
        node.CompareProportion = a > 0 && b > 0 ? R2(node.ComparePrice * 100 / b) : 0;
        // Price per unit for each side and each quantity. These are local figures that reach the
        // node only as the difference texts.
        const double c1 = Ratio(node.ComparePrice, node.CompareQuantity1);
        const double s1 = Ratio(node.SourcePrice, node.SourceQuantity1);
        const double c2 = Ratio(node.ComparePrice, node.CompareQuantity2);
        const double s2 = Ratio(node.SourcePrice, node.SourceQuantity2);
        DiffQuantities(node, c1, s1, c2, s2);
        node.DifferPrice = R2(node.ComparePrice - node.SourcePrice);
        node.DifferPtPrice =
            node.SourcePrice != 0 ? R2((node.ComparePrice - node.SourcePrice) / node.SourcePrice * 100) : 0;
        // Taken from the two rounded shares set above, so it agrees with the figures shown: 12.35
        // against 10.10 gives 2.25.
        node.DifferProportion = R2(node.CompareProportion - node.SourceProportion);
    }
    // Numbering comes last, after the merge, so that it follows the final order of the tree.
    NumberNodes();
}

void TCacheAuditTree::RemoveWithinRange(double ratio)
{
    // Post-order: the children of a node are judged before it.
    std::vector<TCacheNode*> order = PreOrder();
    // Reversed pre-order puts descendants before their ancestors. A parent whose children have all
    // been removed is therefore a leaf by its own turn and can go too.
    std::ranges::reverse(order);
    for (TCacheNode* each : order) {
        auto& node = static_cast<TCacheAuditNode&>(*each);
        // With a ratio of 0.1 and a source price of 100, a leaf at 105 is removed and one at 120
        // stays. A decrease is always within range when the source price is positive and the ratio
        // is not negative.
        if (!node.HasChildren() && node.ComparePrice <= (1 + ratio) * node.SourcePrice)
            RemoveNode(node);
    }
}

void TCacheAuditTree::NumberNodes()
{
    // Numbers start at 0 and follow pre-order, so a parent has a lower number than its children.
    int serialNo = 0;
    for (TCacheNode* node : PreOrder())
        static_cast<TCacheAuditNode&>(*node).SerialNo = serialNo++;
}

void TCacheAuditTree::WriteTree(TlmDataView& view, const TCacheNode* start) const
{
    // An explicit stack replaces recursion. The siblings that follow the start node are written as
    // well, and a null start writes nothing. Unlike WriteAll, this adds to the rows already in the
    // table.
    std::vector<const TCacheNode*> pending;
    if (start)
        pending.push_back(start);
    while (!pending.empty()) {
        const TCacheNode* node = pending.back();
        pending.pop_back();
        WriteNode(view, static_cast<const TCacheAuditNode&>(*node));
        WriteDetails(view, static_cast<const TCacheAuditNode&>(*node));
        // The sibling is pushed before the child, so the child is popped first and a whole subtree
        // is written before the next sibling.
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
    // Ends the update on every way out, including an exception while rows are written.
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    for (const TCacheNode* each : Nodes()) {
        const auto& node = static_cast<const TCacheAuditNode&>(*each);
        WriteNode(view, node);
        // WriteNode returns nothing, so its row is fetched as the last one. This must happen
        // before WriteDetails, which adds rows behind it.
        TlmDataRecord& row = *view.DataSet()->GetRecord(view.DataSet()->RecordCount() - 1);
        Put(row, u"DifferDesignPrice", node.DifferDesignPrice());
        Put(row, u"StageProportion", node.StageProportion());
        WriteDetails(view, node);
    }
}

void TCacheAuditLeafTree::WriteLeaves(TlmDataView& view) const
{
    int serialNo = 0;
    // The method is const, yet it renumbers the nodes through the pointers it gets. The numbers
    // follow pre-order while the rows below are written in the order of Nodes(), so SerialNo is
    // what carries the tree order into the table.
    for (TCacheNode* node : PreOrder())
        static_cast<TCacheAuditLeafNode&>(*node).SerialNo = serialNo++;
    TlmDataSet& table = *view.DataSet();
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
