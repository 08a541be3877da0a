/*
 * Spreads the quantity of one apportioned item over chosen leaf bills by percentages and books a
 * ration on each. On construction it takes a snapshot of the bill tree, indexed by flat row, with
 * the ticks in a parallel list, and restores the earlier choice from the item's status text. A
 * change of ticks rebuilds the list of accepting bills and then their percentages, which depend on
 * the basis. Confirm writes the shares and stores the status text that the next run loads. The
 * tree must keep its rows while a run is alive, as they are looked up by position.
 */
#include "model/apportionment/apportion_run.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/formulas/exprs_data.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

namespace {

constexpr int kPercentDigits = 3;
constexpr int kRatioDigits = 3;
constexpr QStringView kEntrySeparator = u"; ";

enum class CalcFlag { AmountFormula = 1, UnitPriceFormula = 2 };

double RoundedTo(int digits, Extended x)
{
    return static_cast<double>(RoundExtendedTo(-digits, RoundMode::Nearest, x));
}

struct StatusEntry
{
    int billId;
    double percent;
};

// "12:40%". A damaged entry reads as nothing, as an entry of a deleted bill does.
std::optional<StatusEntry> ParseEntry(QStringView entry)
{
    const qsizetype colon = entry.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    bool isNumber = false;
    const int billId = entry.left(colon).trimmed().toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // The last character is cut off unread, so an entry must end with "%". In "12:40%" the colon
    // is at 2 and 6 - 2 - 2 = 2 characters are taken, "40".
    const QStringView percentText = entry.mid(colon + 1, entry.size() - colon - 2).trimmed();
    const std::optional<Extended> percent = TryStrToFloat(percentText);
    if (!percent)
        return std::nullopt;
    return StatusEntry{billId, static_cast<double>(*percent)};
}

bool LockedByRecord(const TKvBillsRecord& record, bool fixedBills)
{
    // The lock of the record counts only when the project's bills are fixed, but a bill with one
    // of the two formula flags is locked in any case.
    const int calcFlag = record.CalcFlag();
    return (fixedBills && record.Locked()) || calcFlag == static_cast<int>(CalcFlag::AmountFormula) ||
           calcFlag == static_cast<int>(CalcFlag::UnitPriceFormula);
}

AcceptingBill RowOf(const TKvBillsItem& bill)
{
    return {.billId = bill.ID(), .treeRow = bill.FlatIndex()};
}

// Throws for an unknown id, so that the constructor can bind its reference and the run never
// exists without an item.
TKvFTBillsRecord& FTBillOf(const TKvProject& project, int id)
{
    TKvFTBillsRecord* bill = project.FTBillsData().FindFTBill(id);
    if (!bill)
        throw Error(u"没有分摊项 %1"_s.arg(id));
    return *bill;
}

} // namespace

/// The lock rule for a walk over many bills: the setting and the bills priced by a formula are read once.
class ApportionRun::LockRule
{
public:
    explicit LockRule(const TKvProject& project)
        : m_fixedBills(project.Property().IsFixedBillsFile())
    {
        const TKvExprsData& exprs = project.ExprsData();
        for (const ExprKind kind : {ExprKind::Amount, ExprKind::UnitPrice}) {
            for (const TKvExprsRecord& formula : exprs.ListExprs(ExprOwner::Bill, kind))
                m_formulaBills.push_back(formula.RecdID());
        }
        // Locks searches by halves and needs the ids in order. A bill with both kinds of formula
        // is in the list twice, which does no harm.
        std::ranges::sort(m_formulaBills);
    }

    bool Locks(const TKvBillsItem& bill) const
    {
        return LockedByRecord(bill.Record(), m_fixedBills) || std::ranges::binary_search(m_formulaBills, bill.ID());
    }

private:
    bool m_fixedBills;
    std::vector<int> m_formulaBills;
};

ApportionRun::ApportionRun(TKvProject& project, int ftBillId)
    : m_project(project)
    , m_ftBill(FTBillOf(project, ftBillId))
    , m_basis(ApportionBasis::BillAmount)
    , m_rows(ReadBillRows(project))
    , m_ticked(m_rows.size())
{
    // Only a stored mode above BillAmount and up to Custom is taken over; any other number leaves
    // BillAmount. Loading comes last, since it ticks rows of the snapshot. The percentages it
    // reads are not calculated anew, so the saved ones stand until the basis or the ticks change.
    const int mode = m_ftBill.FTMode();
    if (mode > static_cast<int>(ApportionBasis::BillAmount) && mode <= static_cast<int>(ApportionBasis::Custom))
        m_basis = static_cast<ApportionBasis>(mode);
    LoadAccepters(m_ftBill.Accepter());
}

void ApportionRun::SetBasis(ApportionBasis basis)
{
    // Must come before the change of basis. Under BillAmount the rows hold no percentages of their
    // own, and this writes them down, so that Custom starts from the figures last in force.
    KeepPercents();
    m_basis = basis;
    CalcPercents();
}

std::vector<ApportionRun::BillRow> ApportionRun::ReadBillRows(const TKvProject& project)
{
    const LockRule locks(project);
    std::vector<BillRow> rows;
    rows.reserve(static_cast<std::size_t>(project.BillsTree().Count()));
    // The rows must come in the order of FlatIndex, because that is how the rest of the class
    // finds them.
    for (const TKvBillsItem* bill : project.BillsTree().Nodes()) {
        rows.push_back({.billId = bill->ID(),
                        .leaf = bill->IsLeaf(),
                        .locked = locks.Locks(*bill),
                        .amount = bill->GetTotalPriceValue()});
    }
    return rows;
}

bool ApportionRun::IsLocked(const TKvBillsItem& bill) const
{
    const auto row = static_cast<std::size_t>(bill.FlatIndex());
    return row < m_rows.size() && m_rows[row].locked;
}

bool ApportionRun::CanSelect(const TKvBillsItem& bill) const
{
    // The shares go to the works themselves, which the first top-level bill holds; the later ones sum it up.
    const TKvBillsItem* works = m_project.BillsTree().FirstNode();
    return works && (&bill == works || bill.IsDescendantOf(works)) && !IsLocked(bill);
}

bool ApportionRun::IsSelected(const TKvBillsItem& bill) const
{
    const auto row = static_cast<std::size_t>(bill.FlatIndex());
    return row < m_ticked.size() && m_ticked[row];
}

void ApportionRun::Mark(const TKvBillsItem& bill, bool selected)
{
    m_ticked[bill.FlatIndex()] = selected;
}

void ApportionRun::SetSelected(const TKvBillsItem& bill, bool selected)
{
    if (!CanSelect(bill))
        return;
    Mark(bill, selected);
    // Bills below follow their parent directly in the flat order: for one at row 4 with 3
    // descendants the range is rows 5 to 7, with 8 as the excluded end.
    Rebuild({.firstRow = bill.FlatIndex() + 1,
             .endRow = bill.FlatIndex() + 1 + bill.DescendantCount(),
             .selected = selected});
    // The rebuilt rows have no percentages, not even typed ones, so they must be calculated here.
    // Under Custom nothing is calculated and all read 0 until SetPercent is called.
    CalcPercents();
}

void ApportionRun::RemoveAccepter(int row)
{
    if (row < 0 || row >= static_cast<int>(m_accepters.size()))
        return;
    // Goes through the tick, so the list is rebuilt and the remaining rows get new percentages.
    // Row numbers taken before the call no longer hold.
    if (const TKvBillsItem* bill = m_project.BillsTree().FindItem(m_accepters[row].billId))
        SetSelected(*bill, false);
}

QString ApportionRun::CodeOf(const AcceptingBill& row) const
{
    return m_project.BillsData().GetBillFullCode(row.billId);
}

QString ApportionRun::NameOf(const AcceptingBill& row) const
{
    const TKvBillsItem* bill = m_project.BillsTree().FindItem(row.billId);
    return bill ? bill->GetName() : QString();
}

void ApportionRun::LoadAccepters(const QString& status)
{
    const TKvBillsTree& tree = m_project.BillsTree();
    for (const QString& entry : status.split(u';', Qt::SkipEmptyParts)) {
        const std::optional<StatusEntry> parsed = ParseEntry(QStringView(entry).trimmed());
        const TKvBillsItem* bill = parsed ? tree.FindItem(parsed->billId) : nullptr;
        // Skips damaged entries and those whose bill is gone, without touching the other
        // percentages.
        if (!bill)
            continue;
        AcceptingBill row = RowOf(*bill);
        row.percent = parsed->percent;
        m_accepters.push_back(std::move(row));
        Mark(*bill, true);
    }
    // Puts the rows in tree order, the same that Rebuild gives, whatever the order of the text.
    std::ranges::stable_sort(m_accepters, {}, &AcceptingBill::treeRow);
}

// One pass over the rows of the works both ticks the bills below and lists the ticked leaves. A row's tick is set
// before the row is looked at, so the list is the one that would follow the ticking.
void ApportionRun::Rebuild(const Ticking& ticking)
{
    m_accepters.clear();
    // The old total belongs to the old list. At zero, PercentOf gives 0 for rows without a stored
    // percentage.
    m_amountTotal = Currency{};
    const TKvBillsItem* works = m_project.BillsTree().FirstNode();
    if (!works)
        return;
    const int endOfWorks = works->FlatIndex() + 1 + works->DescendantCount();
    for (int row = works->FlatIndex(); row < endOfWorks; ++row) {
        const BillRow& bill = m_rows[row];
        // Below a bill that may be ticked only the lock rule holds: they lie in the works, as it does.
        if (row >= ticking.firstRow && row < ticking.endRow && !bill.locked)
            m_ticked[row] = ticking.selected;
        if (bill.leaf && m_ticked[row])
            m_accepters.push_back({.billId = bill.billId, .treeRow = row});
    }
}

// A stored percentage wins. Otherwise it is worked out on demand from the snapshot: 250 of a total
// of 750 gives 33.333. The test for zero keeps the division from failing.
double ApportionRun::PercentOf(const AcceptingBill& row) const
{
    if (row.percent)
        return *row.percent;
    if (m_amountTotal == Currency{})
        return 0;
    return RoundedTo(kPercentDigits, m_rows[row.treeRow].amount.ToExtended() / m_amountTotal.ToExtended() * 100);
}

void ApportionRun::KeepPercents()
{
    for (AcceptingBill& row : m_accepters)
        row.percent = PercentOf(row);
    // Only after the loop, as PercentOf still divides by the total there.
    m_amountTotal = Currency{};
}

void ApportionRun::CalcPercents()
{
    switch (m_basis) {
    case ApportionBasis::BillAmount: {
        Currency total;
        for (const AcceptingBill& row : m_accepters)
            total += m_rows[row.treeRow].amount;
        // Without amounts the rows keep what they had.
        if (total == Currency{})
            return;
        // Stored percentages would hide the amounts in PercentOf, so they are cleared and only the
        // total is kept.
        for (AcceptingBill& row : m_accepters)
            row.percent.reset();
        m_amountTotal = total;
        return;
    }
    case ApportionBasis::ConcreteQuantity: {
        std::vector<double> quantities;
        quantities.reserve(m_accepters.size());
        double total = 0;
        // emplace_back returns the new element, so each quantity is fetched once, kept for the
        // second loop and summed here.
        for (const AcceptingBill& row : m_accepters)
            total += quantities.emplace_back(m_project.GLJData().GetBillConcreteQuantity(row.billId).ToDouble());
        // Each row is rounded by itself: quantities 2 and 4 give 33.333 and 66.667, but three
        // equal ones give 33.333 each and 99.999 together.
        for (std::size_t i = 0; i < m_accepters.size(); ++i)
            m_accepters[i].percent = total == 0 ? 0 : RoundedTo(kPercentDigits, Extended(quantities[i]) / total * 100);
        return;
    }
    case ApportionBasis::Custom:
        return;
    }
}

bool ApportionRun::SetPercent(int row, const QString& text)
{
    if (row < 0 || row >= static_cast<int>(m_accepters.size()))
        return false;
    const QString trimmed = text.trimmed();
    // A blank text means 0. One that is no number is refused and the row keeps its percentage. The
    // other rows are not adjusted, and the sum is not checked.
    const std::optional<Extended> percent = trimmed.isEmpty() ? Extended(0) : TryStrToFloat(trimmed);
    if (!percent)
        return false;
    m_accepters[row].percent = static_cast<double>(*percent);
    return true;
}

QString ApportionRun::StatusText() const
{
    QStringList entries;
    for (const AcceptingBill& row : m_accepters) {
        // Bills at 0 are left out, so they are not ticked when the text is loaded again. The form
        // must stay the one that ParseEntry reads.
        if (const double percent = PercentOf(row); percent != 0)
            entries << u"%1:%2%"_s.arg(row.billId).arg(FloatToStr(percent));
    }
    return entries.join(kEntrySeparator);
}

void ApportionRun::ApportionTo(const AcceptingBill& row)
{
    TKvRationData& rations = m_project.RationData();
    // The ratio is rounded again, to three digits of the fraction: 33.333% becomes 0.333, so a
    // quantity of 100 gives 33.3, and at a unit price of 12 an amount of 399.6.
    const double ratio = RoundedTo(kRatioDigits, Extended(PercentOf(row)) / 100);
    const double quantity = m_ftBill.Quantity() * ratio;
    const Currency unitPrice = Currency::FromFloat(m_ftBill.UnitPrice());
    const Currency amount = Currency::FromFloat(unitPrice.ToExtended() * quantity);
    const int serialNo = rations.NextSerialNo(row.billId);
    rations.NewItemRecord([&](TKvRationRecord& share) {
        share.SetBillsItemID(row.billId);
        share.SetSerialNo(serialNo);
        share.SetName(m_ftBill.Name());
        share.SetUnit(m_ftBill.Units());
        share.SetQuantity(quantity);
        share.SetUnitDirectFee(unitPrice);
        share.SetBuildingFee(amount);
        share.SetFTBillsItemID(m_ftBill.ID());
    });
    m_project.FTBillsData().AddDetailRow(m_ftBill.ID(), row.billId, amount.ToDouble(), ratio, NameOf(row), CodeOf(row));
}

QString ApportionRun::Confirm()
{
    const UndoStep step(m_project.OpManager(), u"执行分摊\"%1\""_s.arg(m_ftBill.Name()));
    TKvFTBillsData& apportionment = m_project.FTBillsData();
    const int id = m_ftBill.ID();
    // Earlier shares go before new ones are written, or a second run would add to the first. The
    // percentages do not shift with this, because they rest on the amounts read at construction.
    apportionment.CancelFT(id);
    for (const AcceptingBill& row : m_accepters) {
        if (PercentOf(row) != 0)
            ApportionTo(row);
    }
    const QString status = StatusText();

    if (m_project.IsRealTimeCalc()) {
        m_project.BillsData().CalculateAll(Side::Budget, WithRations::Yes);
        SetMainStatusProgress(0);
    }
    apportionment.lmvFTBills().GotoRecord(&m_ftBill);
    apportionment.RefreshDetailSums();
    apportionment.SetFTMode(id, m_basis);
    if (m_project.RationData().IsApportionMode())
        m_project.RationData().FilterByBill(id);

    const RecordEdit edit(m_ftBill);
    // With no percentage other than 0 the status is empty, no share was written, and the item
    // counts as not apportioned.
    m_ftBill.SetAlreadyFT(!status.isEmpty());
    m_ftBill.SetAccepter(status);
    return status;
}

} // namespace kovalt
