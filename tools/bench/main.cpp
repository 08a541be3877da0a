/*
 * Entry point of the benchmark program, which plays two parts. Called by a user, it checks the
 * options and runs the chosen suites, or all of them, in a temporary home. Called by a suite
 * through one of the hidden options, it carries out a single step in a process of its own and
 * returns before that home is made. Either way an exception ends the run with a message and exit
 * code 1.
 */
#include "bench.h"
#include "dataset_bench.h"
#include "gather_bench.h"
#include "project_bench.h"
#include "roundtrip_bench.h"
#include "tender_trips_bench.h"

#include "platform/heap.h"
#include "platform/strings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>
#include <QTextStream>

using namespace kovalt;

namespace {

int Fail(const QString& message)
{
    // Errors go to the error stream, apart from the figures on standard output.
    QTextStream(stderr) << "kovalt-bench: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before the application object and the large allocations of the suites, so that they
    // all meet the prepared heap.
    PrepareHeapForLargeProjects();
    // QApplication picks its platform plugin while it is constructed, so this must be set before.
    // Widgets can then be shown and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);

    const QCommandLineOption scale(u"scale"_s, u"Multiply the size of every workload by <N>."_s, u"N"_s, u"1"_s);
    const QCommandLineOption keep(u"keep"_s, u"Leave the files that were made in <DIR>."_s, u"DIR"_s);
    const QCommandLineOption trip(
        u"trip"_s,
        u"Make only this round trip of the roundtrip suite, one of: %1. May be given again."_s.arg(
            bench::RoundTripNames().join(u", "_s)),
        u"NAME"_s);
    // For the project suite, which passes on its user's folder too.
    QCommandLineOption build(u"build"_s, {}, u"FILE"_s);
    // Hidden options are still parsed like the others; they are only left out of the help text,
    // being meant for the child processes that the suites start.
    build.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption peakOf(u"peak-of"_s, {}, u"FILE"_s);
    peakOf.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption clipboardPeakOf(u"clipboard-peak-of"_s, {}, u"FILE"_s);
    clipboardPeakOf.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption interfacePeakOf(u"interface-peak-of"_s, {}, u"FILE"_s);
    interfacePeakOf.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption nationalPeakOf(u"national-peak-of"_s, {}, u"FILE"_s);
    nationalPeakOf.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption nationalReimportOf(u"national-reimport-of"_s, {}, u"FILE"_s);
    nationalReimportOf.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption reportsOf(u"reports-of"_s, {}, u"FILE"_s);
    reportsOf.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption gatheredOf(u"gathered-of"_s, {}, u"FILE"_s);
    gatheredOf.setFlags(QCommandLineOption::HiddenFromHelp);
    // Counts only together with `--gathered-of`; alone it selects no step and the suites run as
    // usual.
    QCommandLineOption gatheredReport(u"report"_s, {}, u"N"_s);
    gatheredReport.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption calculationOf(u"calculation-of"_s, {}, u"FILE"_s);
    calculationOf.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption roundTripWriteOf(u"roundtrip-write-of"_s, {}, u"FILE"_s);
    roundTripWriteOf.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption roundTripReadOf(u"roundtrip-read-of"_s, {}, u"FILE"_s);
    roundTripReadOf.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption tenderTrip(u"tender-trip"_s, {}, u"STEP"_s);
    tenderTrip.setFlags(QCommandLineOption::HiddenFromHelp);
    // Has no value name and so is a plain switch, unlike the other hidden options.
    QCommandLineOption datasetAlone(u"dataset-alone"_s);
    datasetAlone.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Measures Kovalt and prints one 'name value' per line."_s);
    parser.addHelpOption();
    parser.addOptions({scale, keep, trip, build, peakOf, clipboardPeakOf, interfacePeakOf, nationalPeakOf,
                       nationalReimportOf, reportsOf, gatheredOf, gatheredReport, calculationOf, roundTripWriteOf,
                       roundTripReadOf, tenderTrip, datasetAlone});
    parser.addPositionalArgument(u"suite"_s, u"Run only these suites."_s, u"[suite...]"_s);
    // Handles `--help` and unknown options by itself and leaves the process, so the code below
    // sees only options that were declared.
    parser.process(application);

    // Text that is no number turns into 0, so `--scale abc` is caught by the same test as `--scale
    // 0`.
    const bench::Options options{
        .scale = parser.value(scale).toInt(), .keepFolder = parser.value(keep), .trips = parser.values(trip)};
    if (options.scale < 1)
        return Fail(u"--scale takes a whole number from 1"_s);
    // Names of trips and suites are checked before any work starts, so that a typing error does
    // not surface after a long measurement.
    for (const QString& name : options.trips) {
        if (!bench::RoundTripNames().contains(name))
            return Fail(u"there is no round trip '%1'"_s.arg(name));
    }

    const QStringList chosen = parser.positionalArguments();
    for (const QString& name : chosen) {
        if (!bench::Suites().contains(name))
            return Fail(u"there is no suite '%1'"_s.arg(name));
    }

    // Each branch below returns, so a process does one step at most and the first option that is
    // set wins. The branches stand before KOVALT_HOME is replaced, because a child has to work in
    // the home it was given by its parent.
    try {
        if (parser.isSet(build)) {
            bench::WriteReferenceProject(parser.value(build), options.scale);
            return 0;
        }
        if (parser.isSet(peakOf)) {
            bench::ReportPeakMemory(parser.value(peakOf));
            return 0;
        }
        if (parser.isSet(interfacePeakOf)) {
            bench::ReportInterfaceSavePeak(parser.value(interfacePeakOf));
            return 0;
        }
        if (parser.isSet(nationalPeakOf)) {
            bench::ReportNationalExport(parser.value(nationalPeakOf), options.scale, options.keepFolder);
            return 0;
        }
        if (parser.isSet(nationalReimportOf)) {
            bench::ReportNationalReimport(parser.value(nationalReimportOf), options.keepFolder);
            return 0;
        }
        if (parser.isSet(reportsOf)) {
            bench::ReportEveryListedReport(parser.value(reportsOf), options.keepFolder);
            return 0;
        }
        // Must precede the test for `--gathered-of` alone, which would otherwise take this call
        // too and ignore the report number. The exit code is passed on unchanged, since the
        // parent's loop over the reports ends when it sees the code for a number past the list.
        if (parser.isSet(gatheredOf) && parser.isSet(gatheredReport))
            return bench::ReportGatheredReport(parser.value(gatheredOf), parser.value(gatheredReport).toInt());
        if (parser.isSet(gatheredOf)) {
            bench::ReportGather(parser.value(gatheredOf));
            return 0;
        }
        if (parser.isSet(calculationOf)) {
            bench::ReportCalculation(parser.value(calculationOf), options.keepFolder);
            return 0;
        }
        if (parser.isSet(roundTripWriteOf)) {
            // With `--trip` given several times, `value` yields the last one; a writing or reading
            // step handles just that trip.
            bench::ReportRoundTripWrite(parser.value(roundTripWriteOf), parser.value(trip));
            return 0;
        }
        if (parser.isSet(roundTripReadOf)) {
            bench::ReportRoundTripRead(parser.value(roundTripReadOf), parser.value(trip));
            return 0;
        }
        if (parser.isSet(tenderTrip)) {
            bench::RunTenderTripStep(parser.value(tenderTrip));
            return 0;
        }
        if (parser.isSet(datasetAlone)) {
            bench::MeasureDataset(options);
            return 0;
        }
        if (parser.isSet(clipboardPeakOf)) {
            bench::ReportWholeTreePaste(parser.value(clipboardPeakOf));
            return 0;
        }
        // Lives until the end of the try block, so the folder is removed after the last suite and
        // also when one throws.
        const QTemporaryDir home;
        qputenv("KOVALT_HOME", home.path().toLocal8Bit());
        // Suites run in the order of the registered list, not in that of the command line, and a
        // name given twice runs once.
        for (const auto& [name, run] : bench::Suites()) {
            if (chosen.isEmpty() || chosen.contains(name))
                run(options);
        }
    } catch (const std::exception& error) {
        // The first failure ends everything: suites that have not run yet are skipped, while
        // figures already reported stay printed.
        return Fail(QString::fromUtf8(error.what()));
    }
    return 0;
}
