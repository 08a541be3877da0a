/*
 * Pastes a table of rows into the bills, over existing ones or as new ones, as one undo step.
 * Real-time calculation is off while SheetPaste pairs rows with bills and writes the cells; the
 * IDs it returns then drive one calculation from the rations up to the totals. Bills created for
 * the sheet skip its blank cells, whereas existing bills take them over.
 */
#include "model/bills/page/sheet_paste.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/money.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/editing/text_rules.h"
#include "model/bills/page/bill_entry.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <optional>

namespace kovalt {

namespace {

// Smaller pastes run without a progress display.
constexpr int kRowsWorthProgress = 5;

bool IsQuantity(const QString& field)
{
    return field == u"Quantity" || field.startsWith(u"DesignQuantity");
}

/// Grids and spreadsheets copy a figure as they show it.
QString WithoutGrouping(const QString& field, QString text)
{
    // Wants full groups of three: "1,234.50" becomes 1234.50, while "1,23" stays as it is.
    static const QRegularExpression kGrouped(uR"(^\s*-?\d{1,3}(,\d{3})+(\.\d*)?\s*$)"_s);
    // Names and codes may contain such commas legitimately, so only quantity and price fields are
    // changed.
    const bool isFigure = IsQuantity(field) || field.endsWith(u"Price");
    return isFigure && kGrouped.match(text).hasMatch() ? text.remove(u',') : text;
}

/// First gives every row its bill, and only then writes the cells: a chapter's total must not be taken for a typed
/// amount, which would keep its items out.
class SheetPaste
{
public:
    // The targets point into the rows of the sheet, which must therefore outlive this object.
    SheetPaste(TKvProject& project, const BillSheet& sheet, PasteChoice choice)
        : m_project(project)
        , m_tree(project.BillsTree())
        , m_sheet(sheet)
        , m_choice(choice)
    {
    }

    /// The IDs of the bills that were written.
    std::vector<int> Run()
    {
        m_choice.position == PastePosition::TextOnly ? FindExistingBills() : CreateBills();
        std::vector<int> ids;
        for (const Target& target : m_targets) {
            WriteRow(target);
            ids.push_back(target.bill->ID());
            StepProgress(1, u"已完成%1行。"_s.arg(ids.size()));
        }
        return ids;
    }

private:
    // One row with the bill it goes to; `isNew` decides whether blank cells are skipped or
    // written.
    struct Target
    {
        TKvBillsItem* bill;
        const QStringList* cells;
        bool isNew;
    };

    void FindExistingBills()
    {
        int position = m_sheet.firstRow;
        for (const QStringList& cells : m_sheet.rows) {
            // Past the last bill there is none, and the remaining rows are dropped.
            TKvBillsItem* bill = m_tree.GetItem(position);
            // A fixed bill must not be overwritten. Where rows may be added, a new bill is put in
            // after the node before it and takes the row instead.
            const bool isNew = bill && bill->ID() <= FixedBill::HighestID && !HasFixedRows(m_project);
            if (isNew)
                bill = AddAfter(bill->PrevNode());
            if (!bill)
                return;
            // In a project with fixed rows the fixed bill is passed over, and the row that met it
            // is lost.
            if (bill->ID() > FixedBill::HighestID)
                m_targets.push_back({bill, &cells, isNew});
            // Taken from the bill itself, since an insertion may have moved the positions.
            position = bill->FlatIndex() + 1;
        }
    }

    TKvBillsItem* AddAfter(TKvBillsItem* bill)
    {
        if (!bill)
            return nullptr;
        bill->MakeCurrent();
        return m_tree.AddItem(bill->ParentID(), bill->NextSiblingID());
    }

    void CreateBills()
    {
        TKvBillsItem* current = m_tree.CurrentItem();
        if (!current || !AcceptsRows(*current))
            return;
        const bool isChild = m_choice.position == PastePosition::Child;
        // The bill after which the rows go: the last child, the previous sibling or the current
        // bill itself.
        TKvBillsItem* anchor = isChild                                      ? current->LastChild()
                               : m_choice.position == PastePosition::Before ? current->PrevSibling()
                                                                            : current;
        TKvBillsItem* blank = nullptr;
        // With no children yet, or no sibling before the current bill, there is nothing to follow.
        // An empty bill is made as the anchor, and the first row fills it.
        if (!anchor)
            anchor = blank =
                isChild ? m_tree.AddItem(current->ID()) : m_tree.AddItem(current->ParentID(), current->ID());
        if (!anchor)
            return;
        anchor->MakeCurrent();

        for (const QStringList& cells : m_sheet.rows) {
            // The exchange hands out the blank bill once; later rows are placed by their code.
            // Column 0 is taken as the code, whatever the field list says.
            TKvBillsItem* bill =
                blank ? std::exchange(blank, nullptr) : m_project.BillsData().InsertBillByCode(anchor, cells.value(0));
            // Ends the creation, but the rows placed so far are still written.
            if (!bill)
                return;
            // The place of the next row depends on this code.
            bill->Record().SetCode(cells.value(0).trimmed());
            m_targets.push_back({bill, &cells, true});
        }
    }

    bool AcceptsRows(const TKvBillsItem& current) const
    {
        if (m_choice.position == PastePosition::Child && current.HasOwnRations()) {
            ShowHintMessage(u"该清单下套有定额，不允许插入子项。"_s);
            return false;
        }
        return true;
    }

    void WriteRow(const Target& target)
    {
        TKvBillsItem& bill = *target.bill;
        // Follows the columns from left to right, so a price counts for the amount only if it was
        // read before it.
        bool hasPrice = false;
        for (qsizetype column = 0; column < m_sheet.fields.size(); ++column) {
            const QString& field = m_sheet.fields[column];
            const QString text = WithoutGrouping(field, target.cells->value(column));
            // A row shorter than the field list yields empty text for its missing cells.
            if (field.isEmpty() || !Takes(bill, field) || (target.isNew && text.isEmpty()))
                continue;
            if (field == u"TotalPrice" && !IsOwnAmount(text, target, hasPrice))
                continue;
            hasPrice |= (field == u"UnitPrice" || field == u"DesignPrice") && !text.trimmed().isEmpty();
            WriteBillCell(bill, field, text);
        }
    }

    bool Takes(const TKvBillsItem& bill, const QString& field) const
    {
        // Figures that a parent bill sums from its children are not written: all four in a bills
        // project, elsewhere just the total.
        const bool isSummed =
            field == u"TotalPrice" || field == u"UnitPrice" || field == u"DesignPrice" || field == u"Quantity";
        if (isSummed && bill.HasChildren() && (m_project.IsBillsProject() || field == u"TotalPrice"))
            return false;
        return MayEditBillCell(bill, field) && !(m_choice.zeroQuantities && IsQuantity(field));
    }

    /// An amount that only repeats quantity × price would overrule the price, and change it by its rounding.
    bool IsOwnAmount(const QString& text, const Target& target, bool hasPrice) const
    {
        // Blank text counts as 0. Text that is no number is passed on to WriteBillCell.
        const auto amount = text.trimmed().isEmpty() ? std::optional<Extended>(0) : TryStrToFloat(text);
        if (!amount)
            return true;
        // A zero or blank amount is written only to an existing bill that got no price from this
        // row.
        if (*amount == 0)
            return !hasPrice && !target.isNew;
        if (!hasPrice)
            return true;
        // Compares at the project's precision. With price 3.33, quantity 3 and two decimals the
        // product is 9.99: a pasted 9.99 is dropped, 10.00 is kept. When quantities are left out,
        // a priced row never keeps its amount.
        const int digits = m_project.Digits().GetTotalPriceDigit();
        const Currency product =
            Times(Currency::FromFloat(target.bill->GetCalcUnitPrice()), target.bill->GetCalcQuantity());
        return !m_choice.zeroQuantities && RoundMoney(product, digits) != RoundMoneyExtended(*amount, digits);
    }

    TKvProject& m_project;
    TKvBillsTree& m_tree;
    const BillSheet& m_sheet;
    PasteChoice m_choice;
    std::vector<Target> m_targets;
};

std::vector<int> PasteWithoutCalculating(TKvProject& project, const BillSheet& sheet, PasteChoice choice)
{
    // Declared before the lock, so the lock is released first and the flag is restored after it,
    // on any way out.
    const auto restore = qScopeGuard([&project, was = project.IsRealTimeCalc()] { project.SetRealTimeCalc(was); });
    project.SetRealTimeCalc(false);
    const TKvBillsData::CurrentChangeLock lock(project.BillsData());
    return SheetPaste(project, sheet, choice).Run();
}

} // namespace

void PasteBillSheet(TKvProject& project, const BillSheet& sheet, PasteChoice choice)
{
    const TKvWaitCursor wait;
    const int rowCount = static_cast<int>(sheet.rows.size());
    std::optional<ProgressScope> progress;
    // Each row takes one step and one is left over for the calculation: 5 rows make 6.
    if (rowCount >= kRowsWorthProgress)
        progress.emplace(rowCount + 1, u"正在粘贴清单，请稍候>>>"_s);

    TKvBillsData& bills = project.BillsData();
    // Declared before the undo step, so it runs after that has closed, also when the paste is
    // cancelled.
    const auto followCurrent = qScopeGuard([&bills] { bills.CurrentBillChanged(bills.GetCurrentBillID()); });
    UndoStep step(project.OpManager(), u"粘贴"_s);
    const std::vector<int> ids = PasteWithoutCalculating(project, sheet, choice);
    if (ids.empty())
        return step.Cancel();
    // The user's own setting again, as the helper has restored it on return.
    if (project.IsRealTimeCalc()) {
        for (const int id : ids) {
            // Rations come first, because the bills, then the fixed summary bills and the totals,
            // build on them.
            if (const TKvBillsItem& bill = *project.BillsTree().FindItem(id); bill.IsLeaf())
                project.RationData().CalculateNodeRations(bill);
        }
        bills.RecalcBills(ids);
        bills.CalcFixedSummaryBills();
        bills.AfterTotalsChanged();
        // Its quantity may have gone to bills outside the pasted rows.
        const auto isWholeLength = [&](int id) {
            return IsWholeLengthUnit(project.BillsTree().FindItem(id)->Record().Units());
        };
        // One such unit among the pasted bills is enough to calculate the whole project.
        if (std::ranges::any_of(ids, isWholeLength))
            bills.CalculateAll();
    }
    // The early return above guarantees a last ID here.
    project.BillsTree().FindItem(ids.back())->MakeCurrent();
}

} // namespace kovalt
