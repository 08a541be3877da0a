/*
 * Times how the cost of one shared plant is apportioned to the bills of a project. The plant and
 * its cost are added first, then the first top-level bill is ticked and cleared repeatedly, and
 * finally the run is confirmed once. Confirming is measured both in time and in calculations of
 * the project.
 */
#include "apportionment_bench.h"

#include "bench.h"
#include "calculation_counter.h"

#include "model/apportionment/apportion_run.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/errors.h"
#include "platform/strings.h"

namespace kovalt::bench {
namespace {

constexpr int kTicks = 11;

// A mixing plant of 10,000 yuan, to be shared by every bill of the works.
TKvFTBillsRecord& AddMixingPlant(TKvProject& project)
{
    TKvFTBillsData& apportionment = project.FTBillsData();
    TKvFTBillsRecord& plant = *apportionment.lmvFTBills().AppendRecord();
    apportionment.lmvFTBills().GotoRecord(&plant);
    plant.SetName(u"拌和站"_s);
    // The cost names the plant as both its bill and its apportioned item. The fee is only set
    // here; the calculation that follows carries it on to the plant.
    TKvRationRecord& cost = *project.RationData().NewItemRecord([&](TKvRationRecord& item) {
        item.SetBillsItemID(plant.ID());
        item.SetFTBillsItemID(plant.ID());
        item.SetFTItemFlag(1);
        item.SetUnitDirectFee(Currency::FromInteger(10000));
    });
    project.RationData().CalculateRation(cost, WithBill::Yes);
    return plant;
}

} // namespace

void MeasureApportionment(TKvProject& project)
{
    const TKvFTBillsRecord& plant = AddMixingPlant(project);
    const TKvBillsItem& works = *project.BillsTree().FirstNode();
    ApportionRun run(project, plant.ID());
    bool ticked = false;
    // Every other run takes the ticks away again.
    Report("apportion_tick", MedianMilliseconds(kTicks, [&] { run.SetSelected(works, ticked = !ticked); }));
    // Eleven runs end with the bill ticked. An even number would leave it clear, and Confirm would
    // have nothing to share the cost among.
    if (!ticked)
        run.SetSelected(works, true);

    // Created after the ticking, so that only the calculations made by Confirm are counted.
    const CalculationCounter calculations(project.BillsData());
    Report("apportion_ok", Milliseconds([&] { run.Confirm(); }));
    Report("apportion_ok_calculations", calculations.Count());
    if (!plant.AlreadyFT())
        throw Error(u"the apportionment gave no shares"_s);
}

} // namespace kovalt::bench
