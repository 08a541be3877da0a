/*
 * Prices one project from the first typed bill to the machines and electricity, and checks that
 * the total follows each stage. After a stage the total is stored under the number of the newest
 * undo step. RetraceSteps then undoes and redoes the whole history and compares the total wherever
 * one was stored. The stages build on each other, so their order is fixed: bills, rations,
 * adjustments, resource prices. At the end the project is saved, reopened and calculated once
 * more.
 */
#include "data/history/operation_manager.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "views/bills/bills_view.h"
#include "views/bills/library/bills_lib_view.h"
#include "views/fees/fee_rate_view.h"
#include "views/libraries/rations/ration_assistant.h"
#include "views/libraries/rations/ration_search.h"
#include "views/rations/adjust/adjust_view.h"
#include "views/rations/sub_item_view.h"
#include "views/resources/resource_page_fixture.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <map>

namespace kovalt {
namespace {

/// An estimator's way through all pages, from a new project on.
class Pricing : public ResourcePage
{
protected:
    // The total before the first entry is stored as well, so the way back has something to compare
    // with at its far end.
    void SetUp() override
    {
        NewProject().Property().SetMtDataFileID(0);
        m_totals[LastStep()] = TotalText();
    }

    TWQGrid& Bills() const { return View<TKvBillsView>().Grid(); }
    TWQGrid& Below(const QString& name = u"zgRations"_s) const
    {
        return Child<TWQGrid>(View<TKvBillsSubItemView>(), name);
    }

    /// The number of the newest step that is not undone.
    int LastStep() const
    {
        using enum TlmOperationManager::Direction;
        // The step before the next one to redo is the newest that still counts. With steps 3 and 4
        // undone the front of the redo list is 3, which gives 2; with nothing undone the front of
        // the undo list is the answer. A history without any steps gives -1.
        const auto undone = Project().OpManager().GetOperationList(Redo);
        const auto done = Project().OpManager().GetOperationList(Undo);
        return !undone.empty() ? undone.front().number - 1 : done.empty() ? -1 : done.front().number;
    }

    /// Remembers the total for the way back.
    void ExpectTotalMoved(const char* cause)
    {
        // Each stage ends on the bills page, so one that works on another page has to enter that
        // page again after this call.
        Run(u"actnShowBills");
        // The comparison is with the latest stored total, so each cause must move the total by
        // itself.
        EXPECT_NE(TotalText(), m_totals.rbegin()->second) << cause;
        m_totals[LastStep()] = TotalText();
    }

    /// Back as far as the history reaches, and forward again.
    void RetraceSteps()
    {
        // The undo and redo keys go to the widget that has the focus.
        Focus(Bills());
        // Counted once beforehand, because the count shrinks with each undo and the way forward
        // needs just as many steps.
        const int steps = Project().OpManager().UndoCount();
        for (const int key : {Qt::Key_Z, Qt::Key_Y}) {
            for (int step = 0; step < steps; ++step) {
                Key(key, Qt::ControlModifier);
                // Steps between two stored totals have no entry and are passed over.
                if (const auto then = m_totals.find(LastStep()); then != m_totals.end()) {
                    EXPECT_EQ(TotalText(), then->second) << UndoCaption().toStdString();
                }
            }
        }
        // After the redo half the history must stand at the newest stored step again, or the next
        // stage would start from an older state.
        EXPECT_EQ(LastStep(), m_totals.rbegin()->first);
        ExpectTotalUpToDate();
    }

    /// What followed each entry must be what a calculation of everything gives.
    void ExpectTotalUpToDate()
    {
        const QString total = TotalText();
        Run(u"actnCalculate");
        EXPECT_EQ(TotalText(), total);
    }

    void TypeBill()
    {
        ClickCell(Bills(), 1, u"Name");
        Run(u"actnInsertBillChild");
        TypeInCell(Bills(), 2, u"Name", u"临时占地"_s);
        // The quantity may be a formula: 3.5 × 3200 = 11,200, and at 12.34 each that makes the
        // 138,208 expected below.
        TypeInCell(Bills(), 2, u"Quantity", u"3.5*3200"_s);
        TypeInCell(Bills(), 2, u"UnitPrice", u"12.34"_s);
        EXPECT_EQ(TotalText(), u"总造价：138,208 元"_s);
        ExpectTotalMoved("a typed bill");
    }

    void TakeBillFromLibrary(const QString& code, const QString& quantity)
    {
        Frame().ShowToolPane(ToolPage::BillsLib);
        Settle();
        auto& library = View<TBillsLibView>();
        Focus(Child<QLineEdit>(library, u"edtFindByCode"_s));
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(code);
        // The double click inserts the bill into the project, where its row is then looked up by
        // the same code.
        DoubleClickCell(library.Grid(), FindRow(library.Grid(), u"Code", code), u"Name");
        const int row = FindRow(Bills(), u"Code", code);
        TypeInCell(Bills(), row, u"Quantity", quantity);
        // Leaves the new bill as the current one, since the rations are entered for the current
        // bill.
        ClickCell(Bills(), row, u"Name");
    }

    static void DoubleClickCurrent(TWQGrid& grid)
    {
        Settle();
        // The click is sent to the window and not to the viewport, so the centre of the cell is
        // mapped to window coordinates.
        const QPoint place = grid.GetCellsRect(CellRect::Of(grid.Selection().Current())).center();
        QTest::mouseDClick(grid.window()->windowHandle(), Qt::LeftButton, {},
                           grid.viewport()->mapTo(grid.window(), place));
        Settle();
    }

    void AddRations()
    {
        TakeBillFromLibrary(u"203-1-a"_s, u"2000"_s);
        TypeInCell(Below(), 0, u"Code", u"1-1-9-2"_s);
        ExpectTotalMoved("a ration by its code");

        Frame().ShowToolPane(ToolPage::RationAssistant);
        ASSERT_TRUE(View<TfrmRationAssistant>().LocateRation(u"1-1-11-3"_s));
        DoubleClickCurrent(View<TfrmRationAssistant>().RationGrid());
        ExpectTotalMoved("a ration from the assistant");

        Frame().ShowToolPane(ToolPage::RationSearch);
        Focus(*View<TfrmRationSearch>().focusProxy());
        Type(u"路拌石灰粉煤灰碎石基层"_s);
        Key(Qt::Key_Return);
        DoubleClickCurrent(View<TfrmRationSearch>().RationGrid());
        // The rations from the code and from the assistant fill rows 0 and 1, so the one found by
        // the search is in row 2.
        TypeInCell(Below(), 2, u"Quantity", u"1000"_s);
        ExpectTotalMoved("a ration that was searched for");

        // The row moves on only in the second call, so code and quantity go into the same row.
        for (int row = 3; const QString& code : {u"2-2-11-1"_s, u"4-6-2-2"_s}) {
            TypeInCell(Below(), row, u"Code", code);
            TypeInCell(Below(), row++, u"Quantity", u"100"_s);
        }
        ExpectTotalMoved("rations with their quantities");
    }

    // Makes the ration current and turns to one of its adjustment tabs before handing out the
    // grid. The adjustment pane has to be showing already, which AdjustRations sees to.
    TWQGrid& Adjust(const QString& rationCode, int tab, const QString& gridName)
    {
        ClickCell(Below(), FindRow(Below(), u"Code", rationCode), u"Code");
        auto& tabs = Child<QTabBar>(View<TKvRAdjustView>());
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(tab).center());
        return Below(gridName);
    }

    void AdjustRations()
    {
        // The order must match that of the tabs, as the values are used as tab indexes.
        enum Tab { kLines, kConditions, kParameters, kMix };
        ClickCell(Bills(), FindRow(Bills(), u"Code", u"203-1-a"_s), u"Name");
        Run(u"actnShowRationAdjust");
        TypeInCell(Adjust(u"1-1-9-2"_s, kLines, u"zgGLJAdjust"_s), 0, u"CustomQuantity", u"4"_s);
        ExpectTotalMoved("a consumption");

        TWQGrid& conditions = Adjust(u"1-1-9-2"_s, kConditions, u"zgXSAdjust"_s);
        Focus(conditions);
        conditions.Selection().SetCurrent(CellOf(conditions, FindRow(conditions, u"Name", u"挖湿土"_s), u"Selected"));
        // A blank toggles the current cell, which is the tick of this condition.
        Type(u" "_s);
        ExpectTotalMoved("a condition");

        TypeInCell(Adjust(u"1-1-11-3"_s, kParameters, u"zgFZAdjust"_s), 0, u"NewValue", u"8"_s);
        ExpectTotalMoved("a distance");
        // This code is typed nowhere above: it belongs to the ration that the search brought in.
        TypeInCell(Adjust(u"2-1-4-1"_s, kMix, u"zgPBAdjust"_s), 0, u"Proportion", u"6"_s);
        ExpectTotalMoved("a mix");
        TypeInCell(Adjust(u"2-2-11-1"_s, kLines, u"zgYSRate"_s), 0, u"YSRate", u"9"_s);
        ExpectTotalMoved("an oil-stone ratio");

        TWQGrid& lines = Adjust(u"4-6-2-2"_s, kLines, u"zgGLJAdjust"_s);
        // The replacement applies to the current line, so 1503033 is clicked before the command
        // opens the picker.
        ClickCell(lines, FindRow(lines, u"Code", u"1503033"_s), u"Code");
        OnDialog([](QDialog& picker) {
            TWQGrid& grid = Child<TWQGrid>(picker);
            DoubleClickCell(grid, FindRow(grid, u"Code", u"1503034"_s), u"Name");
        });
        Run(u"actnReplaceGLJ");
        ExpectTotalMoved("another concrete");
    }

    void PriceResources()
    {
        EnterPage();
        Calculate(kSand);
        TypeDetail(u"原价"_s, u"60"_s);
        TypeLorryRoute(Grid(u"transRows"_s), 0, u"Conveyance");
        EXPECT_EQ(PriceOf(kSand), 81.549_yuan); // (60 + 18) × 1.025 × 1.02
        ExpectTotalMoved("a material's freight");

        EnterPage();
        Frame().ChooseDetailPage(TKvFrmGLJGatherView::kMachinePage);
        TWQGrid& machines = Grid(u"machines"_s);
        TypeInCell(machines, FindRow(machines, u"Code", kExcavator), u"CY", u"83"_s);
        EXPECT_EQ(PriceOf(kExcavator), 1250.08_yuan); // 10 kg more at 7.44
        ExpectTotalMoved("a machine");

        EnterPage();
        OnDialog([](QDialog& dialog) {
            TypeInCell(Child<TWQGrid>(dialog), 0, u"Price", u"1.5"_s);
            ClickButton(dialog, u"确定"_s);
        });
        Run(u"actnCalcElectricity");
        EXPECT_EQ(PriceOf(kElectricityCode), 1.5_yuan);
        ExpectTotalMoved("electricity");
    }

    // Types over the value in the row with this name. The name has to match a row, because the
    // text goes to whichever cell is current.
    void TypeFeeParameter(const QString& name, const QString& text)
    {
        Run(u"actnShowFees");
        TWQGrid& params = View<TfrmFeeRateView>().zgParams();
        Focus(params);
        for (int row = 0; row < params.RowCount(); ++row) {
            if (params.GetCellText({0, row}) == name)
                params.Selection().SetCurrent({1, row});
        }
        Type(text);
        Key(Qt::Key_Return);
        Run(u"actnShowBills");
    }

    // The keys are in order, so the last entry belongs to the latest stage.
    std::map<int, QString> m_totals; // by the step that led to it
};

TEST_F(Pricing, TheTotalFollowsEveryPageAndUndoRetracesIt)
{
    TypeBill();
    RetraceSteps();
    AddRations();
    RetraceSteps();
    AdjustRations();
    RetraceSteps();
    PriceResources();
    RetraceSteps();
    const QString priced = TotalText();

    // The rates keep no history, so an undo must not bring back figures that were worked out at the old ones.
    TypeFeeParameter(u"水"_s, u"20"_s);
    EXPECT_NE(TotalText(), priced);
    // Two steps back under the new rate: the total must equal a fresh calculation, not the one
    // remembered for that step.
    Run(u"actnUndo");
    Run(u"actnUndo");
    ExpectTotalUpToDate();

    const QString saved = TotalText();
    const QString fileName = Project().BaseData().FileName();
    Run(u"actnSave");
    // After the restart the total has to come from the file, and calculating everything again must
    // not change it.
    Restart();
    OpenProject(fileName);
    EXPECT_EQ(TotalText(), saved);
    ExpectTotalUpToDate();
}

} // namespace
} // namespace kovalt
