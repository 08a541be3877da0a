/*
 * Times copying one chapter of a freshly built project to a bills block in memory and pasting that
 * block behind the last chapter, then reports medians and the block's size. The project file is
 * built by a separate process and goes through another one before it is opened here. Both
 * measurements read the source bill's total before pasting, because a paste counts as good only if
 * the grand total rises by exactly that amount. The whole-tree variant runs each step once and
 * ends with the peak memory of its process.
 */
#include "bench.h"
#include "project_bench.h"

#include "foundation/settings/settings.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/clip_document.h"
#include "interchange/clipboard/clip_writer.h"
#include "model/bills/bills_data.h"
#include "model/project/fixed_bill.h"
#include "platform/paths.h"
#include "projects/workspace.h"
#include "tools/data/example/unattended_work.h"

#include <QDir>

// Copying and pasting bills of the reference project as the bills page does: a bills block, then its paste with the
// calculation that follows it.

namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr int kRuns = 5;
constexpr int kPasteRuns = 3;
// Child positions count from zero, so 1 is the second chapter and 6 the seventh.
constexpr int kSecondChapter = 1;
constexpr int kLastChapter = 6;

const TKvBillsItem& Chapter(TKvProject& project, int index)
{
    const TKvBillsItem& chapters = Found(project.BillsTree().FindItem(FixedBill::Chapters), u"chapters"_s);
    return Found(chapters.GetChild(index), u"chapter"_s);
}

// The row range starts and ends at the bill's own row, so one bill is named, whatever stands below
// it.
QByteArray Copy(TKvProject& project, const TKvBillsItem& bill)
{
    return BillsBlockBytes(project, {.firstRow = bill.FlatIndex(), .lastRow = bill.FlatIndex()});
}

/// Pastes the block after the bill and checks that the grand total rose by the block's total.
void Paste(TKvProject& project, const QByteArray& block, int anchorId, Currency blockTotal)
{
    // Has to be read before the paste, which changes it.
    const Currency before = project.BillsData().GetProjectTotal();
    // The block is parsed here, inside the callers' timed section, so reading it counts towards
    // the paste time.
    if (!PasteBills(project, ReadClipDocument(block, ClipKind::Bills), {.anchorId = anchorId}))
        throw Error(u"the block was not pasted"_s);
    // An exact comparison: with 1000.00 before and a block of 250.00, only 1250.00 passes.
    if (project.BillsData().GetProjectTotal() != before + blockTotal)
        throw Error(u"the paste left the grand total wrong"_s);
}

void MeasureChapter(const Options& options, const QString& fileName)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject& project = Found(workspace.OpenProject(fileName), fileName);
    const TKvBillsItem& second = Chapter(project, kSecondChapter);
    const int anchorId = Chapter(project, kLastChapter).ID();
    const Currency total = second.GetTotalPriceValue();

    // Each copy run overwrites the block, and the pastes below use the last one.
    QByteArray block;
    Report("copy_chapter", MedianMilliseconds(kRuns, [&] { block = Copy(project, second); }));
    Report("copy_chapter_mb", static_cast<double>(block.size()) / (1 << 20));
    std::vector<double> times;
    for (int run = 0; run < kPasteRuns; ++run) {
        // The previous paste is undone outside the timed call, so every run starts from the same
        // project and one total serves them all. The last paste stays, and the kept file contains
        // it.
        if (run > 0)
            project.OpManager().Undo();
        times.push_back(Milliseconds([&] { Paste(project, block, anchorId, total); }));
    }
    Report("paste_chapter", Median(times));
    if (!options.keepFolder.isEmpty() && !workspace.SaveAs(project, QDir(options.keepFolder).filePath(u"pasted.zvp"_s)))
        throw Error(u"the pasted project was not saved"_s);
    prompts.RequireSilence();
}

void Run(const Options& options)
{
    const ScratchHome home(options, u"clipboard-home"_s);
    const QString fileName = home.FilePath(u"reference.zvp"_s);
    RunInOwnProcess({u"--build"_s, fileName, u"--scale"_s, QString::number(options.scale)});
    // Before the kept copy is saved under its own name, which takes the project's files with it.
    RunInOwnProcess({u"--clipboard-peak-of"_s, fileName});
    MeasureChapter(options, fileName);
}

const Registration kSuite("clipboard", &Run);

} // namespace

void ReportWholeTreePaste(const QString& fileName)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject& project = Found(workspace.OpenProject(fileName), fileName);
    const TKvBillsItem& chapters = Found(project.BillsTree().FindItem(FixedBill::Chapters), u"chapters"_s);
    const Currency total = chapters.GetTotalPriceValue();
    const int anchorId = Chapter(project, kLastChapter).ID();
    QByteArray block;
    Report("copy_all_bills", Milliseconds([&] { block = Copy(project, chapters); }));
    Report("copy_all_bills_mb", static_cast<double>(block.size()) / (1 << 20));
    Report("paste_all_bills", Milliseconds([&] { Paste(project, block, anchorId, total); }));
    prompts.RequireSilence();
    // Read last, so that the peak covers both the copy and the paste.
    Report("clipboard_peak_mb", PeakMegabytes());
}

} // namespace kovalt::bench
