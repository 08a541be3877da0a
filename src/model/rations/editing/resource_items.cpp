/*
 * Adds picked resources to the project and makes a quantity-price or equipment item from each one
 * found, all within one undo step. For each key the resource is first obtained in the project,
 * then its prices are settled, and only then is the row inserted with its fields filled. Keys that
 * lead to no resource are skipped without stopping the others.
 */
#include "data/history/operation_manager.h"
#include "foundation/resources/resource_key.h"
#include "foundation/settings/config_info.h"
#include "libraries/resources/user_glj_lib.h"
#include "model/project/project.h"
#include "model/rations/editing/row_entries.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

// Items and equipment made from resources that the user has picked.

namespace kovalt {
namespace {

using Row = TKvRationRecord;

constexpr int kPickedResourceMode = 1;
// A budget price of -1 marks a resource that has no price yet; PricesOf then turns to the library.
const Currency kUnpriced = Currency::FromFloat(-1);

struct Prices
{
    Currency budget;
    Currency base;
};

const TlmDataRecord* FindInLibrary(const TKvProject& project, const QString& key, int libId)
{
    // IDs up to kUserLibID stand for the user's library, higher ones for the project's ration
    // libraries. The result is null if the project has no library with that ID.
    if (libId <= kUserLibID)
        return GetGLJLib().FindGLJ(key);
    const TKvProjectRationLib* lib = project.RationLibs().LibByID(libId);
    return lib ? lib->FindLibGLJ(key) : nullptr;
}

Prices PricesOf(const TKvProject& project, const TKvProjectGLJRecord& resource, const QString& key, int libId)
{
    const TlmDataRecord* source = resource.BudgetPrice() == kUnpriced ? FindInLibrary(project, key, libId) : nullptr;
    if (!source)
        return {resource.BudgetPrice(), resource.BasePrice()};
    // The library's base price serves as both prices: 35 there gives 35 and 35 instead of -1. The
    // cast requires both kinds of library to return a LibraryResourceRecord.
    const Currency price = static_cast<const LibraryResourceRecord*>(source)->BasePrice();
    return {price, price};
}

int ItemKindOf(const TKvProjectGLJRecord& resource, PickedAs kind)
{
    if (resource.Is(ResourceType::Labour))
        return ItemKind::Labour;
    // An equipment resource becomes a machine item when picked as equipment, and a material item
    // otherwise.
    const bool isMachine =
        resource.Is(ResourceType::Machine) || (resource.Is(ResourceType::Equipment) && kind == PickedAs::Equipment);
    return isMachine ? ItemKind::Machine : ItemKind::Material;
}

void FillFromResource(Row& row, const TKvProjectGLJRecord& resource, Prices prices, PickedAs kind)
{
    row.SetType(RowType::Item);
    row.SetCountPriceType(ItemKindOf(resource, kind));
    row.SetGLJMode(kPickedResourceMode);
    row.SetGLJID(resource.ID());
    row.SetCode(resource.Code());
    row.SetName(resource.Name());
    row.SetSpecs(resource.Specs());
    row.SetUnit(resource.Unit());
    row.SetUnitDirectFee(prices.budget);
    // Equipment keeps its base price in UnitPrice, other items in RationUnitDirectFee. ItemRules
    // reads the same columns, so the two must agree.
    row.Set(kind == PickedAs::Equipment ? Row::Col::UnitPrice : Row::Col::RationUnitDirectFee, prices.base);
}

} // namespace

void TKvRationData::AddResourceItems(const QStringList& keys, int libId, PickedAs kind)
{
    const bool equipment = kind == PickedAs::Equipment;
    View& itemsView = GetConfigInfo().GetRationDisplayMode() != 0 ? m_itemsView : m_rationsView;
    View& view = equipment ? m_equipmentView : itemsView;

    UndoStep step(m_project.OpManager(), equipment ? u"新增设备"_s : u"新增工料机到数量单价"_s);
    TProjectGLJ& resources = m_project.ProjectGLJ();
    for (const QString& key : keys) {
        // A key that cannot be parsed gets -1, finds no resource and is skipped.
        const int id = ParseGLJKey(key) ? resources.AddGLJGetID(libId, key, ResourceSearch::GivenLibrary) : -1;
        const TKvProjectGLJRecord* resource = resources.FindByID(id);
        if (!resource)
            continue;
        const Prices prices = PricesOf(m_project, *resource, key, libId);
        // The count is read again for each key, so the rows are appended in the order of the keys.
        view.InsertRecord(view.RecordCount(), [&](Row& row) { FillFromResource(row, *resource, prices, kind); });
    }
    // If no key produced a row, no empty step is left in the undo history.
    step.CancelIfEmpty();
}

} // namespace kovalt
