// How much of each resource a project consumes.

#include "foundation/messages/progress.h"
#include "foundation/numbers/money.h"
#include "foundation/settings/config_info.h"
#include "model/fees/fee_rates.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"
#include "model/resources/electricity_calc.h"
#include "model/resources/project_glj.h"
#include "model/resources/resource_views.h"

#include <QScopedValueRollback>

#include <map>
#include <unordered_map>

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;

// The setting's integer is cast straight to this type, so the values must keep their numbers.
// ByHand leaves the main flag alone, All sets it, and ByCost works it out anew.
enum class MainChoice { ByHand = 0, All = 1, ByCost = 2 };

constexpr std::array kSides = {Side::Budget, Side::Tender};

// Both figures start at zero, which lets the gathering steps add straight to a map entry that did
// not exist before.
template <typename Number>
struct BothSides
{
    Number budget{};
    Number tender{};

    Number& operator[](Side side) { return side == Side::Budget ? budget : tender; }
    Number operator[](Side side) const { return side == Side::Budget ? budget : tender; }
    void operator+=(const BothSides& other)
    {
        budget += other.budget;
        tender += other.tender;
    }
};
using Amounts = BothSides<Currency>;
/// By resource ID.
using AmountTable = std::map<int, Amounts>;
/// In the order of FuelPowerGLJKeys.
using FuelAmounts = std::array<Amounts, 11>;

// The term comes in unrounded, and just the new sum is brought back to Currency. Collecting all
// the terms in Extended and converting once could give another last digit.
void Accumulate(Currency& sum, Extended term)
{
    sum = Currency::FromFloat(sum.ToExtended() + term);
}

// Slot 0 is read with RG and the later slots from kFuels, shifted by one: slot 3 reads kFuels[2].
// FuelPowerGLJKeys must keep the same order, or a quantity is booked on the wrong resource.
void Consume(FuelAmounts& fuels, size_t slot, const MachineCostRecord& machine, const Amounts& shifts)
{
    const Currency perShift = slot == 0 ? machine.RG() : machine.Get(MachineCostRecord::kFuels[slot - 1]);
    fuels[slot] += {perShift * shifts.budget, perShift * shifts.tender};
}

void ConsumeAll(FuelAmounts& fuels, const MachineCostRecord& machine, const Amounts& shifts)
{
    for (size_t slot = 0; slot < fuels.size(); ++slot)
        Consume(fuels, slot, machine, shifts);
}

/// The gases may stand in a machine's composition instead of in their own columns.
std::optional<size_t> GasSlotOf(const QString& name)
{
    // Parts that bear the name of an earlier slot are not reported, so they do not stop that
    // slot's column from being counted.
    constexpr size_t kFirstGasSlot = 8;
    for (size_t slot = kFirstGasSlot; slot < FuelPowerGLJKeys.size(); ++slot) {
        if (GetGLJKeyName(FuelPowerGLJKeys[slot]) == name)
            return slot;
    }
    return {};
}

/// Works everything out first and stores it at the end, so that a figure which comes out the same is not written.
class Gathering
{
public:
    explicit Gathering(TProjectGLJ& resources);

    // The steps run once each and in this order, since each adds to what the earlier ones left in
    // the tallies. Loss is charged before the consumption of the materials is worked out, and the
    // generators need the finished total of electricity.
    void GatherLines();
    void GatherItems();
    void GatherMachineConsumption();
    void GatherExtraLabour();
    void GatherMaterialLoss();
    void GatherMaterialRationConsumption();
    void GatherGenerators();
    void Store();

private:
    // An optional left empty means that no step decided on that value, and Store then leaves the
    // resource's own value as it is.
    struct Tally
    {
        // Borrowed from the resource table, so the record must stay there as long as the gathering
        // runs.
        Resource* resource = nullptr;
        Amounts amounts;
        // The budget part of the amounts that goes into producing materials. It is already
        // contained in the amounts and is not to be added again.
        Currency forMaterials;
        bool isLabour = false;
        std::optional<bool> main;
        std::optional<Currency> extraLabour;
        std::optional<double> lossRate;
        Currency loss;
    };

    // Null for an ID that had no resource when the gathering was constructed.
    Tally* Find(int id);
    Tally* Find(const Resource* resource) { return resource ? Find(resource->ID()) : nullptr; }
    Currency Rounded(Extended amount) const { return RoundMoney(static_cast<double>(amount), m_digits); }
    Amounts Rounded(const Amounts& amounts) const
    {
        return {RoundMoney(amounts.budget, m_digits), RoundMoney(amounts.tender, m_digits)};
    }
    void Add(int id, const Amounts& amounts);
    void AddFuels(const FuelAmounts& fuels, const std::function<Amounts(const Amounts&)>& adjust);
    void AddRoundedFuels(const FuelAmounts& fuels);
    void ChooseMain(Tally& tally, Currency totalCost) const;
    AmountTable ConsumedByMaterials(const AmountTable& produced, FuelAmounts& fuels);

    TProjectGLJ& m_resources;
    TKvProject& m_project;
    TMaterialData& m_materials;
    TMachineData& m_machines;
    const int m_digits;
    const MainChoice m_mainChoice;
    std::unordered_map<int, Tally> m_tallies;
    std::vector<const TKvGLJRecord*> m_labourLines; // the first of each ration
};

Gathering::Gathering(TProjectGLJ& resources)
    : m_resources(resources)
    , m_project(resources.Project())
    , m_materials(resources.MaterialData())
    , m_machines(resources.MachineData())
    , m_digits(m_project.Digits().GetGLJQuantityDigit())
    , m_mainChoice(static_cast<MainChoice>(GetConfigInfo().GetAutoFilterMainGLJ()))
{
    // Each resource gets its tally here and nowhere later. Several steps, Store among them,
    // dereference Find unchecked, so no resource may be added to the project between construction
    // and Store.
    for (Resource& resource : resources.Records())
        m_tallies[resource.ID()] = {.resource = &resource, .isLabour = resource.Code() == kLabourCode};
}

Gathering::Tally* Gathering::Find(int id)
{
    const auto entry = m_tallies.find(id);
    return entry == m_tallies.end() ? nullptr : &entry->second;
}

// Consumption of something the project does not list is dropped; no resource is created for it.
void Gathering::Add(int id, const Amounts& amounts)
{
    if (Tally* tally = Find(id))
        tally->amounts += amounts;
}

void Gathering::AddFuels(const FuelAmounts& fuels, const std::function<Amounts(const Amounts&)>& adjust)
{
    for (size_t slot = 0; slot < fuels.size(); ++slot)
        Add(m_resources.IDByKey(FuelPowerGLJKeys[slot]), adjust(fuels[slot]));
}

// The total of a slot is rounded, not each machine's part. With two digits, three machines that
// burn 0.004 each give 0.012 and so 0.01, where rounding them singly would give 0.
void Gathering::AddRoundedFuels(const FuelAmounts& fuels)
{
    AddFuels(fuels, [this](const Amounts& amounts) { return Rounded(amounts); });
}

void Gathering::GatherLines()
{
    const TKvGLJData& lines = m_project.GLJData();
    // The sums are rounded at each step, so they go by ration: that order is the same after the project is reopened.
    for (const TKvGLJRecord& line : lines.idxRationID().Records()) {
        // A line whose resource has no tally counts neither towards an amount nor as a labour
        // line.
        Tally* tally = Find(line.GLJID());
        if (!tally)
            continue;
        for (const Side side : kSides) {
            if (line.Quantity(side) != 0)
                Accumulate(tally->amounts[side], Extended{line.Quantity(side)} * line.RationItemQuantity());
        }
        // Lines of one ration stand together in this index, so a look at the last line kept is
        // enough to take the first labour line of each ration. GatherExtraLabour depends on this
        // to count a ration once.
        if (tally->isLabour && (m_labourLines.empty() || m_labourLines.back()->RationID() != line.RationID()))
            m_labourLines.push_back(&line);
    }
    const Currency totalCost = m_mainChoice == MainChoice::ByCost ? lines.TotalBudgetAmount() : Currency{};
    for (auto& [id, tally] : m_tallies) {
        // The choice is made before rounding and sees what the ration lines use. Priced items,
        // fuel and losses are added later and do not affect it.
        ChooseMain(tally, totalCost);
        tally.amounts = Rounded(tally.amounts);
    }
}

void Gathering::ChooseMain(Tally& tally, Currency totalCost) const
{
    if (m_mainChoice == MainChoice::All)
        tally.main = true;
    if (m_mainChoice != MainChoice::ByCost)
        return;
    const Resource& resource = *tally.resource;
    // Labour and machine labour are main whatever they cost. The others begin as false, which
    // clears a flag left by an earlier gathering.
    tally.main = tally.isLabour || resource.Code() == kMachineLabourCode;
    // Without a positive total there is no share to work out, and the division below would have no
    // meaning.
    if (totalCost <= Currency{})
        return;
    // At a price of 400, an amount of 50 costs 20000, which is 0.02 of a total of 1000000. A
    // material is then main if its limit lies below 0.02; a share equal to the limit is not
    // enough.
    const Currency cost = resource.BudgetPrice() * tally.amounts.budget;
    const auto share = static_cast<double>(cost.ToExtended() / totalCost.ToExtended());
    if ((resource.Is(ResourceType::Material) && share > GetConfigInfo().GetAutoFilterMaterialProp()) ||
        (resource.Is(ResourceType::Machine) && share > GetConfigInfo().GetAutoFilterMachineProp()))
        tally.main = true;
}

void Gathering::GatherItems()
{
    // An item priced by quantity and bound to a resource has no norm in between: its own quantity
    // is the amount of the resource, the same on both sides.
    for (const TKvRationRecord& row : m_project.RationData().idxID().Records()) {
        Tally* tally = row.IsQuantityPriceItem() && row.IsBound() ? Find(row.GLJID()) : nullptr;
        if (!tally)
            continue;
        for (const Side side : kSides)
            Accumulate(tally->amounts[side], row.Quantity());
    }
}

// Turns machine shifts into labour, fuel and the parts of each machine's composition. The sums are
// kept apart until the loop ends, so the order of the machines does not matter, and a part that is
// itself a machine is not broken down further.
void Gathering::GatherMachineConsumption()
{
    FuelAmounts fuels;
    std::map<int, BothSides<double>> further;
    for (const Resource& resource : m_resources.RecordsOfType(ResourceType::Machine)) {
        const auto* machine = m_machines.FindMachine(resource.ID());
        if (!machine)
            continue;
        const Amounts shifts = Find(resource.ID())->amounts;
        std::array<bool, std::tuple_size_v<FuelAmounts>> inComposition{};
        for (const auto& part : m_machines.CompositionOf(resource.ID())) {
            // Summed in double and rounded once per resource after the loop. A part with 2 per
            // shift and 10.5 shifts adds 21.
            further[part.ID()] +=
                {part.Quantity() * shifts.budget.ToDouble(), part.Quantity() * shifts.tender.ToDouble()};
            // A gas found among the parts has just been counted there. Its column is skipped
            // below, or it would be counted twice.
            if (const auto slot = GasSlotOf(part.Name()))
                inComposition[*slot] = true;
        }
        for (size_t slot = 0; slot < fuels.size(); ++slot) {
            if (!inComposition[slot])
                Consume(fuels, slot, *machine, shifts);
        }
    }
    AddRoundedFuels(fuels);
    for (const auto& [id, sums] : further)
        Add(id, {Rounded(sums.budget), Rounded(sums.tender)});
}

// Work in winter, in the rainy season and at night takes more labour.
void Gathering::GatherExtraLabour()
{
    // Without a labour resource there is nothing to add the extra to, and its stored extra amount
    // stays untouched.
    Tally* labour = Find(m_resources.lmsProjectGLJ().Locate(u"Code", kLabourCode));
    if (!labour)
        return;
    struct Hardship
    {
        RateType rate;
        double extraPerDay;
        Currency days;
    };
    const TKvProjProperty& properties = m_project.Property();
    std::array<Hardship, 3> hardships{{{RateType::Winter, properties.GetWinterIncFeeRate(), {}},
                                       {RateType::Rain, properties.GetRainySeasonIncFeeRate(), {}},
                                       {RateType::Night, properties.GetNightIncFeeRate(), {}}}};
    // Needs the lines that GatherLines has kept, one for each ration with labour.
    for (const TKvGLJRecord* line : m_labourLines) {
        const TKvRationRecord* ration = m_project.RationData().FindRation(line->RationID());
        for (Hardship& hardship : hardships) {
            // The days count for a hardship if its budget rate for the ration's kind of fee is
            // above zero. One ration can count under all three. A line whose ration is not found
            // counts for none.
            if (ration && m_project.FeeRates().GetRate(hardship.rate, ration->GetFeeKind(), Side::Budget) > 0)
                Accumulate(hardship.days, Extended{line->Quantity()} * line->RationItemQuantity());
        }
    }
    // With 200 winter days at 0.05 extra per day and 100 night days at 0.2, this gives 10 + 20 =
    // 30.
    Extended extra = 0;
    for (const Hardship& hardship : hardships)
        extra += hardship.days.ToExtended() * hardship.extraPerDay;
    // Set even when the extra is zero, so that Store overwrites the figure of an earlier
    // gathering. The same extra goes to both sides.
    labour->extraLabour = Rounded(extra);
    labour->amounts += {*labour->extraLabour, *labour->extraLabour};
}

void Gathering::GatherMaterialLoss()
{
    const auto defaultRates = m_materials.DefaultRatesLookup();
    for (const Resource& resource : m_resources.RecordsOfType(ResourceType::Material)) {
        const auto* material = m_materials.FindMaterialPrice(resource.ID());
        // A material with a price record of its own uses that record's rate; the others take the
        // default for their key. The rate is in percent.
        const Extended percent = (material ? material->LossRate() : defaultRates(resource.Key()).loss).ToExtended();
        Tally& tally = *Find(resource.ID());
        tally.lossRate = static_cast<double>(percent);
        // At 2.5 percent, a budget amount of 200 has a loss of 5 and becomes 205, while a tender
        // amount of 300 becomes 307.5.
        tally.loss = Rounded(percent * tally.amounts.budget.ToExtended() / 100);
        // The rounded loss is what is added, so the stored loss and the stored budget amount
        // agree.
        tally.amounts.budget += tally.loss;
        tally.amounts.tender = Currency::FromFloat(tally.amounts.tender.ToExtended() * (1 + percent / 100));
    }
}

/// Adds what it takes to quarry and haul so much of each material, and gives it.
AmountTable Gathering::ConsumedByMaterials(const AmountTable& produced, FuelAmounts& fuels)
{
    AmountTable consumed;
    for (const TKvMaterialGLJListRecord& line : m_materials.lmsMtGLJList().Records()) {
        // A line belongs to the material it helps to produce. It is passed over when that material
        // is not among those asked for, or when the resource it uses has no tally.
        const auto owner = produced.find(line.OwnerID());
        if (owner == produced.end() || !Find(line.GLJID()))
            continue;
        // With a quantity of 0.8, a ration quantity of 0.01, 500 units of the material and a share
        // of 0.5, the line consumes 0.008 * 500 * 0.5 = 2. Each line is rounded before it is
        // added.
        const Extended perUnit = Extended{line.Quantity()} * line.RationItemQuantity();
        for (const Side side : kSides)
            consumed[line.GLJID()][side] +=
                Rounded(perUnit * owner->second[side].ToExtended() * m_materials.Tables().ShareOf(line).ToExtended());
    }
    for (const auto& [id, amounts] : consumed) {
        Tally& tally = *Find(id);
        tally.amounts += amounts;
        tally.forMaterials += amounts.budget;
        // Machines that work for the materials burn fuel too. It is collected for the caller,
        // which rounds it over both passes together.
        if (const auto* machine = tally.resource->Is(ResourceType::Machine) ? m_machines.FindMachine(id) : nullptr)
            ConsumeAll(fuels, *machine, amounts);
    }
    return consumed;
}

void Gathering::GatherMaterialRationConsumption()
{
    AmountTable direct;
    // A copy from before the first pass. What that pass consumes is missing here and is handled by
    // the second pass alone, so it is not expanded twice.
    for (const auto& [id, tally] : m_tallies)
        direct[id] = tally.amounts;
    FuelAmounts fuels;
    // Some of what is consumed is itself produced on site, as rubble is for crushed stone.
    AmountTable intermediate = ConsumedByMaterials(direct, fuels);
    // Of what was consumed, just the materials can need something in turn. If 100 of crushed stone
    // took 150 of rubble, the second pass charges what those 150 take. The expansion ends there.
    std::erase_if(intermediate, [this](const auto& entry) { return !m_materials.HasMaterial(entry.first); });
    ConsumedByMaterials(intermediate, fuels);
    AddRoundedFuels(fuels);
}

// The shifts that rations use have had their fuel already; these are the ones that make the site's electricity.
void Gathering::GatherGenerators()
{
    // Runs last because the electricity used by machines and materials must already be in this
    // amount.
    const Tally* electricity = Find(m_resources.FindByCode(kElectricityCode));
    if (!electricity)
        return;
    FuelAmounts fuels;
    for (const auto& use : m_resources.ElectricityCalc().GeneratorShifts(electricity->amounts.budget.ToDouble())) {
        const int id = m_resources.IDByCode(QString::number(use.code));
        // The tender side is left at zero, so generator shifts and their fuel count for the budget
        // alone.
        const Amounts shifts{.budget = Currency::FromFloat(use.shifts)};
        Add(id, shifts);
        if (const auto* machine = m_machines.FindMachine(id))
            ConsumeAll(fuels, *machine, shifts);
    }
    // Unlike the other fuel, this is added without rounding to the quantity digits.
    AddFuels(fuels, std::identity{});
}

void Gathering::Store()
{
    for (Resource& resource : m_resources.Records()) {
        const Tally& tally = *Find(resource.ID());
        for (const Side side : kSides)
            resource.SetAmount(side, tally.amounts[side]);
        resource.SetFZAmount(tally.forMaterials.ToDouble());
        // Empty when the choice is made by hand, and the user's flag then survives.
        if (tally.main)
            resource.SetMain(*tally.main);
        if (tally.extraLabour)
            resource.SetOtherAmount(tally.extraLabour->ToDouble());
        if (tally.lossRate) {
            resource.SetSHRate(*tally.lossRate);
            resource.SetSHAmount(tally.loss.ToDouble());
        }
    }
}

} // namespace

void TProjectGLJ::GatherAmounts()
{
    const QString title = u"正在汇总工料机"_s;
    std::optional<ProgressScope> progress;
    // A project opened in the background gets no progress window; the status bar is updated either
    // way.
    if (!m_project.IsBackgroundOpen())
        progress.emplace(100, title + u"..."_s);
    const auto advanceTo = [&](int percent) {
        SetMainStatusProgress(percent, title);
        if (progress)
            SetProgress(percent, title + u"..."_s);
    };

    advanceTo(2);
    Gathering gathering(*this);
    gathering.GatherLines();
    advanceTo(55);
    gathering.GatherItems();
    // The exchange returns the old flag and sets it, so orphan lines are removed at the first
    // gathering only.
    if (!std::exchange(m_hasGathered, true))
        m_materials->RemoveOrphanLines();
    advanceTo(60);
    gathering.GatherMachineConsumption();
    advanceTo(70);
    gathering.GatherExtraLabour();
    gathering.GatherMaterialLoss();
    advanceTo(75);
    gathering.GatherMaterialRationConsumption();
    advanceTo(90);
    gathering.GatherGenerators();
    advanceTo(95);
    {
        // Declared before the bulk update and so destroyed after it: the flag is still set while
        // the bulk update ends, and it is restored even if storing throws.
        const QScopedValueRollback quiet(m_gathering, true);
        const BulkUpdate bulk(m_table);
        gathering.Store();
        // Reads the amounts that Store has just written, so it has to follow it.
        CollectGathered();
        m_materials->UpdateDeletedFlags();
        m_machines->RefreshVisibility();
    }
    m_views->ForgetRelations();
    SetMainStatusProgress(100);
}

void TProjectGLJ::CollectGathered()
{
    // Rebuilt from nothing each time; a resource whose amount is zero or negative is not in the
    // set.
    m_gathered.clear();
    for (const Record& resource : Records()) {
        if (resource.Amount() > Currency{})
            m_gathered.insert(resource.ID());
    }
}

} // namespace kovalt
