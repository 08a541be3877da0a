#include "bench.h"
#include "project_bench.h"

#include "foundation/settings/config_info.h"
#include "foundation/settings/settings.h"
#include "model/bills/bills_data.h"
#include "model/project/data_interface.h"
#include "model/project/json_export.h"
#include "model/rations/ration_data.h"
#include "platform/paths.h"
#include "projects/workspace.h"
#include "tools/data/example/unattended_work.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

// The files that go out of the reference project for other programs: the bills with their materials as JSON, and the
// interface file that a save writes beside the project when the option asks for it.

namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr int kRuns = 3;

/// A save that has something to write: each run types another quantity into the first ration of the current bill.
double TimeSaves(Workspace& workspace, TKvProject& project, int& quantity)
{
    return MedianMilliseconds(kRuns, [&] {
        auto& view = project.RationData().lmvRations();
        TypeCell(project, view, Found(view.GetRecord(0), u"ration"_s), u"Quantity", QString::number(quantity += 100));
        if (!workspace.Save(project))
            throw Error(u"the project was not saved"_s);
    });
}

void GoToMiddleLeaf(TKvProject& project)
{
    const auto bills = project.BillsTree().Nodes();
    (*std::find_if(bills.begin() + bills.size() / 2, bills.end(), std::mem_fn(&TKvBillsItem::IsLeaf)))->MakeCurrent();
}

void Measure(const QString& fileName)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject& project = Found(workspace.OpenProject(fileName), fileName);
    GoToMiddleLeaf(project);

    const QString json = QDir(ExtractFilePath(fileName)).filePath(u"bills.json"_s);
    Report("json_export", MedianMilliseconds(kRuns, [&] { ExportJSON(project.BaseData(), json); }));
    Report("json_export_mb", static_cast<double>(QFileInfo(json).size()) / (1 << 20));

    int quantity = 1000;
    const double plain = TimeSaves(workspace, project, quantity);
    GetConfigInfo().SetOutputInterfaceFile(true);
    const double withInterface = TimeSaves(workspace, project, quantity);
    // The file alone, which the load of the machine sways less than the difference of two saves.
    const double fileAlone = MedianMilliseconds(kRuns, [&] { ExportDataInterface(project.BaseData()); });
    GetConfigInfo().SetOutputInterfaceFile(false);
    Report("save_without_interface", plain);
    Report("save_with_interface", withInterface);
    Report("interface_file_alone", fileAlone);
    Report("interface_file_mb",
           static_cast<double>(QFileInfo(DataInterfaceFileName(project.BaseData())).size()) / (1 << 20));
    prompts.RequireSilence();
}

void Run(const Options& options)
{
    const QString usualHome = GetAppPath();
    const auto restoreHome = qScopeGuard([&] { qputenv("KOVALT_HOME", usualHome.toLocal8Bit()); });
    const QDir folder(options.keepFolder.isEmpty() ? usualHome : options.keepFolder);
    QDir home(folder.absoluteFilePath(u"interface-home"_s));
    home.removeRecursively();
    qputenv("KOVALT_HOME", home.path().toLocal8Bit());
    SeedUserFolder();

    const QString fileName = home.absoluteFilePath(u"reference.zvp"_s);
    const auto run = [](const QStringList& arguments) {
        if (QProcess::execute(QCoreApplication::applicationFilePath(), arguments) != 0)
            throw Error(u"%1 failed"_s.arg(arguments.join(u' ')));
    };
    run({u"--build"_s, fileName, u"--scale"_s, QString::number(options.scale)});
    run({u"--interface-peak-of"_s, fileName});
    Measure(fileName);
}

const Registration kSuite("interface", &Run);

} // namespace

void ReportInterfaceSavePeak(const QString& fileName)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject& project = Found(workspace.OpenProject(fileName), fileName);
    workspace.Calculate(project);
    GetConfigInfo().SetOutputInterfaceFile(true);
    if (!workspace.Save(project))
        throw Error(u"the project was not saved"_s);
    prompts.RequireSilence();
    Report("interface_peak_mb", PeakMegabytes());
}

} // namespace kovalt::bench
