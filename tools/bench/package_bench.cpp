/*
 * Times two kinds of package export and one import on the reference section. Run builds the
 * project in a child process and then measures in its own. Measure opens and closes the project
 * once, and after that works with the catalogue and file names instead of an open project. The
 * import loop reads the package that the second export wrote.
 */
#include "bench.h"

#include "foundation/settings/settings.h"
#include "model/project/project_list.h"
#include "platform/paths.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/build_project_packages.h"
#include "projects/packages/static_bills_exchange.h"
#include "projects/workspace.h"
#include "tools/data/example/unattended_work.h"

#include <QDir>
#include <QFileInfo>

// The reference section travelling as a package: the owner's fixed bills for the bidders, and a construction-project
// package written, verified and read back in.

namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr int kRuns = 3;

void Measure(const Options& options, const QString& fileName)
{
    const Settings settings;
    UnattendedPrompts prompts;
    Workspace workspace;
    TManageProjects& catalogue = workspace.Catalogue();
    TKvProject& project = Found(workspace.OpenProject(fileName), fileName);
    workspace.Close(project);
    // The project is not used after Close; the exports get by with the file name and the parent's
    // id. A negative id is taken to mean that the catalogue has no such entry.
    const int sectionId = catalogue.GetProjectID(fileName);
    const int buildProjectId = catalogue.GetParentID(sectionId);
    if (sectionId < 0 || buildProjectId < 0)
        throw Error(u"the reference section is in no construction project"_s);

    const QDir out(options.keepFolder.isEmpty() ? GetAppPath() : options.keepFolder);
    const QString fixedBills = out.absoluteFilePath(u"reference.ztb"_s);
    // Counts across the calls of the lambda: the first run expects no prompt, while the second and
    // third agree to it in advance.
    int exports = 0;
    Report("fixed_bills_export", MedianMilliseconds(kRuns, [&] {
               // Every export after the first voids the packages before it, and says so first.
               if (exports++ > 0)
                   prompts.AgreeTo(u"之前生成的固化清单文件将作废"_s);
               // The hook answers with the same path in every run, so the size reported below is
               // that of the last export.
               const StaticBillsHooks hooks{.chooseExportFile = [&](const QString&) { return fixedBills; }};
               if (ExportStaticBills(workspace, fileName, ExchangeSide::Owner, hooks).isEmpty())
                   throw Error(u"no fixed-bills package was written"_s);
           }));
    Report("fixed_bills_mb", static_cast<double>(QFileInfo(fixedBills).size()) / (1 << 20));

    const QString package = out.absoluteFilePath(u"参考项目.zbp"_s);
    Report("package_export_verified", MedianMilliseconds(kRuns, [&] {
               if (!ExportBuildProjectPackage(workspace, buildProjectId, [&](const QString&) { return package; }))
                   throw Error(u"no package was written"_s);
           }));
    Report("package_mb", static_cast<double>(QFileInfo(package).size()) / (1 << 20));
    std::vector<double> imports;
    for (int run = 0; run < kRuns; ++run) {
        // Only the import is timed. The copy is deleted between runs, outside the clock, so that
        // each import meets the same catalogue.
        imports.push_back(Milliseconds([&] {
            if (!ImportBuildProjectPackage(catalogue, package))
                throw Error(u"the package was not imported"_s);
        }));
        // The name is that of the package file, 参考项目, while the section was built under 基准项目, so
        // the deletion hits the imported copy and not the original.
        catalogue.DeleteNode(Found(catalogue.FindBuildProjectInSelection(u"参考项目"_s), u"imported project"_s));
    }
    Report("package_import", Median(imports));
    prompts.RequireSilence();
}

void Run(const Options& options)
{
    const ScratchHome home(options, u"package-home"_s);
    const QString fileName = home.FilePath(u"reference.zvp"_s);
    RunInOwnProcess({u"--build"_s, fileName, u"--scale"_s, QString::number(options.scale)});
    Measure(options, fileName);
}

const Registration kSuite("packages", &Run);

} // namespace
} // namespace kovalt::bench
