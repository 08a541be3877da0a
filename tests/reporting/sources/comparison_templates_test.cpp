#include "data/dataset/data_view.h"
#include "gather/compare/build_project_comparison.h"
#include "gather/gather_data.h"
#include "gather/resource_gather.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/example_project.h"
#include "projects/workspace.h"
#include "reporting/catalogue/template_file.h"
#include "reporting/catalogue/template_folders.h"
#include "reporting/engine/print_com.h"
#include "reporting/sources/compare_requests.h"
#include "reporting/sources/project_report.h"
#include "reporting/sources/small_templates.h"
#include "support/home_fixture.h"

#include <QDir>
#include <QFile>

namespace kovalt {
namespace {

/// The bills section of the example road as the audited file, and a copy of it as the submitted one; the road's bills
/// sections on both sides of a comparison of construction projects.
class ComparisonTemplates : public HomeFixture
{
protected:
    void SetUp() override
    {
        SeedUserFolder();
        ListExampleAtFirstStart();
        m_workspace = std::make_unique<Workspace>();
        TManageProjects& catalogue = m_workspace->Catalogue();
        const int road = catalogue.FindBuildProjectByName(u"示例公路"_s)->ID();
        const QString audited = HomePath(u"例题/示例公路/示例清单标段.zvp"_s);
        m_submitted = HomePath(u"例题/示例公路/原报.zvp"_s);
        ASSERT_TRUE(QFile::copy(audited, m_submitted));
        catalogue.SetSectionFileName(catalogue.AddSection(road, u"原报"_s).ID(), m_submitted);
        EditSubmitted();
        m_project = m_workspace->OpenProject(audited);

        m_road = {.id = road, .name = u"示例公路"_s};
        for (TProjChapterSum& section : CollectSections(catalogue, road)) {
            if (section.projectType == ProjectType::Bills && section.fileName != m_submitted) {
                section.selected = true;
                m_road.sections.push_back(section);
            }
        }
        m_gather = std::make_unique<TKvProjGatherDM>(catalogue);
        m_resources = std::make_unique<TKvProjGLJGather>(catalogue);
    }

    /// The audit finds what the submitted file says otherwise: a bill's name, one resource's price and another's
    /// quantity.
    void EditSubmitted()
    {
        TKvProject& submitted = *m_workspace->OpenProject(m_submitted);
        for (TKvBillsItem* bill : submitted.BillsTree().Nodes()) {
            if (!bill->HasChildren() && !bill->Record().Name().isEmpty()) {
                bill->Record().SetName(bill->Record().Name() + u"（原报）"_s);
                break;
            }
        }
        submitted.BaseData().FlushData();
        SqlDatabase& database = submitted.GetConnection();
        database.Execute(u"UPDATE ProjectGLJ SET BudgetPrice = BudgetPrice + 1 "
                         "WHERE ID = (SELECT min(ID) FROM ProjectGLJ WHERE Type = 1 AND Amount > 0)"_s);
        database.Execute(u"UPDATE ProjectGLJ SET Amount = Amount + 1 "
                         "WHERE ID = (SELECT min(ID) FROM ProjectGLJ WHERE Type = 4 AND Amount > 0)"_s);
    }

    /// What the pickers would run once the user confirmed them.
    std::optional<CompareOutcome> RunPicker(std::optional<CompareReportKind> kind)
    {
        if (!kind) {
            const TKvProjManagerRecord* record = m_workspace->Catalogue().FindProjectByFileName(Audited());
            if (!RunApprovedBudgetComparison(*m_gather, m_road, m_road, record->ID()))
                return std::nullopt;
            return CompareOutcome{.compare = &m_gather->CompareModule()};
        }
        if (ComparesBuildProjects(*kind)) {
            const GatherKind gatherKind =
                *kind == CompareReportKind::BuildProjectBillsQuantity ? GatherKind::UnitPrices : GatherKind::Whole;
            if (!RunBuildProjectComparison(*m_gather, *m_resources, *kind, gatherKind, m_road, m_road))
                return std::nullopt;
            GatherTable& header =
                *kind == CompareReportKind::BuildProjectMaterials ? m_resources->ProjData() : m_gather->ProjData();
            return CompareOutcome{.compare = &m_gather->CompareModule(), .gatherHeader = &header.View()};
        }
        if (!RunFileComparison(m_files, *kind, Audited(), m_submitted, {}))
            return std::nullopt;
        return CompareOutcome{.compare = &m_files};
    }

    QString Audited() const { return m_project->BaseData().FileName(); }

    /// A data view fills a template's fields by position: each field must be named after the view's column it gets.
    static size_t ExpectFieldsFollowTheViews(const QString& file, CompareReportRequests& requests)
    {
        size_t compared = 0;
        TPrintCom engine;
        engine.LoadFromStream(ReadReportTemplate(file));
        for (const ReportStream* stream : {&engine.Model().BillData, &engine.Model().FlowData}) {
            size_t field = 0;
            for (const TDatasetInfoRec& dataset : stream->Datasets) {
                const TlmDataView* view = requests.Answer(dataset.ID);
                if (!view) {
                    ADD_FAILURE() << "no view " << dataset.ID;
                    return compared;
                }
                for (int column = 0; column < view->ColumnCount() && field < stream->Fields.size(); ++column, ++field) {
                    EXPECT_EQ(stream->Fields[field]->Name, view->GetColumn(column)->FieldName()) << dataset.ID;
                    ++compared;
                }
            }
        }
        return compared;
    }

    /// The comparison templates of the bid edition.
    static QStringList Templates()
    {
        QStringList files;
        for (const QFileInfo& file : QDir(ReportsFolder()).entryInfoList({u"*.zrt"_s}, QDir::Files, QDir::Name)) {
            const ReportEntry entry(file.filePath());
            const QString folder = entry.GetValue(u"分类名称"_s);
            if (entry.GetValue(u"主版本"_s) == u"招投标版" &&
                (folder == u"审核对比报表" || folder == u"建设项目对比报表"))
                files.append(file.filePath());
        }
        return files;
    }

    std::unique_ptr<Workspace> m_workspace;
    TKvProject* m_project = nullptr;
    QString m_submitted;
    ComparedBuildProject m_road;
    TKvProjectCompareDM m_files;
    std::unique_ptr<TKvProjGatherDM> m_gather;
    std::unique_ptr<TKvProjGLJGather> m_resources;
};

TEST_F(ComparisonTemplates, EachPrintsTheComparisonItsPickerRan)
{
    const QStringList templates = Templates();
    EXPECT_EQ(templates.size(), 21);
    const QString snapshots = qEnvironmentVariable("KOVALT_SNAPSHOTS");
    for (const QString& file : templates) {
        SCOPED_TRACE(file.toStdString());
        int pickers = 0;
        CompareReportRequests requests([&](ComparePicker, std::optional<CompareReportKind> kind) {
            ++pickers;
            return RunPicker(kind);
        });
        const ProjectReport report(*m_project, file,
                                   {.otherViews = [&](int number) { return requests.Answer(number); }});
        EXPECT_EQ(pickers, 1);
        EXPECT_GT(report.PageCount(), 0);
        if (!snapshots.isEmpty())
            report.SavePdf(snapshots + u'/' + QFileInfo(file).completeBaseName() + u".pdf"_s);
    }
}

} // namespace
} // namespace kovalt

namespace kovalt {
namespace {

TEST(CompareRequests, AGroupRunsItsPickerOnceForEachOpeningOfAReport)
{
    TKvProjectCompareDM compare;
    std::vector<std::pair<ComparePicker, std::optional<CompareReportKind>>> shown;
    bool cancel = false;
    CompareReportRequests requests([&](ComparePicker picker, std::optional<CompareReportKind> kind) {
        shown.emplace_back(picker, kind);
        return cancel ? std::nullopt : std::optional(CompareOutcome{.compare = &compare});
    });
    EXPECT_EQ(requests.Answer(1), &compare.Compare().View());
    EXPECT_EQ(requests.Answer(2), &compare.ProjNames().View());
    EXPECT_EQ(requests.Answer(100), &compare.ProjData().View());
    // The change audit is another group of the same picker.
    EXPECT_EQ(requests.Answer(141), &compare.CmpAll().View());
    EXPECT_EQ(requests.Answer(4), nullptr);
    const decltype(shown) expected{{ComparePicker::Files1, CompareReportKind::Bills},
                                   {ComparePicker::Files1, CompareReportKind::Changes}};
    EXPECT_EQ(shown, expected);

    requests.StartReport();
    cancel = true;
    EXPECT_THROW(requests.Answer(2), Abort);
    cancel = false;
    EXPECT_EQ(requests.Answer(147), &compare.ProjNames().View());
    EXPECT_EQ(shown.back(), std::pair(ComparePicker::ApprovedBudget, std::optional<CompareReportKind>()));
    EXPECT_EQ(shown.size(), 4U);
}

} // namespace
} // namespace kovalt
