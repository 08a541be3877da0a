#include "model/fees/fee_rates.h"
#include "model/model_fixture.h"
#include "model/project/project_summary.h"
#include "platform/file_stamp.h"
#include "platform/files.h"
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

// Reading a file's summary unpacks and checks the whole file, so closing reads it only when that could change what
// the catalogue shows: the catalogue remembers which file it read and what it read from it.
TEST_F(BillsProject, ClosingReadsTheSummaryAgainWheneverTheCatalogueOrTheFileHasChanged)
{
    const int id = Project().BaseData().GetManagerRecordID();
    ProjectCatalogue& catalogue = GetWorkspace().Catalogue();
    const QString fileName = Project().BaseData().FileName();
    const auto total = [&] { return catalogue.GetValue(id, SummaryColumn::Total); };
    const auto fileOnDisk = [&] { return FileStamp(fileName, ReadFile(fileName)); };
    const QString earlierCopy = fileName + u".700"_s;
    AddBill({.amount = "700"});
    Save();
    ASSERT_TRUE(QFile::copy(fileName, earlierCopy));
    AddBill({.amount = "50"});
    Save();

    Reopen();
    EXPECT_TRUE(catalogue.HoldsSummaryOf(id, fileOnDisk())) << "read as saved: the next close need not read it";
    catalogue.StoreSummary(id, std::array{SummaryValue{SummaryColumn::Total, u"1"_s}});
    EXPECT_FALSE(catalogue.HoldsSummaryOf(id, fileOnDisk()));
    Reopen();
    EXPECT_EQ(total(), u"750"_s) << "figures stored over what was read";

    // Another program puts the earlier file back while the section is open.
    ASSERT_TRUE(QFile::remove(fileName));
    ASSERT_TRUE(QFile::copy(earlierCopy, fileName));
    Reopen();
    EXPECT_EQ(total(), u"700"_s);

    // The same while the section is closed: the catalogue read the later file, so opening and closing reads again.
    AddBill({.amount = "50"});
    Save();
    Reopen();
    EXPECT_EQ(total(), u"750"_s);
    GetWorkspace().Close(Project());
    ASSERT_TRUE(QFile::remove(fileName));
    ASSERT_TRUE(QFile::copy(earlierCopy, fileName));
    OpenProject(fileName);
    Reopen();
    EXPECT_EQ(total(), u"700"_s);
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
