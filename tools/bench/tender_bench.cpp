#include "tender_bench.h"

#include "bench.h"

#include "foundation/numbers/rounding.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "model/tender/tender_data.h"
#include "platform/number_format.h"
#include "projects/workspace.h"
#include "tools/data/example/unattended_work.h"

#include <QDir>
#include <QFile>

namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr int kForwardRuns = 5;
// The last target is the one that is kept.
constexpr double kTargetShares[] = {0.96, 0.94, 0.95};
constexpr double kLabourCoefficient = 1.02;
constexpr int kMaxFullCalculations = 13;

Currency BidTotal(const TKvProject& project)
{
    return project.BillsData().GetProjectTenderTotal();
}

void MeasureForward(TKvProject& project)
{
    TKvTenderData& tender = project.Tender();
    tender.SetCoefficientsInBatches({.labour = kLabourCoefficient});
    std::vector<double> times;
    for (int run = 0; run < kForwardRuns; ++run) {
        // Each run bids at other prices.
        tender.SetRateCoefficients({.feeCoefficient = u"1"_s, .priceCoefficient = QString::number(0.9 + run / 100.0)});
        const Currency before = BidTotal(project);
        times.push_back(Milliseconds([&] { tender.ForwardAdjust(); }));
        if (BidTotal(project) == before)
            throw Error(u"a forward adjustment left the bid as it was"_s);
    }
    Report("tender_forward", Median(times));
}

void MeasureReverse(TKvProject& project)
{
    TKvTenderData& tender = project.Tender();
    TKvBillsRecord& chapters = Found(project.BillsModule().FindRecordByID(FixedBill::Chapters), u"bill 1"_s);
    std::vector<double> times;
    int mostCalculations = 0;
    for (const double share : kTargetShares) {
        const double target = RoundToDigits(chapters.TotalPrice().ToDouble() * share, 0);
        TypeCell(project, tender.lmvTender(), chapters, u"TenderTargetPrice", FloatToStr(target));
        int calculations = 0;
        times.push_back(Milliseconds([&] { calculations = tender.ReverseAdjust(); }));
        mostCalculations = std::max(mostCalculations, calculations);
        if (chapters.TenderTotalPrice().IsZero())
            throw Error(u"a reverse adjustment gave no bid"_s);
    }
    if (mostCalculations > kMaxFullCalculations)
        throw Error(u"a reverse adjustment calculated the bid %1 times"_s.arg(mostCalculations));
    Report("tender_reverse", Median(times));
    Report("tender_reverse_calculations", mostCalculations);
}

/// Saving under another name would part the section in the catalogue from its fee-rate file. So the project is saved
/// in its own file, which is copied and then put back as it was.
void KeepBid(Workspace& workspace, TKvProject& project, const QDir& folder)
{
    const QString reference = project.BaseData().FileName();
    const QString measured = folder.filePath(u"measured.zvp"_s);
    const QString bid = folder.filePath(u"tender.zvp"_s);
    QFile::remove(measured);
    QFile::remove(bid);
    if (!QFile::copy(reference, measured) || !workspace.Save(project) || !QFile::copy(reference, bid) ||
        !QFile::remove(reference) || !QFile::rename(measured, reference))
        throw Error(u"the bid was not kept"_s);
}

} // namespace

void MeasureTender(Workspace& workspace, TKvProject& project, const QString& keepFolder)
{
    MeasureForward(project);
    MeasureReverse(project);
    if (!keepFolder.isEmpty())
        KeepBid(workspace, project, QDir(keepFolder));
}

} // namespace kovalt::bench
