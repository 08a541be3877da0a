#pragma once

#include "model/apportionment/ft_records.h"
#include "platform/currency.h"

#include <QString>

#include <optional>
#include <vector>

namespace kovalt {

class TKvBillsItem;
class TKvProject;

/// A bill that takes a share of an apportionment bill.
struct AcceptingBill
{
    int billId = 0;
    /// Its place in the bills tree, which orders the list.
    int treeRow = 0;
    /// Percent of the apportionment bill as typed or stored; without it the basis gives the row's share.
    std::optional<double> percent;
};

/// One run of the apportion dialog: which bills take a share of an apportionment bill, and how much of it. Nothing
/// changes in the project until Confirm; the bills, their tree and their locks stay as they are while the modal dialog
/// is open.
class ApportionRun
{
public:
    /// The status is the `Accepter` text of the last run; entries that name no bill, or do not read, are dropped.
    ApportionRun(TKvProject& project, int ftBillId);

    TKvProject& Project() const { return m_project; }
    const TKvFTBillsRecord& FTBill() const { return m_ftBill; }
    ApportionBasis Basis() const { return m_basis; }
    /// Recomputes the percentages by the new basis.
    void SetBasis(ApportionBasis basis);

    /// Bills priced by a formula, and locked bills of a fixed-bills file, take no share. Only the bills under the first
    /// top-level bill take any.
    bool CanSelect(const TKvBillsItem& bill) const;
    /// What the column "锁定" shows.
    bool IsLocked(const TKvBillsItem& bill) const;
    bool IsSelected(const TKvBillsItem& bill) const;
    /// With every selectable bill below it; then lists the ticked leaves again.
    void SetSelected(const TKvBillsItem& bill, bool selected);
    /// Unticks the bill of that row, with its subtree.
    void RemoveAccepter(int row);

    const std::vector<AcceptingBill>& Accepters() const { return m_accepters; }
    /// The bill's full code and name, which the list shows. A tick lists thousands of bills, so they are read only
    /// for the rows that are shown or confirmed.
    QString CodeOf(const AcceptingBill& row) const;
    QString NameOf(const AcceptingBill& row) const;
    /// Percent of the apportionment bill that the row takes; 0 gives no share. Under the first basis it is worked out
    /// when it is asked for, as the code and name are.
    double PercentOf(const AcceptingBill& row) const;
    /// What the user types under every basis. False when it is not a number.
    bool SetPercent(int row, const QString& text);
    /// "12:40%; 15:60%"
    QString StatusText() const;

    /// Replaces the earlier shares of the apportionment bill with new ones, as one undo step, and gives the status.
    QString Confirm();

private:
    class LockRule;
    /// What a tick reads of a bill, taken for every row of the tree when the dialog opens: a tick of the works reads
    /// thousands of them, and these lie side by side where the bills and their records do not.
    struct BillRow
    {
        int billId = 0;
        bool leaf = false;
        bool locked = false;
        /// What the first basis shares by.
        Currency amount;
    };
    /// The rows of the tree below a ticked bill, which take its tick unless they are locked.
    struct Ticking
    {
        int firstRow;
        int endRow;
        bool selected;
    };
    static std::vector<BillRow> ReadBillRows(const TKvProject& project);
    void LoadAccepters(const QString& status);
    /// Ticks the bills below and lists the ticked leaves of the works again.
    void Rebuild(const Ticking& ticking);
    void CalcPercents();
    /// Gives every row the percent that it shows, before the basis changes.
    void KeepPercents();
    void Mark(const TKvBillsItem& bill, bool selected);
    void ApportionTo(const AcceptingBill& row);

    TKvProject& m_project;
    TKvFTBillsRecord& m_ftBill;
    ApportionBasis m_basis;
    // By row of the bills tree, as the columns of ticks and locks show them.
    std::vector<BillRow> m_rows;
    std::vector<bool> m_ticked;
    std::vector<AcceptingBill> m_accepters;
    /// What the rows' amounts add up to while they share by amount, or zero.
    Currency m_amountTotal;
};

} // namespace kovalt
