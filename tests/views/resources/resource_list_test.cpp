/*
 * Checks the resource list with its filter and locate box, the machine and related-bills pages
 * beneath it, and the price checks and unit price files. Prices are typed into grid cells and
 * followed into the resource records, the project total and the undo caption. Refused entries are
 * checked for what they leave alone: neither the value nor the last undo step may change. Rows are
 * looked up by code because filters and pages change which of them are shown.
 */
#include "controls/grid/editors/cell_editor.h"
#include "foundation/settings/config_info.h"
#include "model/machines/machine_data.h"
#include "platform/paths.h"
#include "views/resources/resource_page_fixture.h"
#include "views/resources/zero_price_check.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QTreeWidget>

namespace kovalt {
namespace {

// Finds the check window by the start of its title, since the project's name follows in brackets.
// Hidden dialogs are passed over, because a closed one may stay a child of the main window for a
// while. The result is null when none is open.
QDialog* ZeroPriceWindow(const QWidget& mainWindow)
{
    for (QDialog* dialog : mainWindow.findChildren<QDialog*>()) {
        if (dialog->isVisible() && dialog->windowTitle().startsWith(u"工料机检查"))
            return dialog;
    }
    return nullptr;
}

TEST_F(ResourcePage, TypedPriceIsOneStepAndReachesTheTotal)
{
    // The total is kept as text from before the edit and after it, so undo and redo are checked
    // against the very figures shown.
    const QString before = TotalText();
    TypeInCell(List(), RowOf(kCement), u"BudgetPrice", u"400"_s);
    EXPECT_EQ(PriceOf(kCement), 400_yuan);
    EXPECT_EQ(UndoCaption(), u"修改\"32.5级水泥\"预算单价为400"_s);

    Run(u"actnShowBills");
    const QString after = TotalText();
    EXPECT_NE(after, before);
    Run(u"actnUndo");
    EXPECT_EQ(PriceOf(kCement), 318_yuan);
    EXPECT_EQ(TotalText(), before);
    Run(u"actnRedo");
    EXPECT_EQ(TotalText(), after);
}

// What is typed is what is stored: a formula is worked out, and a text that is no figure leaves the price as it was.
TEST_F(ResourcePage, APriceIsTheFigureTypedOrStaysAsItWas)
{
    TypeInCell(List(), RowOf(kCement), u"BudgetPrice", u"100*1.2"_s);
    EXPECT_EQ(PriceOf(kCement), 120_yuan);
    EXPECT_EQ(UndoCaption(), u"修改\"32.5级水泥\"预算单价为120"_s);
    // Parentheses only group: (100) is 100 and not a negative amount.
    TypeInCell(List(), RowOf(kCement), u"BudgetPrice", u"(100)"_s);
    EXPECT_EQ(PriceOf(kCement), 100_yuan);

    const QString caption = UndoCaption();
    const QString notAFigure = u"此处只能输入数值或计算式"_s;
    // The first two texts cannot be read as a figure at all. The last two can, but the result is
    // too large, and they get a message of their own.
    for (const auto& [typed, told] :
         {std::pair(u"abc"_s, notAFigure), std::pair(u"100*"_s, notAFigure), std::pair(u"1e16"_s, u"数值超出范围。"_s),
          std::pair(u"10^300"_s, u"数值超出范围。"_s)}) {
        // Names the text on failure, since the checks below are the same for each pass.
        SCOPED_TRACE(typed.toStdString());
        ExpectHint(told);
        TypeInCell(List(), RowOf(kCement), u"BudgetPrice", typed);
        EXPECT_EQ(PriceOf(kCement), 100_yuan);
        EXPECT_EQ(UndoCaption(), caption);
    }

    // A key that no figure holds is told at once, at the cell, and stays in the text that was typed.
    Focus(List());
    List().Selection().SetCurrent(CellOf(List(), RowOf(kCement), u"BudgetPrice"));
    // No Return follows: the message has to come while the cell is still being edited, and the
    // editor must keep the x so that the user can see what was wrong.
    Type(u"1x"_s);
    EXPECT_TRUE(QToolTip::text().contains(notAFigure)) << QToolTip::text().toStdString();
    const auto* editor = qobject_cast<const QLineEdit*>(List().Editor().Control());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"1x"_s);
    // Escape gives up the open edit, so the 1x never reaches the price.
    Key(Qt::Key_Escape);
    EXPECT_EQ(PriceOf(kCement), 100_yuan);
}

TEST_F(ResourcePage, RefusedEntriesLeaveNoStep)
{
    const QString caption = UndoCaption();
    // The excavator's price is the sum of its cost parts, so a figure typed over it is refused
    // with this hint.
    ExpectHint(u"当前机械有费用组成"_s);
    TypeInCell(List(), RowOf(kExcavator), u"BudgetPrice", u"1"_s);
    const auto tick = [this](const QString& code) {
        Focus(List());
        List().Selection().SetCurrent(CellOf(List(), RowOf(code), u"IsEvaluate"));
        Key(Qt::Key_Space);
    };
    // Labour cannot be marked as an estimate. Neither this nor the refused price may leave an undo
    // step, so the caption is still the one from the start.
    tick(kLabourCode);
    EXPECT_EQ(PriceOf(kExcavator), 1175.68_yuan);
    EXPECT_FALSE(Resources().FindByCode(kLabourCode)->IsEvaluate());
    EXPECT_EQ(UndoCaption(), caption);

    tick(kCement);
    // For cement the mark is accepted, but its base price and type stay closed to typing.
    EXPECT_TRUE(Resources().FindByCode(kCement)->IsEvaluate());
    EXPECT_FALSE(CanEdit(List(), RowOf(u"1503033"_s), u"BudgetPrice"));
    EXPECT_FALSE(CanEdit(List(), RowOf(kCement), u"BasePrice"));
    EXPECT_FALSE(CanEdit(List(), RowOf(kCement), u"CalculateType"));
}

TEST_F(ResourcePage, TypeTreeFiltersAndEachPageKeepsItsPlace)
{
    auto& types = Child<QTreeWidget>(Page());
    const auto select = [&](const QString& name) {
        // at(0) expects the name to exist in the tree, so a misspelt type stops the test and does
        // not select nothing unnoticed.
        types.setCurrentItem(types.findItems(name, Qt::MatchRecursive).at(0));
    };
    select(u"材料"_s);
    EXPECT_GE(RowOf(kSand), 0);
    EXPECT_LT(RowOf(kExcavator), 0);
    select(u"金属及制品"_s);
    EXPECT_LT(RowOf(kSand), 0);
    EXPECT_GE(RowOf(u"2003025"_s), 0);

    // The mark is set directly on the record. It is the only one marked, so the filter for new
    // resources shows exactly one row.
    Resources().FindByCode(u"2003025"_s)->SetNew(true);
    ClickButton(Page(), u"新工料"_s);
    EXPECT_EQ(List().Adapter().RecordCount(), 1);
    Choose(List(), 0, u"CalculateType", u"绿化苗木"_s);
    EXPECT_EQ(Resources().CurrentRecord()->CalculateType(), 3);
    ExpectHint(u"已保存[2003025 - "_s);
    Run(u"actnSaveGLJToGLJLib");
    // Saving the same resource again finds it in the library already and says so.
    ExpectHint(u"新工料机库中已有[2003025 - "_s);
    Run(u"actnSaveGLJToGLJLib");

    ClickButton(Page(), u"全部"_s);
    Focus(Child<QLineEdit>(Page(), u"edtLocateProjectGLJ"_s));
    Type(u"水泥"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(Resources().CurrentRecord()->Code(), kCement);
    Frame().ChooseDetailPage(TKvFrmGLJGatherView::kMachinePage);
    EXPECT_LT(RowOf(kCement), 0);
    EXPECT_FALSE(types.isEnabled());
    Frame().ChooseDetailPage(TKvFrmGLJGatherView::kRelatedBillsPage);
    // The machine page switches the type tree off and has rows of its own. Coming back must find
    // the cement that was located before.
    EXPECT_EQ(Resources().CurrentRecord()->Code(), kCement);
}

TEST_F(ResourcePage, StepsThroughTheBillsThatUseTheResource)
{
    TWQGrid& bills = Grid(u"relatedBills"_s);
    // The grid counts its title as row 0, while CellText counts the data rows from 0, hence the
    // difference of one.
    const auto shown = [&] { return CellText(bills, bills.GetCurrentRow() - 1, u"Name"); };
    ClickCell(List(), RowOf(kCement), u"Code");
    EXPECT_EQ(shown(), u"墩身"_s);
    EXPECT_EQ(CellText(Grid(u"relatedRations"_s), 0, u"Code"), u"4-6-2-2"_s);
    // Cement is already at its first bill, so stepping back stays there.
    ClickButton(Page(), u"上一条"_s);
    EXPECT_EQ(shown(), u"墩身"_s);

    ClickCell(List(), RowOf(kLabourCode), u"Code");
    EXPECT_EQ(shown(), u"挖土"_s);
    ClickButton(Page(), u"下一条"_s);
    EXPECT_EQ(shown(), u"墩身"_s);
    ClickButton(Page(), u"上一条"_s);
    // The rations shown belong to the bill that was stepped to, so they have to change along with
    // it.
    EXPECT_EQ(CellText(Grid(u"relatedRations"_s), 0, u"Code"), u"1-1-9-2"_s);
}

TEST_F(ResourcePage, BudgetItemsAreListedWithTheirDesignQuantityAndPrice)
{
    OpenExample(ProjectType::Budget);
    // Opening another project brings up its own view, so the resource page has to be entered again
    // before its grids can be read.
    EnterPage();
    TWQGrid& bills = Grid(u"relatedBills"_s);
    const int row = FindRow(bills, u"Code", u"10102"_s);
    EXPECT_EQ(CellText(bills, row, u"DesignQuantity"), u"24.000"_s);
    EXPECT_EQ(CellText(bills, row, u"DesignPrice"), u"3600.00"_s);
}

TEST_F(ResourcePage, FixedCostsAreQuestionedOnceAVisit)
{
    Frame().ChooseDetailPage(TKvFrmGLJGatherView::kMachinePage);
    TWQGrid& machines = Grid(u"machines"_s);
    const int row = FindRow(machines, u"Code", kExcavator);
    const QString question = u"建议您不要修改不变费用数据"_s;
    // A cancelled question does not count as an answer: the price stays, and the next entry asks
    // again. Once confirmed, further entries go through without asking.
    ExpectQuestion(question, Answer::Cancel);
    TypeInCell(machines, row, u"ZJ", u"200"_s);
    EXPECT_EQ(PriceOf(kExcavator), 1175.68_yuan);

    ExpectQuestion(question, Answer::Ok);
    TypeInCell(machines, row, u"ZJ", u"186.4"_s);
    TypeInCell(machines, row, u"DXL", u"77.2"_s);
    TypeInCell(machines, row, u"CY", u"74"_s);
    EXPECT_EQ(PriceOf(kExcavator), 1203.12_yuan); // + 10 + 10 + 7.44
    EXPECT_EQ(UndoCaption(), u"修改机械台班\"柴油\"为74"_s);
    // Only the last entry, worth 7.44, is taken back: 1203.12 - 7.44 = 1195.68.
    Run(u"actnUndo");
    EXPECT_EQ(PriceOf(kExcavator), 1195.68_yuan);

    // Leaving the page and entering it again starts a new visit, so the earlier consent no longer
    // holds.
    Run(u"actnShowBills");
    EnterPage();
    ExpectQuestion(question, Answer::Cancel);
    TypeInCell(machines, row, u"ZJ", u"1"_s);
}

TEST_F(ResourcePage, FurtherFuelGetsAColumnAndATaxStandardItsTitle)
{
    TMachineData& data = Resources().MachineData();
    // The line borrows cement's ID but has a name of its own, and it is this name that the new
    // column must carry as its title.
    data.lmsMachineDetail().AddRecord([&](TKvMachineDetailRecord& detail) {
        detail.SetOwnerID(Resources().IDByCode(kExcavator));
        detail.SetID(Resources().IDByCode(kCement));
        detail.SetName(u"润滑脂"_s);
        detail.SetQuantity(0.5);
    });
    // The line was added behind the page's back, so the set of fuel columns has to be worked out
    // again before the page is shown.
    data.RefreshFuelColumns();
    Frame().ChooseDetailPage(TKvFrmGLJGatherView::kMachinePage);
    TWQGrid& machines = Grid(u"machines"_s);
    // Row -1 is the title row.
    EXPECT_EQ(CellText(machines, -1, u"Fuel1"), u"润滑脂"_s);
    EXPECT_EQ(CellText(machines, FindRow(machines, u"Code", kExcavator), u"Fuel1"), u"0.5"_s);
    // A negative column means that the grid does not show this field.
    EXPECT_LT(AdapterOf(machines)->GridColOfField(u"MeiQ"), 0);

    ExpectFileDialog(WithTrailingSlash(GetConfigInfo().GetFeeTaxFilePath()) + u"示例车船税标准.zdat"_s);
    ClickButton(Page(), u"车船税标准"_s);
    EXPECT_EQ(UndoCaption(), u"选择养路费车船税标准"_s);
    EXPECT_EQ(Child<QLineEdit>(Page(), u"车船税标准"_s).text(), u"示例车船税标准"_s);
}

TEST_F(ResourcePage, ElectricityIsComposedOfGridAndGenerator)
{
    Resources().AddGLJByCode(kActiveLibID, kElectricityCode);
    Run(u"actnShowUsedGLJOnly");
    OnDialog([&](QDialog& dialog) {
        auto& grid = Child<TWQGrid>(dialog);
        EXPECT_EQ(Child<QLabel>(dialog).text(), u"综合电价：0.85"_s);
        // The grid price is already in the list, so choosing it a second time must not add a row.
        Choose(grid, 1, u"Name", u"电网电价"_s);
        EXPECT_EQ(AdapterOf(grid)->RecordCount(), 1);
        Choose(grid, 1, u"Name", u"50kw以内柴油发电机组"_s);
        // The set's price is calculated from its own costs, so only its share can be typed.
        EXPECT_FALSE(CanEdit(grid, 1, u"Price"));
        TypeInCell(grid, 0, u"Price", u"0.83"_s);
        TypeInCell(grid, 0, u"SumRate", u"0.5"_s);
        // The shares are even, so the result is 0.83 × 0.5 + 1.57 × 0.5 = 1.2.
        TypeInCell(grid, 1, u"SumRate", u"0.5"_s);
        // The set's 523.52 × 0.15 ÷ 50 is 1.57.
        EXPECT_EQ(Child<QLabel>(dialog).text(), u"综合电价：1.2"_s);
        ClickButton(dialog, u"确定"_s);
    });
    Run(u"actnCalcElectricity");
    EXPECT_EQ(PriceOf(kElectricityCode), 1.2_yuan);
    ExpectHint(u"已有综合电价计算"_s);
    TypeInCell(List(), RowOf(kElectricityCode), u"BudgetPrice", u"1"_s);
    // One undo is enough to return to 0.85, which shows that the refused entry just before left no
    // step.
    Run(u"actnUndo");
    EXPECT_EQ(PriceOf(kElectricityCode), 0.85_yuan);
}

TEST_F(ResourcePage, UnitPriceFileIsExportedAndRestoredFrom)
{
    TypeInCell(List(), RowOf(kCement), u"BudgetPrice", u"400"_s);
    const QString fileName = WithTrailingSlash(GetAppPath()) + u"导出"_s;
    ExpectFileDialog(fileName);
    ClickButton(Page(), u"导出单价文件"_s);
    EXPECT_TRUE(QFileInfo::exists(fileName + u".zvu"_s));
    // The price was edited above, yet after the export the project no longer counts as modified.
    EXPECT_FALSE(Project().IsModified());

    ExpectWarning(u"是否保留原有材料计算数据"_s, Answer::Yes);
    ClickButton(Page(), u"还原预算价"_s);
    EXPECT_EQ(UndoCaption(), u"还原预算价"_s);
    // What comes back is 400, the price in force when the file was exported, and not the example's
    // 318.
    EXPECT_EQ(PriceOf(kCement), 400_yuan);
}

TEST_F(ResourcePage, ZeroPriceWindowLocatesAndGoesWithItsProject)
{
    EXPECT_FALSE(ShowZeroPriceCheck(Frame())); // the mix has no price, and needs none
    TypeInCell(List(), RowOf(kCement), u"BudgetPrice", u"0"_s);
    EXPECT_EQ(List().GetCellAt(CellOf(List(), RowOf(kCement), u"BudgetPrice")).GetColor(), QColor(255, 255, 170));
    // With the machine page in front, the double click further down has to find its way back to
    // the list and to the cement there.
    Frame().ChooseDetailPage(TKvFrmGLJGatherView::kMachinePage);

    Run(u"actnCalculate");
    QDialog* window = ZeroPriceWindow(MainWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), u"工料机检查[A标]"_s);
    DoubleClickCell(Child<TWQGrid>(*window), 0, u"Name");
    EXPECT_EQ(Resources().CurrentRecord()->Code(), kCement);

    MainWindow().CloseProject(Project(), MainFrame::Saving::Discard);
    // Gives the window time to go after its project has closed, before the search looks for it.
    Settle();
    EXPECT_FALSE(ZeroPriceWindow(MainWindow()));
}

} // namespace
} // namespace kovalt
