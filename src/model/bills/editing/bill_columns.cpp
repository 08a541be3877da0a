/*
 * Writes single columns of the bills, either over the whole table or for one bill. Clearing a
 * quantity column takes two steps, since the figure is in the table and its formula in the
 * expression store. The setters that take an ID do nothing when no record has it.
 */
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;

// Stores 0, not null, unlike ClearSourceColumns, which empties its cells.
void ZeroEverywhere(BillsTable& bills, std::initializer_list<DecimalColumn> columns)
{
    const BulkUpdate bulk(bills);
    for (TKvBillsRecord& bill : bills.Records()) {
        for (const DecimalColumn column : columns)
            bill.Set(column, 0);
    }
}

/// Else editing a cleared cell would bring the old quantity back.
void DeleteExprs(TKvExprsData& store, ExprKind kind)
{
    for (TKvExprsRecord& expression : store.ListExprs(ExprOwner::Bill, kind))
        expression.Delete();
}

} // namespace

void TKvBillsData::ClearQuantities()
{
    ZeroEverywhere(Module().lmsBills(), {Col::Quantity, Col::Quantity2});
    DeleteExprs(m_project.ExprsData(), ExprKind::Quantity);
}

void TKvBillsData::ClearDesignQuantities()
{
    ZeroEverywhere(Module().lmsBills(), {Col::DesignQuantity, Col::DesignQuantity2});
    // The two design quantities have formulas of separate kinds, so each kind needs its own call.
    DeleteExprs(m_project.ExprsData(), ExprKind::DesignQuantity);
    DeleteExprs(m_project.ExprsData(), ExprKind::DesignQuantity2);
}

void TKvBillsData::ClearSourceColumns(const std::function<void(int row)>& progress)
{
    const BulkUpdate bulk(Module().lmsBills());
    int row = 0;
    for (TKvBillsRecord& bill : Module().lmsBills().Records()) {
        for (const auto column :
             {Col::SourceQuantity, Col::SourceUnitPrice, Col::QuantityPercent, Col::UnitPricePercent})
            bill.Clear(column);
        // Called after the row is done, with 0 for the first row. An empty function is allowed.
        if (progress)
            progress(row++);
    }
}

void TKvBillsData::SetBillIsLeaf(int id, bool isLeaf)
{
    if (TKvBillsRecord* bill = Module().FindRecordByID(id))
        bill->SetIsLeaf(isLeaf);
}

void TKvBillsData::ClearAskQuest(int id)
{
    if (TKvBillsRecord* bill = Module().FindRecordByID(id))
        bill->SetAskQuest(0);
}

void TKvBillsData::SetBillMemo(int id, const QString& text)
{
    if (TKvBillsRecord* bill = Module().FindRecordByID(id))
        bill->SetMemoStr(text);
}

void TKvBillsData::ToggleBookmark()
{
    const TKvBillsItem* item = GetCurrentBill();
    if (!item)
        return;
    TKvBillsRecord& bill = item->Record();
    // Joins the mark and its colour into one edit of the record.
    const RecordEdit edit(bill);
    bill.SetHaveBookmark(!bill.HaveBookmark());
    // Reads the mark just written: a new bookmark gets the project's colour, a removed one goes
    // back to 0.
    bill.SetBookmarkColor(bill.HaveBookmark() ? m_project.BookmarkColor() : 0);
}

} // namespace kovalt
