#include "views/gather/bid_grade_form.h"

#include "projects/catalogue/manage_projects.h"
#include "shell/app_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace kovalt {
namespace {

class BidGradeForm : public AppFixture
{
protected:
    /// Three bids, of which the last lies below the valid band of a control price of 1,000,000 at 5 %.
    int NewBids()
    {
        TManageProjects& catalogue = GetWorkspace().Catalogue();
        const int id = catalogue.NewBuildProject(u"评分路"_s).ID();
        for (const QString& price : {u"900000"_s, u"930000"_s, u"800000"_s})
            catalogue.SetValue(catalogue.AddSection(id, u"标段【%1】"_s.arg(price)).ID(), SummaryColumn::TenderTotal,
                               price);
        return id;
    }
};

TEST_F(BidGradeForm, KeepsEachRowsCreditLevelAndShowsTheScores)
{
    TKvBidGradeForm form(GetWorkspace().Catalogue());
    form.Setup(NewBids());
    QTableWidget& grid = form.Grid();
    ASSERT_EQ(grid.rowCount(), 3);
    auto* level = qobject_cast<QComboBox*>(grid.cellWidget(0, 3));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->currentText(), u"B级");
    level->setCurrentText(u"AA级"_s);

    form.Edit(u"ControlPrice"_s).setText(u"1,000,000"_s);
    form.Edit(u"FloatRate"_s).setText(u"5"_s);
    form.SelectAll();
    form.Calculate();
    // The drop-downs stay where they are and keep what was chosen.
    EXPECT_EQ(grid.cellWidget(0, 3), level);
    EXPECT_EQ(level->currentText(), u"AA级");
    EXPECT_EQ(form.Grade().Rows()[0].creditLevel, u"AA级");
    EXPECT_EQ(form.Edit(u"BottomPrice"_s).text(), u"950,000");
    // Average 915,000; base 0.6 × 950,000 + 0.4 × 915,000 = 936,000.
    EXPECT_EQ(form.Edit(u"BasePrice"_s).text(), u"936,000");
    // (900,000 − 936,000) / 936,000 = −0.0385: 91.15, and 5 for AA.
    EXPECT_EQ(grid.item(0, 4)->text(), u"91.15");
    EXPECT_EQ(grid.item(0, 5)->text(), u"5.00");
    EXPECT_EQ(grid.item(0, 6)->text(), u"96.15");
    EXPECT_EQ(grid.item(2, 7)->checkState(), Qt::Unchecked);
}

// Every section of the construction project is a bid, the budget too; their prices are the totals after the tender
// calculation, which the example's sections have not had: the form says so.
TEST_F(BidGradeForm, SaysWhereTheBidPricesComeFromWhileOneIsMissing)
{
    TManageProjects& catalogue = GetWorkspace().Catalogue();
    TKvBidGradeForm example(catalogue);
    example.Setup(catalogue.FindBuildProjectByName(u"示例公路"_s)->ID());
    example.show();
    ASSERT_EQ(example.Grid().rowCount(), 3);
    EXPECT_EQ(example.Grid().item(1, 1)->text(), u"示例预算分段");
    const auto* hint = example.findChild<QLabel*>(u"lblUnpriced"_s);
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(u"调价计算"));

    TKvBidGradeForm priced(catalogue);
    priced.Setup(NewBids());
    priced.show();
    EXPECT_FALSE(priced.findChild<QLabel*>(u"lblUnpriced"_s)->isVisible());
}

} // namespace
} // namespace kovalt
