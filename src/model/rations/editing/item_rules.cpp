/*
 * Carries the values entered into a quantity-price or equipment item over to the resource it is
 * bound to, and moves equipment to another resource when its name, specs or unit changes. Apply
 * depends on the entry marks of the row, so it must run before they are cleared. Prices are
 * rounded in the row first and then passed on, so row and resource hold the same figure. The row
 * remembered in m_splitRow decides whether a text edit may change the bound resource or needs a
 * copy.
 */
#include "model/rations/editing/item_rules.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/resources/resource_key.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/calculation/fee_chain.h"
#include "model/rations/editing/row_entries.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"

namespace kovalt {
namespace {

using Col = TKvRationRecord::Col;
using Row = TKvRationRecord;

void TakeResource(Row& row, const TKvProjectGLJRecord& resource)
{
    row.SetGLJID(resource.ID());
    row.SetCode(resource.Code());
    row.SetName(resource.Name());
    row.SetSpecs(resource.Specs());
    row.SetUnit(resource.Unit());
    row.SetUnitPrice(resource.BasePrice());
    row.SetUnitDirectFee(resource.BudgetPrice());
}

// Needs a mark on name, specs or unit, which Apply checks before rebinding; the last branch
// therefore stands for the unit.
void CopyEnteredText(const Row& row, TKvProjectGLJRecord& resource)
{
    if (IsEntered(row, Col::Specs))
        resource.SetSpecs(row.Specs());
    else if (IsEntered(row, Col::Name))
        resource.SetName(row.Name());
    else
        resource.SetUnit(row.Unit());
}

} // namespace

ItemRules::ItemRules(TKvRationData& rations)
    : m_rations(rations)
    , m_project(rations.Project())
{
}

void ItemRules::Apply(Row& row, bool isNew)
{
    if (!row.IsEquipment()) {
        ApplyItemPrices(row, isNew);
        return;
    }
    ApplyEquipmentPrices(row);
    // Prices have already gone to the resource bound so far. If the new text matches a known
    // resource, the row then takes over that resource's prices.
    if (IsEntered(row, Col::Name) || IsEntered(row, Col::Specs) || IsEntered(row, Col::Unit))
        RebindEquipment(row);
}

void ItemRules::CurrentEquipmentChanged(const TlmDataRecord* row)
{
    // Once another row is current, the copy is no longer treated as belonging to one row, and a
    // later text edit makes a new copy unless a resource with that text exists.
    if (row != m_splitRow.get())
        m_splitRow = nullptr;
}

TKvProjectGLJRecord* ItemRules::ResourceOf(const Row& row) const
{
    // A row bound to kNoPriceBackResource is treated as having no resource, so its prices are not
    // passed back.
    return row.IsBound() && row.GLJID() != kNoPriceBackResource ? m_project.ProjectGLJ().FindByID(row.GLJID())
                                                                : nullptr;
}

bool ItemRules::HasUserResource(const Row& row) const
{
    const TKvProjectGLJRecord* resource = ResourceOf(row);
    return resource && resource->New();
}

Currency ItemRules::RoundEntry(Row& row, MoneyColumn column) const
{
    const Currency price = RoundMoney(row.Get(column), m_project.Digits().GetRationBuildPriceDigit());
    row.Set(column, price);
    return price;
}

// A resource passes each price on to its items, this one included, so both entries are read first.
void ItemRules::ApplyEquipmentPrices(Row& row) const
{
    std::optional<Currency> price;
    std::optional<Currency> basePrice;
    if (IsEntered(row, Col::UnitPrice))
        basePrice = RoundEntry(row, Col::UnitPrice);
    if (IsEntered(row, Col::UnitDirectFee))
        price = RoundEntry(row, Col::UnitDirectFee);
    // For equipment UnitPrice is the base price. With a base of 0 and no code, a typed price of
    // 500 sets the base to 500 too, and basePrice is set so that a bound resource receives it as
    // well.
    if (price && row.UnitPrice().IsZero() && (HasUserResource(row) || row.Code().isEmpty())) {
        row.SetUnitPrice(*price);
        basePrice = price;
    }

    if (!ResourceOf(row))
        return;
    if (price)
        m_project.ProjectGLJ().SetBudgetPrice(row.GLJID(), *price);
    if (basePrice)
        m_project.ProjectGLJ().SetBasePrice(row.GLJID(), *basePrice);
}

void ItemRules::RebindEquipment(Row& row)
{
    if (!row.IsBound())
        return;
    TProjectGLJ& resources = m_project.ProjectGLJ();
    // An existing resource with the same code, name, specs and unit is reused, so no duplicate is
    // added.
    if (const auto* known = resources.FindVariant(MakeGLJKey(row.Code(), row.Name(), row.Specs(), row.Unit()))) {
        // That resource may be shared, so the next edit must not rewrite it.
        if (known->ID() != row.GLJID())
            m_splitRow = nullptr;
        TakeResource(row, *known);
        return;
    }
    TKvProjectGLJRecord* bound = ResourceOf(row);
    if (!bound)
        return;
    // After an undo the row is back on the library's resource.
    if (m_splitRow.get() == &row && bound->New()) {
        CopyEnteredText(row, *bound);
        return;
    }
    // Other rows may be bound to the same resource, so the text goes into a copy and only this row
    // moves to it. The row takes the copy's code along with its ID, so that both refer to the same
    // resource.
    const auto* copy = FillNewRecord(resources.AddVariant(bound->ID(), EditState::Open),
                                     [&](TKvProjectGLJRecord& variant) { CopyEnteredText(row, variant); });
    if (!copy)
        return;
    row.SetGLJID(copy->ID());
    row.SetCode(copy->Code());
    m_splitRow = &row;
}

bool ItemRules::BasePriceFollows(const Row& row, bool isNew) const
{
    const bool hasCode = !row.Code().isEmpty();
    // A row without a code passes the second test; one with a code needs a resource of the user's
    // own.
    if (!m_rations.IsUnderBillOne(row.BillsItemID()) || (hasCode && !HasUserResource(row)))
        return false;
    // These cases need no question. With a base of 10 and a typed price of 12, a new row with a
    // code gets a base of 12 at once, while an existing row leads to the question below.
    if (row.RationUnitDirectFee().IsZero() || (hasCode && isNew))
        return true;
    // In quiet mode nobody is asked and the base price stays as it is.
    return !m_rations.IsQuiet() && AskYesNo(u"是否同步修改基价？"_s);
}

void ItemRules::ApplyItemPrices(Row& row, bool isNew) const
{
    TProjectGLJ& resources = m_project.ProjectGLJ();
    std::optional<Currency> basePrice;
    if (IsEntered(row, Col::RationUnitDirectFee))
        basePrice = RoundEntry(row, Col::RationUnitDirectFee);
    // When only the base price was typed, it reaches the resource only if that is the user's own.
    if (!IsEntered(row, Col::UnitDirectFee)) {
        if (basePrice && HasUserResource(row))
            resources.SetBasePrice(row.GLJID(), *basePrice);
        return;
    }

    const Currency price = RoundEntry(row, Col::UnitDirectFee);
    // Following overrides a base price typed in the same edit.
    if (BasePriceFollows(row, isNew)) {
        row.SetRationUnitDirectFee(price);
        basePrice = price;
    }
    if (!ResourceOf(row))
        return;
    resources.SetBudgetPrice(row.GLJID(), price);
    if (basePrice)
        resources.SetBasePrice(row.GLJID(), *basePrice);
}

} // namespace kovalt
