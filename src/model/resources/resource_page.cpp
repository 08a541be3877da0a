// What the resource page asks of the project's resource list.

#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/resources/resource_views.h"

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;

// Decides by the material category in CalculateType, not by the resource type.
bool IsConcrete(const Resource& resource)
{
    const auto category = static_cast<MaterialCategory>(resource.CalculateType());
    return category == MaterialCategory::ReadyMixedConcrete || category == MaterialCategory::PrecastConcrete;
}

// Both ends are included and clipped to the view: with five rows, -1 to 9 gives rows 0 to 4. The
// result is empty when the range misses the view. Callers work on this collected list, so a view
// that moves meanwhile doesn't change which resources they handle.
std::vector<Resource*> RowsBetween(const RecordView<Resource>& view, int first, int last)
{
    std::vector<Resource*> rows;
    for (int row = std::max(first, 0); row <= std::min(last, view.RecordCount() - 1); ++row)
        rows.push_back(view.GetRecord(row));
    return rows;
}

} // namespace

RecordView<Resource>& TProjectGLJ::lmvProjectGLJ() const
{
    return m_views->Resources();
}

TlmDataView& TProjectGLJ::lmvRelatedBills() const
{
    return m_views->Bills();
}

TlmDataView& TProjectGLJ::lmvRelatedRations() const
{
    return m_views->Rations();
}

void TProjectGLJ::ApplyDisplayFormats()
{
    const auto format = [this](QStringView column, Digit digits) {
        // The view must have the named column, as the result of the lookup is used unchecked.
        lmvProjectGLJ().FindColumn(column)->SetDisplayFormat(m_project.Digits().GetDisplayFormat(digits));
    };
    format(u"Amount", Digit::GLJQuantity);
    format(u"BasePrice", Digit::BudgetPrice);
    format(u"BudgetPrice", Digit::BudgetPrice);
    TlmViewColumn& price = *lmvProjectGLJ().FindColumn(u"BudgetPrice");
    // Copied after the display format has been set above, so that a price is edited with the same
    // digits as it is shown.
    price.SetEditFormat(price.DisplayFormat());
    m_materials->ApplyDisplayFormats();
    m_machines->ApplyDisplayFormats();
}

// Base prices are open for new resources and for the two concrete categories, the calculate type
// for new resources only. The budget price of a semi-finished product stays closed even when the
// resource is new. Columns not named here are editable.
bool TProjectGLJ::CanEdit(const Record& resource, int column)
{
    switch (column) {
    case Record::Col::CalculateType:
        return resource.New();
    case Record::Col::BasePrice:
        return resource.New() || IsConcrete(resource);
    case Record::Col::BudgetPrice:
        return !resource.Is(ResourceType::SemiFinished);
    default:
        return true;
    }
}

Resource* TProjectGLJ::CurrentRecord() const
{
    return lmvProjectGLJ().CurrentRecord();
}

bool TProjectGLJ::LocateID(int id)
{
    const Record* resource = id < 0 ? nullptr : FindByID(id);
    // When the resource is already current the view isn't asked to move, and the call still
    // succeeds. A negative or unknown ID gives false, on which the callers here fall back to the
    // first row.
    return resource && (resource == CurrentRecord() || lmvProjectGLJ().GotoRecord(resource));
}

void TProjectGLJ::GotoFirst()
{
    lmvProjectGLJ().First();
}

void TProjectGLJ::RestoreCurrent()
{
    if (!LocateID(m_rememberedId))
        GotoFirst();
}

bool TProjectGLJ::IsCurrentMaterial() const
{
    return CurrentRecord() && CurrentRecord()->Is(ResourceType::Material);
}

bool TProjectGLJ::IsCurrentSemiFinished() const
{
    return CurrentRecord() && CurrentRecord()->Is(ResourceType::SemiFinished);
}

bool TProjectGLJ::IsCurrentNew() const
{
    return CurrentRecord() && CurrentRecord()->New();
}

bool TProjectGLJ::IsConcreteCategory() const
{
    return CurrentRecord() && IsConcrete(*CurrentRecord());
}

bool TProjectGLJ::IsCurrentCalcMaterial() const
{
    // The check for a current record has to come first, since the ID is looked up only for an
    // existing row.
    return CurrentRecord() && m_materials->HasMaterial(CurrentID());
}

bool TProjectGLJ::IsRelatedBill(int billId) const
{
    return m_views->CurrentRelations().billIds.contains(billId);
}

bool TProjectGLJ::IsRelatedRation(int rationId) const
{
    return m_views->CurrentRelations().rationIds.contains(rationId);
}

int TProjectGLJ::RelatedBillCount() const
{
    return static_cast<int>(m_views->CurrentRelations().billIds.size());
}

void TProjectGLJ::ShowBillRations(int billId)
{
    m_views->ShowBillRations(billId);
}

void TProjectGLJ::SetFilter(const QString& part1, const QString& part2, Position position)
{
    // Both parts are stored before the filter is applied, so the list is filtered once.
    m_views->SetFilterParts(part1, part2);
    RefreshFilter(position);
}

void TProjectGLJ::RefreshFilter(Position position)
{
    // Read before filtering, which can change the current row. With Position::Keep the cursor
    // returns to this resource, or goes to the first row if the filter has hidden it.
    const int current = CurrentID();
    m_views->ApplyFilter();
    if (position == Position::First || !LocateID(current))
        GotoFirst();
}

bool TProjectGLJ::HideUnused() const
{
    return m_views->HideUnused();
}

void TProjectGLJ::SetHideUnused(bool hide)
{
    // An unchanged setting returns early and spares the refresh of the views.
    if (hide == HideUnused())
        return;
    m_views->SetHideUnused(hide);
    RefreshViews();
}

// The resource list is filtered in any case, the material and machine views only while the views
// are active. The current ID is taken at the start because it is needed again after those two have
// been updated.
void TProjectGLJ::RefreshViews()
{
    const int current = CurrentID();
    RefreshFilter(Position::Keep);
    if (!m_viewsActive)
        return;
    m_materials->UpdateDeletedFlags();
    m_machines->RefreshVisibility();
    // The material and machine views have moved, and taken this one along.
    if (!LocateID(current))
        GotoFirst();
}

bool TProjectGLJ::AddCalcMaterials(int first, int last)
{
    const std::vector<Record*> rows = RowsBetween(lmvProjectGLJ(), first, last);
    bool added = false;
    for (const Record* resource : rows)
        added |= m_materials->AddMaterialForResource(*resource);
    if (added) {
        m_materials->UpdateDeletedFlags();
        // `rows` can't be empty here, as `added` is set only inside the loop. The cursor goes to
        // the first row of the range, even if only later rows gained a calculation.
        m_materials->LocateMaterial(rows.front()->ID());
    }
    return added;
}

// True means that at least one calculation was removed; rows without one don't make the call fail.
bool TProjectGLJ::RemoveCalcMaterials(int first, int last)
{
    bool removed = false;
    for (const Record* resource : RowsBetween(lmvProjectGLJ(), first, last))
        removed |= m_materials->DeleteMaterialByID(resource->ID());
    return removed;
}

void TProjectGLJ::CalcMaterialRange(int first, int last)
{
    // Each resource in the range is priced separately, with its children recalculated too.
    for (const Record* resource : RowsBetween(lmvProjectGLJ(), first, last))
        m_materials->CalcPriceByID(resource->ID(), {.recalcChildren = true});
}

} // namespace kovalt
