#include "data/dataset/detail/text_pool.h"

#include "sample_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kovalt::test {

namespace {

QString NumberedText(int number)
{
    return u"第%1章"_s.arg(number);
}

/// Interns `count` texts, each twice, and checks that every one kept its address and characters throughout.
void ExpectPoolKeepsEveryText(TextPool& pool, int count)
{
    std::vector<const QString*> held;
    for (int number = 0; number < count; ++number)
        held.push_back(&pool.Intern(NumberedText(number)));
    for (int number = 0; number < count; ++number) {
        ASSERT_EQ(&pool.Intern(NumberedText(number)), held[number]) << number;
        ASSERT_EQ(*held[number], NumberedText(number));
    }
    EXPECT_EQ(pool.Count(), count);
}

} // namespace

TEST(TextPool, EqualTextsShareOneCopyWhereverTheyComeFrom)
{
    TextPool pool;
    auto line = std::make_unique<QString>(u"钢筋 钢筋混凝土"_s);
    const QString& first = pool.Intern(QStringView(*line).first(2));
    EXPECT_EQ(&pool.Intern(QStringView(*line).sliced(3, 2)), &first);
    line.reset(); // the pool holds a copy of its own, not a view of the caller's text
    EXPECT_EQ(first, u"钢筋"_s);
    EXPECT_EQ(&pool.Intern(u"钢筋"), &first);
    EXPECT_NE(&pool.Intern(u"钢"), &first);
    EXPECT_NE(&pool.Intern(u"钢筋 "), &first);
    EXPECT_EQ(pool.Count(), 3);
}

TEST(TextPool, TextsKeepTheirPlaceWhileThePoolGrows)
{
    TextPool pool;
    ExpectPoolKeepsEveryText(pool, 20'000);
}

TEST(TextPool, AReservedPoolTakesAsManyAndMore)
{
    TextPool pool;
    pool.Reserve(1'000);
    EXPECT_EQ(pool.Count(), 0);
    ExpectPoolKeepsEveryText(pool, 3'000);
    pool.Reserve(10); // less than it holds: nothing is lost
    ExpectPoolKeepsEveryText(pool, 3'000);
}

using TableTexts = SampleTable;

TEST_F(TableTexts, RecordsShareTheirTablesTextsCountedOnce)
{
    table.ReserveTexts(100);
    EXPECT_EQ(table.TextCount(), 0);
    for (int id = 1; id <= 6; ++id)
        Add(id).SetRemark(id % 2 == 0 ? u"碎石"_s : u"中砂"_s);
    Add(7); // an empty text is no text
    EXPECT_EQ(table.TextCount(), 2);
    EXPECT_EQ(byId.FindRecord(2)->Content(Col::Remark), byId.FindRecord(4)->Content(Col::Remark));
    EXPECT_NE(byId.FindRecord(1)->Content(Col::Remark), byId.FindRecord(2)->Content(Col::Remark));
    EXPECT_EQ(byId.FindRecord(5)->Remark(), u"中砂"_s);

    table.Close();
    EXPECT_EQ(table.TextCount(), 0);
    EXPECT_EQ(FailureOf<ElmDataSet>([&] { table.ReserveTexts(10); }),
              u"Cannot perform this operation on a closed dataset"_s);
}

} // namespace kovalt::test
