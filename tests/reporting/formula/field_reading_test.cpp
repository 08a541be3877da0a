/*
 * Checks that the engine keeps values only for fields that something reads, and that it stores
 * numbers compactly where they are read row by row. The fixture loads a sample report, removes the
 * item that shows the names and points the queries at constant rows, then opens and prepares the
 * data. Each test adds one reader, such as a formula, a group or the host, and looks at the stored
 * values and the printed page.
 */
#include "platform/sqlite.h"
#include "reporting/layout/sample_report.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::ElementsAre;

/// The sample report without its column of names, so that only what each case adds reads field 5.
class FieldReading : public SampleReport
{
protected:
    FieldReading()
    {
        engine.DataHooks().OnGetDataConnection = [this] { return &database; };
    }

    // The content item has to go before OpenData, because the readers known at that point decide
    // which values are kept. The flow query still returns the column of names, between the kind
    // and the amount, so a skipped field must not shift the columns behind it.
    void Open(const SampleTemplate& sample)
    {
        Load(sample, {});
        ReportTemplate& report = engine.Model();
        std::erase_if(report.FlowContents,
                      [](const TContentRec& item) { return item.Field && item.Field->ID == SampleTemplate::Name; });
        report.Database.Driver = ReportDriver::Sql;
        report.BillData.Queries.front().SQL = u"SELECT 0, '甲'"_s;
        report.FlowData.Queries.front().SQL = u"SELECT 0, '路基', '项目' || i, i FROM (SELECT 1 AS i UNION ALL "
                                              u"SELECT 2) ORDER BY i"_s;
        engine.OpenData();
        engine.PrepareData();
    }

    const TFieldRec& Field(int id) { return *engine.Model().FindFieldByID(id); }

    // Reads through At, which works for both ways of storing a field; Values is empty when the
    // numbers are kept compactly.
    std::vector<Variant> ValuesOf(int id)
    {
        std::vector<Variant> values;
        for (int row = 0; row < Field(id).Count(); ++row)
            values.push_back(Field(id).At(row));
        return values;
    }

    SqlDatabase database;
};

TEST_F(FieldReading, AFieldThatNothingReadsStaysEmptyAndTheRestPrintAsBefore)
{
    // Runs without and with master records, since matching details to masters reads fields of its
    // own. Either way the names stay empty and the amounts 1 and 2 still add up to 3.
    for (const bool masters : {false, true}) {
        Open({.masters = masters});
        EXPECT_EQ(Field(SampleTemplate::Name).Count(), 0);
        EXPECT_THAT(ValuesOf(SampleTemplate::DetailID), ElementsAre(0, 0));
        EXPECT_THAT(ValuesOf(SampleTemplate::Kind), ElementsAre("路基", "路基"));
        EXPECT_THAT(ValuesOf(SampleTemplate::Amount), ElementsAre(1, 2));
        EXPECT_THAT(ValuesOf(SampleTemplate::MasterName), ElementsAre("甲"));
        const TPageItem page = Page(1);
        EXPECT_EQ(ColumnTexts(page, 400).mid(0, 2), (QStringList{u"1"_s, u"2"_s}));
        EXPECT_EQ(After(page, u"总计"), u"3");
        EXPECT_EQ(After(page, u"范围："), u"甲");
    }
}

// Every case brings back one reader of field 5: the source of a formula, the judge field of a
// group, the field that decides row heights, or an ID asked for by the host.
TEST_F(FieldReading, WhatReadsAFieldKeepsItsValues)
{
    const QString copied = u"<独立字段信息>"_s + ItemXml(u"字段", u"[ID^7][数据类型^8]"_s) +
                           u"</独立字段信息><计算式信息>"_s + ItemXml(u"式", u"[表达式^f(7):=f(5)]"_s) +
                           u"</计算式信息>"_s;
    const QString grouped = ItemXml(u"分组汇总对象", u"[判断指标ID^5][汇总指标ID^6][分组内容^小计][分组左右位置^0|50]"
                                                     u"[左右位置^50|100]"_s);
    const struct
    {
        const char* what;
        SampleTemplate sample;
        std::vector<int> hostFields;
    } cases[] = {
        {"a formula", {.sections = copied}, {}},
        {"a group", {.flowExtra = grouped}, {}},
        {"a row-height rule", {.flowAttributes = uR"(行高自动调整="T" 调整判断指标="5")"_s}, {}},
        {"the host", {}, {SampleTemplate::Name}},
    };
    for (const auto& [what, sample, hostFields] : cases) {
        // Must be set before Open, and in every round, because the engine is shared by the cases
        // and would keep the host's fields of the previous one.
        engine.DataHooks().HostFieldIDs = hostFields;
        Open(sample);
        EXPECT_THAT(ValuesOf(SampleTemplate::Name), ElementsAre("项目1", "项目2")) << what;
    }
}

// Numbers that only their rows are asked of take eight bytes each; a formula or the matching of details to their
// masters works on the values themselves.
TEST_F(FieldReading, NumbersReadRowByRowAreKeptInEightBytesEach)
{
    const QString doubled = u"<独立字段信息>"_s + ItemXml(u"字段", u"[ID^7][数据类型^5]"_s) +
                            u"</独立字段信息><计算式信息>"_s + ItemXml(u"式", u"[表达式^f(7):=f(6)*2]"_s) +
                            u"</计算式信息>"_s;
    const struct
    {
        const char* what;
        SampleTemplate sample;
        bool compact;
    } cases[] = {
        {"read by items alone", {}, true},
        {"named by a formula", {.sections = doubled}, false},
        {"matched to masters", {.masters = true}, false},
    };
    for (const auto& [what, sample, compact] : cases) {
        Open(sample);
        const TFieldRec& amounts = Field(SampleTemplate::Amount);
        // A field has its rows either in Numbers or in Values. In the compact case Values must not
        // even have reserved room; otherwise it holds exactly the two rows.
        EXPECT_EQ(amounts.Numbers.has_value(), compact) << what;
        EXPECT_EQ(amounts.Values.capacity(), compact ? 0u : 2u) << what;
        EXPECT_THAT(ValuesOf(SampleTemplate::Amount), ElementsAre(1.0, 2.0)) << what;
        // The kind of value survives: an ID that was an integer is still read as an integer, not
        // as a double.
        EXPECT_EQ(ValuesOf(SampleTemplate::DetailID).front().GetType(), Variant::Type::Integer) << what;
        EXPECT_EQ(After(Page(1), u"总计"), u"3") << what;
        // Taking the pages ends the need for the data, so the engine's field is empty afterwards,
        // while the pages taken still show the total of 3.
        const TPrintComOutputData pages = engine.TakeAllPages();
        EXPECT_EQ(Field(SampleTemplate::Amount).Count(), 0) << what;
        EXPECT_EQ(After(*pages.Page(1), u"总计"), u"3") << what;
    }
}

} // namespace
} // namespace kovalt
