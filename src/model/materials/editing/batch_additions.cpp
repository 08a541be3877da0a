/*
 * Collects transport routes or supply places in tables held in memory and writes them to the
 * chosen materials when Apply is called. RouteBatch gives the same rows to each material, while
 * SupplyBatch tags its rows with an owner and shows one owner's rows at a time. Both Apply methods
 * work alike: under one undo step they drop the old rows if asked, add and calculate the new ones,
 * and then price the material.
 */
#include "model/materials/editing/batch_additions.h"

#include "data/dataset/record_copy.h"
#include "data/history/operation_manager.h"
#include "data/provider/custom_provider.h"
#include "foundation/messages/progress.h"
#include "model/materials/editing/route_editing.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"

namespace kovalt {
namespace {

using RouteCol = BatchRouteRecord::Col;

enum class Hidden { Skip, List };

std::vector<MaterialChoice> ListMaterials(TMaterialData& materials, Hidden hidden)
{
    std::vector<MaterialChoice> choices;
    for (const TMaterialData::Material& material : materials.lmsMtPrice().SortRecords(u"Code")) {
        // Deleted() only marks a material as hidden; its record is still in the table and can be
        // listed.
        if (hidden == Hidden::List || !material.Deleted())
            choices.push_back({material.ID(), u"[%1] %2"_s.arg(material.Code(), material.Name())});
    }
    return choices;
}

} // namespace

RouteBatch::RouteBatch(TMaterialData& materials)
    : m_materials(materials)
{
    // Loaded before the view opens, so that FillFromSavedRoute can find the user's routes by name.
    materials.Routes().LoadUserFile();
    OpenInMemory(m_rows);
    InstallRouteRules(m_view, materials);
    m_view.AfterAddRecord = ForRecord<BatchRouteRecord>([](BatchRouteRecord& row) {
        row.SetSumRate(1_yuan);
        row.SetZXCount(1);
        for (const MoneyColumn column :
             {RouteCol::Length, RouteCol::UnitPrice, RouteCol::ZXPrice, RouteCol::OtherPrice, RouteCol::AddRate})
            row.Set(column, {});
    });
    // The handler already on the view is copied into the capture before the new one replaces it,
    // so InstallRouteRules has to run first. A change of Locations goes to the saved routes, and
    // other columns still reach the old handler.
    m_view.AfterValueChanged = [this, keepInLine = m_view.AfterValueChanged](TlmValue value) {
        if (value.GetFieldIndex() == RouteCol::Locations)
            FillFromSavedRoute(RecordOf<BatchRouteRecord>(value));
        else
            keepInLine(value);
    };
    m_view.Open();
}

std::vector<MaterialChoice> RouteBatch::Materials() const
{
    return ListMaterials(m_materials, Hidden::Skip);
}

void RouteBatch::FillFromSavedRoute(BatchRouteRecord& row) const
{
    // A name that matches no saved route leaves the rest of the row as typed.
    if (const RouteRecord* saved = m_materials.Routes().FindRoute(row.Locations())) {
        row.SetConveyanceName(m_materials.ConveyanceName(saved->ConveyanceCode()));
        CopyValues(*saved, row, {RouteCol::Locations, RouteCol::ConveyanceName});
    }
}

void RouteBatch::Apply(std::span<const int> materialIds, ExistingRows existing)
{
    // Leaving here opens no undo step, and it also means that Replace with no typed rows deletes
    // nothing.
    if (m_rows.RecordCount() == 0 || materialIds.empty())
        return;
    const TKvWaitCursor wait;
    const UndoStep step(m_materials.Project().OpManager(), u"成批添加运输起讫地点"_s);
    for (const int id : materialIds) {
        if (!m_materials.HasMaterial(id))
            continue;
        // Must come before the loop below, or the rows just added would be deleted too.
        if (existing == ExistingRows::Replace)
            m_materials.Tables().DeleteRowsOf(id, MaterialSide::Transport);
        for (const BatchRouteRecord& route : m_rows.Records())
            AddRow(id, route);
        // Priced once all its rows are in, since the freight is a weighted sum over them.
        m_materials.CalcPriceByID(id);
    }
}

void RouteBatch::AddRow(int materialId, const BatchRouteRecord& route)
{
    // AddRecord runs the filling function first and then hands the row to CalcTransRow.
    // InitTransRow stays at the top of that function so that its defaults do not overwrite the
    // route's values.
    m_materials.CalcTransRow(m_materials.lmsMtTransPrice().AddRecord([&](TMaterialData::TransRow& row) {
        m_materials.InitTransRow(row, materialId);
        row.SetLocations(route.Locations());
        row.SetConveyance(route.ConveyanceCode());
        // A row priced by rations does not take the route's length, loading figures or add rate,
        // but the unit price, other price and weight below are still copied.
        if (!row.IsPricedByRations()) {
            row.SetLength(route.Length());
            row.SetZXPrice(route.ZXPrice());
            row.SetZXCount(route.ZXCount());
            row.SetAddRate(route.AddRate());
        }
        row.SetUnitPrice(route.UnitPrice());
        row.SetOtherPrice(route.OtherPrice());
        row.SetSumRate(route.SumRate());
        row.SetCalculateType(route.CalculateType());
        // A null type is not copied, so the row keeps what it got from InitTransRow.
        if (!route.IsNull(RouteCol::MaterialType))
            row.SetMaterialType(route.MaterialType());
    }));
}

SupplyBatch::SupplyBatch(TMaterialData& materials)
    : m_materials(materials)
{
    OpenInMemory(m_rows);
    // Refuses a new row until a material of the project is shown, because AfterAddRecord makes the
    // shown material its owner.
    m_view.BeforeAddRecord = [this](TlmDataRecord&) { return m_materials.HasMaterial(m_shownId); };
    m_view.AfterAddRecord = ForRecord<BatchSupplyRecord>([this](BatchSupplyRecord& row) { row.SetOwnerID(m_shownId); });
    // The predicate reads m_shownId each time it runs, so ShowMaterial sets the id first and
    // refilters afterwards.
    m_view.SetFilterPredicate([this](const BatchSupplyRecord& row) { return row.OwnerID() == m_shownId; });
    m_view.SetFiltered(true);
    m_view.Open();
}

std::vector<MaterialChoice> SupplyBatch::Materials() const
{
    return ListMaterials(m_materials, Hidden::List);
}

void SupplyBatch::ShowMaterial(int id)
{
    m_shownId = id;
    m_view.Refilter();
    m_view.First();
}

bool SupplyBatch::AddFromFile(const QString& fileName)
{
    // A separate reader, so looking into this file does not change the supply-price file the
    // project itself has open.
    TMtOrgPriceFileDM file;
    if (!file.Open(fileName))
        return false;
    for (const MaterialChoice& material : Materials()) {
        const auto supply = file.FindOrgPrice(m_materials.GetResourceKey(material.id));
        if (!supply)
            continue;
        // Rows are added to those already typed, not put in their place.
        m_rows.AddRecord([&](BatchSupplyRecord& row) {
            row.SetOwnerID(material.id);
            row.SetLocations(supply->place);
            row.SetOrgPrice(supply->price);
            row.SetAddRate(1_yuan);
        });
    }
    // Shows the same material again so that its newly loaded rows pass through the filter.
    ShowMaterial(m_shownId);
    return true;
}

void SupplyBatch::Apply(std::span<const int> materialIds, ExistingRows existing)
{
    if (m_rows.RecordCount() == 0 || materialIds.empty())
        return;
    const TKvWaitCursor wait;
    const UndoStep step(m_materials.Project().OpManager(), u"成批添加供应地点"_s);
    for (const int id : materialIds) {
        if (existing == ExistingRows::Replace)
            m_materials.Tables().DeleteRowsOf(id, MaterialSide::Origin);
        // Each material receives only the rows that carry its id, so choosing a material without
        // any adds nothing to it.
        const auto supplies = m_rows.Select([id](const BatchSupplyRecord& row) { return row.OwnerID() == id; });
        for (const BatchSupplyRecord& supply : supplies)
            AddRow(supply);
        if (!supplies.empty())
            m_materials.CalcPriceByID(id);
    }
}

void SupplyBatch::AddRow(const BatchSupplyRecord& supply)
{
    m_materials.CalcOrgRow(m_materials.lmsMtOrgPrice().AddRecord([&](TMaterialData::OrgRow& row) {
        m_materials.InitOrgRow(row, supply.OwnerID());
        row.SetLocation(supply.Locations());
        row.SetPrice(supply.OrgPrice());
        // An empty weight leaves the 1 that InitOrgRow has set.
        if (!supply.IsNull(BatchSupplyRecord::Col::AddRate))
            row.SetSumRate(supply.AddRate());
    }));
}

} // namespace kovalt
