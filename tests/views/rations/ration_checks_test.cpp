/*
 * Checks the two windows that list doubtful rations, those without resources and those with a
 * quantity of zero. They stay open beside the page, so the tests change, delete or switch data
 * behind them and then use their buttons.
 */
#include "rations_page_fixture.h"
#include "views/rations/check_windows.h"

namespace kovalt {
namespace {

using testing::ElementsAre;

TEST_F(RationsPage, ACalculationListsRationsWithoutResources)
{
    AddRation(u"1-1-9-2"_s);
    Run(u"actnCalculate");
    EXPECT_FALSE(MainWindow().findChild<TCheckNullRationForm*>());

    Run(u"actnInsertNullRation");
    const int emptyId = Rations().CurrentRationID();
    const int otherBill = AddBill(u"填方"_s);
    Run(u"actnCalculate");
    auto& check = Child<TCheckNullRationForm>(MainWindow());
    EXPECT_EQ(check.windowTitle(), u"定额检查[A标]"_s);
    DoubleClickCell(Child<TWQGrid>(check), 0, u"Name");
    EXPECT_EQ(Rations().CurrentRationID(), emptyId);

    const int billId = Bill().ID();
    // Another bill is made current before the listed one is deleted. The window still holds the
    // row, and locating it must end in a hint.
    Project().BillsTree().FindItem(otherBill)->MakeCurrent();
    Project().BillsData().DeleteNodeByID(billId);
    ExpectHint(u"找不到对应清单。"_s);
    ClickButton(check, u"定位"_s);

    MainWindow().CloseProject(Project(), MainFrame::Saving::Discard);
    EXPECT_FALSE(MainWindow().findChild<TCheckNullRationForm*>());
}

TEST_F(RationsPage, ClearingSparesARowThatHasGotItsQuantitySince)
{
    for (const QString& code : {u"1-1-9-2"_s, u"1-1-6-1"_s, u"1-1-11-3"_s})
        AddRation(code);
    TypeInCell(Grid(), 0, u"Quantity", u"0"_s);
    TypeInCell(Grid(), 1, u"Quantity", u"0"_s);
    Run(u"actnShowRationsZeroQuantity");
    auto& check = Child<TShowRationsZeroQuantityForm>(MainWindow());
    EXPECT_THAT(Column(Child<TWQGrid>(check), u"Code", 2), ElementsAre(u"1-1-9-2"_s, u"1-1-6-1"_s));

    // The row is listed but no longer zero. Clearing goes by the present quantity, so just 1-1-9-2
    // is removed.
    TypeInCell(Grid(), 1, u"Quantity", u"5"_s);
    ClickButton(check, u"清理"_s);
    EXPECT_THAT(Column(Grid(), u"Code", 3), ElementsAre(u"1-1-6-1"_s, u"1-1-11-3"_s, QString()));
    EXPECT_EQ(UndoCaption(), u"清理数量为0的定额"_s);
    EXPECT_TRUE(check.IsEmpty());

    OpenExample();
    // Zeroed on the record itself. The list, emptied by the clearing above, has the row once this
    // project is shown again.
    Rations().lmsRations().GetRecord(0)->SetQuantity(0);
    TKvProject& example = Project();
    NewProject(ProjectType::Bills, u"B标"_s);
    MainWindow().ShowProject(example);
    Settle();
    EXPECT_FALSE(check.IsEmpty());
}

} // namespace
} // namespace kovalt
