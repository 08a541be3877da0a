/*
 * Governs the machine grid: what its cells show and accept, which rows are visible and which fuel
 * columns exist. An edit in the machine view ends in CalcPrice, a changed wage in CalcAllPrices.
 * The fuel columns are gathered from the gas fields and the compositions; m_allFuels then leads
 * from a column to the fuel's name, and the name to the composition row. RefreshFuelColumns
 * therefore has to run after composition rows were added, or a new fuel has no column.
 */
#include "foundation/messages/progress.h"
#include "foundation/text/text_helpers.h"
#include "model/machines/machine_costs.h"
#include "model/machines/machine_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {

namespace {

using Machine = TKvMachinePriceRecord;
using FuelColumns = std::vector<FuelColumn>;

// The member pointer chooses whether to search by name or by column. The result points into fuels
// and holds only until that vector changes.
const FuelColumn* FindFuel(const FuelColumns& fuels, QString FuelColumn::*part, QStringView text)
{
    const auto found = std::ranges::find_if(fuels, [&](const FuelColumn& fuel) { return SameText(fuel.*part, text); });
    return found != fuels.end() ? &*found : nullptr;
}

FuelColumn ColumnOf(const MachineGas& gas)
{
    return {gas.name.toString(), gas.fieldName.toString()};
}

// A single machine with an amount other than 0 is enough to list a gas. The result keeps the order
// of kMachineGases.
FuelColumns GasesBurntBy(const RecordRange<Machine>& machines)
{
    FuelColumns gases;
    for (const MachineGas& gas : kMachineGases) {
        if (std::ranges::any_of(machines, [&](const Machine& machine) { return !machine.Get(gas.column).IsZero(); }))
            gases.push_back(ColumnOf(gas));
    }
    return gases;
}

// Takes a code or a name: "1" stays "1", and with the default kinds 船舶工 becomes "1" as well. A
// number is not checked against the kinds; a name that is not among them gives an empty text.
QString LabourKindFromText(const std::vector<LabourKind>& kinds, const QString& text)
{
    if (TryStrToInt(text))
        return text;
    const auto kind = std::ranges::find(kinds, text, &LabourKind::name);
    return kind != kinds.end() ? QString::number(kind->code) : QString();
}

} // namespace

void TMachineData::InstallViewRules()
{
    // A fuel column shows the machine's composition where that lists the fuel, and otherwise its own field, if any.
    const auto detailOf = [this](TlmDataRecord& record, const TlmViewColumn& column) {
        const FuelColumn* fuel = FindFuel(m_allFuels, &FuelColumn::column, column.FieldName());
        return fuel ? FindDetail(static_cast<Machine&>(record).ID(), fuel->name) : nullptr;
    };

    m_machineView.SetIndexName(u"idxCode"_s);
    m_machineView.ResetColumns();
    // detailOf is captured by copy, here and in OnSetText, because the local lambda is gone when
    // the handlers run.
    m_machineView.OnGetText = [this, detailOf](QString& text, TlmDataRecord& record, TlmValue value,
                                               const TlmViewColumn& column, TextPurpose) {
        // The composition comes first. A column such as Fuel1 has no field behind it, so a machine
        // that does not consume that fuel arrives without a value and shows 0.
        if (const Detail* detail = detailOf(record, column))
            text = FloatToStr(detail->Quantity());
        else if (!value)
            text = u"0"_s;
        else if (value.GetFieldIndex() == Machine::Col::Unit)
            text = FormatUnitText(text);
        else if (value.GetFieldIndex() == Machine::Col::RGType)
            text = GetLabourName(value.GetAsInteger());
    };
    m_machineView.OnSetText = [this, detailOf](QString& text, TlmDataRecord& record, TlmValue value,
                                               const TlmViewColumn& column) {
        if (const Detail* detail = detailOf(record, column)) {
            // Text that is not a number leaves the quantity as it was.
            if (const auto quantity = TryStrToFloat(text))
                SetCompositionQuantity(detail->OwnerID(), detail->Name(), static_cast<double>(*quantity));
            // The entry has been dealt with in the composition and must not also go into the
            // machine's own gas field, which would then hold the fuel a second time.
            return false;
        }
        if (value.GetFieldIndex() == Machine::Col::RGType)
            text = LabourKindFromText(GetLabourKinds(), text);
        return true;
    };
    m_machineView.AfterRecordChanged = ForRecord<Machine>([this](Machine& machine) { CalcPrice(machine); });
    m_machineView.OnCurrentChanged = [this](TlmDataRecord* machine) {
        if (machine && m_link.Follows())
            m_resources.LocateID(CurrentMachineID());
    };

    // Marks the value that was edited, so that the record handler can tell a new price from other
    // edits and recalculates the machines only for the former.
    m_labourView.AfterValueChanged = [](TlmValue value) { value.SetChanged(true); };
    m_labourView.AfterRecordChanged = [this](TlmDataRecord& labour) {
        const TlmValue price = labour.GetValue(MachineLabourRecord::Col::Price);
        if (!price.Changed())
            return;
        // Cleared before the calculation, so a later edit of another column does not find the old
        // mark and start it again.
        price.SetChanged(false);
        const TKvWaitCursor busy;
        CalcAllPrices();
    };
}

void TMachineData::ApplyDisplayFormats()
{
    const QString format = m_project.Digits().GetDisplayFormat(Digit::BudgetPrice);
    // Each of these names has to be a column of the view, as the result of FindColumn is used
    // directly.
    for (const auto* name : {u"Price", u"KBFee", u"BBFee", u"DLRL", u"ZJ", u"DXL", u"JCXL", u"AZFZ", u"YLCC"})
        m_machineView.FindColumn(name)->SetDisplayFormat(format);
}

void TMachineData::GotoMachine(int id)
{
    // A machine that the filter hides has no position in the view, and the cursor then stays where
    // it is.
    if (const Machine* machine = FindMachine(id); machine && m_machineView.IndexOf(machine) >= 0)
        m_machineView.GotoRecord(machine);
}

int TMachineData::CurrentMachineID() const
{
    const Machine* current = m_machineView.CurrentRecord();
    return current ? current->ID() : 0;
}

void TMachineData::RefreshVisibility()
{
    for (Machine& machine : m_machines.Records()) {
        if (const bool used = m_resources.IsGathered(machine.ID()); machine.Visible() != used)
            machine.SetVisible(used);
    }
    // Small tools are hidden whatever the setting. The predicate keeps a copy of HideUnused, so
    // this method has to run again when that setting changes.
    m_machineView.SetFilterPredicate([hideUnused = m_resources.HideUnused()](const Machine& machine) {
        return (machine.Visible() || !hideUnused) && machine.Code() != kSmallToolsCode;
    });
    m_link.Rearrange([this] { m_machineView.SetFiltered(true); });
    // Must follow the filtering, since the shown fuels are taken from the rows left in the view.
    RefreshFuelColumns();
}

void TMachineData::RefreshFuelColumns()
{
    FuelColumns all = GasesBurntBy(m_machines.Records());
    FuelColumns shown = GasesBurntBy(m_machineView.Records());
    int furtherFuels = 0;
    for (const Detail& detail : m_details.Records()) {
        const QString& name = detail.Name();
        if (!FindFuel(all, &FuelColumn::name, name)) {
            // A gas that a composition lists gets the column of its own field, other fuels a
            // numbered one: 天然气 and two further fuels give TRQ, Fuel1 and Fuel2. The numbers
            // follow the order in which the names turn up, so a fuel may have another number after
            // the next run.
            const auto gas = std::ranges::find(kMachineGases, name, &MachineGas::name);
            all.push_back(gas != kMachineGases.end() ? ColumnOf(*gas)
                                                     : FuelColumn{name, u"Fuel%1"_s.arg(++furtherFuels)});
        }
        const Machine* owner = FindMachine(detail.OwnerID());
        // The inner search in all always succeeds, because the name was entered there above if it
        // was missing.
        if (owner && m_machineView.IndexOf(owner) >= 0 && !FindFuel(shown, &FuelColumn::name, name))
            shown.push_back(*FindFuel(all, &FuelColumn::name, name));
    }

    m_allFuels = std::move(all);
    for (const FuelColumn& fuel : m_allFuels) {
        // Columns are only added, never removed; one whose fuel is gone stays in the view and is
        // used again when its name returns.
        if (!m_machineView.FindColumn(fuel.column))
            m_machineView.AddColumn(fuel.column);
    }
    // The signal is sent only when the fuels of the visible machines differ, and after the
    // assignment, so a receiver that calls ViewFuelColumns gets the new list.
    if (shown != m_viewFuels) {
        m_viewFuels = std::move(shown);
        emit FuelColumnsChanged();
    }
}

} // namespace kovalt
