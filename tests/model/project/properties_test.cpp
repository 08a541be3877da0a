/*
 * Covers what a project file remembers about itself: properties, the older summary table, related
 * files, bookmark colours and decimal digits. Most tests run on bare tables, write through one
 * object and read back through a fresh one, so that only what reached the database counts. The
 * last one needs a whole project, because digits act on typed prices.
 */
#include "data/schema/schema.h"
#include "data/schema/schemas.h"
#include "model/bills/bills_module.h"
#include "model/model_fixture.h"
#include "model/project/data_module.h"
#include "model/project/digit_manager.h"
#include "model/project/legacy_summary.h"
#include "model/project/project_properties.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "support/printers.h"

namespace kovalt {
namespace {

using FileKind = TKvProjProperty::FileKind;

class ProjectTables : public HomeFixture
{
protected:
    ProjectTables() { CreateTables(database, ProjectSchema()); }

    // Reads the table anew on each call, so changes that were not saved in an earlier object do
    // not show.
    TKvProjProperty Load(FileKind kind = FileKind::Ordinary)
    {
        TKvProjProperty property(database);
        property.LoadProperties(kind);
        return property;
    }

    SqlDatabase database;
};

TEST_F(ProjectTables, AbsentEmptyAndDamagedPropertiesReadAsDefaults)
{
    // Each row is a different kind of bad or unusual value: empty, a word for a flag, a mode that
    // is not accepted, -1 for true, and text for a number.
    database.Execute(u"INSERT INTO ProjProperty VALUES (1, 'BUILDLOANTOTALPROPORTION', ''), (2, 'ISALONE', 'true'), "
                     u"(3, 'EXPRESSMODE', '3'), (4, 'ALLOWEDITPARENT', '-1'), (5, 'FZFEERATE', 'x')");
    const auto property = Load();

    EXPECT_EQ(property.GetBuildLoanTotalProportion(), u"70"_s);
    // This one and the next have no row at all and give their defaults.
    EXPECT_EQ(property.GetLimitCaps(), 5);
    EXPECT_EQ(property.GetGLJPriceXS(), 1);
    // The word true does not count as set, while -1 does for ALLOWEDITPARENT below.
    EXPECT_FALSE(property.GetIsAlone());
    EXPECT_EQ(property.GetExpressMode(), 1);
    EXPECT_TRUE(property.GetAllowEditParent());
    EXPECT_EQ(property.GetFZFeeRate(), 0);
    // Falling back to defaults is not a change to be saved.
    EXPECT_FALSE(property.IsDirty());
}

TEST_F(ProjectTables, PropertiesSurviveASave)
{
    auto property = Load();
    property.SetAuthor(u"O'Neil 李"_s);
    // Sixteen significant digits, one more than a double written with 15 digits would keep.
    property.SetCacheProgressiveBase1(199999999999.9999_yuan);
    property.SetEditDate(DateTime::FromDate({2024, 3, 5}, {9, 30}));
    property.SetRoadLength(12.3456789);
    property.SetRationPriceRatio(0);
    property.SetFeeTaxFile(u"/a/车船税.zdat"_s);
    EXPECT_TRUE(property.IsDirty());
    property.SaveProperties();

    auto reopened = Load();
    EXPECT_EQ(reopened.GetAuthor(), u"O'Neil 李"_s);
    EXPECT_EQ(reopened.GetCacheProgressiveBase1(), 199999999999.9999_yuan);
    // The 9:30 is gone, as the day alone is stored.
    EXPECT_EQ(reopened.GetEditDate(), DateTime::FromDate({2024, 3, 5}));
    // Rounded to five decimals, from 12.3456789.
    EXPECT_EQ(reopened.GetRoadLength(), 12.34568);
    // A ratio set to 0 leaves no value behind.
    EXPECT_FALSE(reopened.ValueExists(u"RationPriceRatio"));
    // Derived from the FeeTaxFile path, without its folder and extension.
    EXPECT_EQ(reopened.GetString(u"shortfeetaxfile"), u"车船税"_s);

    // Setting an equal value leaves the object unchanged, which also needs the amount to come back
    // exactly.
    reopened.SetCacheProgressiveBase1(199999999999.9999_yuan);
    EXPECT_FALSE(reopened.IsDirty());
}

TEST_F(ProjectTables, AFixedBillsFileCountsItsOpenings)
{
    // Each load counts one opening, and the save keeps the count for the next round. The third
    // round also stores the final-data flag, after which the next load gives 1024 and not 4.
    for (const int expected : {1, 2, 3}) {
        auto property = Load(FileKind::FixedBills);
        EXPECT_EQ(property.GetIsBidderFirstOpen(), expected);
        property.SetIsFinalData(expected == 3 ? 1 : 0);
        property.SaveProperties();
    }
    EXPECT_EQ(Load(FileKind::FixedBills).GetIsBidderFirstOpen(), 1024);
}

TEST_F(ProjectTables, AnOldFileTakesItsSummaryFromProjData)
{
    database.Execute(u"INSERT INTO ProjData (ID, Author, FZFeeRate) VALUES (1, '王工', 0.030049)");
    auto property = Load();
    ReadProjData(database, property);
    EXPECT_EQ(property.GetAuthor(), u"王工"_s);
    // The stored 0.030049 is rounded on reading.
    EXPECT_EQ(property.GetFZFeeRate(), 0.03);

    property.SetAuditor(u"赵工"_s);
    WriteProjData(database, property);
    // group_concat() puts a comma between rows, so the joined names without one show that the
    // existing row was updated and no second row with both names was added.
    EXPECT_EQ(database.QueryValue(u"SELECT group_concat(Author || Auditor) FROM ProjData").ToString(), u"王工赵工"_s);
}

TEST_F(ProjectTables, RelatedFilesAreNumberedOnAndALinkIsRecordedOnce)
{
    TKvRelaFilesDM files(database);
    // Without being active, the table has no next number to give.
    EXPECT_EQ(files.GetNextID(), -1);
    files.SetActive(true);
    EXPECT_EQ(files.Add({.name = u"定额"_s}), 0);
    files.Add({.id = 5});
    // Gets 6, the number after the 5 given by hand. The second link of the same type takes over
    // that entry, so 6 is later found as 乙.
    files.RecordLinkedFile(RelatedFileType::FeeRate, u"甲"_s, u"/a.zvf"_s, 1);
    files.RecordLinkedFile(RelatedFileType::FeeRate, u"乙"_s, u"/b.zvf"_s, 2);
    files.Save();

    files.SetActive(true);
    ASSERT_EQ(files.Files(RelatedFileType::FeeRate).size(), 1u);
    EXPECT_EQ(files.Find(6)->name, u"乙"_s);
    EXPECT_FALSE(files.IsModified());
}

TEST_F(ProjectTables, BookmarkColoursStartWithTenAndKeepTheChoice)
{
    TKvDM first(database);
    first.LoadBookmarkColors();
    EXPECT_EQ(first.BookmarkColor(), 0x7FE5FB);
    first.SetBookmarkColor(0xE3E3E3);
    first.Save();

    TKvDM second(database);
    second.LoadBookmarkColors();
    // Loading a second time finds the ten colours already stored and adds none.
    EXPECT_EQ(second.BookmarkColors().size(), 10u);
    EXPECT_EQ(second.BookmarkColor(), 0xE3E3E3);
}

TEST_F(BillsProject, OwnDigitsHoldOnlyWhileTheProjectStandsAlone)
{
    Project().Digits().SetDigit(Digit::UnitPrice, 3);
    Project().Digits().SaveDigits();
    SaveAndReopen();
    // The project does not stand alone yet, so the 3 just saved is passed over for the usual 2.
    EXPECT_EQ(Project().Digits().GetUnitPriceDigit(), 2);

    // The digit is not set again. The 3 saved earlier was kept and takes effect now.
    Project().Digits().SetIsAlone(true);
    Project().Digits().SaveDigits();
    SaveAndReopen();
    EXPECT_EQ(Project().Digits().GetDisplayFormat(Digit::UnitPrice, NumberStyle::Thousands), u"###,##0.000"_s);
    // With three digits 1.2345 is rounded up to 1.235; with two it would have become 1.23.
    EXPECT_EQ(AddBill({.quantity = "1", .unitPrice = "1.2345"}).GetRecord()->UnitPrice(), 1.235_yuan);
}

} // namespace
} // namespace kovalt
