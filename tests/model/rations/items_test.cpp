/*
 * Drives items and equipment, the rows that are not library rations, through cell editing and
 * checks the amounts that come back. Values go in as text through Type and TypeNewRow, so parsing,
 * questions, price sharing with the project's resources and recalculation run together before the
 * getters read the row. Where a row must be tied to a resource, AddBound fills it directly
 * instead. An expected question or warning has to be announced before the entry that raises it.
 */
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/project/digit_manager.h"
#include "model/ration_fixture.h"
#include "model/rations/editing/count_price_rows.h"
#include "model/resources/project_glj.h"
#include "support/printers.h"

namespace kovalt {
namespace {

class Items : public RationProject
{
protected:
    /// As the resource picker does it.
    TKvRationRecord& AddBound(TKvRationData::View& view, const TKvProjectGLJRecord& resource, int kind)
    {
        // The suspension lives until the lambda returns, so the setters below it run as one fill
        // and not as typed entries. Budget price and base price are copied into two separate
        // fields.
        return *view.AppendRecord([&](TKvRationRecord& row) {
            const TKvRationData::RuleSuspension notTyped(Rations());
            row.SetType(RowType::Item);
            row.SetCountPriceType(kind);
            row.SetGetFeeKind(1);
            row.SetGLJID(resource.ID());
            row.SetCode(resource.Code());
            row.SetName(resource.Name());
            row.SetUnit(resource.Unit());
            row.SetUnitDirectFee(resource.BudgetPrice());
            row.SetRationUnitDirectFee(resource.BasePrice());
        });
    }
};

TEST_F(Items, FirstPriceFillsTheBasePriceAndLaterOnesAsk)
{
    TKvRationRecord& item = *TypeNewRow(Rations().lmvRations(), u"Name", u"φ10mm 钢筋"_s);
    EXPECT_TRUE(item.IsQuantityPriceItem());
    EXPECT_EQ(item.Name(), u"φ10mm 钢筋"_s);
    EXPECT_EQ(item.Quantity(), 1000);

    // The row has no base price yet, so 25*4 = 100 fills it without a question. The row took the
    // bill's quantity of 1000, hence 100000 of material fee.
    Type(item, u"BuildingUnitPrice", u"25*4"_s);
    EXPECT_EQ(item.RationUnitDirectFee(), 100_yuan);
    EXPECT_EQ(item.MaterialFee(), 100000_yuan);
    EXPECT_EQ(Rations().lmvRations().GetCellEditText(0, TKvRationRecord::Col::BuildingUnitPrice), u"25*4"_s);

    ExpectQuestion(u"是否同步修改基价？"_s, Answer::No);
    Type(item, u"BuildingUnitPrice", u"120"_s);
    EXPECT_EQ(item.RationUnitDirectFee(), 100_yuan);
    ExpectQuestion(u"是否同步修改基价？"_s, Answer::Yes);
    Type(item, u"BuildingUnitPrice", u"130"_s);
    EXPECT_EQ(item.RationUnitDirectFee(), 130_yuan);

    // At 130 × 1000 = 130000, 1 % adds 1300 and 4 % adds 5200. Switching tax on then adds 9 % of
    // 136500, which is 12285.
    Type(item, u"GetFeeKind", u"1"_s);
    EXPECT_EQ(item.BuildingFee(), 136500_yuan); // 1 % and 4 %, neither profit nor tax
    Type(item, u"IsCalcTax", u"True"_s);
    EXPECT_EQ(item.BuildingFee(), 148785_yuan);
}

TEST_F(Items, NumberTypedIntoTheBlankRowIsKeptAsAnItems)
{
    TKvRationData::View& view = Rations().lmvRations();
    const TKvRationRecord& counted = *TypeNewRow(view, u"Quantity", u"QDL*2+5"_s);
    const TKvRationRecord& priced = *TypeNewRow(view, u"BuildingUnitPrice", u"25*4"_s);
    EXPECT_EQ(priced.MaterialFee(), 100000_yuan);
    EXPECT_EQ(view.GetCellEditText(1, TKvRationRecord::Col::BuildingUnitPrice), u"25*4"_s);

    // The expression is evaluated again with the new bill quantity: 10 × 2 + 5 = 25.
    Type(Earthwork(), u"Quantity", u"10"_s);
    EXPECT_EQ(counted.Quantity(), 25);
}

TEST_F(Items, BoundItemSharesItsPriceWithTheResource)
{
    const TKvRationRecord& ration = ApplyRation();
    TKvRationRecord& item = AddBound(Rations().lmvRations(), Resource(kCement), ItemKind::Material);
    // The price reaches the ration through the shared resource: its 300 units of cement rise from
    // 400 to 410, which adds 3000 to 120000. The base price of 350 is not touched.
    Type(item, u"BuildingUnitPrice", u"410"_s);
    EXPECT_EQ(ration.MaterialFee(), 123000_yuan);
    EXPECT_EQ(Resource(kCement).BasePrice(), 350_yuan);

    Project().ProjectGLJ().SetBudgetPrice(Resource(kCement).ID(), 420_yuan);
    Type(item, u"BuildingUnitPrice", u"410"_s);
    EXPECT_EQ(Resource(kCement).BudgetPrice(), 410_yuan);

    // Once the row points at another resource, a typed price must no longer reach the cement.
    item.SetGLJID(kNoPriceBackResource);
    Type(item, u"BuildingUnitPrice", u"500"_s);
    EXPECT_EQ(Resource(kCement).BudgetPrice(), 410_yuan);
}

TEST_F(Items, MachineItemCarriesOperatorsOnTheBudgetSideOnly)
{
    ApplyRation();
    TKvRationRecord& item = AddBound(Rations().lmvRations(), Resource(kBulldozer), ItemKind::Machine);
    Type(item, u"Quantity", u"10"_s);
    Rations().CalculateAllTender();
    EXPECT_EQ(item.LocaleFee(), 660_yuan); // 30 % of 10 × 2 × 110
    EXPECT_EQ(item.TenderMachineFee(), 8200_yuan);
    EXPECT_EQ(item.TenderLocaleFee(), 0_yuan);
}

TEST_F(Items, EquipmentIsPricedWithItsOnCosts)
{
    Rations().AutoCreateEquipment(Earthwork());
    TKvRationRecord& row = *Rations().lmvMachineElectron().GetRecord(0);
    EXPECT_EQ(row.Name(), u"路基土方"_s);
    EXPECT_EQ(row.Quantity(), 1000);
    Type(row, u"Quantity", u"2"_s);
    // The delivered price is 1000 plus 1.2 %, 0.3 % and 2.4 %, so 1039 each and 2078 for two. Tax
    // at 9 % of that is 187, which gives 2265. The refused "5*" must leave the 1000 in place.
    Type(row, u"UnitDirectFee", u"500*2"_s);
    Type(row, u"YZFeeRate", u"1.2"_s);
    Type(row, u"YBFeeRate", u"0.3"_s);
    Type(row, u"CBFeeRate", u"2.4"_s);
    ExpectWarning(u"输入的计算式不正确，请重新输入。"_s);
    Type(row, u"UnitDirectFee", u"5*"_s);

    EXPECT_EQ(row.EquipmentFee(), 2078_yuan);
    EXPECT_EQ(row.BuildingFee(), 2265_yuan);
    // This sum takes the bare price, 2 × 1000, without the on-costs.
    EXPECT_EQ(Rations().SumRationFee(TKvRationData::kAllBills, RationFeeSum::EquipmentRationBuildingFee), 2000_yuan);
    EXPECT_EQ(Rations().SumRationFee(TKvRationData::kAllBills, RationFeeSum::EquipmentTax), 187_yuan);
    EXPECT_EQ(Rations().lmvRations().RecordCount(), 0);

    const TKvRationRecord* last = Rations().InsertEmptyEquipment();
    // Insertion depends on the current row. With the first row current, the new one takes number 2
    // and pushes the earlier empty row to 3.
    Rations().GotoEquipment(row.ID());
    EXPECT_EQ(Rations().InsertEmptyEquipment()->SerialNo(), 2);
    EXPECT_EQ(last->SerialNo(), 3);
}

TEST_F(Items, RenamedEquipmentGetsAResourceOfItsOwn)
{
    TKvRationData::View& view = Rations().lmvMachineElectron();
    const TKvProjectGLJRecord& pump = Resource(kPump);
    TKvRationRecord& row = AddBound(view, pump, ItemKind::Machine);
    const TKvRationRecord& other = AddBound(view, pump, ItemKind::Machine);

    // Two rows share the pump, so the first rename must not change the resource under the other
    // row. The second rename finds a copy of the row's own and changes that copy in place.
    Type(row, u"Name", u"甲泵"_s);
    const int copy = row.GLJID();
    Type(row, u"Name", u"乙泵"_s);
    EXPECT_EQ(row.GLJID(), copy);
    EXPECT_EQ(Project().ProjectGLJ().GetName(copy), u"乙泵"_s);
    EXPECT_EQ(pump.Name(), u"水泵"_s);

    // With the other row current, the same kind of edit gives the row a different resource from
    // its copy.
    view.GotoRecord(&other);
    Type(row, u"Name", u"丙泵"_s);
    EXPECT_NE(row.GLJID(), copy);
    // A name that belongs to an existing resource binds the row to it again, along with its code
    // and price.
    Type(row, u"Name", u"水泵"_s);
    EXPECT_EQ(row.GLJID(), pump.ID());
    EXPECT_EQ(row.Code(), kPump);
    EXPECT_EQ(row.UnitPrice(), 50_yuan);
}

TEST_F(Items, BatchPricesReachEveryItemOfTheResourceAndOnlyChangedRows)
{
    TKvRationRecord& first = AddBound(Rations().lmvRations(), Resource(kCement), ItemKind::Material);
    Type(first, u"Quantity", u"2"_s);
    AddBill({.code = u"203-2"_s, .units = u"m3"_s, .quantity = u"10"_s});
    TKvRationRecord& second = AddBound(Rations().lmvRations(), Resource(kCement), ItemKind::Material);
    Type(second, u"Quantity", u"3"_s);
    TKvRationRecord& bare = *TypeNewRow(Rations().lmvRations(), u"Name", u"φ10mm 钢筋"_s);

    // The two cement items lie under different bills but come back as one entry with quantity 2 +
    // 3 = 5. The order of the entries is not relied on, so they are told apart by code.
    std::vector<CountPriceRow> rows = ListCountPriceRows(Project());
    ASSERT_EQ(rows.size(), 2);
    CountPriceRow& cement = rows[1].code == kCement ? rows[1] : rows[0];
    CountPriceRow& steel = rows[1].code == kCement ? rows[0] : rows[1];
    EXPECT_EQ(cement.quantity, 5);
    EXPECT_EQ(cement.unitDirectFee, 400_yuan);
    EXPECT_FALSE(cement.baseEditable);
    EXPECT_TRUE(steel.baseFollows);

    const QString lastStep = Project().OpManager().GetUndoCaption();
    // Applying untouched entries must not open an undo step, so the caption stays that of the
    // previous edit.
    ApplyCountPriceRows(Project(), rows);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), lastStep);

    cement.SetUnitPrice(450_yuan);
    EXPECT_EQ(cement.rationUnitDirectFee, 350_yuan);
    // An entry without a price passes its first one, 30, on to the base price. The later 35 leaves
    // the base alone.
    steel.SetUnitPrice(30_yuan);
    EXPECT_EQ(steel.rationUnitDirectFee, 30_yuan);
    steel.SetUnitPrice(35_yuan);
    EXPECT_EQ(steel.rationUnitDirectFee, 30_yuan);
    ApplyCountPriceRows(Project(), rows);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"批量调整数量单价"_s);
    EXPECT_EQ(first.UnitDirectFee(), 450_yuan);
    EXPECT_EQ(second.UnitDirectFee(), 450_yuan);
    EXPECT_EQ(bare.UnitDirectFee(), 35_yuan);
    EXPECT_EQ(bare.RationUnitDirectFee(), 30_yuan);
    EXPECT_TRUE(Project().IsRealTimeCalc());

    // One undo takes the price back in both cement rows, although they belong to different bills.
    Undo();
    EXPECT_EQ(first.UnitDirectFee(), 400_yuan);
    EXPECT_EQ(second.UnitDirectFee(), 400_yuan);
}

} // namespace
} // namespace kovalt
