/*
 * Drives the apportionment page of the example project through its grids, commands and dialog, and
 * compares what the cells show with the records behind them. Every test starts from one named
 * apportionment bill that is current. Handlers for the dialog are registered before the command
 * that opens it.
 */
#include "views/apportionment/ft_view.h"

#include "controls/grid/input/grid_hints.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "shell/app_fixture.h"
#include "views/apportionment/perform_ft_form.h"
#include "views/rations/entry_grid.h"

namespace kovalt {
namespace {

class ApportionmentPage : public AppFixture
{
protected:
    // The name typed into the first row creates the apportionment bill, and the click afterwards
    // makes sure that it is the current one, which the tests dereference without a check.
    void SetUp() override
    {
        OpenExample();
        Run(u"actnShowFT");
        TypeInCell(View<TKvFTView>().zgFTBills(), 0, u"Name", u"拌和站"_s);
        ClickCell(View<TKvFTView>().zgFTBills(), 0, u"Name");
    }

    TKvFTBillsData& FT() const { return Project().FTBillsData(); }
    // Looks the bill up by its code, since the stored shares refer to bills by ID. An unknown code
    // throws and so ends the test instead of handing on a useless ID.
    int BillID(const QString& code) const
    {
        for (const TKvBillsItem* bill : Project().BillsTree().Nodes()) {
            if (bill->GetCode() == code)
                return bill->ID();
        }
        throw std::logic_error("no bill " + code.toStdString());
    }
};

TEST_F(ApportionmentPage, TickedBillsTakeTheirShares)
{
    ASSERT_TRUE(IsEnabled(u"actnExecFT"));
    OnDialog<TKvPerformFTForm>([this](TKvPerformFTForm& form) {
        // Ticking the parent 103 ticks the bills below it, of which 103-1 and 103-2 remain as
        // accepters.
        form.Tick(BillID(u"103"_s), true); // 103-3 is priced by a formula
        ASSERT_EQ(form.Run().Accepters().size(), 2u);
        EXPECT_EQ(form.Run().PercentOf(form.Run().Accepters()[0]), 52.642); // 84,035 of 159,635
        // Cells are addressed as column, then row, and row 0 holds the titles, so this is the
        // second accepter: 100 less 52.642.
        EXPECT_EQ(form.zgAccpetBills().GetCellText({2, 2}), u"47.358"_s);
        ClickButton(form, u"确定"_s);
    });
    Run(u"actnExecFT");
    const TKvFTBillsRecord& item = *FT().GetCurrentFTBill();
    // The shares are kept as one text of ID and percentage pairs, parted by semicolons.
    EXPECT_EQ(item.Accepter(), u"%1:52.642%; %2:47.358%"_s.arg(BillID(u"103-1"_s)).arg(BillID(u"103-2"_s)));
    EXPECT_TRUE(item.AlreadyFT());
    EXPECT_EQ(View<TKvFTView>().zgDetailBills().RowCount(), View<TKvFTView>().zgDetailBills().FixedRowCount() + 2);
    // The details show in percent, as the dialog does, the share that was applied: the ratio to three places, 0.526.
    EXPECT_EQ(CellText(View<TKvFTView>().zgDetailBills(), 0, u"FTRate"), u"52.6"_s);

    Run(u"actnCancelFT");
    EXPECT_FALSE(FT().GetCurrentFTBill()->AlreadyFT());
    EXPECT_EQ(FT().lmvFTDetail().RecordCount(), 0);
}

// A title that the grid cuts offers itself as a hint; none of the page's titles needs one.
TEST_F(ApportionmentPage, ShowsEveryTitleWhole)
{
    for (TWQGrid* grid : {&View<TKvFTView>().zgFTBills(), &View<TKvFTView>().zgDetailBills()}) {
        for (int col = grid->FixedColCount(); col < grid->ColCount(); ++col) {
            // The grid is asked by position, as the mouse would do it, at the middle of each title
            // in row 0.
            const QPoint title = grid->GetCell(col, 0).GetPixelRect().center();
            EXPECT_EQ(grid->Hints().HintAt(title).text, QString()) << grid->objectName().toStdString();
        }
    }
}

TEST_F(ApportionmentPage, DamagedStatusStillOpens)
{
    const int kept = BillID(u"103-2"_s);
    // Written straight into the record: a share that is no number, an ID that is no number, and
    // one sound entry. Only the last may survive, and its 60 stays as it is instead of being
    // raised to 100.
    FT().GetCurrentFTBill()->SetAccepter(u"%1:abc%; x:5%; %2:60%"_s.arg(BillID(u"103-1"_s)).arg(kept));
    Frame().CalculateAll();
    OnDialog<TKvPerformFTForm>([kept](TKvPerformFTForm& form) {
        ASSERT_EQ(form.Run().Accepters().size(), 1u);
        EXPECT_EQ(form.Run().Accepters()[0].billId, kept);
        EXPECT_EQ(form.zgAccpetBills().GetCellText({2, 1}), u"60"_s);
    });
    Run(u"actnExecFT");
}

TEST_F(ApportionmentPage, BudgetsHaveNone)
{
    // Replaces the example that SetUp opened. The page is then not there at all, while its command
    // still exists but is hidden.
    NewProject(ProjectType::Budget);
    EXPECT_EQ(Frame().View<TKvFTView>(), nullptr);
    EXPECT_FALSE(Commands().Action(u"actnShowFT")->isVisible());
}

} // namespace
} // namespace kovalt
