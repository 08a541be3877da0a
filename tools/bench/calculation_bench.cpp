#include "bench.h"
#include "project_bench.h"

#include "foundation/settings/settings.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/errors.h"
#include "projects/workspace.h"
#include "tools/data/example/unattended_work.h"

#include <QFile>
#include <QTextStream>

// The full calculation on its own, and every figure that it leaves, so that one build's results can be compared
// with another's to the fen; then the memory of a process that opens, calculates and saves.

namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr int kRuns = 5;

/// The same edit as in the project suite: a new tax rate, and the full calculation after it.
void CalculateAfterTaxChange(Workspace& workspace, TKvProject& project, int run)
{
    project.FeeRates().SetOtherRateText(RateType::Tax, QString::number(9 + run));
    workspace.Calculate(project);
}

template <typename Record>
void WriteCells(QTextStream& out, const RecordTable<Record>& table)
{
    for (const Record& record : table.Records()) {
        for (int index = 0; index < record.ValueCount(); ++index)
            out << record.GetValue(index).GetAsString() << '\t';
        out << '\n';
    }
}

/// Every cell of every bill and ration, one record a line.
void WriteFigures(TKvProject& project, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(u"cannot write %1"_s.arg(fileName));
    QTextStream out(&file);
    WriteCells(out, project.BillsModule().lmsBills());
    WriteCells(out, project.RationData().lmsRations());
}

void Run(const Options& options)
{
    const ScratchHome home(options, u"calculation-home"_s);
    const QString fileName = home.KeptFolder().absoluteFilePath(u"calculation.zvp"_s);
    RunInOwnProcess({u"--build"_s, fileName, u"--scale"_s, QString::number(options.scale)});
    QStringList arguments{u"--calculation-of"_s, fileName};
    if (!options.keepFolder.isEmpty())
        arguments << u"--keep"_s << options.keepFolder;
    RunInOwnProcess(arguments);
    RunInOwnProcess({u"--peak-of"_s, fileName});
}

const Registration kSuite("calculation", &Run);

} // namespace

void ReportCalculation(const QString& fileName, const QString& keepFolder)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject* project = workspace.OpenProject(fileName);
    if (!project)
        throw Error(u"cannot open %1"_s.arg(fileName));
    int run = 0;
    Report("calculation_calculate_all",
           MedianMilliseconds(kRuns, [&] { CalculateAfterTaxChange(workspace, *project, ++run); }));
    Report("calculation_grand_total", project->BillsData().GetProjectTotal().ToDouble());
    if (!keepFolder.isEmpty())
        WriteFigures(*project, QDir(keepFolder).filePath(u"figures.txt"_s));
    workspace.Close(*project);
    prompts.RequireSilence();
}

} // namespace kovalt::bench
