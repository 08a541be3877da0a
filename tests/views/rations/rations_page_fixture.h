/*
 * Gives the tests of the rations page a project with one current bill, and helpers that act on the
 * page as a user would. Rations go to whichever bill is current, while the bill made first stays
 * reachable by its ID.
 */
#pragma once

#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/project/fixed_bill.h"
#include "shell/app_fixture.h"
#include "views/rations/sub_item_view.h"

#include <gmock/gmock.h>

namespace kovalt {

/// A new bills project on the sample library. The current bill is 挖土方, of 2000 m3.
class RationsPage : public AppFixture
{
protected:
    RationsPage()
    {
        NewProject();
        m_billId = AddBill(u"挖土方"_s);
    }

    /// Under the first chapter; it becomes current.
    int AddBill(const QString& name)
    {
        TKvBillsTree& tree = Project().BillsTree();
        // Gathers the changes below into one undo step, whose caption is what a test finds when
        // nothing has been entered since.
        const UndoStep step(Project().OpManager(), u"新建节点"_s);
        const int chapterId = tree.FindItem(FixedBill::Chapters)->FirstChild()->ID();
        TKvBillsItem& bill = *tree.AddItemWithID(Project().BillsData().NewBillID(), chapterId);
        bill.Record().SetName(name);
        bill.Record().SetUnits(u"m3"_s);
        bill.Record().SetQuantity(2000);
        bill.MakeCurrent();
        return bill.ID();
    }

    // Still the first bill after AddBill has made another one current. The result is dereferenced,
    // so this must not be called once that bill is deleted.
    TKvBillsItem& Bill() const { return *Project().BillsTree().FindItem(m_billId); }
    TKvRationData& Rations() const { return Project().RationData(); }
    int RowCount() const { return Rations().lmvRations().RecordCount(); }
    QString UndoCaption() const { return Project().OpManager().GetUndoCaption(); }

    TKvBillsSubItemView& Page() const { return View<TKvBillsSubItemView>(); }
    TWQGrid& Grid(const QString& name = u"zgRations"_s) const { return Child<TWQGrid>(Page(), name); }
    // Types into the blank row after the last ration, which is how a ration is added and not
    // replaced.
    void AddRation(const QString& code) { TypeInCell(Grid(), RowCount(), u"Code", code); }

    static void Toggle(TWQGrid& grid, int row, QStringView field)
    {
        Focus(grid);
        grid.Selection().SetCurrent(CellOf(grid, row, field));
        Type(u" "_s);
    }

    // Asking for one row more than there are gives an empty text at the end, which shows that
    // nothing follows.
    static QStringList Column(const TWQGrid& grid, QStringView field, int rows)
    {
        QStringList texts;
        for (int row = 0; row < rows; ++row)
            texts << CellText(grid, row, field);
        return texts;
    }

    /// Answers the resource picker with a double click on that resource.
    void OnPicker(const QString& code)
    {
        // The code is captured by value because the handler runs later, when the command opens the
        // picker.
        OnDialog([code](QDialog& picker) {
            TWQGrid& grid = Child<TWQGrid>(picker);
            const int row = FindRow(grid, u"Code", code);
            ASSERT_GE(row, 0);
            DoubleClickCell(grid, row, u"Name");
        });
    }

private:
    int m_billId = 0;
};

} // namespace kovalt
