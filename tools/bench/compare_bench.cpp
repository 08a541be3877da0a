/*
 * Builds a submitted project and an altered copy of it, then times three kinds of comparison
 * between them and sets each against the time of a full calculation. The copy is edited through
 * the same project model that the program uses, saved and closed before both files are entered in
 * the catalogue and opened together. One comparison object serves all the measurements, so each
 * row count is read straight after the run that filled it. With a keep folder, the audit report
 * and the altered project are saved there.
 */
#include "bench.h"

#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/settings.h"
#include "gather/compare/project_compare.h"
#include "gather/gather_options.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/fees/fee_rates.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_list.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/paths.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "reporting/catalogue/template_file.h"
#include "reporting/sources/compare_requests.h"
#include "reporting/sources/project_report.h"
#include "tools/data/example/unattended_work.h"

#include <QFile>
#include <QScopeGuard>

// Compares the reference project, as submitted, with an audited copy in which a hundredth of the bill quantities and
// of the resource prices have changed, 50 bills have been added and 50 rations deleted. Both are open, and the
// comparison goes down to the lowest level.
namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr int kRuns = 3;
constexpr int kChangedEvery = 100;
constexpr int kAddedBills = 50;
constexpr int kDeletedRations = 50;
const QString kBuildProject = u"审核基准"_s;
const QString kAuditReport = u"【审14】原报数据审核表(招投标版).zrt"_s;

// Lowers every hundredth bill that is a leaf with a quantity. The counter stands last in the
// condition, so it advances for such bills only: among 250 of them the 1st, 101st and 201st
// change, wherever parents or empty bills lie between.
void ChangeQuantities(TKvProject& project)
{
    // The records are gathered first and edited afterwards, so no edit happens while the tree is
    // being walked.
    std::vector<TKvBillsRecord*> changed;
    int leaf = 0;
    for (const TKvBillsItem* bill : project.BillsTree().Nodes()) {
        if (bill->IsLeaf() && bill->Record().Quantity() != 0 && leaf++ % kChangedEvery == 0)
            changed.push_back(&bill->Record());
    }
    for (TKvBillsRecord* record : changed) {
        // The text is rounded to three decimals: 12.5 becomes "11.250", while 0.001 gives 0.0009
        // and is typed as "0.001" again.
        TypeCell(project, project.BillsModule().lmvBills(), *record, u"Quantity",
                 QString::number(record->Quantity() * 0.9, 'f', 3));
    }
}

/// Materials only: a machine's price comes from its composition. The prices go into a unit-price file of the audited
/// copy's own, which the submitted file does not share.
void ChangePrices(TKvProject& project)
{
    // Comes before the price edits, which would otherwise go to the file shared with the submitted
    // project.
    if (!project.UnitPriceLib().NewFile(u"审核单价"_s, GetConfigInfo().GetUniqueProjectFileName()))
        throw Error(u"could not give the audited copy its own unit-price file"_s);
    auto& resources = project.ProjectGLJ().lmvProjectGLJ();
    std::vector<TKvProjectGLJRecord*> changed;
    // A hundredth row that holds something other than a material is skipped without a substitute,
    // so 1000 rows give at most ten changes.
    for (int row = 0; row < resources.RecordCount(); row += kChangedEvery) {
        auto* resource = static_cast<TKvProjectGLJRecord*>(resources.GetRecord(row));
        if (resource->Is(ResourceType::Material))
            changed.push_back(resource);
    }
    for (TKvProjectGLJRecord* resource : changed) {
        // Rounded to two decimals: 20.00 becomes "22.00", and a price of zero stays zero.
        TypeCell(project, resources, *resource, u"BudgetPrice",
                 QString::number(resource->BudgetPrice().ToDouble() * 1.1, 'f', 2));
    }
}

// Appends numbered bills to the first chapter with quantities 10, 20 and so on up to 500. The
// project must have the chapters bill and at least one chapter below it, as both pointers are
// dereferenced directly.
void AddBills(TKvProject& project)
{
    const TKvBillsItem& chapters = *project.BillsTree().FindItem(FixedBill::Chapters);
    const TKvBillsItem& chapter = *chapters.FirstChild();
    BillsView& bills = project.BillsModule().lmvBills();
    for (int added = 1; added <= kAddedBills; ++added) {
        TKvBillsItem& bill = AppendBill(project, &chapter);
        TypeCell(project, bills, bill.Record(), u"Code", u"审增-%1"_s.arg(added));
        TypeCell(project, bills, bill.Record(), u"Name", u"审核新增清单%1"_s.arg(added));
        TypeCell(project, bills, bill.Record(), u"Units", u"m3"_s);
        TypeCell(project, bills, bill.Record(), u"Quantity", QString::number(added * 10));
    }
}

// Spreads the deletions evenly over the rations in the order of their ID index. With 5030 rations
// the step is 100, which would hit 51 positions, and the size check stops at 50. With fewer than
// 50 rations the step is 1 and all of them go.
void DeleteRations(TKvProject& project)
{
    TKvRationData& rations = project.RationData();
    std::vector<TKvRationRecord*> deleted;
    const auto all = rations.idxID().Records();
    const int every = std::max(1, static_cast<int>(all.size()) / kDeletedRations);
    int position = 0;
    for (TKvRationRecord& ration : all) {
        if (position++ % every == 0 && static_cast<int>(deleted.size()) < kDeletedRations)
            deleted.push_back(&ration);
    }
    // Lives to the end of the function, so all the deletions fall within one undo step. They start
    // only after the loop above has finished walking the index that they change.
    const UndoStep step(project.OpManager(), u"删除定额"_s);
    for (TKvRationRecord* ration : deleted)
        rations.DeleteRation(*ration);
}

void MakeAuditedCopy(Workspace& workspace, const QString& submitted, const QString& audited)
{
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(audited);
    if (!QFile::copy(submitted, audited))
        throw Error(u"could not copy the reference project"_s);
    TKvProject& project = Found(workspace.OpenProject(audited), audited);
    ChangeQuantities(project);
    ChangePrices(project);
    AddBills(project);
    DeleteRations(project);
    if (!workspace.Save(project))
        throw Error(u"could not save %1"_s.arg(audited));
    workspace.Close(project);
}

// Gives the yardstick for the ratios. The tax rate is set to 9, 10 and 11 in turn, outside the
// timed call, so each calculation follows a changed rate and the edit itself is not counted.
double TimeCalculation(Workspace& workspace, TKvProject& project)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        project.FeeRates().SetOtherRateText(RateType::Tax, QString::number(9 + run));
        times.push_back(Milliseconds([&] { workspace.Calculate(project); }));
    }
    return Median(times);
}

// Reports the median and its ratio to the calculation time, which must not be zero: 600 ms against
// a calculation of 200 ms gives 3.
void Measure(const char* name, double calculation, const std::function<void()>& compare)
{
    const double time = MedianMilliseconds(kRuns, compare);
    Report(name, time);
    Report((std::string(name) + "_ratio").c_str(), time / calculation);
}

// The comparison object must already hold the audit's results, since every request for one is
// answered with it, whatever picker or kind is asked for. The report's callback refers to the
// local request handler, so the handler is declared first and outlives the report.
void KeepAuditReport(TKvProject& project, TKvProjectCompareDM& compare, const QString& pdf)
{
    CompareReportRequests requests(
        [&](ComparePicker, std::optional<CompareReportKind>) { return CompareOutcome{.compare = &compare}; });
    const QString templateFile = ReportsFolder() + kAuditReport;
    const ProjectReport report(project, templateFile,
                               {.otherViews = [&](int number) { return requests.Answer(number); }});
    report.SavePdf(pdf);
}

void Run(const Options& options)
{
    const ScratchHome home(options, u"compare-home"_s);
    const QString submitted = home.FilePath(u"reference.zvp"_s);
    RunInOwnProcess({u"--build"_s, submitted, u"--scale"_s, QString::number(options.scale)});
    // Beside the submitted file, whose fee-rate and unit-price files it shares.
    const QString audited = home.FilePath(u"audited.zvp"_s);

    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    MakeAuditedCopy(workspace, submitted, audited);
    TManageProjects& catalogue = workspace.Catalogue();
    const int owner = catalogue.FindOrCreateBuildProject(kBuildProject).ID();
    for (const QString& file : {submitted, audited}) {
        // A file that the catalogue already lists is not imported a second time.
        if (!catalogue.FindNodeByFileName(file))
            Found(catalogue.ImportFile(file, owner), file);
    }
    catalogue.Save();

    TKvProject& submittedProject = Found(workspace.OpenProject(submitted), submitted);
    TKvProject& auditedProject = Found(workspace.OpenProject(audited), audited);
    // Closes both projects when a measurement throws as well. The guard is declared after the
    // workspace and so runs while the workspace still exists.
    const auto close = qScopeGuard([&] {
        workspace.Close(auditedProject);
        workspace.Close(submittedProject);
    });
    const double calculation = TimeCalculation(workspace, submittedProject);
    Report("compare_calculate_all", calculation);

    GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    TKvProjectCompareDM compare;
    // The callbacks run several times on the same object, and a failed comparison throws, so no
    // time is reported for it.
    Measure("compare_bills", calculation, [&] {
        if (!compare.CompareProjects(audited, submitted, false, false, {}))
            throw Error(u"the bills comparison failed"_s);
    });
    Report("compare_bills_rows", compare.Compare().RowCount());
    Measure("compare_audit", calculation, [&] {
        if (!compare.AuditProjects(audited, submitted))
            throw Error(u"the change audit failed"_s);
    });
    Report("compare_audit_rows", compare.CmpAll().RowCount());
    Measure("compare_rations", calculation, [&] {
        if (!compare.CompareRations(audited, submitted))
            throw Error(u"the ration comparison failed"_s);
    });

    if (!options.keepFolder.isEmpty()) {
        // The ration comparison has used the same object since the last audit, so the audit is run
        // again, untimed, before its report is printed.
        compare.AuditProjects(audited, submitted);
        KeepAuditReport(auditedProject, compare, home.KeptFolder().absoluteFilePath(u"audit.pdf"_s));
        const QString kept = home.KeptFolder().absoluteFilePath(u"audited.zvp"_s);
        QFile::remove(kept);
        QFile::copy(audited, kept);
    }
}

const Registration kSuite("compare", &Run);

} // namespace
} // namespace kovalt::bench
