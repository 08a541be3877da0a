// The ways in which the price of a project resource is set.

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/money.h"
#include "model/bills/bills_data.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/glj_data.h"
#include "model/resources/electricity_calc.h"
#include "model/resources/price_propagation.h"

namespace kovalt {
namespace {

void ReportMissing(int id)
{
    ShowErrorMessage(u"无法找到工料机[%1]！"_s.arg(id));
}

// Text that can't be parsed as an amount counts as a price of zero.
Currency PriceProperty(const TKvProjProperty& properties, QStringView key)
{
    return Currency::TryParse(properties.GetString(key)).value_or(Currency{});
}

} // namespace

// The new price must already be in the record; this only carries it on to what depends on it. A
// missing resource is reported with -1, since no ID is known at this point.
void TProjectGLJ::ApplyPriceChange(Record* resource, PriceChange change)
{
    if (resource)
        m_prices->CarryBudgetPrice(*resource, change);
    else
        ReportMissing(-1);
}

void TProjectGLJ::ApplyPriceChanges(std::span<Record* const> resources, PriceChange change)
{
    m_prices->CarryBudgetPrices(resources, change);
}

void TProjectGLJ::ApplyBasePriceChange(Record* resource, PriceChange change)
{
    if (resource)
        m_prices->CarryBasePrice(*resource, change);
    else
        ReportMissing(-1);
}

void TProjectGLJ::PropagateCalculateType(const Record* resource)
{
    if (!resource)
        return;
    for (TKvGLJRecord& line : m_project.GLJData().GetLinesOfGLJ(resource->ID())) {
        // Lines that already have the right type aren't written, which avoids needless changes to
        // the table.
        if (line.CalculateType() != resource->CalculateType())
            line.SetCalculateType(resource->CalculateType());
    }
}

// Unlike TakeBudgetPrice, this carries the price on even when it equals the old one, and asks for
// real-time handling.
void TProjectGLJ::SetBudgetPrice(int id, Currency price)
{
    Record* resource = FindByID(id);
    if (!resource)
        return ReportMissing(id);
    resource->SetBudgetPrice(price);
    ApplyPriceChange(resource, {.realTime = true});
}

void TProjectGLJ::SetBasePrice(int id, Currency price)
{
    Record* resource = FindByID(id);
    if (!resource)
        return ReportMissing(id);
    resource->SetBasePrice(price);
    ApplyBasePriceChange(resource, {.realTime = true});
}

bool TProjectGLJ::SetBudgetPriceByKey(QStringView key, Currency price)
{
    Record* resource = FindByKey(key);
    // Rounded before the comparison in TakeBudgetPrice: with two digits, 3.456 becomes 3.46 and
    // changes nothing if 3.46 is already stored. An unknown key passes null, which TakeBudgetPrice
    // ignores. The result tells whether the key was found, not whether the price changed.
    TakeBudgetPrice(resource, RoundMoney(price, m_project.Digits().GetBudgetPriceDigit()));
    return resource != nullptr;
}

// Stopping at an equal price keeps an unchanged result from setting off another round of updates.
void TProjectGLJ::TakeBudgetPrice(Record* resource, Currency price)
{
    if (!resource || resource->BudgetPrice() == price)
        return;
    resource->SetBudgetPrice(price);
    ApplyPriceChange(resource);
}

void TProjectGLJ::FlushPriceChanges()
{
    m_prices->Flush();
}

bool TProjectGLJ::HasWaitingPrices() const
{
    return m_prices->HasQueued();
}

bool TProjectGLJ::MachinesDirty() const
{
    return m_prices->MachinesDirty();
}

void TProjectGLJ::SetTenderPrices(double coefficient)
{
    const int digits = m_project.Digits().GetBudgetPriceDigit();
    for (Record& resource : Records()) {
        const Currency budget = resource.BudgetPrice();
        // With a coefficient of 0.95 a budget price of 200 gives a tender price of 190, while a
        // resource marked NotTender keeps 200. Both are then rounded to the budget price digits.
        const Currency tender = resource.NotTender() ? budget : Currency::FromFloat(coefficient * budget.ToExtended());
        resource.SetTenderPrice(RoundMoney(tender, digits));
    }
}

void TProjectGLJ::SetElectricityPrice(int id)
{
    // A composite price of zero leaves the present price alone.
    if (const Currency price = m_electricity->CompositePrice(); !price.IsZero())
        TakeBudgetPrice(FindByID(id), price);
}

// Takes the two labour prices from the project properties. A resource that isn't in the project,
// or a property that doesn't exist, leaves the price as it is.
void TProjectGLJ::ApplyLabourPriceProperty()
{
    const auto restore = [this](const QString& code, QStringView property) {
        Record* resource = FindByCode(code);
        if (!resource || !m_project.Property().ValueExists(property))
            return;
        resource->SetBudgetPrice(PriceProperty(m_project.Property(), property));
        // Dependants are left out of this update, so the machine labour price is handed to the
        // machines explicitly below.
        ApplyPriceChange(resource, {.updateDependants = false});
        if (code == kMachineLabourCode)
            m_machines->SetLabourPrices(resource->BudgetPrice());
    };
    restore(kLabourCode, kLabourPriceProperty);
    restore(kMachineLabourCode, kMachineLabourPriceProperty);
}

void TProjectGLJ::MaterialPriceChanged(int id)
{
    Record* resource = FindByID(id);
    const Currency price = m_materials->GetBudgetPrice(id);
    // A zero price is not taken over, so a material without a calculated price keeps the one it
    // has.
    if (!resource || price.IsZero() || price == resource->BudgetPrice())
        return;
    // The user has taken the tax out of this very price.
    if (resource->IsPriceMinusTax() && resource->DutiablePrice() == price)
        return;
    {
        const RecordEdit edit(*resource);
        resource->SetBudgetPrice(price);
        resource->SetIsPriceMinusTax(false);
    }
    ApplyPriceChange(resource);
}

void TProjectGLJ::MachinePriceChanged(int id, Currency price)
{
    // Zero and negative results are ignored.
    if (price > Currency{})
        TakeBudgetPrice(FindByID(id), price);
}

void TProjectGLJ::RecalcAllPrices()
{
    m_prices->RecalcAllPrices();
}

void TProjectGLJ::GatherAndRecalc()
{
    // Kept in an optional so that the progress display lasts until the method returns, yet doesn't
    // appear when the project is opened in the background.
    std::optional<ProgressScope> progress;
    if (!m_project.IsBackgroundOpen())
        progress.emplace(100, u"正在汇总工料机..."_s);
    // Amounts are gathered first, so that the price calculation below starts from current
    // quantities.
    GatherAmounts();
    if (progress)
        SetProgress(50, u"正在计算全部工料机..."_s);
    RecalcAllPrices();
}

void TProjectGLJ::RecalcBillsIfChanged()
{
    // The bills are recalculated only if the list is active, its table has changes and the project
    // calculates in real time.
    if (IsActive() && m_table.HasChanges() && m_project.IsRealTimeCalc())
        m_project.BillsData().CalculateAll();
}

} // namespace kovalt
