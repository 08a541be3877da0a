/*
 * Adds bill helpers to whichever project fixture is given as Base, so the same tests can run on a
 * bid, a budget or a priced project. The accessors go through the current project on each call, so
 * they stay right after it is reopened. References they return belong to that project, which is
 * why tests hold IDs across a reopen.
 */
#pragma once

#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/model_fixture.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_properties.h"
#include "platform/strings.h"
#include "support/printers.h"

namespace kovalt {

template <class Base>
class BillsFixture : public Base
{
protected:
    TKvBillsData& Bills() const { return this->Project().BillsData(); }
    TKvBillsTree& Tree() const { return this->Project().BillsTree(); }
    Currency Total(int id) const { return this->Bill(id).GetTotalPriceValue(); }
    /// From 1.
    int Chapter(int number) const { return this->Bill(FixedBill::Chapters).GetChild(number - 1)->ID(); }
    /// As a formula names the bill.
    static QString Row(const TKvBillsItem& bill) { return u"F%1"_s.arg(bill.FlatIndex() + 1); }

    QString CellText(int id, QStringView field, TextPurpose purpose = TextPurpose::Edit) const
    {
        // Goes through the grid's view, so the text is what the user would edit or see, not the
        // stored value.
        const TlmDataView& view = this->Project().BillsModule().lmvBills();
        const int row = view.IndexOf(this->Bill(id).GetRecord());
        const int column = view.FindColumn(field)->Index();
        return purpose == TextPurpose::Edit ? view.GetCellEditText(row, column) : view.GetCellDisplayText(row, column);
    }

    /// Every bill with its place, in the tree and as stored, and its total.
    QStringList Outline() const
    {
        // Tree links and stored links are written side by side, so comparing two outlines also
        // catches an edit that moved a node without updating its record, or the reverse.
        QStringList rows;
        for (const TKvBillsItem* item : Tree().Nodes()) {
            const TKvBillsRecord& bill = item->Record();
            rows << u"%1 under %2/%3 before %4/%5: %6"_s.arg(item->ID())
                        .arg(item->ParentID())
                        .arg(bill.ParentID())
                        .arg(item->NextSiblingID())
                        .arg(bill.NextSiblingID())
                        .arg(bill.TotalPrice().ToString());
        }
        return rows;
    }

    template <std::invocable Work>
    auto Command(Work work)
    {
        // The step lives until the function returns, so everything the work changes is undone
        // together. The result is returned by value, even where the work yields a reference.
        const UndoStep step(this->Project().OpManager(), u"命令"_s);
        return work();
    }
};

using Bid = BillsFixture<BillsProject>;
using Budget = BillsFixture<BudgetProject>;

} // namespace kovalt
