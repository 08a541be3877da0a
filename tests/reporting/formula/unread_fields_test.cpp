/*
 * Runs the sample report against an SQL database to show that a field's values are kept when
 * something reads the field and dropped when nothing does. Open loads the template, takes out what
 * prints the names, and then queries and prepares the data, so each case alone decides whether
 * field 5 has a reader. One test leaves it without any; the other gives it one kind of reader at a
 * time and expects both names back.
 */
#include "platform/sqlite.h"
#include "reporting/layout/sample_report.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The sample report without its column of names, so that only what each case adds reads field 5.
class UnreadFields : public SampleReport
{
protected:
    UnreadFields()
    {
        engine.DataHooks().OnGetDataConnection = [this] { return &database; };
    }

    void Open(const SampleTemplate& sample)
    {
        Load(sample, {});
        ReportTemplate& report = engine.Model();
        // Has to come after Load, which fills the contents, and before the data is opened, so that
        // no printed item counts as a reader.
        std::erase_if(report.FlowContents,
                      [](const TContentRec& item) { return item.Field && item.Field->ID == SampleTemplate::Name; });
        report.Database.Driver = ReportDriver::Sql;
        report.BillData.Queries.front().SQL = u"SELECT 0, '甲'"_s;
        // The columns fill the flow fields in order: master ID, kind, name, amount. The 0 in both
        // rows matches the ID of the bill record, which ties them to master 甲.
        report.FlowData.Queries.front().SQL = u"SELECT 0, '路基', '项目' || i, i FROM (SELECT 1 AS i UNION ALL "
                                              u"SELECT 2) ORDER BY i"_s;
        engine.OpenData();
        engine.PrepareData();
    }

    const std::vector<Variant>& ValuesOf(int field) { return engine.Model().FindFieldByID(field)->Values; }

    SqlDatabase database;
};

TEST_F(UnreadFields, AFieldThatNothingReadsStaysEmptyAndTheRestPrintAsBefore)
{
    for (const bool masters : {false, true}) {
        Open({.masters = masters});
        EXPECT_THAT(ValuesOf(SampleTemplate::Name), IsEmpty());
        EXPECT_THAT(ValuesOf(SampleTemplate::DetailID), ElementsAre(0, 0));
        EXPECT_THAT(ValuesOf(SampleTemplate::Kind), ElementsAre("路基", "路基"));
        EXPECT_THAT(ValuesOf(SampleTemplate::Amount), ElementsAre(1, 2));
        EXPECT_THAT(ValuesOf(SampleTemplate::MasterName), ElementsAre("甲"));
        const TPageItem page = Page(1);
        // Blank rows may follow in the column, so only its first two texts are compared.
        EXPECT_EQ(ColumnTexts(page, 400).mid(0, 2), (QStringList{u"1"_s, u"2"_s}));
        EXPECT_EQ(After(page, u"总计"), u"3");
        EXPECT_EQ(After(page, u"范围："), u"甲");
    }
}

TEST_F(UnreadFields, WhatReadsAFieldKeepsItsValues)
{
    // Field 7 is calculated as a copy of field 5, so the formula is the only reader of the names.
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
        // Set before Open, which does the reading, and assigned on each pass, so the list is empty
        // for all cases but the host's own.
        engine.DataHooks().HostFieldIDs = hostFields;
        Open(sample);
        EXPECT_THAT(ValuesOf(SampleTemplate::Name), ElementsAre("项目1", "项目2")) << what;
    }
}

} // namespace
} // namespace kovalt
