/*
 * Reads a bill's level out of the form of its code, places pasted rows by that level, and
 * renumbers, lengthens or shortens codes in the table. GetCodeLevel is the base for the placing
 * and for the code path; a bills project follows other rules there and in the renumbering than the
 * remaining types. Changes to many rows run inside a BulkUpdate on the bills table. The last
 * methods list chapters for a menu and find the fixed bill that precedes another.
 */
#include "foundation/ascii.h"
#include "foundation/codes/code_parts.h"
#include "foundation/text/input_filters.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

namespace {

// Results of GetCodeLevel, compared with a bill's LevelBand. They also serve as depths in the
// tree, so the values must keep matching Level().
constexpr int kChapterLevel = 1;
constexpr int kItemLevel = 2;
constexpr int kSubItemLevel = 3;

bool ContinuesCodeOf(const QString& code, const TKvBillsItem& item)
{
    // The dash keeps 1-10 from passing as a continuation of 1-1, while 1-1-2 does continue it.
    return code.startsWith(item.GetCode() + u'-');
}

bool IsChapterOrAbove(const TKvBillsItem& item)
{
    return item.Level() <= kChapterLevel;
}

/// The bill behind which a pasted row goes; null when it goes below the current bill.
const TKvBillsItem* PredecessorOf(const QString& code, int level, const TKvBillsItem& current,
                                  const TKvBillsItem* anchor)
{
    // A current bill of a higher rank takes the row as a child, and so does a bill whose code the
    // new item code continues.
    if (current.LevelBand() < level || (level == kItemLevel && ContinuesCodeOf(code, current)))
        return nullptr;
    const TKvBillsItem* item = &current;
    if (level == kChapterLevel) {
        while (item->LevelBand() != kChapterLevel && !IsChapterOrAbove(*item))
            item = item->Parent();
    } else if (level == kItemLevel && item != anchor) {
        // The climb does not go above the anchor's level. It also stops below a chapter or below a
        // parent whose code the new one continues: from 1-1-2 under 1-1, the code 1-1-3 goes
        // behind 1-1-2.
        const int topLevel = anchor ? anchor->Level() : 0;
        while (item->Parent() && !IsChapterOrAbove(*item->Parent()) && !ContinuesCodeOf(code, *item->Parent()) &&
               item->Parent()->Level() >= topLevel)
            item = item->Parent();
    }
    return item;
}

/// a to z, then aa, ab…
QString Letters(int index)
{
    constexpr int kLetters = 26;
    // The 1 is subtracted because no letter stands for zero: 25 gives z, 26 gives Letters(0) and
    // then a, so aa, and 702 gives aaa.
    return (index < kLetters ? QString() : Letters(index / kLetters - 1)) + QChar(u'a' + index % kLetters);
}

/// The bill, the siblings after it, and all below them.
auto RowsFrom(const TKvBillsItem& first)
{
    const TlmIDTreeNode& parent = *first.ParentOrRoot();
    const std::span rows = first.Tree().Nodes();
    // A top-level bill has no parent to end at, so its range runs to the end of the tree.
    // Otherwise, with the bill at row 6 and the parent's last descendant at row 9, the end is 10
    // and four rows are returned.
    const int end = first.Parent() ? parent.LastDescendant()->FlatIndex() + 1 : static_cast<int>(rows.size());
    return NodesAs<TKvBillsItem>(rows.subspan(first.FlatIndex(), end - first.FlatIndex()));
}

} // namespace

QString TKvBillsData::GetBillFullCode(int id) const
{
    const TKvBillsItem* item = GetBillsTree().FindItem(id);
    return item ? item->GetFullCode() : QString();
}

QString TKvBillsData::GetBillCaption(int id) const
{
    const TKvBillsItem* item = id == kNoNode ? GetCurrentBill() : GetBillsTree().FindItem(id);
    return item ? ReplaceInvalidFileNameChars(item->GetFullCode() + u' ' + item->GetName()) : QString();
}

QString TKvBillsData::GetCodePath(int id) const
{
    QString path;
    // Climbs through sub-items up to and including the first code of another level: -a below 203-1
    // in a bills project gives 203-1-a.
    for (const TKvBillsItem* item = GetBillsTree().FindItem(id); item; item = item->Parent()) {
        path.prepend(Trim(item->GetCode()));
        if (GetCodeLevel(item->GetCode()) != kSubItemLevel)
            break;
    }
    return path;
}

int TKvBillsData::GetCodeLevel(const QString& code) const
{
    const QString text = Trim(code);
    if (!m_project.IsBillsProject())
        return text.startsWith(u'-') ? kSubItemLevel : HasDash(text) ? kItemLevel : kChapterLevel;
    if (text.isEmpty() || text.contains(u'章'))
        return kChapterLevel;
    const auto isDigit = [](QChar character) { return ascii::IsDigit(character.unicode()); };
    // 203-1 is an item, while -a and 20 are sub-items. The size is tested first because first(3)
    // needs three characters.
    return text.size() >= 3 && std::ranges::all_of(text.first(3), isDigit) ? kItemLevel : kSubItemLevel;
}

TKvBillsItem* TKvBillsData::InsertBillByCode(const TKvBillsItem* anchor, const QString& code)
{
    const TKvBillsItem* current = GetCurrentBill();
    if (!current || (m_project.IsBillsProject() && !current->IsUnderBill(FixedBill::Chapters)))
        return nullptr;
    const int level = GetCodeLevel(code);
    const TKvBillsItem* before = PredecessorOf(code, level, *current, anchor);
    TKvBillsItem* item = before ? GetBillsTree().AddItem(before->ParentID(), before->NextSiblingID())
                                : GetBillsTree().AddItem(current->ID());
    // PredecessorOf reads this band when a later row is placed from this bill.
    if (item)
        item->SetLevelBand(level);
    return item;
}

void TKvBillsData::RenumberSubtreeCodes(TKvBillsItem* item)
{
    const bool isBillsProject = m_project.IsBillsProject();
    const BulkUpdate bulk(Module().lmsBills());
    for (const TKvBillsItem* row :
         NodesAs<TKvBillsItem>(item ? item->TlmIDTreeNode::Descendants() : GetBillsTree().TlmIDTree::Nodes())) {
        // Rows nearer the root keep their codes. The first sibling gets -a or 1, the 28th -ab or
        // 28.
        if (row->Level() >= (isBillsProject ? kSubItemLevel : kItemLevel))
            row->Record().SetCode(isBillsProject ? u'-' + Letters(row->Index()) : QString::number(row->Index() + 1));
    }
}

void TKvBillsData::NumberChildCodes(TKvBillsItem& item, const QString& prefix, const QString& start)
{
    const qint64 first = StrToIntDef(start, 0);
    const BulkUpdate bulk(Module().lmsBills());
    for (const TKvBillsItem* child : item.Children()) {
        // The width of the start text is kept: prefix 1- and start 08 give 1-08, 1-09, 1-10. A
        // child with a B_Code is skipped but still uses up its number, as Index counts it.
        if (child->GetB_Code().isEmpty())
            child->Record().SetCode(prefix + PadLeftZeros(QString::number(first + child->Index()), int(start.size())));
    }
}

void TKvBillsData::ToggleFullCodes()
{
    const TKvBillsItem* second = GetBillsTree().GetItem(1);
    if (!second)
        return;
    const BulkUpdate bulk(Module().lmsBills());
    for (const TKvBillsItem* item : RowsFrom(*second)) {
        if (m_project.IsBillsProject() && item->HasChildren())
            continue;
        const QString fullCode = item->GetFullCode();
        // Decided row by row, so one call can shorten some codes and lengthen others.
        item->Record().SetCode(item->GetCode() == fullCode ? item->GetCodeWithinParent() : fullCode);
    }
}

void TKvBillsData::RefreshCodeIDs()
{
    if (TKvBillsItem* first = GetBillsTree().FirstNode())
        RefreshSubtreeCodeIDs(*first);
}

// Goes on past the bill's own subtree to the siblings after it and their descendants, which is how
// RefreshCodeIDs reaches the whole tree from the first node. A bill without a code keeps its
// CodeID.
void TKvBillsData::RefreshSubtreeCodeIDs(TKvBillsItem& item)
{
    const BulkUpdate bulk(Module().lmsBills());
    for (const TKvBillsItem* row : RowsFrom(item)) {
        if (!row->GetCode().isEmpty())
            row->Record().SetCodeID(ExtractAfterLastDash(row->GetCode()));
    }
}

std::vector<TKvBillsData::NamedBill> TKvBillsData::FillTopChildList() const
{
    std::vector<NamedBill> bills;
    if (const TKvBillsItem* first = GetBillsTree().FirstNode()) {
        for (const TKvBillsItem* child : first->Children())
            bills.push_back({child->ID(), child->GetName()});
    }
    return bills;
}

std::vector<TKvBillsData::NamedBill> TKvBillsData::ListChapterMenu() const
{
    if (m_project.IsBillsProject())
        return FillTopChildList();
    std::vector<NamedBill> bills;
    for (const TKvBillsItem* part : GetBillsTree().TopLevelNodes()) {
        // Taken before the push, after which the list is no longer empty. The first part's
        // children follow it directly: parts A and B, with x and y below A, come out as A, x, y,
        // B.
        const bool first = bills.empty();
        bills.push_back({part->ID(), part->GetName()});
        if (first) {
            for (NamedBill& item : FillTopChildList())
                bills.push_back({item.id, std::move(item.name), 1});
        }
    }
    return bills;
}

int TKvBillsData::PreviousFixedRootID(int id) const
{
    static constexpr int kBillsOrder[] = {1, 2, 3, 4, 11, 28, 8, 44, 45, 39, 9};
    static constexpr int kBudgetOrder[] = {1, 2, 3, 4, 5, 6, 7, 9, 8};
    const std::span<const int> order = m_project.IsBillsProject() ? std::span<const int>(kBillsOrder) : kBudgetOrder;
    // Walks back to the nearest bill that exists: in a bills project, 28 tries 11, then 4, 3 and
    // 2. If none is found, the first ID, 1, is returned without a lookup.
    for (int position = IndexOfInteger(id, order) - 1; position > 0; --position) {
        if (Module().FindRecordByID(order[position]))
            return order[position];
    }
    return order.front();
}

} // namespace kovalt
