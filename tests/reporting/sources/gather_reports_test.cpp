#include "gather/price_diff_gather.h"
#include "gather/report_requests.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/resources/project_glj.h"
#include "model/resources/project_glj_record.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "projects/example_project.h"
#include "projects/workspace.h"
#include "reporting/catalogue/template_file.h"
#include "reporting/catalogue/template_folders.h"
#include "reporting/sources/project_report.h"
#include "reporting/sources/small_templates.h"
#include "support/home_fixture.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

class GatherReports : public HomeFixture
{
protected:
    void SetUp() override
    {
        SeedUserFolder();
        ListExampleAtFirstStart();
        m_workspace = std::make_unique<Workspace>();
        const auto sections = m_workspace->Catalogue().ListSectionSums(
            m_workspace->Catalogue().FindBuildProjectByName(u"示例公路"_s)->ID());
        for (const TProjChapterSum& section : sections) {
            if (section.projectType == ProjectType::Bills)
                m_grandTotal += m_workspace->OpenProject(section.fileName)
                                    ->BillsTree()
                                    .FindItem(FixedBill::GrandTotal)
                                    ->Record()
                                    .TotalPrice();
        }
        m_project = m_workspace->OpenProject(sections.front().fileName);
    }

    enum class Gathers { KeptToTheEnd, GoneBeforeTheLayout };

    QStringList Texts(const QString& report, SqlDatabase* connection = nullptr,
                      Gathers gathers = Gathers::GoneBeforeTheLayout)
    {
        GatherReportRequests requests(m_workspace->Catalogue(), *m_project, {});
        ReportOptions options{.connection = connection,
                              .otherViews = [&](int number) { return requests.Answer(number); }};
        if (gathers == Gathers::GoneBeforeTheLayout)
            options.dataRead = [&] { requests.FinishReport(); };
        const ProjectReport laidOut(*m_project, ReportsFolder() + report, options);
        QStringList texts;
        for (int page = 1; page <= laidOut.PageCount(); ++page)
            texts += TextsOn(laidOut.Pages(), page);
        return texts;
    }

    std::unique_ptr<Workspace> m_workspace;
    TKvProject* m_project = nullptr;
    Currency m_grandTotal;
};

TEST_F(GatherReports, TheSummaryOfTheExampleShowsTheGatheredGrandTotal)
{
    ExpectWarning(u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n示例预算分段"_s);
    const QStringList texts = Texts(u"【汇1】建设项目汇总表(招投标版).zrt"_s);
    EXPECT_THAT(texts, testing::Contains(u"投标报价"_s));
    EXPECT_THAT(texts, testing::Contains(FormatFloat(u"0", m_grandTotal)));
    EXPECT_THAT(texts, testing::Contains(u"示例清单二标段"_s));
}

// The gathered sheets go once the report has read them, and every page shows what it would with them kept.
TEST_F(GatherReports, EverySampleGatherReportHasPagesOnceItsGatherIsGone)
{
    for (const QString& report :
         {u"【汇3】标准一汇总表(招投标版).zrt"_s, u"【汇4】建设项目工料机汇总表(招投标版).zrt"_s,
          u"【汇5】计日工汇总表(招投标版).zrt"_s, u"【汇6】各标段造价汇总表(招投标版).zrt"_s,
          u"【汇7】技术经济指标汇总表(招投标版).zrt"_s, u"【汇2】单价偏差对比表(招投标版).zrt"_s,
          u"【汇8】总工程量清单单价汇总表(招投标版).zrt"_s,
          u"【汇9】建设项目人工、材料、机械费汇总表(招投标版).zrt"_s}) {
        SCOPED_TRACE(report.toStdString());
        // Only the sheets of one bills tree leave the budget out.
        const bool oneTree = report.contains(u"汇2") || report.contains(u"汇5") || report.contains(u"汇8");
        const QString leftOut = u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n示例预算分段"_s;
        if (oneTree)
            ExpectWarning(leftOut);
        const QStringList kept = Texts(report, nullptr, Gathers::KeptToTheEnd);
        if (oneTree)
            ExpectWarning(leftOut);
        EXPECT_GT(kept.size(), 10);
        EXPECT_EQ(Texts(report), kept);
    }
}

// One resource of the section costs 300 more than its base in the section's first quarter, another 50 less in its
// second; the section's first quarter is the construction project's third.
TEST_F(GatherReports, PriceDifferenceReportsGatherTheTickedSections)
{
    m_project->Property().SetPeriodBeginNum(3);
    const auto records = m_project->ProjectGLJ().Records();
    auto resource = records.begin();
    TKvProjectGLJRecord& risen = *resource;
    TKvProjectGLJRecord& fallen = *++resource;
    risen.Set(TKvProjectGLJRecord::PeriodQuantityColumn(1), 20.0);
    risen.Set(TKvProjectGLJRecord::PeriodTotalPriceColumn(1), 300.0);
    fallen.Set(TKvProjectGLJRecord::PeriodQuantityColumn(2), 10.0);
    fallen.Set(TKvProjectGLJRecord::PeriodTotalPriceColumn(2), -50.0);

    const QString resources = u"【价1】工料机价差汇总表(招投标版).zrt"_s;
    const QString periods = u"【价2】分期价差汇总表(招投标版).zrt"_s;
    for (const QString& report : {resources, periods})
        EXPECT_TRUE(ReportEntry(ReportsFolder() + report).IsPriceDiffGather()) << report.toStdString();

    TPriceDiffGatherModel gather(*m_project, {{0, u"示例清单标段"_s, m_project->BaseData().FileName()}});
    const QStringList byResource = Texts(resources, &gather.Connection());
    EXPECT_THAT(byResource, testing::IsSupersetOf(QStringList{risen.Name(), fallen.Name(), u"合计"_s, u"250.00"_s}));
    const QStringList byPeriod = Texts(periods, &gather.Connection());
    EXPECT_THAT(byPeriod,
                testing::IsSupersetOf(QStringList{u"03季"_s, u"300.00"_s, u"04季"_s, u"-50.00"_s, u"250.00"_s}));
}

} // namespace
} // namespace kovalt
