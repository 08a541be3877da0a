#include "model/tender/tender_calculate.h"

#include "data/dataset/guards.h"
#include "foundation/numbers/rounding.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/glj_data.h"
#include "model/resources/project_glj.h"
#include "model/tender/tender_steps.h"

namespace kovalt {
namespace {

using Col = TKvBillsRecord::Col;

// The fixed bills and the first chapters have IDs below this one, and their bids touch so much of the project that
// the whole bid side is calculated again.
constexpr int kFirstOrdinaryBillID = 100;
constexpr int kMaxCorrections = 10;
constexpr Currency kCloseEnough = 1_yuan;
constexpr int kCoefficientDigits = 3;
constexpr int kStepDigits = 2;
constexpr double kCoefficientStep = 0.001;
constexpr double kPerMille = 1000;

double Target(const TKvBillsItem& item)
{
    return item.Record().TenderTargetPrice();
}

double Budget(const TKvBillsItem& item)
{
    return item.Record().TotalPrice().ToDouble();
}

double Bid(const TKvBillsItem& item)
{
    return item.Record().TenderTotalPrice().ToDouble();
}

TenderCoefficients CoefficientsOf(const TKvBillsRecord& bill)
{
    const auto coefficient = [&bill](bool applies, DecimalColumn column) {
        return applies && !bill.IsNull(column) ? bill.Get(column) : 1.0;
    };
    return {.labour = coefficient(bill.IsTender_Labour(), Col::XS_Labour),
            .material = coefficient(bill.IsTender_Material(), Col::XS_Material),
            .machine = coefficient(bill.IsTender_Machine(), Col::XS_Machine)};
}

/// The bill itself when it is one.
std::vector<const TKvBillsItem*> LeavesOf(const TKvBillsItem& bill)
{
    if (bill.IsLeaf())
        return {&bill};
    std::vector<const TKvBillsItem*> leaves;
    for (const TKvBillsItem* item : bill.Descendants()) {
        if (item->IsLeaf())
            leaves.push_back(item);
    }
    return leaves;
}

} // namespace

TTenderCalculate::TTenderCalculate(TKvProject& project)
    : m_project(project)
{
}

void TTenderCalculate::ForwardAdjust()
{
    SetTenderRates();
    SetResourcePrices();
    SetLinePrices();
    ApplyAllCoefs();
    m_project.ProjectGLJ().GatherAndRecalc();
    CalculateAllTender();
}

void TTenderCalculate::ReverseAdjust()
{
    ResetAndRecalc();
    // Only the works themselves have targets: the summary bills follow from them.
    if (const auto tops = m_project.BillsTree().TopLevelNodes(); !tops.empty())
        AdjustTree(*tops.front());
    CalculateAllTender();
}

void TTenderCalculate::SetTenderRates()
{
    m_project.FeeRates().ApplyTenderCoefficient();
}

void TTenderCalculate::SetResourcePrices()
{
    m_project.ProjectGLJ().SetTenderPrices(m_project.Property().GetGLJPriceXS());
}

void TTenderCalculate::SetLinePrices()
{
    m_project.GLJData().SetTenderLinePrices(m_project.Property().GetGLJPriceXS());
}

void TTenderCalculate::ApplyAllCoefs()
{
    for (const TKvBillsItem* item : m_project.BillsTree().Nodes())
        ApplyCoefs(item->Record());
}

void TTenderCalculate::ApplyCoefs(const TKvBillsRecord& bill)
{
    m_project.GLJData().ApplyTenderCoefficients(bill.ID(), CoefficientsOf(bill));
}

void TTenderCalculate::CalculateAllTender()
{
    ++m_fullCalculations;
    m_project.BillsData().CalculateAll(Side::Tender, WithRations::Yes);
}

void TTenderCalculate::ResetAndRecalc()
{
    m_items.clear();
    {
        const BulkUpdate bulk(m_project.BillsModule().lmsBills());
        for (const TKvBillsItem* item : m_project.BillsTree().Nodes()) {
            TKvBillsRecord& bill = item->Record();
            for (const DecimalColumn column : {Col::XS_Labour, Col::XS_Material, Col::XS_Machine})
                bill.Clear(column);
            m_items[item->ID()] = {.base = Budget(*item)};
        }
    }
    SetLinePrices();
    SetResourcePrices();
    SetTenderRates();
    CalculateAllTender();
}

void TTenderCalculate::AdjustTree(TKvBillsItem& item)
{
    for (TKvBillsItem* child : item.Children())
        AdjustTree(*child);
    if (Target(item) > 0)
        AdjustTarget(item);
}

void TTenderCalculate::AdjustTarget(TKvBillsItem& bill)
{
    StartTarget(bill);
    AdjustItems(bill);
    Recalculate(bill);
    if (bill.HasChildren())
        Correct(bill);
    FixItem(bill);
}

void TTenderCalculate::StartTarget(const TKvBillsItem& bill)
{
    const ItemState& state = State(bill);
    m_remainingTarget = Target(bill) - state.fixed;
    m_remainingBase = state.base - state.fixed;
    m_baseSum = m_ratioSum = 0;
}

// Each leaf takes the ratio of what is left of the target to what is left of the base, so that later leaves absorb
// the rounding of earlier ones.
void TTenderCalculate::AdjustItems(const TKvBillsItem& bill)
{
    for (const TKvBillsItem* leaf : LeavesOf(bill)) {
        const ItemState& state = State(*leaf);
        if (!state.adjustable)
            continue;
        const double base = m_remainingBase - m_baseSum;
        const double ratio = base == 0 ? 0 : RoundToDigits((m_remainingTarget - m_ratioSum) / base, kCoefficientDigits);
        SetItemCoef(*leaf, ratio);
        m_baseSum += state.base;
        m_ratioSum += state.base * ratio;
    }
}

void TTenderCalculate::SetItemCoef(const TKvBillsItem& leaf, double coefficient)
{
    TKvBillsRecord& bill = leaf.Record();
    {
        const RecordEdit edit(bill);
        bill.SetIsTender_Labour(true);
        bill.SetIsTender_Material(true);
        bill.SetIsTender_Machine(true);
        bill.SetXS_Labour(coefficient);
        bill.SetXS_Material(coefficient);
        bill.SetXS_Machine(coefficient);
    }
    State(leaf).coefficient = coefficient;
    ApplyCoefs(bill);
}

void TTenderCalculate::Recalculate(const TKvBillsItem& bill)
{
    if (bill.ID() < kFirstOrdinaryBillID)
        CalculateAllTender();
    else
        m_project.BillsData().RecalcBillTender(bill.ID());
}

void TTenderCalculate::Correct(const TKvBillsItem& bill)
{
    const Currency target = Currency::FromFloat(Target(bill));
    for (int pass = 0; pass < kMaxCorrections; ++pass) {
        const Currency difference = target - bill.Record().TenderTotalPrice();
        if (difference <= kCloseEnough && difference >= -kCloseEnough)
            return;
        // A pass that finds no step changes nothing, and neither would the passes after it.
        if (FineAdjust(bill, difference.ToDouble()) == 0)
            return;
        Recalculate(bill);
    }
}

int TTenderCalculate::FineAdjust(const TKvBillsItem& bill, double difference)
{
    TMinTenderPriceList steps = CollectSteps(bill);
    return RunSteps(steps, difference);
}

TMinTenderPriceList TTenderCalculate::CollectSteps(const TKvBillsItem& bill)
{
    TMinTenderPriceList steps;
    for (const TKvBillsItem* leaf : bill.Descendants()) {
        if (!leaf->IsLeaf() || leaf->HasFormula())
            continue;
        const ItemState& state = State(*leaf);
        if (!state.adjustable || state.coefficient == 1)
            continue;
        // The bid moved by (1 − k) × budget when the coefficient came to k: so much per thousandth.
        const double perStep = (Budget(*leaf) - Bid(*leaf)) / (1 - state.coefficient) / kPerMille;
        steps.Add(leaf->ID(), RoundToDigits(perStep, kStepDigits), state.coefficient);
    }
    return steps;
}

int TTenderCalculate::RunSteps(TMinTenderPriceList& steps, double difference)
{
    const double direction = difference > 0 ? 1 : -1;
    int taken = 0;
    for (; TMinTenderPrice* best = steps.FindBest(difference); ++taken) {
        best->coefficient = RoundToDigits(best->coefficient + direction * kCoefficientStep, kCoefficientDigits);
        if (const TKvBillsItem* leaf = m_project.BillsTree().FindItem(best->billId))
            SetItemCoef(*leaf, best->coefficient);
        difference -= direction * best->step;
    }
    return taken;
}

// A bill that has reached its target is left alone from now on; the nearest target above it counts it as fixed.
void TTenderCalculate::FixItem(const TKvBillsItem& bill)
{
    State(bill).adjustable = false;
    for (const TKvBillsItem* item : bill.Descendants())
        State(*item).adjustable = false;
    for (const TKvBillsItem* above = bill.Parent(); above; above = above->Parent()) {
        if (Target(*above) > 0) {
            ItemState& state = State(*above);
            state.fixed += Bid(bill);
            state.base = Bid(*above);
            return;
        }
    }
}

TTenderCalculate::ItemState& TTenderCalculate::State(const TKvBillsItem& item)
{
    return m_items[item.ID()];
}

} // namespace kovalt
