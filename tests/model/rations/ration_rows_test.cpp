/*
 * Checks what happens to the set of rows under a bill when rations are added, replaced, moved,
 * deleted, imported or loaded from an old file. Listed turns the rows into a short string, so a
 * single comparison covers numbering, order and identity at once. Alongside it the tests look at
 * what hangs on a row: resource lines, expressions, undo steps and the grand total. Several calls
 * work on the current row or bill, so the cursor is placed first where that matters.
 */
#include "data/archive/file_probes.h"
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project_base_data.h"
#include "model/ration_fixture.h"
#include "model/resources/project_glj.h"
#include "support/printers.h"

namespace kovalt {
namespace {

class RationRows : public RationProject
{
protected:
    /// "1:a 2:b": the serial number and the end of the code, or the name of an item.
    QString Listed()
    {
        // The last character is enough to tell the library rations apart, since their codes differ
        // there.
        QStringList rows;
        for (const TKvRationRecord& row : Rations().ListBillRations(Earthwork().ID()))
            rows << u"%1:%2"_s.arg(row.SerialNo()).arg(row.IsRation() ? row.Code().right(1) : row.Name());
        return rows.join(u' ');
    }
    // Without a row index the item goes to the end; otherwise it is inserted at that position in
    // the view.
    TKvRationRecord* AddItem(const QString& name, int row = -1)
    {
        return TypeNewRow(Rations().lmvRations(), u"Name", name, row);
    }
};

TEST_F(RationRows, RefusedCodeChangesNothing)
{
    TKvRationRecord& ration = ApplyRation();
    // Counted after the ration is in place, so that a refused code which left even an empty undo
    // step would be noticed.
    const int steps = Project().OpManager().UndoCount();
    const std::pair<QString, QString> refusals[] = {{u"9-9-9-9"_s, u"找不到指定的定额9-9-9-9!"_s},
                                                    {u"x"_s, u"定额编号有错误，请检查"_s},
                                                    {{}, u"定额编号不能为空"_s}};
    for (const auto& [code, message] : refusals) {
        ExpectWarning(message);
        Type(ration, u"Code", code);
    }
    ExpectWarning(u"找不到指定的定额"_s);
    EXPECT_EQ(TypeNewRow(Rations().lmvRations(), u"Code", u"9-9-9-9"_s, 0), nullptr);
    ExpectWarning(u"找不到指定的定额"_s);
    EXPECT_EQ(Rations().AddRation(u"9-9-9-9"_s, {.beforeCurrent = true}), nullptr);
    // Replacing works on the current ration, so it is selected first. The refusal must leave its
    // four lines and its total as they were.
    Rations().GotoRation(ration.ID());
    ExpectWarning(u"找不到指定的定额"_s);
    Rations().ReplaceCurrentRationCode(u"9-9-9-9"_s);

    EXPECT_EQ(Listed(), u"1:1"_s);
    EXPECT_EQ(Project().GLJData().LineCount(), 4);
    EXPECT_EQ(GrandTotal(), 236690_yuan);
    EXPECT_EQ(Project().OpManager().UndoCount(), steps);
}

TEST_F(RationRows, NewCodeKeepsTheNaturalQuantity)
{
    // A coefficient of five decimals could not carry this quantity.
    Type(Earthwork(), u"Quantity", u"7000000"_s);
    TKvRationRecord& ration = ApplyRation();
    Type(ration, u"Quantity", u"30"_s);
    // The short form without hyphens is accepted for 1-1-1-2. That ration is counted in hundreds,
    // so the natural 30 becomes 0.3, and later 3 under a ration counted in tens.
    Type(ration, u"Code", u"10101002"_s);
    EXPECT_EQ(ration.Quantity(), 0.3);
    EXPECT_EQ(ration.LabourFee(), 720_yuan);
    EXPECT_EQ(ration.CodeForReport(), u"试1～1～1～2"_s);
    EXPECT_EQ(Rations().lmvRations().GetCellDisplayText(0, TKvRationRecord::Col::Code), u"试1-1-1-2"_s);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"替换定额为10101002"_s);

    Rations().ReplaceCurrentRationCode(u"1-1-1-4"_s);
    EXPECT_EQ(ration.Quantity(), 3);
    EXPECT_TRUE(Rations().ReplaceRationFromLib(ration, u"1-1-1-2"_s, LibID(), {.feeKind = 3}));
    EXPECT_EQ(ration.Quantity(), 0.3);
    EXPECT_EQ(ration.GetFeeKind(), 3);
    // Only the last replacement is taken back, so the row is again 1-1-1-4 with its pump line.
    Undo();
    EXPECT_EQ(Line(ration, kPump).RationItemQuantity(), 3);
}

TEST_F(RationRows, ReapplyingLoadsTheSameCodeAgain)
{
    TKvRationRecord& ration = ApplyRation();
    Line(ration, kCement).Delete();
    Save();
    // The code is the same as before, yet the lines must be loaded afresh to bring the deleted
    // cement back.
    Rations().ReapplyCurrentRation();
    EXPECT_EQ(Line(ration, kCement).Quantity(), 3);
    EXPECT_EQ(GrandTotal(), 236690_yuan);
}

TEST_F(RationRows, OnlyANameThatTheUserTypedOutlastsANewCode)
{
    TKvRationRecord& ration = ApplyRation();
    const QString libraryName = ration.Name();
    // A name that came from the library is replaced together with the code.
    Type(ration, u"Code", u"1-1-1-2"_s);
    EXPECT_NE(ration.Name(), libraryName);

    Type(ration, u"Name", u"K1 段挖方"_s);
    Type(ration, u"Code", u"1-1-1-1"_s);
    EXPECT_EQ(ration.Name(), u"K1 段挖方"_s);
}

TEST_F(RationRows, GivenQuantityOrCoefficientReplacesTheAutomaticOne)
{
    // A given quantity is taken in ration units, without division by ten. A coefficient is applied
    // to the 100 units the bill would give, so 0.25 makes 25.
    EXPECT_EQ(Rations().AddRation(u"1-1-1-1"_s, {.quantity = 7})->Quantity(), 7);
    EXPECT_EQ(Rations().AddRation(u"1-1-1-1"_s, {.quantityXS = 0.25})->Quantity(), 25);
    // With the setting off the new row does not follow the bill and stays at 0, so it is the one
    // the clean-up removes.
    GetConfigInfo().SetAutoRationQDL(false);
    EXPECT_EQ(Rations().AppendRation(u"1-1-1-1"_s)->Quantity(), 0);
    Rations().DeleteZeroQuantityRations();
    EXPECT_EQ(Listed(), u"1:1 2:1"_s);
}

TEST_F(RationRows, RowsAreInsertedMovedAndDeletedInOrder)
{
    TKvRationRecord& first = ApplyRation();
    AddItem(u"a"_s);
    TKvRationRecord& last = ApplyRation(u"1-1-1-3"_s);
    EXPECT_EQ(AddItem(u"b"_s, 1)->GetFeeKind(), 1);
    EXPECT_EQ(Listed(), u"1:1 2:b 3:a 4:3"_s);
    AddItem(u"c"_s, 0);
    Undo();
    // Typing a serial number moves the row to that place and shifts the rows between. The moved
    // row is then the current one.
    Type(last, u"SerialNo", u"2"_s);
    EXPECT_EQ(Listed(), u"1:1 2:3 3:b 4:a"_s);
    EXPECT_EQ(Rations().CurrentRation(), &last);
    Type(first, u"SerialNo", u"3"_s);
    EXPECT_EQ(Listed(), u"1:3 2:b 3:1 4:a"_s);

    Rations().SetFilterMode(RationFilter::Rations);
    // The view now lists rations alone, so index 1 lies between 3 and 1. In the full list the new
    // row comes right after 3, ahead of the hidden item b.
    TypeNewRow(Rations().lmvRations(), u"Code", u"1-1-1-2"_s, 1);
    ApplyRation(u"1-1-1-4"_s);
    EXPECT_EQ(Listed(), u"1:3 2:2 3:b 4:1 5:a 6:4"_s);
    Rations().lmvRations().DeleteRecord(&last);
    EXPECT_EQ(Listed(), u"1:2 2:b 3:1 4:a 5:4"_s);
    // In this mode only rations advance the count, and an item shows the number after the rations
    // above it. Item b follows one ration and gets 2, and so does the next ration.
    GetConfigInfo().SetRationDisplayMode(1);
    Rations().RenumberBillRows(Earthwork().ID());
    EXPECT_EQ(Listed(), u"1:2 2:b 2:1 3:a 3:4"_s);
}

TEST_F(RationRows, EmptyRationTakesACodeLater)
{
    ApplyRation(u"1-1-1-2"_s);
    // The empty row goes in before the current ration, which is why it ends up as number 1.
    TKvRationRecord& empty = *Rations().InsertEmptyRow(EmptyRowKind::Ration);
    EXPECT_EQ(Rations().RationsWithoutResources(), std::vector{&empty});
    Type(empty, u"Code", u"1-1-1-1"_s);
    EXPECT_EQ(Listed(), u"1:1 2:2"_s);
    EXPECT_EQ(empty.BuildingFee(), 236690_yuan);
}

TEST_F(RationRows, RowsTakeOverFromTheBillsOwnPriceAndLeaveNothingBehind)
{
    // The bill first has a price of its own, 10 × 1000. The ration's total must replace that
    // amount and not be added to it.
    Type(Earthwork(), u"UnitPrice", u"10"_s);
    TKvRationRecord& ration = ApplyRation();
    EXPECT_EQ(GrandTotal(), 236690_yuan);

    Project().SetRealTimeCalc(false);
    {
        const UndoStep step(Project().OpManager(), u"删除定额"_s);
        Rations().lmvRations().DeleteRecord(&ration);
    }
    // Real-time calculation is off, so the deletion itself has to clear the bill. The total falls
    // to 0 and not back to the earlier 10000.
    EXPECT_EQ(GrandTotal(), 0_yuan);
    EXPECT_EQ(Project().GLJData().LineCount(), 0);
    EXPECT_FALSE(Project().ExprsData().HasExpr({ExprOwner::Ration, ExprKind::Quantity, ration.ID()}));
    Undo();
    // For the same reason the total is calculated explicitly after the undo.
    Calculate();
    EXPECT_EQ(GrandTotal(), 236690_yuan);
}

TEST_F(RationRows, ParentShowsTheRowsBelowItWhenAsked)
{
    ApplyRation();
    AddBill({.code = u"203-2"_s});
    ApplyRation(u"1-1-1-2"_s);
    Rations().ShowSubtreeRations(*Earthwork().Parent());
    EXPECT_EQ(Rations().lmvRations().RecordCount(), 2);
    Rations().FilterByBill(Earthwork().ID());
    EXPECT_EQ(Rations().lmvRations().RecordCount(), 1);
}

TEST_F(RationRows, ApportionedRowsStayOutOfTheBills)
{
    auto* owner = Project().FTBillsData().lmvFTBills().AppendRecord([](auto& bill) {
        bill.SetName(u"拌和站"_s);
        bill.SetQuantity(2);
    });
    // The new ration is attached to the current apportionment item, so the item is selected and
    // the mode switched on before the code is applied.
    Project().FTBillsData().lmvFTBills().GotoRecord(owner);
    Rations().SetApportionMode(true);
    TKvRationRecord& ration = ApplyRation();
    // There is no bill quantity to start from, so the row begins at 0. The typed 1000 gives the
    // usual 236690, and the unit price divides that by the owner's quantity of 2.
    EXPECT_EQ(ration.Quantity(), 0);
    Type(ration, u"Quantity", u"1000"_s);
    EXPECT_EQ(ration.UnitPrice(), 118345_yuan);
    EXPECT_EQ(owner->ValueByName(u"TotalPrice").GetAsFloat(), 236690);
    EXPECT_EQ(GrandTotal(), 0_yuan);

    // Once the amounts have been apportioned, the row is locked against deletion.
    owner->SetAlreadyFT(true);
    ExpectWarning(u"当前项已执行分摊，请先取消分摊再删除。"_s);
    EXPECT_FALSE(Rations().lmvRations().DeleteRecord(&ration));
}

TEST_F(RationRows, ParsedRowsAreAddedAndTheirFailuresListed)
{
    const int bill = Earthwork().ID();
    const ParsedRationRow rows[] = {
        {.id = 1,
         .billId = bill,
         .serialNo = 1,
         .feeKind = 1,
         .code = u"[08预]1-1-1-1"_s,
         .name = u"甲"_s,
         .quantity = 100},
        {.id = 2, .billId = bill, .serialNo = 2, .code = u"9-9-9-9"_s},
        {.id = 3, .billId = bill, .serialNo = 3, .code = u"补1"_s},
        {.id = 4, .billId = 1, .code = u"1-1-1-1"_s},
        {.id = 5,
         .billId = bill,
         .serialNo = 4,
         .type = RowType::Item,
         .itemKind = ItemKind::Machine,
         .name = u"泵"_s,
         .quantity = 2,
         .price = 500_yuan},
    };
    Rations().AddRationsFromList(rows);
    // The unknown 9-9-9-9 keeps its row and is reported, while 补1 is reported without a row, which
    // leaves the gap at 3. The entry for bill 1 adds nothing and is not reported either. The
    // prefix in brackets does not keep the first code from being found.
    EXPECT_EQ(Listed(), u"1:1 2:9 4:泵"_s);
    EXPECT_EQ(Project().ProjectGLJ().FailedCodes(), QStringList({u"9-9-9-9"_s, u"补1"_s}));
    Calculate();
    EXPECT_EQ(Rations().FindRation(1)->Name(), u"甲"_s);
    EXPECT_EQ(Rations().FindRation(1)->BuildingFee(), 236690_yuan);
    // The machine item with a price is booked as equipment, 2 × 500.
    EXPECT_EQ(Rations().FindRation(5)->EquipmentFee(), 1000_yuan);
}

TEST_F(RationRows, RowsOfAnOldFileAreBroughtUpToDate)
{
    TKvRationRecord& item = *AddItem(u"a"_s);
    item.SetSpec(u"C25"_s);
    item.SetCode(u"-1"_s);
    item.SetUnitDirectFee(5_yuan);
    // Closing the project ends the life of its records, so the id and, below, the file name are
    // copied beforehand.
    const int id = item.ID();
    ApplyRation();
    Save();
    const QString fileName = Project().BaseData().FileName();
    GetWorkspace().Close(Project());
    // The header can only be changed while the project is closed; the older version then makes the
    // next opening run the upgrade.
    UpdateDataFileHeader(fileName, [](TKvFileHeader& header) { header.SetFileVersion(u"10.0.1.937"_s); });
    OpenProject(fileName);

    const TKvRationRecord& upgraded = *Rations().FindRation(id);
    // The item was added first, but the upgrade puts the ration ahead of it. It also moves the
    // spec to its new field, clears the code -1 and fills the missing base price from the unit
    // price.
    EXPECT_EQ(Listed(), u"1:1 2:a"_s);
    EXPECT_EQ(upgraded.Specs(), u"C25"_s);
    EXPECT_EQ(upgraded.Code(), QString());
    EXPECT_EQ(upgraded.RationUnitDirectFee(), 5_yuan);
}

} // namespace
} // namespace kovalt
