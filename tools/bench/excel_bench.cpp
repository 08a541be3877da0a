/*
 * Exports the bills of a reference project to a workbook and imports that workbook into a new,
 * separate project, timing both directions. The import reads the file left by the last export, so
 * the two cannot change places. The work runs under a temporary home folder selected by an
 * environment variable, which is put back at the end. The ratio of the two grand totals shows how
 * much of the project's value came through the workbook.
 */
#include "bench.h"

#include "data/history/operation_manager.h"
#include "foundation/settings/settings.h"
#include "interchange/excel/bills_export.h"
#include "interchange/excel/excel_importer.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "platform/paths.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "tools/data/example/unattended_work.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>

// The bills list of the reference project written to an Excel workbook, and that workbook read into a new bills
// section with the calculation that follows, as the Excel commands do.

namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr int kExportRuns = 5;
constexpr int kImportRuns = 3;

void Measure(const Options& options, const QString& fileName, const QDir& folder)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject& reference = Found(workspace.OpenProject(fileName), fileName);
    const QString workbook = folder.absoluteFilePath(u"bills-list.xlsx"_s);
    Report("excel_export_bills", MedianMilliseconds(kExportRuns, [&] { TBillsExportor(reference).Export(workbook); }));
    const Currency referenceTotal = reference.BillsData().GetProjectTotal();

    const int owner = workspace.Catalogue().FindOrCreateBuildProject(u"基准项目"_s).ID();
    TKvProject& imported =
        Found(workspace.NewProject({.title = u"Excel导入"_s, .buildProjectId = owner}), u"new section"_s);
    std::vector<double> times;
    for (int run = 0; run < kImportRuns; ++run) {
        // Every import starts from the state before the previous one, and the undo is not timed.
        // The last import is left in place for the totals and the kept file.
        if (run > 0)
            imported.OpManager().Undo();
        // Counted after the undo above, so exactly one more step is expected. Were an import split
        // into two steps, the single undo would leave part of it behind for the next run.
        const int undoCount = imported.OpManager().UndoCount();
        times.push_back(Milliseconds([&] {
            if (!ImportExcelFile(imported, workbook, ExcelLayout::BillsList))
                throw Error(u"the workbook was not imported"_s);
        }));
        if (imported.OpManager().UndoCount() != undoCount + 1)
            throw Error(u"the import took more than one undo step"_s);
    }
    Report("excel_import_bills", Median(times));
    // A ratio of 1 means equal totals; 950 imported from 1000 gives 0.95. The reference total must
    // not be zero.
    Report("excel_import_total_ratio",
           static_cast<double>(imported.BillsData().GetProjectTotal().ToDouble() / referenceTotal.ToDouble()));
    if (!options.keepFolder.isEmpty() &&
        !workspace.SaveAs(imported, QDir(options.keepFolder).filePath(u"from-excel.zvp"_s)))
        throw Error(u"the imported section was not saved"_s);
    prompts.RequireSilence();
}

void Run(const Options& options)
{
    const QString usualHome = GetAppPath();
    // Restores the home when something below throws, too.
    const auto restoreHome = qScopeGuard([&] { qputenv("KOVALT_HOME", usualHome.toLocal8Bit()); });
    const QDir folder(options.keepFolder.isEmpty() ? usualHome : options.keepFolder);
    QDir home(folder.absoluteFilePath(u"excel-home"_s));
    // Only this subfolder is emptied; the rest of a keep folder stays as it is.
    home.removeRecursively();
    // Set before the user folder is seeded and before the build process starts, as a child process
    // inherits the environment.
    qputenv("KOVALT_HOME", home.path().toLocal8Bit());
    SeedUserFolder();

    const QString fileName = home.absoluteFilePath(u"reference.zvp"_s);
    const QStringList build = {u"--build"_s, fileName, u"--scale"_s, QString::number(options.scale)};
    // QProcess::execute returns a negative number if the program cannot start or crashes, so this
    // test catches those cases along with a failing exit code.
    if (QProcess::execute(QCoreApplication::applicationFilePath(), build) != 0)
        throw Error(u"%1 failed"_s.arg(build.join(u' ')));
    Measure(options, fileName, options.keepFolder.isEmpty() ? home : folder);
}

const Registration kSuite("excel", &Run);

} // namespace
} // namespace kovalt::bench
