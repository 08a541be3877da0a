/*
 * Checks how the price of a calculated material is built from its origin price, freight and rates,
 * and how the dialogs for routes, supply places and standards feed into it. Most tests call
 * Calculate first, since the detail fields and the freight and origin grids belong to a material
 * under calculation. Entries go in through the grids and fields, and results are read from the
 * project's material tables, the resource list and the caption of the undo step. Dialog handlers,
 * hints and questions are registered before the action that raises them. The expected prices are
 * worked out by hand from the example's figures.
 */
#include "model/project/project_properties.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "views/resources/resource_page_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>

namespace kovalt {
namespace {

// The sample lies below the program's own folder, so the tests that read it do not depend on the
// working directory.
QString SupplyPriceFile()
{
    return WithTrailingSlash(GetAppPath()) + u"材料供应价信息/示例材料供应价.zdat"_s;
}

TEST_F(ResourcePage, MaterialIsPricedFromItsOriginAndItsFreight)
{
    Calculate(kSand);
    EXPECT_EQ(UndoCaption(), u"新增计算材料\"中(粗)砂\""_s);
    // A negative row means that the code is not listed. Once a material is calculated, the list no
    // longer shows the machine.
    EXPECT_LT(RowOf(kExcavator), 0);
    // The step's caption quotes the text as typed, while the stored price is rounded to 60. The
    // refused "1-" that follows leaves that 60 alone.
    TypeDetail(u"原价"_s, u"60.0004"_s);
    EXPECT_EQ(UndoCaption(), u"修改计算材料明细\"原价\"为60.0004"_s);
    ExpectHint(u"此处只能输入数值或计算式"_s);
    TypeDetail(u"原价"_s, u"1-"_s);
    EXPECT_EQ(Materials().lmvMtPrice().CurrentRecord()->OrgPrice(), 60_yuan);
    TypeDetail(u"原价"_s, u"50*1.2"_s);
    // For a formula the caption gives the result and not the text: 50*1.2 is recorded as 60.
    EXPECT_EQ(UndoCaption(), u"修改计算材料明细\"原价\"为60"_s);
    EXPECT_EQ(Materials().lmvMtPrice().CurrentRecord()->OrgPrice(), 60_yuan);

    TWQGrid& rows = Grid(u"transRows"_s);
    EXPECT_FALSE(CanEdit(rows, 0, u"UnitPrice"));
    TypeLorryRoute(rows, 0, u"Conveyance");
    // A route is typed cell by cell and each entry is a step of its own, so the caption names the
    // last cell filled in.
    EXPECT_EQ(UndoCaption(), u"修改运费计算\"装卸次数\"为1"_s);
    EXPECT_FALSE(Grid(u"transRations"_s).isVisible());
    EXPECT_EQ(PriceOf(kSand), 81.549_yuan); // (60 + 18) × 1.025 × 1.02

    ClickCell(rows, 0, u"Length");
    Run(u"actnGridDelete");
    EXPECT_EQ(UndoCaption(), u"删除运费项砂场-工地"_s);
    // Without the freight 60 × 1.025 × 1.02 is left, which is 62.73.
    EXPECT_EQ(PriceOf(kSand), 62.73_yuan);
    Run(u"actnUndo");
    EXPECT_EQ(CellText(rows, 0, u"Length"), u"20"_s);
    EXPECT_EQ(CellText(List(), RowOf(kSand), u"BudgetPrice"), u"81.549"_s);

    ExpectHint(u"当前材料单价已进行计算"_s);
    TypeInCell(List(), RowOf(kSand), u"BudgetPrice", u"70"_s);
    // The command works on the current row, so the sand has to be selected before it is taken out
    // of the calculation. Only then is the same typed price of 70 accepted.
    ClickCell(List(), RowOf(kSand), u"Code");
    Run(u"actnDelCalcMaterial");
    TypeInCell(List(), RowOf(kSand), u"BudgetPrice", u"70"_s);
    EXPECT_EQ(PriceOf(kSand), 70_yuan);
}

TEST_F(ResourcePage, FiguresThatThePricingWorksOutAreRefusedWithTheReason)
{
    Calculate(kSand);
    TypeInCell(Grid(u"orgRows"_s), 0, u"Location", u"砂场"_s);
    TypeInCell(Grid(u"orgRows"_s), 0, u"Price", u"74"_s);
    // The record is looked up afresh for each check, so no pointer is held across an entry that
    // recalculates the material.
    const auto sand = [&] { return Materials().FindMaterialPrice(Resources().IDByCode(kSand)); };
    const auto origin = [&] { return sand()->OrgPrice(); };
    ASSERT_EQ(origin(), 74_yuan);

    // As soon as the origin grid has a row, the origin price is its result. A typed 100 would
    // contradict the row, so it is refused and 74 stays.
    ExpectHint(u"原价由原价计算的各项算出，请在“原价计算”中修改。"_s);
    TypeDetail(u"原价"_s, u"100"_s);
    EXPECT_EQ(origin(), 74_yuan);
    const Currency loss = sand()->SHValue();
    ExpectHint(u"场外运输损耗由场外运输损耗率算出"_s);
    TypeDetail(u"场外运输损耗"_s, u"5"_s);
    EXPECT_EQ(sand()->SHValue(), loss);
    // Without rows of its own the freight is the figure typed.
    TypeDetail(u"单位运费"_s, u"6"_s);
    EXPECT_EQ(sand()->TransPrice(), 6_yuan);
    // The table of all calculated materials is a second way to the same figure and has to refuse
    // it as well.
    ClickButton(Page(), u"显示全部计算材料"_s);
    ExpectHint(u"原价由原价计算的各项算出"_s);
    TypeInCell(Grid(u"materials"_s), 0, u"OrgPrice", u"100"_s);
    EXPECT_EQ(origin(), 74_yuan);
}

TEST_F(ResourcePage, OwnTransportIsPricedByAnAdjustedRation)
{
    Project().Property().SetIsCalcGYFeeRate(false);
    Calculate(kSand);
    TWQGrid& rows = Grid(u"transRows"_s);
    TWQGrid& rations = Grid(u"transRations"_s);
    // A place without a conveyance makes the row one of own transport: the ration grid appears and
    // the distance in the row is closed, as it is set through the ration.
    TypeInCell(rows, 0, u"Locations", u"料场"_s);
    ClickCell(rows, 0, u"Locations");
    ASSERT_TRUE(rations.isVisible());
    EXPECT_FALSE(CanEdit(rows, 0, u"Length"));

    TypeInCell(rations, 0, u"Code", u"9-1-6-1"_s);
    EXPECT_EQ(UndoCaption(), u"套运费定额\"9-1-6-1\""_s);
    EXPECT_FALSE(CanEdit(rations, 0, u"GYFeeKind"));
    const auto* ration = Materials().lmvMtTransRations().GetRecord(0);
    ASSERT_TRUE(ration);
    // Reads the quantity of the ration's first resource line, the one that the distance changes.
    // It is 0.68 at the distance 1, and each further unit adds 0.14.
    const auto shifts = [&] { return Materials().Tables().LinesOfRation(ration->ID()).front().Quantity(); };

    ClickCell(rations, 0, u"Name");
    auto& distance = Child<QLineEdit>(Page(), u"transRationsParam1"_s);
    ASSERT_TRUE(distance.isVisible());
    Focus(distance);
    distance.selectAll();
    ExpectHint(u"此处只能输入数值或计算式"_s);
    // The refused text leaves the quantity at 0.68. The next formula is typed without selecting
    // first, so the refusal has to leave the field ready to be overwritten; otherwise "3x1.5*2"
    // would be refused too.
    Type(u"3x"_s);
    Key(Qt::Key_Return);
    EXPECT_NEAR(shifts(), 0.68, 1e-9);
    Type(u"1.5*2"_s);
    Key(Qt::Key_Return);
    EXPECT_NEAR(shifts(), 0.96, 1e-9); // 0.68 + 2 × 0.14
    Focus(rations);
    Run(u"actnUndo");
    EXPECT_EQ(distance.text(), u"1.00"_s);
    // The distance is 3 again after the redo. A distance of -5 lies six units below the starting
    // 1, which would make the quantity negative, so the field goes back to 3.00.
    Run(u"actnRedo");
    ExpectWarning(u"会使[%1]的消耗量成为-0.16"_s.arg(
        Resources().GetName(Materials().Tables().LinesOfRation(ration->ID()).front().GLJID()))); // 0.68 − 6 × 0.14
    Focus(distance);
    distance.selectAll();
    Type(u"-5"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(distance.text(), u"3.00"_s);
    EXPECT_NEAR(shifts(), 0.96, 1e-9);

    OnDialog([&](QDialog& dialog) {
        // The dialog has several groups of factors and the second is used here. It has to be
        // ticked before its field is typed in, and the old factor is selected so that the 2
        // replaces it.
        QGroupBox& whole = *dialog.findChildren<QGroupBox*>().at(1);
        whole.setChecked(true);
        Focus(Child<QLineEdit>(whole));
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(u"2"_s);
        Key(Qt::Key_Return);
    });
    Run(u"actnAdjustTransXS");
    EXPECT_EQ(UndoCaption(), u"材料运费定额乘系数"_s);
    // The factor works on the quantity already adjusted for distance: 0.96 × 2 = 1.92.
    EXPECT_NEAR(shifts(), 1.92, 1e-9);
}

TEST_F(ResourcePage, SavedRouteIsGivenToSeveralMaterials)
{
    Calculate(kCement);
    Calculate(kSand);
    TypeLorryRoute(Grid(u"transRows"_s), 0, u"Conveyance");
    ClickCell(Grid(u"transRows"_s), 0, u"Length");
    Run(u"actnSaveMtTransLocations");
    // The route was saved a moment ago, so saving it again under the same places must ask. Cancel
    // leaves the saved one as it is.
    ExpectQuestion(u"起讫地点“砂场-工地”已存在，是否覆盖？"_s, Answer::Cancel);
    Run(u"actnSaveMtTransLocations");

    const auto addToAll = [&](bool replace) {
        OnDialog([&, replace](QDialog& dialog) {
            auto& grid = Child<TWQGrid>(dialog);
            // The first row takes a saved route and brings its conveyance along; the second is
            // typed in full. Both rows then go to all the materials selected.
            Choose(grid, 0, u"Locations", u"砂场-工地"_s);
            EXPECT_EQ(CellText(grid, 0, u"ConveyanceName"), u"汽车"_s);
            TypeInCell(grid, 1, u"Locations", u"场内"_s);
            TypeInCell(grid, 1, u"UnitPrice", u"3"_s);
            ClickButton(dialog, u"全选"_s);
            Child<QCheckBox>(dialog).setChecked(replace);
            ClickButton(dialog, u"确定"_s);
        });
        Run(u"actnBatchAddMtTransLocations");
    };
    const auto freightOf = [&](const QString& code) {
        return Materials().FindMaterialPrice(Resources().IDByCode(code))->TransPrice();
    };
    addToAll(false);
    EXPECT_EQ(freightOf(kSand), 39_yuan); // 18 + 18 + 3
    // Cement had no freight before. 3 of this is the typed row, so the saved route costs it 12.12
    // where sand pays 18: the route is priced for each material and its price is not simply
    // copied.
    EXPECT_EQ(freightOf(kCement), 15.12_yuan);
    addToAll(true);
    // With the box ticked the earlier rows are replaced, which leaves 18 + 3.
    EXPECT_EQ(freightOf(kSand), 21_yuan);
    Run(u"actnUndo");
    EXPECT_EQ(freightOf(kSand), 39_yuan);
    // One undo takes back the whole batch: three rows for sand and two for cement are there again.
    EXPECT_EQ(Materials().lmsMtTransPrice().RecordCount(), 5);
}

TEST_F(ResourcePage, EditedRoutesCountOnlyOnceSaved)
{
    const auto edit = [&](const QString& button) {
        OnDialog([&, button](QDialog& dialog) {
            auto& grid = Child<TWQGrid>(dialog);
            ExpectHint(u"请先输入起讫地点名称。"_s);
            // The name of the places is what makes a row. Any other cell typed first is refused
            // with the hint and adds no record.
            TypeInCell(grid, 0, u"OtherPrice", u"1"_s);
            EXPECT_EQ(AdapterOf(grid)->RecordCount(), 0);
            TypeInCell(grid, 0, u"Locations", u"甲-乙"_s);
            // An emptied name is not taken over: the route is later found under 甲-乙.
            TypeInCell(grid, 0, u"Locations", {});
            // This way of calculating settles the conveyance by itself and works out the unit
            // price, so the latter is closed to typing.
            Choose(grid, 0, u"CalculateType", u"内蒙"_s);
            EXPECT_EQ(CellText(grid, 0, u"ConveyanceName"), u"汽车"_s);
            EXPECT_FALSE(CanEdit(grid, 0, u"UnitPrice"));
            Choose(grid, 0, u"MaterialType", u"外购材料"_s);
            ClickButton(dialog, button);
        });
        Run(u"actnSetMtTransLocations");
    };
    // Cancelling comes first, so that the route found after 保存 can only come from the second
    // dialog.
    edit(u"取消"_s);
    EXPECT_FALSE(Materials().Routes().FindRoute(u"甲-乙"_s));
    edit(u"保存"_s);
    const RouteRecord* route = Materials().Routes().FindRoute(u"甲-乙"_s);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->ConveyanceCode(), kByLorry);
    EXPECT_EQ(route->MaterialType(), 1);
}

TEST_F(ResourcePage, RoutesAreImportedAndExportedInTheirDialog)
{
    const QString imported = WriteHomeFile(u"routes.xml"_s, R"(<r>
        <x 建设项目="示例" 起讫地点名称="东山-工地" 运输方式代码="2" 运输方式名称="汽车" km运距="12"/></r>)");
    const auto import = [&](const QString& button) {
        OnDialog([&, button](QDialog& dialog) {
            auto& grid = Child<TWQGrid>(dialog);
            Child<QCheckBox>(dialog).setChecked(false);
            ExpectFileDialog(imported);
            ClickButton(dialog, u"导入..."_s);
            // The assertion ends only this handler and not the test, but it keeps the cell checks
            // from reading a row that is not there.
            ASSERT_EQ(AdapterOf(grid)->RecordCount(), 1);
            EXPECT_EQ(CellText(grid, 0, u"Locations"), u"东山-工地"_s);
            EXPECT_EQ(CellText(grid, 0, u"ConveyanceName"), u"汽车"_s);
            // The export file is named after the button pressed later, so the two passes write
            // different files. The extension is added by the export: 取消 becomes 取消.xml.
            ExpectFileDialog(HomePath(button));
            ClickButton(dialog, u"导出..."_s);
            ClickButton(dialog, button);
        });
        Run(u"actnSetMtTransLocations");
    };
    // The user's file is loaded again before the search, so the answer tells what was saved and
    // not what is still in memory. An absent route gives no value, which is different from a
    // length of 0.
    const auto savedLength = [&] {
        TransportRoutes& routes = Materials().Routes();
        routes.LoadUserFile();
        const RouteRecord* route = routes.lmsRoutes().Locate(u"Locations", u"东山-工地"_s);
        return route ? std::optional(route->Length()) : std::nullopt;
    };
    import(u"取消"_s);
    EXPECT_FALSE(savedLength());
    // The export ran before the dialog was cancelled and holds the imported row, although that row
    // was never saved.
    EXPECT_TRUE(ReadTextFile(HomePath(u"取消.xml"_s)).contains(u"km运距=\"12\""));
    import(u"保存"_s);
    EXPECT_EQ(savedLength(), 12_yuan);
}

TEST_F(ResourcePage, SupplyPlacesComeFromAFileOrAreTyped)
{
    Calculate(kCement);
    Calculate(kSand);
    const auto originOf = [&](const QString& code) {
        return Materials().FindMaterialPrice(Resources().IDByCode(code))->OrgPrice();
    };
    ExpectFileDialog(SupplyPriceFile());
    ExpectQuestion(u"需要自动替换所有计算材料的供应价吗？"_s, Answer::Ok);
    ClickButton(Page(), u"供应价文件"_s);
    EXPECT_EQ(originOf(kCement), 350_yuan);
    Run(u"actnUndo");
    // The replacement of the prices is one step, and undoing it returns cement to a price of 0.
    // Sand stays under calculation all the same.
    EXPECT_EQ(originOf(kCement), 0_yuan);
    EXPECT_TRUE(Materials().HasMaterial(Resources().IDByCode(kSand)));

    OnDialog([&](QDialog& dialog) {
        auto& grid = Child<TWQGrid>(dialog);
        // This entry must leave no trace: everything is cleared before the file is loaded, and the
        // first row then comes from the file.
        TypeInCell(grid, 0, u"Locations", u"误填"_s);
        ClickButton(dialog, u"全部清除"_s);
        ExpectFileDialog(SupplyPriceFile());
        ClickButton(dialog, u"选择供应价文件"_s);
        EXPECT_EQ(CellText(grid, 0, u"Locations"), u"砂场"_s);
        TypeInCell(grid, 1, u"OrgPrice", u"10"_s);
        // The rows belong to the material selected in the list. The extra row was typed for the
        // first one, so the second shows only its own.
        Child<QListWidget>(dialog).setCurrentRow(1);
        EXPECT_EQ(AdapterOf(grid)->RecordCount(), 1);
        ClickButton(dialog, u"全选"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnBatchAddMtOrgPrice");
    EXPECT_EQ(originOf(kSand), 84_yuan); // 74, and 10 at the weight 1
    EXPECT_EQ(originOf(kCement), 350_yuan);
}

TEST_F(ResourcePage, EditedStandardIsAppliedAndKept)
{
    Calculate(kSand);
    TypeDetail(u"原价"_s, u"100"_s);
    OnDialog([&](QDialog& dialog) {
        auto& grid = Child<TWQGrid>(dialog);
        // Only the standard's rate for sand is changed, from the 2 percent of the other tests to
        // 4. The calculated material must follow without being added again.
        TypeInCell(grid, FindRow(grid, u"Code", kSand), u"BGRate", u"4"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnEditMtDatas");
    EXPECT_EQ(PriceOf(kSand), 106.6_yuan); // 100 × 1.025 × 1.04
    EXPECT_EQ(UndoCaption(), u"统一设置材料计算数据"_s);

    Run(u"actnSave");
    // A new project reads the standard on its own, so a 4 found here shows that the edited rate
    // outlives the project in which it was entered.
    EXPECT_EQ(NewProject(ProjectType::Budget, u"B标"_s)
                  .ProjectGLJ()
                  .MaterialData()
                  .lmsMtDatas()
                  .Locate(u"Code", kSand)
                  ->BGRate(),
              4_yuan);
}

TEST_F(ResourcePage, UndoingTheStandardTakesBackItsChoice)
{
    constexpr int kMissingStandard = 7; // chosen where another region's standard was at hand
    Project().Property().SetMtDataFileID(kMissingStandard);
    Calculate(kSand);
    // Nothing is edited in the dialog. Confirming alone replaces the missing standard's number by
    // 0, and that change belongs to the same undo step.
    OnDialog([](QDialog& dialog) { ClickButton(dialog, u"确定"_s); });
    Run(u"actnEditMtDatas");
    EXPECT_EQ(Project().Property().GetMtDataFileID(), 0);
    Run(u"actnUndo");
    EXPECT_EQ(Project().Property().GetMtDataFileID(), kMissingStandard);
    Run(u"actnRedo");
    EXPECT_EQ(Project().Property().GetMtDataFileID(), 0);
}

TEST_F(ResourcePage, RegionalFreightNeedsPlacesAndADistance)
{
    Calculate(kSand);
    OnDialog([&](QDialog& dialog) {
        ExpectHint(u"起讫地点不能为空。"_s);
        ClickButton(dialog, u"确定"_s);
        // The text goes wherever the focus is, so each refusal has to put the cursor into the
        // field that it complains about: first the places, then the distance.
        Type(u"甲-乙"_s);
        ExpectHint(u"运输距离不能为0。"_s);
        ClickButton(dialog, u"确定"_s);
        // The full stop of a Chinese keyboard counts as a decimal point, so the distance is 12.5.
        Type(u"12。5"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnNeiMengTransPrice");
    TWQGrid& rows = Grid(u"transRows"_s);
    EXPECT_EQ(CellText(rows, 0, u"Length"), u"12.5"_s);
    EXPECT_EQ(CellText(rows, 0, u"MaterialType"), u"地方材料"_s);
    EXPECT_FALSE(CanEdit(rows, 0, u"Conveyance"));
    Run(u"actnUndo");
    EXPECT_EQ(AdapterOf(rows)->RecordCount(), 0);
}

} // namespace
} // namespace kovalt
