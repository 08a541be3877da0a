#include "model/fees/fee_rates.h"
#include "model/model_fixture.h"
#include "model/project/project_summary.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "support/printers.h"

namespace kovalt {
namespace {

TEST_F(BillsProject, TheCatalogueFollowsTheTotalAndForgetsWhatWasNotSaved)
{
    const int id = Project().BaseData().GetManagerRecordID();
    const auto shownTotal = [&] { return GetWorkspace().Catalogue().GetValue(id, SummaryColumn::Total); };

    AddBill({.amount = "700"});
    Save();
    AddBill({.amount = "50"});
    EXPECT_EQ(shownTotal(), u"750"_s);
    Reopen();
    EXPECT_EQ(shownTotal(), u"700"_s);
}

TEST_F(BillsProject, ManagerValuesReachTheProject)
{
    ProjectSummary& summary = Project().Summary();
    EXPECT_FALSE(summary.ApplyManagerValue(SummaryColumn::Author, u"王工"_s));
    EXPECT_FALSE(summary.ApplyManagerValue(SummaryColumn::FZFeeRate, u"5"_s));
    EXPECT_TRUE(summary.ApplyManagerValue(SummaryColumn::TaxRate, u"税率3.41"_s));
    EXPECT_EQ(Project().Property().GetAuthor(), u"王工"_s);
    EXPECT_DOUBLE_EQ(Project().Property().GetFZFeeRate(), 0.05);
    EXPECT_DOUBLE_EQ(Project().FeeRates().GetRate(RateType::Tax), 0.0341);

    Project().BaseData().SkipNextMachineBBEdit();
    EXPECT_FALSE(summary.ApplyManagerValue(SummaryColumn::MachineBBFeeRate, u"1.1"_s));
    EXPECT_TRUE(summary.ApplyManagerValue(SummaryColumn::MachineBBFeeRate, u"1.1"_s));
    EXPECT_EQ(Project().Property().GetMachineBBFeeRate(), 1.1);
}

} // namespace
} // namespace kovalt
