/*
 * Types and picks values on the fee page and checks what the grids show against the rates the
 * project holds. Every test starts on the page of a new project. The fixture reaches parameter
 * cells by name and rate cells by row and field, and sends real keys, so input passes through the
 * cell editors. The tests follow a value from a parameter or a typed rate to the detail grid, the
 * summary and the model, where percentages are kept as fractions.
 */
#include "views/fees/fee_rate_view.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/grid/editors/cell_editor.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "shell/app_fixture.h"
#include "support/printers.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace kovalt {
namespace {

class FeePage : public AppFixture
{
protected:
    void SetUp() override
    {
        NewProject();
        Run(u"actnShowFees");
    }

    TfrmFeeRateView& Page() const { return View<TfrmFeeRateView>(); }
    TWQGrid& Summary() const { return Page().zgFee(); }
    TWQGrid& Detail() const { return Page().zgFeeDetail(); }

    // Works for grids with the name in column 0 and the value in column 1. Fixed rows are skipped,
    // and the first row with the name is taken.
    static QPoint ValueCell(const TWQGrid& grid, const QString& name)
    {
        for (int row = grid.FixedRowCount(); row < grid.RowCount(); ++row) {
            if (grid.GetCellText({0, row}) == name)
                return {1, row};
        }
        throw std::logic_error("no row " + name.toStdString());
    }

    static QString Value(const TWQGrid& grid, const QString& name) { return grid.GetCellText(ValueCell(grid, name)); }

    static void Enter(TWQGrid& grid, const QString& name, const QString& text)
    {
        Focus(grid);
        grid.Selection().SetCurrent(ValueCell(grid, name));
        Type(text);
        // An empty text types nothing, so Delete clears the cell; any other text is committed with
        // Return.
        Key(text.isEmpty() ? Qt::Key_Delete : Qt::Key_Return);
    }

    /// Drops the parameter's list and takes the option that many places below the present one.
    void Pick(const QString& name, int steps) const
    {
        // Alt+Down opens the list on the present option, so 0 steps picks that same option again.
        // Ending the edit makes sure the choice is committed before the caller looks at the
        // result.
        Focus(Page().zgParams());
        Page().zgParams().Selection().SetCurrent(ValueCell(Page().zgParams(), name));
        Key(Qt::Key_Down, Qt::AltModifier);
        for (int step = 0; step < steps; ++step)
            Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        Page().EndEditing();
    }

    static bool IsRed(const TWQGrid& grid, int row, QStringView field)
    {
        CellFont font;
        grid.GetCellFont(CellOf(grid, row, field), font);
        return font.color == Qt::red;
    }

    static double Rate(const TWQGrid& grid, int row, QStringView field)
    {
        // Text that is no number, a blank included, counts as 0.
        return CellText(grid, row, field).toDouble();
    }
};

TEST_F(FeePage, DistancesGiveTheCompositeMileage)
{
    TWQGrid& params = Page().zgParams();
    Enter(params, u"粮食"_s, u"5"_s);
    Enter(params, u"燃料"_s, u"10"_s);
    Enter(params, u"蔬菜"_s, u"8"_s);
    Enter(params, u"水"_s, u"2"_s);
    // The 2 km of 水 account for 1.4 of the 3.8: once it is cleared, 2.4 is left for the other
    // three.
    EXPECT_EQ(Value(params, u"综合里程(km)"_s), u"3.8"_s);
    EXPECT_GT(Rate(Detail(), 0, u"Value302"), 0);

    // Text that is no number is dropped and the old 2 stays, while clearing the cell gives 0.
    Enter(params, u"水"_s, u"x"_s);
    EXPECT_EQ(Value(params, u"水"_s), u"2"_s);
    Enter(params, u"水"_s, {});
    EXPECT_EQ(Value(params, u"水"_s), u"0"_s);
    EXPECT_EQ(Value(params, u"综合里程(km)"_s), u"2.4"_s);
}

TEST_F(FeePage, TypedRateIsRedUntilItsOptionIsPickedAgain)
{
    Pick(u"冬季施工"_s, 1);
    ASSERT_NE(Value(Page().zgParams(), u"冬季施工"_s), u"不计"_s);
    // The rate belonging to the picked option is kept, to be compared after the typed rates are
    // discarded.
    const double standard = Rate(Detail(), 0, u"Value101");
    EXPECT_GT(standard, 0);
    EXPECT_FALSE(IsRed(Detail(), 0, u"Value101"));

    TypeInCell(Detail(), 0, u"Value101", u"12.5"_s);
    EXPECT_EQ(Rate(Summary(), 0, u"Sum1"), 12.5);
    EXPECT_TRUE(IsRed(Detail(), 0, u"Value101"));
    EXPECT_TRUE(IsRed(Summary(), 0, u"Sum1"));
    Run(u"actnShowBills");
    // The grid shows per cent and the model gives a fraction, so 12.5 is read back as 0.125.
    EXPECT_DOUBLE_EQ(Project().FeeRates().GetRate(RateType::Measures1, 1), 0.125);

    Run(u"actnShowFees");
    TypeInCell(Detail(), 0, u"Value101", u"1*2"_s); // the rate is 2, not 12
    EXPECT_EQ(Rate(Summary(), 0, u"Sum1"), 2);
    // Picking the same option without moving must still count as a choice: it brings back the
    // standard rate and removes the red.
    Pick(u"冬季施工"_s, 0);
    EXPECT_EQ(Rate(Detail(), 0, u"Value101"), standard);
    EXPECT_FALSE(IsRed(Summary(), 0, u"Sum1"));
}

TEST_F(FeePage, HighlandChoiceAsksBeforeItRestoresTheLabourPrice)
{
    const QString labour = u"1001001"_s;
    const QString question = u"将清除“高寒高海拔”计算结果"_s;
    TProjectGLJ& resources = Project().ProjectGLJ();
    Project().RationLibs().OpenAll();
    // The resource has to be in the project before a price can be set on it, and the libraries are
    // opened first so that the search can find it there.
    ASSERT_TRUE(resources.AddGLJ(kActiveLibID, MakeGLJKey({.code = labour}), ResourceSearch::Everywhere).record);
    // 150 differs from the project's labour price of 100, so the checks can tell a kept price from
    // a restored one.
    resources.SetBudgetPrice(resources.IDByCode(labour), 150_yuan);
    Project().Property().SetValue(u"LabourPrice", 100_yuan);
    Project().FeeRates().SetColdHighRates(true);

    ExpectQuestion(question, Answer::Cancel);
    // Even the option already chosen raises the question. After Cancel both the flag and the price
    // of 150 must stand.
    Pick(u"高原施工"_s, 0);
    EXPECT_TRUE(Project().FeeRates().GetColdHighRates());
    EXPECT_EQ(resources.FindByCode(labour)->BudgetPrice(), 150_yuan);

    ExpectQuestion(question, Answer::Ok);
    Pick(u"高原施工"_s, 1);
    // Ok clears the flag, puts the price back to the property's 100 and lets the new option
    // through.
    EXPECT_FALSE(Project().FeeRates().GetColdHighRates());
    EXPECT_EQ(resources.FindByCode(labour)->BudgetPrice(), 100_yuan);
    EXPECT_NE(Value(Page().zgParams(), u"高原施工"_s), u"不计"_s);
}

TEST_F(FeePage, ProfitTakesOnlyNumbers)
{
    TWQGrid& others = Page().zgFeeOthers();
    Enter(others, u"计划利润率(%)"_s, u"6.68"_s);
    // The hint belongs to the "6..7" that follows; the 6.68 entered before must survive it, which
    // is checked at the end.
    ExpectHint(u"此处只能输入数值或计算式"_s);
    Enter(others, u"计划利润率(%)"_s, u"6..7"_s);
    Enter(others, u"基价系数"_s, u"1.05*2"_s);
    // An expression is worked out on entry: 1.05 * 2 = 2.1. The coefficient is held as typed,
    // unlike the profit rate, where 6.68 becomes 0.0668.
    EXPECT_DOUBLE_EQ(Project().FeeRates().GetRationPriceCoef(), 2.1);
    Enter(others, u"基价系数"_s, u"1.05"_s);
    EXPECT_EQ(Value(others, u"计划利润率(%)"_s), u"6.68"_s);
    EXPECT_DOUBLE_EQ(Project().FeeRates().GetRate(RateType::Profit), 0.0668);
    EXPECT_DOUBLE_EQ(Project().FeeRates().GetRationPriceCoef(), 1.05);
}

TEST_F(FeePage, BarExportsRestoresAndChoosesTheFeeRateFile)
{
    // The typed 2 marks the rates, and it must still be there after the export, the restoring and
    // the choice of a file.
    TypeInCell(Detail(), 0, u"Value101", u"2"_s);
    const QString fileName = GetAppPath() + u"导出"_s;
    ExpectFileDialog(fileName);
    ClickButton(Page(), u"导出费率文件"_s);
    EXPECT_TRUE(QFileInfo::exists(fileName + u".zvf"_s));

    ExpectWarning(u"替换全部费率数据"_s, Answer::Yes);
    ClickButton(Page(), u"还原费率数据"_s);
    EXPECT_EQ(Rate(Detail(), 0, u"Value101"), 2);

    OnDialog([this](QDialog& chooser) {
        // The warning is queued inside the handler because it comes up only when the chooser is
        // confirmed.
        ExpectWarning(u"将以所选费率文件内的费率重新计算造价"_s, Answer::Ok);
        ClickButton(chooser, u"确定"_s);
    });
    ClickButton(Page(), u"选择费率文件"_s);
    EXPECT_EQ(Rate(Summary(), 0, u"Sum1"), 2);
}

TEST_F(FeePage, OnlyAddedKindsCanBeDeleted)
{
    const int count = Project().FeeRates().FeeKindCount();
    // Rows count from 0, so row count is the one just after the last kind; typing a name there
    // adds a kind.
    TypeInCell(Summary(), count, u"Name", u"自定义"_s);
    ASSERT_EQ(Project().FeeRates().FeeKindCount(), count + 1);
    ClickCell(Summary(), 0, u"Name");
    EXPECT_FALSE(IsEnabled(u"actnGridDelete"));
    ClickCell(Summary(), count, u"Name");
    Run(u"actnGridDelete");
    EXPECT_EQ(Project().FeeRates().FeeKindCount(), count);
}

TEST_F(FeePage, MenuMultipliesTheSelectedRates)
{
    TypeInCell(Detail(), 0, u"Value101", u"2"_s);
    TypeInCell(Detail(), 1, u"Value101", u"3"_s);
    ClickCell(Detail(), 0, u"Value101");
    ClickCell(Detail(), 1, u"Value101", Qt::ShiftModifier);
    // The timer is set before the menu is asked for, so that it fires from the event loop once the
    // menu is up. Set afterwards, it could not answer a menu that blocks until it is closed.
    QTimer::singleShot(0, [] {
        QWidget* menu = QApplication::activePopupWidget();
        auto& factor = Child<QDoubleSpinBox>(*menu);
        factor.selectAll();
        QTest::keyClicks(&factor, u"3/2"_s); // not 32
        // Nothing but closing the menu follows the typing; no button or Return confirms the
        // factor.
        menu->close();
    });
    emit Detail().customContextMenuRequested({});
    Settle();
    // The factor 3/2 is 1.5, which turns the selected 2 and 3 into 3 and 4.5.
    EXPECT_EQ(Rate(Detail(), 0, u"Value101"), 3);
    EXPECT_EQ(Rate(Summary(), 1, u"Sum1"), 4.5);
}

} // namespace
} // namespace kovalt
