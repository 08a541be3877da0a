#include "model/fees/fee_rates.h"
#include "model/model_fixture.h"
#include "model/project/project_summary.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "support/printers.h"

#include <QFile>

#include <array>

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

// Reading a file's summary unpacks and checks the whole file, so closing reads it only when the catalogue may have
// drifted from the file. A figure put straight into the catalogue shows whether it was read.
TEST_F(BillsProject, ClosingReadsTheSummaryOnlyWhenTheCatalogueOrTheFileHasChanged)
{
    const int id = Project().BaseData().GetManagerRecordID();
    ProjectCatalogue& catalogue = GetWorkspace().Catalogue();
    const QString fileName = Project().BaseData().FileName();
    const QString earlierCopy = fileName + u".700"_s;
    AddBill({.amount = "700"});
    Save();
    ASSERT_TRUE(QFile::copy(fileName, earlierCopy));
    AddBill({.amount = "50"});
    Save();

    Reopen();
    catalogue.StoreSummary(id, std::array{SummaryValue{SummaryColumn::Total, u"1"_s}});
    Reopen();
    EXPECT_EQ(catalogue.GetValue(id, SummaryColumn::Total), u"1"_s) << "nothing stored, nothing written";

    // Another program puts the earlier file back while the section is open.
    ASSERT_TRUE(QFile::remove(fileName));
    ASSERT_TRUE(QFile::copy(earlierCopy, fileName));
    Reopen();
    EXPECT_EQ(catalogue.GetValue(id, SummaryColumn::Total), u"700"_s);

    // A section saved while it was open, as a batch calculation does, is read as it was saved.
    AddBill({.amount = "50"});
    Save();
    catalogue.StoreSummary(id, std::array{SummaryValue{SummaryColumn::Total, u"1"_s}});
    Reopen();
    EXPECT_EQ(catalogue.GetValue(id, SummaryColumn::Total), u"750"_s);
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
