#pragma once

#include <QString>

// Two commands of the bills page over several bills at once: replacing a bill's texts wherever they recur, and the
// link between two rows that the page can jump along.

namespace kovalt {

class TKvBillsItem;
class TKvProject;

/// The code (`B_Code` in a bills budget, else `Code`), name and unit of a bill.
struct BillTexts
{
    QString code;
    QString name;
    QString units;

    bool operator==(const BillTexts&) const = default;
};

BillTexts TextsOfBill(const TKvProject& project, const TKvBillsItem& bill);
/// Case does not matter.
bool SameBillTexts(const BillTexts& a, const BillTexts& b);

/// Every bill with the texts of `from`, in any case, gets those of `to`, as one undo step "批量替换清单数据". Locked
/// bills refuse such edits and keep theirs. Nothing happens when the two are the same. Gives how many changed.
int BatchReplaceBills(TKvProject& project, const BillTexts& from, const BillTexts& to);

/// The bill linked to this one by `RelateBillID`, if it is still in the tree.
TKvBillsItem* RelatedRowOf(const TKvBillsItem& bill);
/// Links the two rows both ways, as one undo step "关联行". A bill that was linked to another lets go of it.
void RelateRows(TKvBillsItem& bill, TKvBillsItem& other);
/// Undoes the link on both rows, as one undo step "取消关联".
void UnrelateRow(TKvBillsItem& bill);

} // namespace kovalt
