#include "tender_bench.h"

#include "bench.h"

#include "foundation/numbers/rounding.h"
#include "libraries/fee_rates/fee_rate_lib.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/tender/tender_data.h"
#include "model/unit_prices/project_unit_price_lib.h"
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

/// The files that a save of the project writes: its own, and its fee-rate and unit-price files.
QStringList SavedFiles(const TKvProject& project)
{
    QStringList files{project.BaseData().FileName()};
    if (const TKvProjectFeeRateLib& feeRates = project.FeeRateLib(); feeRates.IsLinked())
        files.append(feeRates.FeeRateFile()->FileName());
    if (const TKvProjectUnitPriceLib& unitPrices = project.UnitPriceLib(); unitPrices.HasOpenFile())
        files.append(unitPrices.FileName());
    return files;
}

/// Saving under another name would part the section in the catalogue from its fee-rate file. So the project is saved
/// in its own files, of which the project's is copied, and then all are put back as they were: the project's file put
/// back alone would be older than the fee-rate and unit-price files saved with the bid, and every later opening would
/// take their prices again.
void KeepBid(Workspace& workspace, TKvProject& project, const QDir& folder)
{
    const QStringList files = SavedFiles(project);
    QStringList measured;
    for (qsizetype index = 0; index < files.size(); ++index) {
        measured.append(folder.filePath(u"measured-%1"_s.arg(index)));
        QFile::remove(measured.back());
        if (!QFile::copy(files[index], measured.back()))
            throw Error(u"%1 was not kept"_s.arg(files[index]));
    }
    const QString bid = folder.filePath(u"tender.zvp"_s);
    QFile::remove(bid);
    if (!workspace.Save(project) || !QFile::copy(files.front(), bid))
        throw Error(u"the bid was not kept"_s);
    for (qsizetype index = 0; index < files.size(); ++index) {
        if (!QFile::remove(files[index]) || !QFile::rename(measured[index], files[index]))
            throw Error(u"%1 was not put back"_s.arg(files[index]));
    }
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
