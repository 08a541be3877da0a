/*
 * Matches the file's bills to the selected branch, then either writes the file's quantities into
 * the project or lists the differences. Both ways load the file, check that the selected bill is
 * the file's first one, and let BuildNodeRecs flatten the nested elements into entries indexed by
 * identity. A walk over the branch then asks TakeMatch for each bill's entry, which marks that
 * entry as used. The update recalculates the project at the end, while the comparison lists the
 * entries that no bill has taken. The entries hold pointers into the document and are built afresh
 * for each run.
 */
#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/number_texts.h"
#include "interchange/takeoff/takeoff_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/bills/drawing_quantities.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"

// Update and comparison: the file's bills are matched to the selected branch by code, list code, name and code path.

namespace kovalt {
namespace {

/// Lists of rows, each with the kind that a comparison reports for it.
constexpr std::pair<QStringView, QStringView> kRowLists[] = {
    {u"RationList", u"定额"},
    {u"MultiList", u"量价"},
    {u"DeviceList", u"设备"},
};

/// The three quantities of a bill: the quantity and the two design quantities.
struct Quantities
{
    double quantity = 0;
    double design1 = 0;
    double design2 = 0;

    // Compares exactly, without tolerance: 12 and 12.0001 count as a change.
    bool operator==(const Quantities&) const = default;
};

Quantities QuantitiesOf(const XmlElement& element)
{
    return {NumberOrZero(element.Attribute(u"Quantity")), NumberOrZero(element.Attribute(u"DgnQuantity1")),
            NumberOrZero(element.Attribute(u"DgnQuantity2"))};
}

Quantities QuantitiesOf(const TKvBillsItem& bill)
{
    const TKvBillsRecord& record = bill.Record();
    return {record.Quantity(), record.DesignQuantity(), record.DesignQuantity2()};
}

/// Up to 15 significant digits, so that 1234567.89 stays what it is.
QString Figure(double value)
{
    return FloatToStr(value);
}

/// "数量12改10，设一3改4": the file's figure first.
QString ChangeText(const Quantities& file, const Quantities& bill)
{
    // File figures 12, 3, 0 against bill figures 10, 3, 5 give "数量12改10，设二0改5"; the equal pair is
    // left out.
    QStringList parts;
    if (file.quantity != bill.quantity)
        parts << u"数量%1改%2"_s.arg(Figure(file.quantity), Figure(bill.quantity));
    if (file.design1 != bill.design1)
        parts << u"设一%1改%2"_s.arg(Figure(file.design1), Figure(bill.design1));
    if (file.design2 != bill.design2)
        parts << u"设二%1改%2"_s.arg(Figure(file.design2), Figure(bill.design2));
    return parts.join(u'，');
}

/// "数量12，设一3", of the figures that are not 0.
QString AmountText(const Quantities& figures)
{
    // Three zeros give an empty text, so a bill without quantities shows none.
    QStringList parts;
    if (figures.quantity != 0)
        parts << u"数量"_s + Figure(figures.quantity);
    if (figures.design1 != 0)
        parts << u"设一"_s + Figure(figures.design1);
    if (figures.design2 != 0)
        parts << u"设二"_s + Figure(figures.design2);
    return parts.join(u'，');
}

QString BillText(const TKvBillsItem& bill)
{
    return u"%1 %2 %3"_s.arg(bill.GetCode(), bill.GetB_Code(), bill.GetName());
}

QString BillKind(const TKvBillsItem& bill)
{
    // A list code makes it a "清单", whatever its code says; ListUnmatched applies the same rule to
    // the file's elements.
    return bill.GetB_Code().isEmpty() ? u"分项"_s : u"清单"_s;
}

QString RationKind(const TKvRationRecord& ration)
{
    // Asked first, so a ration that is both equipment and an item is reported as "设备".
    if (ration.IsMECalc())
        return u"设备"_s;
    return ration.IsItem() ? u"量价"_s : u"定额"_s;
}

QString Identity(const QString& code, const QString& listCode, const QString& name)
{
    // The separator keeps the fields apart: without it, code "1" with list code "23" would give
    // the same key as "12" with "3". BuildNodeRecs and TakeMatch must both build their keys here,
    // or nothing would match.
    return code + u'\x1f' + listCode + u'\x1f' + name;
}

void StepRationProgress(const TKvRationRecord& ration, const TKvBillsItem& bill)
{
    StepProgress(1, u"正在更新定额：%1 %2(清单：%3)"_s.arg(ration.Code(), ration.Name(), BillText(bill)));
}

/// The bill, all below it, then the bills after it on its level and all below them, while `follow` takes them.
template <typename Visit, typename Follow>
void WalkBranch(TKvBillsItem& first, Visit visit, Follow follow)
{
    for (TKvBillsItem* bill = &first; bill; bill = bill->NextSibling()) {
        // `follow` is asked only about later bills on the first one's level. The first bill is
        // visited unasked, and what lies below a bill is visited without a question of its own.
        if (bill != &first && !follow(*bill))
            return;
        visit(*bill);
        for (TKvBillsItem* below : bill->Descendants())
            visit(*below);
    }
}

} // namespace

bool TtzslXMLPort::RationMatches(const XmlElement& element, const TKvRationRecord& ration)
{
    const QString code = element.Attribute(u"Code");
    // A row without a code is matched by its name; with a code, the code alone decides and a
    // differing name does not matter.
    return code.isEmpty() ? element.Attribute(u"Name") == ration.Name() : code == ration.Code();
}

bool TtzslXMLPort::BuildNodeRecs()
{
    // Entries of an earlier run carry their matched marks and may point into a replaced document,
    // so both containers start empty.
    m_nodeRecs.clear();
    m_identities.clear();
    // The walk starts at the first bill's own place in its parent, so that bill and its following
    // siblings are included. It needs nothing handed down from parent to child, hence the constant
    // token 0.
    WalkNestedBills(*FirstBills()->Parent(), FirstBillsIndex(), 0, [this](const XmlElement& element, int) {
        const auto [code, listCode] = ImportedCodes(element);
        // The size before the push is the index that the new entry will get: with three entries
        // present, 3 is noted and the entry lands there. Appending in walk order keeps each list
        // of equal identities in file order.
        m_identities[Identity(code, listCode, element.Attribute(u"Name"))].append(static_cast<int>(m_nodeRecs.size()));
        m_nodeRecs.push_back({.element = &element, .path = GetXmlCodePath(element)});
        // The land part and what follows it are bills of their own.
        return BillsVisit<int>{.followSibling = !element.Attribute(u"Name").contains(u"第二部分")};
    });
    // The figures are checked once all entries are known and before a caller touches a bill, so
    // one unreadable figure deep in the file stops the run with nothing written.
    std::vector<const XmlElement*> elements;
    elements.reserve(m_nodeRecs.size());
    for (const TXMLNodeRec& entry : m_nodeRecs)
        elements.push_back(entry.element);
    return CheckNumbers(elements);
}

std::optional<TXMLNodeRec> TtzslXMLPort::TakeMatch(const TKvBillsItem& bill)
{
    const auto found = m_identities.find(Identity(bill.GetCode(), bill.GetB_Code(), bill.GetName()));
    if (found == m_identities.end())
        return std::nullopt;
    // Worked out only after the identity is found, since most of the choice is made by the hash;
    // the path only decides between bills of the same codes and name.
    const QString path = GetBillCodePath(bill);
    for (const int index : *found) {
        TXMLNodeRec& entry = m_nodeRecs[index];
        // The file's path may be just a part of the bill's path, so the two need not begin at the
        // same level. An entry already taken is passed over: of two file bills with the same
        // identity and path, the first bill visited gets the first and the next bill gets the
        // second.
        if (!entry.matched && path.contains(entry.path)) {
            // Marks the entry in m_nodeRecs through the reference; the caller gets a copy.
            // ListUnmatched reads this mark later.
            entry.matched = true;
            return entry;
        }
    }
    return std::nullopt;
}

bool TtzslXMLPort::SelectedAgreesWithFile(const QString& refusal) const
{
    const TKvBillsItem* selected = Project().BillsData().GetCurrentBill();
    const XmlElement& first = *FirstBills();
    // For a bills project the list code here is empty, so the selected bill must have an empty
    // B_Code as well.
    const auto [code, listCode] = ImportedCodes(first);
    if (selected && selected->GetCode() == code && selected->GetB_Code() == listCode &&
        selected->GetName() == first.Attribute(u"Name"))
        return true;
    ShowHintMessage(refusal);
    return false;
}

bool TtzslXMLPort::UpdateFromFile()
{
    // The order matters: the check of the selected bill dereferences FirstBills(), which only a
    // successful load has set. It also makes sure that a bill is selected, which the next line
    // relies on.
    if (!LoadFile(true) || !SelectedAgreesWithFile(u"操作失败，当前选中要更新的树节点跟文件的起始节点不一致！"_s))
        return false;
    TKvBillsItem& selected = *Project().BillsData().GetCurrentBill();
    const TKvWaitCursor wait;
    const ProgressScope progress(100, u"从算量XML文件更新"_s);
    // Lasts until the function returns. The totals are worked out once by CalculateAll after the
    // last bill, not after each change.
    const RealTimeCalcPause pause(Project());
    StepProgress(5, u"正在生成映射列表..."_s);
    if (!BuildNodeRecs())
        return false;
    // Happens when the first child of the BillList is not a Bills element: the walk ends at once,
    // and the file counts as accepted with nothing to update.
    if (m_nodeRecs.empty())
        return true;
    StepProgress(5, u"开始更新..."_s);
    // Takes every later bill on the level, whereas the comparison stops at the other costs.
    WalkBranch(
        selected, [this](TKvBillsItem& bill) { UpdateBill(bill); }, [](const TKvBillsItem&) { return true; });
    StepProgress(60, u"正在全局造价计算..."_s);
    Project().BillsData().CalculateAll();
    return true;
}

void UpdateOrTakeBack(TtzslXMLPort& port, UndoStep& step)
{
    try {
        // The result can be dropped, because UpdateFromFile returns false only before its first
        // write and there is nothing to take back then.
        port.UpdateFromFile();
    } catch (const ArithmeticError&) {
        // Bills and rations have already been written when the calculation fails, so the step is
        // cancelled before the message is shown. Other exceptions pass through to the caller.
        step.Cancel();
        ShowWarningMessage(u"文件中的数量过大，计算结果超出范围，没有更新任何内容。"_s);
    }
}

void TtzslXMLPort::UpdateBill(TKvBillsItem& bill)
{
    StepProgress(1, u"正在更新清单“%1”..."_s.arg(BillText(bill)));
    const std::optional<TXMLNodeRec> match = TakeMatch(bill);
    // A bill that the file does not have keeps its quantities and its rations.
    if (!match)
        return;
    const XmlElement& element = *match->element;
    // The three are one measurement: when one has changed, all are taken.
    if (const Quantities file = QuantitiesOf(element); file != QuantitiesOf(bill)) {
        TKvBillsRecord& record = bill.Record();
        const RecordEdit edit(record);
        record.SetQuantity(file.quantity);
        record.SetDesignQuantity(file.design1);
        record.SetDesignQuantity2(file.design2);
    }
    // Runs even when the bill's own quantities agree, since a ration can differ on its own.
    UpdateRations(bill, element);
    // An absent or empty list leaves the bill's drawing quantities as they are.
    if (const XmlElement* drawings = element.FindChild(u"DrawingQuantityList"); drawings && drawings->ChildCount() > 0)
        Project().BillsData().DrawingQuantities().UpdateDrawings(bill, *drawings);
}

void TtzslXMLPort::UpdateRations(const TKvBillsItem& bill, const XmlElement& element)
{
    TKvRationData& rations = Project().RationData();
    for (const auto& [listName, kind] : kRowLists) {
        const XmlElement* list = element.FindChild(listName);
        // A missing or empty list changes no ration.
        if (!list || list->ChildCount() == 0)
            continue;
        for (TKvRationRecord& ration : rations.ListBillRations(bill.ID())) {
            StepRationProgress(ration, bill);
            const auto rows = list->Children();
            const auto row =
                std::ranges::find_if(rows, [&](const XmlElement& node) { return RationMatches(node, ration); });
            if (row == rows.end())
                continue;
            const double quantity = NumberOrZero((*row).Attribute(u"Quantity"));
            // An equal quantity leaves the ration alone, and with it the formula that gave it: a
            // formula resulting in 12 survives a file that says 12.
            if (quantity == ration.Quantity())
                continue;
            {
                // The block ends the edit of the quantity before the calls below work on the same
                // ration.
                const RecordEdit edit(ration);
                ration.SetQuantity(quantity);
            }
            // The quantity now comes from the file, so the formula behind the old one no longer
            // describes it.
            rations.ClearQuantityFormula(ration);
            // The ration's GLJ data gets the same figure, or it would go on with the old quantity.
            rations.GLJData().SetRationItemQuantity(ration.ID(), quantity);
        }
    }
}

bool TtzslXMLPort::CompareWithFile(std::vector<TakeoffDifference>& rows)
{
    // Cleared before the file is looked at, so a refusal leaves no rows of an earlier comparison
    // behind.
    rows.clear();
    if (!LoadFile(true) || !SelectedAgreesWithFile(u"操作失败，当前选中要对比的节点跟XML文件不匹配！"_s))
        return false;
    TKvBillsItem& selected = *Project().BillsData().GetCurrentBill();
    const ProgressScope progress(100, u"从算量XML文件对比"_s);
    StepProgress(5, u"正在生成映射列表..."_s);
    if (!BuildNodeRecs())
        return false;
    // True with no rows, as the update does for a file without Bills elements at its start.
    if (m_nodeRecs.empty())
        return true;
    StepProgress(5, u"开始对比..."_s);
    // The comparison ends before the other costs.
    WalkBranch(
        selected, [&](const TKvBillsItem& bill) { CompareBill(bill, rows); },
        [](const TKvBillsItem& bill) { return bill.ID() != FixedBill::OtherCosts; });
    // Has to follow the walk: until CompareBill has tried every bill, an entry without a mark may
    // still find its match.
    ListUnmatched(rows);
    return true;
}

void TtzslXMLPort::CompareBill(const TKvBillsItem& bill, std::vector<TakeoffDifference>& rows)
{
    StepProgress(1, u"正在对比清单“%1”..."_s.arg(BillText(bill)));
    // Joined in the order that CodeOf uses for elements, so rows from the project and from the
    // file show their codes alike.
    const QString code = bill.GetCode() + bill.GetB_Code();
    const std::optional<TXMLNodeRec> match = TakeMatch(bill);
    // The operations are told from the file to the project: "增加" is in the project only, "删除" in
    // the file only, and "修改" gives the file's figure first.
    if (!match) {
        rows.push_back({.billId = bill.ID(),
                        .operate = u"增加"_s,
                        .kind = BillKind(bill),
                        .code = code,
                        .name = bill.GetName(),
                        .quantity = AmountText(QuantitiesOf(bill))});
        // There is no element to compare with, so the rations of an added bill get no rows of
        // their own.
        return;
    }
    const XmlElement& element = *match->element;
    if (const Quantities file = QuantitiesOf(element); file != QuantitiesOf(bill)) {
        rows.push_back({.billId = bill.ID(),
                        .operate = u"修改"_s,
                        .kind = BillKind(bill),
                        .code = code,
                        .name = bill.GetName(),
                        .quantity = ChangeText(file, QuantitiesOf(bill))});
    }
    CompareRations(bill, element, rows);
}

void TtzslXMLPort::CompareRations(const TKvBillsItem& bill, const XmlElement& element,
                                  std::vector<TakeoffDifference>& rows)
{
    struct FileRow
    {
        const XmlElement* element;
        QString kind;
    };
    // The rows of all three lists form one pool, from which each ration takes at most one. The
    // kind is noted now, because a row does not say which list it came from.
    std::vector<FileRow> fileRows;
    for (const auto& [listName, kind] : kRowLists) {
        if (const XmlElement* list = element.FindChild(listName)) {
            for (const XmlElement& row : list->Children())
                fileRows.push_back({&row, kind.toString()});
        }
    }
    for (const TKvRationRecord& ration : Project().RationData().ListBillRations(bill.ID())) {
        StepRationProgress(ration, bill);
        const auto found =
            std::ranges::find_if(fileRows, [&](const FileRow& row) { return RationMatches(*row.element, ration); });
        if (found == fileRows.end()) {
            rows.push_back({.billId = bill.ID(),
                            .rationId = ration.ID(),
                            .operate = u"增加"_s,
                            .kind = RationKind(ration),
                            .code = ration.Code(),
                            .name = ration.Name(),
                            .quantity = u"工程量"_s + Figure(ration.Quantity())});
            continue;
        }
        const double quantity = NumberOrZero(found->element->Attribute(u"Quantity"));
        if (quantity != ration.Quantity()) {
            rows.push_back({.billId = bill.ID(),
                            .rationId = ration.ID(),
                            .operate = u"修改"_s,
                            .kind = found->kind,
                            .code = ration.Code(),
                            .name = ration.Name(),
                            .quantity = u"工程量%1改%2"_s.arg(Figure(quantity), Figure(ration.Quantity()))});
        }
        // Removes the row so that it cannot match twice. For file rows of one code with 5 and 7
        // and rations with 5 and 8, the first pair agrees and the second gives "工程量7改8"; without
        // the removal, 8 would be compared with 5. It comes last because erasing invalidates
        // `found`.
        fileRows.erase(found);
    }
    // What is left was matched by no ration. These rows name the bill but carry no ration ID, as
    // the project has no such ration.
    for (const FileRow& row : fileRows) {
        rows.push_back({.billId = bill.ID(),
                        .operate = u"删除"_s,
                        .kind = row.kind,
                        .code = row.element->Attribute(u"Code"),
                        .name = row.element->Attribute(u"Name"),
                        .quantity = u"工程量"_s + row.element->Attribute(u"Quantity")});
    }
}

void TtzslXMLPort::ListUnmatched(std::vector<TakeoffDifference>& rows) const
{
    // Goes through the entries in file order. Bills below an unmatched one have entries of their
    // own and are listed by their own marks, but the rations of an unmatched bill are not listed.
    for (const TXMLNodeRec& entry : m_nodeRecs) {
        if (entry.matched)
            continue;
        const XmlElement& element = *entry.element;
        // No bill ID is set, since no bill of the project stands behind the row.
        rows.push_back({.operate = u"删除"_s,
                        .kind = ListCodeOf(element).isEmpty() ? u"分项"_s : u"清单"_s,
                        .code = CodeOf(element),
                        .name = element.Attribute(u"Name"),
                        .quantity = AmountText(QuantitiesOf(element))});
    }
}

} // namespace kovalt
