/*
 * Turns a takeoff file into bills below fixed bills of the project. First a plan is made, a list
 * in which each bill names its parent by index and parents stand before their children; it follows
 * the nesting of the elements or, for a flat list, their codes. CheckPlan can refuse the plan, and
 * ReleaseTakenIDs then settles which fixed numbers may be kept. After that Import deletes the old
 * children and WriteBills makes the new ones, all in one undo step. TExcelBlockXMLPort uses the
 * same planning, checking and writing for its blocks.
 */
#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "interchange/takeoff/takeoff_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/bills/drawing_quantities.h"
#include "model/details/leaf_trees.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <algorithm>

// The import of a takeoff file. The whole file is laid out as bills and checked before any bill is deleted.

namespace kovalt {
namespace {

/// In the order of the file's parts after the first, which fills bill 1.
constexpr int kBudgetPartBills[] = {FixedBill::Land, FixedBill::OtherCosts, FixedBill::Reserve};
const QString kBillsElement = u"Bills"_s;

/// Bills that the fee formulas name by number keep it.
struct FixedBillID
{
    // Compared with the whole key, so 11001 does not fall under 110.
    QStringView key;
    QStringView name; // empty: any
    int id;
};

// The land bills of a budget have no other names in the program.
constexpr int kPermanentLandBill = 22;
constexpr int kTemporaryLandBill = 27;
constexpr int kDemolitionBill = 23;

// clang-format off
constexpr FixedBillID kFixedBillIDs[] = {
    {u"110", {}, FixedBill::SpecialFees},
    {u"11001", {}, FixedBill::SiteConstruction},
    {u"11002", {}, FixedBill::SafetyFee},
    {u"20101", u"永久征用土地", kPermanentLandBill},
    {u"20102", u"临时用地", kTemporaryLandBill},
    {u"202", u"拆迁补偿费", kDemolitionBill},
};
// clang-format on

bool IsBills(const XmlElement& element)
{
    return element.Name() == kBillsElement;
}

/// "第200章 路基" and the like.
bool IsChapterName(QStringView name)
{
    // Only whole hundreds pass: 第200章 does, 第210章 does not.
    return name.contains(u'第') && name.contains(u"00章");
}

/// The chapter "第2…章" holds the keys that begin with 2.
bool KeyMatchesChapter(QStringView key, QStringView name)
{
    if (key.isEmpty() || !IsChapterName(name))
        return false;
    const qsizetype at = name.indexOf(u'第') + 1;
    // IsChapterName does not ask in which order its two marks stand, so 第 may be the last
    // character.
    if (at >= name.size())
        return false;
    // The one digit after 第 decides: 第200章 takes the keys 203 and 203-1-a, but not 304.
    const QChar digit = name[at];
    return digit >= u'1' && digit <= u'9' && key.front() == digit;
}

/// "203-1" for "203-1-a"; nothing for a key without "-".
QStringView ParentKeyOf(QStringView key)
{
    const qsizetype dash = key.lastIndexOf(u'-');
    return dash < 0 ? QStringView() : key.left(dash);
}

std::vector<const XmlElement*> ChildrenOf(const XmlElement& list)
{
    std::vector<const XmlElement*> nodes;
    nodes.reserve(list.ChildCount());
    for (const XmlElement& node : list.Children())
        nodes.push_back(&node);
    return nodes;
}

// Tells whether a bill carries rows of its own, which CheckPlan refuses on a bill with children. A
// list that is present but empty does not count, nor do drawing quantities or Ground.
bool HasRows(const XmlElement& element)
{
    for (const QStringView list : {u"RationList", u"MultiList", u"DeviceList"}) {
        if (const XmlElement* rows = element.FindChild(list); rows && rows->ChildCount() > 0)
            return true;
    }
    return false;
}

/// The first Bills element, from the child `first` of the container on and at any depth, that the planned ones leave
/// out; null when there is none.
const XmlElement* FirstLeftOut(std::span<const XmlElement* const> planned, const XmlElement& container, int first)
{
    const std::unordered_set<const XmlElement*> taken(planned.begin(), planned.end());
    // In file order, each element before the Bills that it holds.
    std::vector<const XmlElement*> pending;
    // Pushed from last to first, because the stack gives back the latest entry first.
    for (int index = container.ChildCount() - 1; index >= std::max(first, 0); --index)
        pending.push_back(&container.Child(index));
    while (!pending.empty()) {
        const XmlElement& element = *pending.back();
        pending.pop_back();
        // An element of another kind is passed over together with everything inside it.
        if (!IsBills(element))
            continue;
        if (!taken.contains(&element))
            return &element;
        for (int index = element.ChildCount() - 1; index >= 0; --index)
            pending.push_back(&element.Child(index));
    }
    return nullptr;
}

} // namespace

// Gives 0 when no entry fits, which later means a newly counted number. Key 20101 gives 22 only
// together with the name 永久征用土地, while 110 gives its number under any name.
int TtzslXMLPort::FixedIdOf(const XmlElement& element) const
{
    const QString key = KeyOf(element);
    const QString name = element.Attribute(u"Name");
    for (const FixedBillID& fixed : kFixedBillIDs) {
        if (key == fixed.key && (fixed.name.isEmpty() || name == fixed.name))
            return fixed.id;
    }
    return 0;
}

TtzslXMLPort::BillPlan TtzslXMLPort::PlanNestedBills(const XmlElement& container, int first) const
{
    BillPlan plan;
    // Top bills get -1 as parent. The index of the entry just added is handed on to the element's
    // children, so a parent always has a lower index than its children, as WriteBills needs.
    WalkNestedBills(container, first, -1, [&](const XmlElement& element, int parent) {
        plan.push_back({&element, parent, FixedIdOf(element)});
        return BillsVisit<int>{.children = static_cast<int>(plan.size()) - 1};
    });
    return plan;
}

// Rebuilds the tree from a list in which all bills are siblings. It goes down while the next
// element is a child of the current one, and otherwise climbs until some open level has a further
// bill. Take 第200章, 203, 203-1, 203-1-a, 203-1-b, 204: each of the first four opens a level below
// the one before, 203-1-b continues the level below 203-1, and 204 is found only after climbing to
// the level below the chapter. The first bill is not planned itself; parent -1 stands for it.
TtzslXMLPort::BillPlan TtzslXMLPort::PlanFlatBills() const
{
    const XmlElement& list = *FirstBills()->Parent();
    const int count = list.ChildCount();
    std::vector<bool> consumed(count, false);
    BillPlan plan;
    const auto keyOfPlaced = [&](int parent) { return KeyOf(parent < 0 ? *FirstBills() : *plan[parent].element); };
    const auto nameOfPlaced = [&](int parent) {
        return (parent < 0 ? *FirstBills() : *plan[parent].element).Attribute(u"Name");
    };
    // The next bill at the level of `parent` after the element `current`: one of its code's parent, or of its
    // chapter, or the next chapter after a chapter. A chapter after a coded bill ends its chapter.
    const auto continuation = [&](int current, int parent) {
        const XmlElement& element = list.Child(current);
        const bool hasKey = !KeyOf(element).isEmpty();
        const bool isChapter = IsChapterName(element.Attribute(u"Name"));
        const QString parentKey = keyOfPlaced(parent);
        const QString parentName = nameOfPlaced(parent);
        for (int index = current + 1; index < count; ++index) {
            // Already placed, by a deeper level or as an orphan.
            if (consumed[index])
                continue;
            const XmlElement& sibling = list.Child(index);
            // An element of another kind ends the search on this level; bills behind it are still
            // reached through firstUnplaced.
            if (!IsBills(sibling))
                return -1;
            const QString key = KeyOf(sibling);
            const QString name = sibling.Attribute(u"Name");
            if (hasKey && key.isEmpty() && IsChapterName(name))
                return -1;
            // A key without "-" has an empty parent key, which equals the key of a parent that has
            // none. So 204 can follow 203 below a chapter without a code.
            if (!key.isEmpty() && (SameText(ParentKeyOf(key), parentKey) || KeyMatchesChapter(key, parentName)))
                return index;
            if (isChapter && IsChapterName(name))
                return index;
        }
        return -1;
    };

    // The first Bills element that no bill has taken yet, in file order.
    int unplaced = 1;
    const auto firstUnplaced = [&] {
        // A consumed mark is never taken back, so the position only moves forward and no stretch
        // is scanned twice.
        while (unplaced < count && (consumed[unplaced] || !IsBills(list.Child(unplaced))))
            ++unplaced;
        return unplaced < count ? unplaced : -1;
    };

    // An open level of the tree. The two numbers count different things: current is an index into
    // the file's list, parent an index into the plan.
    struct Level
    {
        int current;
        int parent;
    };
    std::vector<Level> levels;
    int at = firstUnplaced();
    int parent = -1;
    if (at < 0)
        return plan;
    consumed[at] = true;
    for (;;) {
        const XmlElement& element = list.Child(at);
        const int placed = static_cast<int>(plan.size());
        plan.push_back({&element, parent, FixedIdOf(element)});
        levels.push_back({at, parent});
        // Only the element directly behind this one can open a level below it; further children
        // are then found by continuation.
        const int next = at + 1;
        if (next < count && !consumed[next] && IsBills(list.Child(next))) {
            const QString key = KeyOf(element);
            const QString nextKey = KeyOf(list.Child(next));
            if ((!key.isEmpty() && ParentKeyOf(nextKey) == key) ||
                KeyMatchesChapter(nextKey, element.Attribute(u"Name"))) {
                consumed[next] = true;
                at = next;
                parent = placed;
                continue;
            }
        }
        std::optional<int> found;
        // Climbs from the deepest level. A level without a further bill is dropped for good; one
        // that has a bill is pushed again when that bill is placed.
        while (!found && !levels.empty()) {
            const Level level = levels.back();
            levels.pop_back();
            if (const int index = continuation(level.current, level.parent); index >= 0) {
                found = index;
                parent = level.parent;
            }
        }
        // A bill whose code's parent and chapter the file lacks, such as a leaf in a list of leaves alone, belongs to
        // no bill before it: it goes below bill 1 in its place in the file, and what follows nests below it as usual.
        if (const int orphan = firstUnplaced(); orphan >= 0 && (!found || (parent < 0 && orphan < *found))) {
            // An earlier orphan goes ahead of a bill found only if that bill is at the top too,
            // which keeps the top level in file order. The bill found is not consumed yet and
            // comes up again later. When nothing was found, the orphan is taken in any case, so
            // the loop ends only when no Bills element of the list is left.
            found = orphan;
            parent = -1;
        }
        if (!found)
            return plan;
        at = *found;
        consumed[at] = true;
    }
}

// Changes nothing in the project, so a caller can simply stop on false. In a flat list only the
// siblings are planned, so a Bills element nested in one of them shows up here as left out.
bool TtzslXMLPort::CheckPlan(const BillPlan& plan, const XmlElement& container, int first) const
{
    std::vector<const XmlElement*> elements;
    elements.reserve(plan.size());
    for (const PlannedBill& bill : plan)
        elements.push_back(bill.element);
    if (const XmlElement* left = FirstLeftOut(elements, container, first)) {
        ShowHintMessage(u"操作失败，无法确定XML文件中“%1 %2”在清单中的位置，无法导入！"_s.arg(
            CodeOf(*left), left->Attribute(u"Name")));
        return false;
    }
    if (!CheckNumbers(elements))
        return false;

    // An entry knows its parent but not its children, so the parents are marked in a pass of their
    // own.
    std::vector<bool> hasChildren(plan.size(), false);
    for (const PlannedBill& planned : plan) {
        if (planned.parent >= 0)
            hasChildren[planned.parent] = true;
    }
    for (std::size_t index = 0; index < plan.size(); ++index) {
        const XmlElement& element = *plan[index].element;
        if (hasChildren[index] && HasRows(element)) {
            ShowHintMessage(u"操作失败，XML文件中的“%1 %2”既有子项又套有定额，无法导入！"_s.arg(
                CodeOf(element), element.Attribute(u"Name")));
            return false;
        }
    }
    return true;
}

// A planned bill keeps its fixed number only if no bill that stays in the project has it and no
// earlier planned bill has claimed it. With two elements of key 110, the first keeps the number
// and the second falls back to 0, for a new one. The Excel block passes an empty `leaving`,
// because its old bill is deleted only after the new ones are written.
void TtzslXMLPort::ReleaseTakenIDs(std::vector<BillPlan*> plans, const std::unordered_set<int>& leaving) const
{
    std::unordered_set<int> used;
    for (BillPlan* plan : plans) {
        for (PlannedBill& planned : *plan) {
            if (planned.fixedId == 0)
                continue;
            const bool stays = FindBill(planned.fixedId) && !leaving.contains(planned.fixedId);
            if (stays || !used.insert(planned.fixedId).second)
                planned.fixedId = 0;
        }
    }
}

// Needs a plan that has been through ReleaseTakenIDs, with parents before children:
// ids[planned.parent] is read while the list is still being filled. The result has the IDs in plan
// order, so its front is the first top bill.
std::vector<int> TtzslXMLPort::WriteBills(const BillPlan& plan, int parentId, int nextSiblingId)
{
    TKvBillsData& bills = Project().BillsData();
    std::vector<int> ids(plan.size());
    for (std::size_t index = 0; index < plan.size(); ++index) {
        const PlannedBill& planned = plan[index];
        const XmlElement& element = *planned.element;
        const bool top = planned.parent < 0;
        const int id = planned.fixedId != 0 ? planned.fixedId : bills.NewBillID();
        // Top bills go in front of nextSiblingId, and the others take the last place below their
        // parent, so siblings keep the order of the plan.
        TKvBillsItem* bill = Project().BillsTree().AddItemWithID(id, top ? parentId : ids[planned.parent],
                                                                 top ? nextSiblingId : kNoNode);
        if (!bill)
            throw Error(u"无法添加“%1 %2”。"_s.arg(CodeOf(element), element.Attribute(u"Name")));
        ids[index] = id;
        ReadBillAttributes(element, *bill);
        StepProgress(1, u"正在导入清单：%1 %2 %3"_s.arg(element.Attribute(u"Code"), ListCodeOf(element),
                                                        element.Attribute(u"Name")));
        ImportBillRows(element, *bill);
    }
    return ids;
}

// Each list is optional, and a missing one is passed over. Rations and MultiList items are given
// the same serial number variable, which starts at 1 for every bill; equipment gets none.
void TtzslXMLPort::ImportBillRows(const XmlElement& element, const TKvBillsItem& bill)
{
    TKvRationData& rations = Project().RationData();
    int serialNo = 1;
    if (const XmlElement* list = element.FindChild(u"RationList"))
        rations.ImportRationsXML(bill, ChildrenOf(*list), serialNo);
    if (const XmlElement* list = element.FindChild(u"MultiList"))
        rations.ImportItemsXML(bill, ChildrenOf(*list), serialNo, PickedAs::QuantityPriceItems);
    if (const XmlElement* list = element.FindChild(u"DeviceList"))
        rations.ImportEquipmentXML(bill, ChildrenOf(*list));
    if (const XmlElement* list = element.FindChild(u"DrawingQuantityList"))
        Project().BillsData().DrawingQuantities().ImportDrawings(bill, *list);
    if (const XmlElement* ground = element.FindChild(u"Ground"))
        Project().LeafTrees().ImportGroundXml(bill, *ground);
}

void TtzslXMLPort::Import()
{
    if (!LoadFile(false))
        return;
    // One part of the file with the fixed bill that it fills. The header element stands for that
    // bill itself, and the plan holds only what goes below it.
    struct Part
    {
        int billId;
        const XmlElement* header;
        BillPlan plan;
        QString progress;
        /// Where the Bills elements of the plan begin: the siblings after the header in a flat list, else its
        /// children.
        const XmlElement* container;
        int first;
    };
    std::vector<Part> parts;
    if (IsGcl()) {
        // The search for left-out bills starts one past the header, which is not in the plan and
        // would otherwise be reported.
        parts.push_back({FixedBill::BuildingWorks, FirstBills(), PlanFlatBills(), u"正在导入清单、定额、图纸算量..."_s,
                         FirstBills()->Parent(), FirstBillsIndex() + 1});
    } else {
        const auto nested = [this](int billId, const XmlElement& header, const QString& progress) {
            const int first = FirstChildIndex(header);
            return Part{billId, &header, PlanNestedBills(header, first), progress, &header, first};
        };
        parts.push_back(nested(FixedBill::BuildingWorks, *FirstBills(), u"正在导入项目节、定额、图纸算量..."_s));
        const QString messages[] = {u"正在导入土地..."_s, u"正在导入第三部分..."_s, u"正在导入第四部分..."_s};
        // Parts, bill numbers and messages are matched by position, so there may be at most three
        // budget parts, the length of both arrays.
        for (std::size_t index = 0; index < BudgetParts().size(); ++index)
            parts.push_back(nested(kBudgetPartBills[index], *BudgetParts()[index], messages[index]));
    }
    std::unordered_set<int> leaving;
    std::vector<BillPlan*> plans;
    for (Part& part : parts) {
        // The header is not in its plan, so its numbers are checked separately. A refusal at any
        // part returns before the project is touched.
        if (!CheckNumbers({{part.header}}) || !CheckPlan(part.plan, *part.container, part.first))
            return;
        if (const TKvBillsItem* bill = FindBill(part.billId)) {
            // Everything below the filled bill will be deleted, which frees those numbers; the
            // filled bill stays and keeps its own.
            for (const TKvBillsItem* below : bill->Descendants())
                leaving.insert(below->ID());
        }
        // The pointer holds because no part is added to the vector after this.
        plans.push_back(&part.plan);
    }
    // One call for all parts together, so that two parts cannot both claim the same number.
    ReleaseTakenIDs(plans, leaving);

    const TKvWaitCursor wait;
    const ProgressScope progress(100, u"导入算量XML文件"_s);
    const RealTimeCalcPause pause(Project());
    TKvBillsData& bills = Project().BillsData();
    UndoStep step(Project().OpManager(), u"导入算量XML文件"_s);
    // All parts are emptied before any is filled. A new bill in one part may use a number that an
    // old bill below another part still has, since ReleaseTakenIDs counted all of them as gone.
    for (const Part& part : parts) {
        if (TKvBillsItem* bill = FindBill(part.billId))
            Project().BillsTree().DeleteChildren(bill);
    }
    bills.CalculateAll();
    {
        // The lock ends with this block, before the recalculation and the notice about the current
        // bill.
        const TKvBillsData::CurrentChangeLock lock(bills);
        for (const Part& part : parts) {
            TKvBillsItem* bill = FindBill(part.billId);
            // Without the fixed bill in the project, its part of the file is skipped.
            if (!bill)
                continue;
            if (IsGcl())
                StepProgress(10, part.progress);
            ReadBillAttributes(*part.header, *bill);
            if (!IsGcl())
                StepProgress(10, part.progress);
            WriteBills(part.plan, bill->ID());
        }
    }
    StepProgress(60, u"正在全局造价计算..."_s);
    bills.CalculateAll();
    // The bills were written while no one was told of the current one: the rations pane follows it only now.
    bills.CurrentBillChanged(bills.GetCurrentBillID());
}

} // namespace kovalt
