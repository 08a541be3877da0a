#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_tree.h"
#include "model/grading/bills_grade_data.h"
#include "shell/app_fixture.h"
#include "views/grading/bills_grade_view.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kovalt {
namespace {

class GradingPage : public AppFixture
{
protected:
    TfrmBillsGrade& OpenPage(ProjectType type)
    {
        GetConfigInfo().SetRegionalVariant(true);
        OpenExample(type);
        Run(u"actBillsGrade");
        return View<TfrmBillsGrade>();
    }
};

TEST_F(GradingPage, GradesTheExampleAndShowsItsStatistics)
{
    TfrmBillsGrade& page = OpenPage(ProjectType::Budget);
    EXPECT_EQ(page.cbbPBLib().currentText(), u"示例项目清单");
    // A budget shows neither sub-item codes nor bill quantities.
    EXPECT_ANY_THROW(CellOf(page.wgBillsGrade(), 0, u"B_Code"));
    EXPECT_ANY_THROW(CellOf(page.wgBillsGrade(), 0, u"Quantity"));

    ClickButton(page, u"重新评分"_s);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"清单评分");
    ASSERT_GT(page.wgStat().rowCount(), 1);
    EXPECT_EQ(page.wgStat().item(0, 1)->text(), u"第一部分 建筑安装工程费");
    EXPECT_EQ(page.wgValues().item(0, 0)->text(), u"标准分合计");
    EXPECT_NE(page.wgValues().item(0, 1)->text(), u"0");
}

TEST_F(GradingPage, AnEmptyCountOfMissingLinesMarksNothing)
{
    TfrmBillsGrade& page = OpenPage(ProjectType::Budget);
    ClickCell(page.wgBillsGrade(), 2, u"Name");
    const TKvBillsItem* bill = page.CurrentBill();
    ASSERT_TRUE(bill);
    const QString hints = bill->Record().ErrorHint();
    const int steps = Project().OpManager().UndoCount();
    OnDialog([](QDialog& dialog) {
        Child<QLineEdit>(dialog, u"edtLostLineCount"_s).clear();
        dialog.accept();
    });
    page.MarkLostLines();
    EXPECT_EQ(bill->Record().ErrorHint(), hints);
    EXPECT_EQ(Project().OpManager().UndoCount(), steps);

    OnDialog([](QDialog& dialog) {
        Child<QLineEdit>(dialog, u"edtLostLineCount"_s).setText(u"2"_s);
        EXPECT_EQ(Child<QLineEdit>(dialog, u"edtDeductMark"_s).text(), u"2");
        dialog.accept();
    });
    page.MarkLostLines();
    EXPECT_TRUE(bill->Record().ErrorHint().contains(u"漏前项(漏2行)"));
}

TEST_F(GradingPage, IsOnlyInTheRegionalVariant)
{
    OpenExample(ProjectType::Budget);
    EXPECT_EQ(Frame().View<TfrmBillsGrade>(), nullptr);
    EXPECT_FALSE(Commands().Action(u"actnShowBillsElf")->isVisible());
}

} // namespace
} // namespace kovalt
