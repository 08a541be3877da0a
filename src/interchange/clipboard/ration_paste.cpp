/*
 * Pastes copied rations into the bill that is current, or into the current apportionment bill
 * while that mode is on. The work runs inside RunPaste, so an abort or error inside it makes the
 * result 0. A RationReader creates the rows, then the existing rows behind the insertion point get
 * higher serials, and only after that are quantities gathered, rows renumbered and prices
 * calculated. Library numbers must be read before the reader runs, because it looks up each
 * ration's library through them.
 */
#include "interchange/clipboard/ration_paste.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "interchange/clipboard/clip_document.h"
#include "interchange/clipboard/library_numbers.h"
#include "interchange/clipboard/paste_guard.h"
#include "interchange/clipboard/ration_reader.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

/// The rows of the bill that the grid shows, in serial order.
std::vector<TKvRationRecord*> GridRows(const TKvRationData& rations, int billId, RationViewKind grid)
{
    // A row belongs to the equipment grid exactly when IsMECalc is set, so serials taken from this
    // list follow what the user sees in one grid.
    std::vector<TKvRationRecord*> rows;
    for (TKvRationRecord& row : rations.ListBillRations(billId)) {
        if (row.IsMECalc() == (grid == RationViewKind::Equipment))
            rows.push_back(&row);
    }
    return rows;
}

/// A bill whose amount stood on its own now sums its rations.
void LetRationsPrice(TKvBillsData& bills, int billId)
{
    TKvBillsItem* bill = bills.GetBillsTree().FindItem(billId);
    if (!bill || bill->Record().IsNull(TKvBillsRecord::Col::CalcFlag))
        return;
    {
        // The inner block ends the record edit before the bill's price formulas are deleted.
        const RecordEdit edit(bill->Record());
        bill->Record().SetPricing(BillPricing::Derived);
    }
    bills.DeleteBillPriceFormulas(billId);
}

} // namespace

int PasteRations(TKvProject& project, const ClipDocument& document, int row, RationViewKind grid)
{
    TKvRationData& rations = project.RationData();
    TKvBillsData& bills = project.BillsData();
    const bool apportioning = rations.IsApportionMode();
    const int billId = apportioning ? project.FTBillsData().GetCurrentFTBillID() : bills.GetCurrentBillID();
    const TKvBillsItem* bill = bills.GetBillsTree().FindItem(billId);
    if (!apportioning && (!bill || !bills.CanAddRation(billId)))
        return 0;
    if (document.rations.empty())
        return 0;

    int count = 0;
    const bool pasted = RunPaste([&] {
        LibraryAttachments attachments(project);
        UndoStep step(project.OpManager(), u"粘贴"_s);
        LibraryNumbers libraries(project);
        if (!libraries.ReadLibraryListOrExplain(document)) {
            step.Cancel();
            return false;
        }
        const std::vector<TKvRationRecord*> rows = GridRows(rations, billId, grid);
        const int last = static_cast<int>(rows.size()) - 1;
        std::vector<TKvRationRecord*> after;
        int serialNo = 1;
        // With serials 1, 2, 3 and row 0, pasting starts at 2 and the last two rows go into
        // `after`. Two pasted rations without a 序号 take 2 and 3, and the moved rows become 4 and
        // 5. An empty grid starts at 1.
        if (row < last) {
            serialNo = rows[row + 1]->SerialNo();
            after.assign(rows.begin() + row + 1, rows.end());
        } else if (!rows.empty()) {
            serialNo = rows.back()->SerialNo() + 1;
        }

        RationReader reader(project, libraries);
        reader.keepMode = KeepMode::Quantity;
        if (apportioning)
            reader.apportionBillId = billId;
        // An apportionment bill may have no item in the bills tree; empty units and a zero
        // quantity then stand in for it.
        const TargetBill target{.id = billId,
                                .units = bill ? bill->Record().Units() : QString(),
                                .quantity = bill ? bill->GetCalcQuantity() : 0};
        const int first = rations.NewRationID();
        count = reader.PasteRations(document.rations, target, serialNo);
        for (TKvRationRecord* moved : after) {
            const RecordEdit edit(*moved);
            moved->SetSerialNo(serialNo++);
        }
        if (count > 0 && !apportioning) {
            rations.GatherBillQuantity(billId, AskFirst::No);
            LetRationsPrice(bills, billId);
        }
        project.RationLibs().OpenAll();
        rations.RenumberBillRows(billId);
        std::vector<TKvRationRecord*> pasted;
        // The reader numbers its rows consecutively, so `first` and `count` are enough to find
        // them again.
        for (int id = first; id < first + count; ++id)
            if (TKvRationRecord* added = rations.FindRation(id))
                pasted.push_back(added);
        rations.CalculateRations(pasted);
        if (project.IsRealTimeCalc() && !apportioning)
            bills.RecalcBill(billId);
        rations.FilterByBill(billId);
        attachments.Keep();
        return true;
    });
    return pasted ? count : 0;
}

} // namespace kovalt
