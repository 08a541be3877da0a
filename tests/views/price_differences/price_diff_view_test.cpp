/*
 * Checks how the options of the price difference page shape its grids. The handler sets unit,
 * range and visible periods in the form that ShowOptions opens, and the column titles are compared
 * afterwards.
 */
#include "views/price_differences/price_diff_view.h"

#include "shell/app_fixture.h"
#include "views/price_differences/period_setup_form.h"
#include "views/rations/entry_grid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

namespace kovalt {
namespace {

class PriceDiffPage : public AppFixture
{
protected:
    void SetUp() override
    {
        NewProject();
        Run(u"actPriceDiff");
    }

    TfrmPriceDiff& Page() const { return View<TfrmPriceDiff>(); }
};

TEST_F(PriceDiffPage, PeriodsTakeTheirUnitAndRange)
{
    EXPECT_EQ(Page().zgBills().GetCellText({5, 0}), u"1季工程量"_s);
    OnDialog<TPeriodSetupForm>([this](TPeriodSetupForm& form) {
        form.ChooseUnit(u"期"_s);
        // Box 1 now stands for period 13, so box 3 is period 15. With that one unticked the
        // columns from 5 on are 13, 14 and 16, which is why column 7 shows 16.
        form.ChooseRange(13);
        EXPECT_EQ(form.PeriodBox(1).text(), u"第13期"_s);
        form.PeriodBox(3).setChecked(false);
        // A rise that is not a number keeps the form open and turns to the page at index 3. With
        // 16 the second click goes through.
        form.RiseEdit().setText(u"abc"_s);
        ExpectWarning(u"您输入的上涨系数有误，请输入有效数。"_s);
        ClickButton(form, u"确定"_s);
        EXPECT_EQ(form.Pages().currentIndex(), 3);
        form.RiseEdit().setText(u"16"_s);
        ClickButton(form, u"确定"_s);
    });
    Page().ShowOptions();
    EXPECT_EQ(Page().zgBills().GetCellText({5, 0}), u"13期工程量"_s);
    EXPECT_EQ(Page().zgBills().GetCellText({7, 0}), u"16期工程量"_s);
    EXPECT_EQ(Page().zgOnSite().GetCellText({Page().zgOnSite().FixedColCount() + 9, 0}), u"第13期"_s);

    Page().Calculate();
    EXPECT_EQ(Page().Tabs().currentIndex(), 1);
}

TEST_F(PriceDiffPage, NoPeriodKeepsTheOptionsOpen)
{
    OnDialog<TPeriodSetupForm>([this](TPeriodSetupForm& form) {
        ClickButton(form, u"全不选"_s);
        ExpectHint(u"至少应该显示一季，请重新设置！"_s);
        ClickButton(form, u"确定"_s);
        EXPECT_TRUE(form.isVisible());
    });
    Page().ShowOptions();
    // The refused choice must not have changed the columns.
    EXPECT_EQ(Page().zgBills().GetCellText({5, 0}), u"1季工程量"_s);
}

} // namespace
} // namespace kovalt
