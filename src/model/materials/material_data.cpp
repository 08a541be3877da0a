/*
 * Holds the calculated materials of a project together: it opens, saves and cleans up their
 * tables, creates and deletes materials, and passes changes to and from the shared unit-price
 * file. Table handlers set in the constructor report edits and deletions through
 * NotifySharedChange to MaterialSharing, while ApplySharedChange takes changes the other way.
 * MaterialViews supplies the views and the link to the resource view, and operations that may
 * reorder or hide materials run inside that link's Rearrange. Standards and routes are opened and
 * saved alongside the tables but are not among the shared ones.
 */
#include "model/materials/material_data.h"

#include "data/history/operation_manager.h"
#include "libraries/prices/mt_org_price_file.h"
#include "model/materials/material_sharing.h"
#include "model/materials/material_views.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/resources/project_glj.h"

#include <algorithm>

namespace kovalt {

// The sharing and view objects receive this object while it is still being built, so they have to
// come after the tables, standards and routes, in the class's member order too.
TMaterialData::TMaterialData(TProjectGLJ& resources)
    : m_resources(resources)
    , m_project(resources.Project())
    , m_tables(m_project.GetConnection())
    , m_routes(m_project)
    , m_orgPriceFile(std::make_unique<TMtOrgPriceFileDM>())
    , m_sharing(std::make_unique<MaterialSharing>(*this))
    , m_views(std::make_unique<MaterialViews>(*this))
{
    for (TlmDataSet* table : m_tables.Edited()) {
        // The result is dereferenced unchecked, so a table that joins Edited() needs an entry in
        // SharedTableOf as well.
        const SharedPriceTable shared = *SharedTableOf(table);
        table->AfterRecordChanged = [this, shared](TlmDataRecord& record) {
            NotifySharedChange(shared, record, SharedChangeKind::Changed);
        };
        table->AfterDeleteRecord = [this, shared](TlmDataRecord& record) {
            NotifySharedChange(shared, record, SharedChangeKind::Deleted);
        };
        m_project.OpManager().AddDataSet(*table);
    }
    // Replaces the handler that the loop gave this table, so it must come after the loop. The key
    // is checked before sharing, which keeps a duplicate material from being sent on.
    m_tables.materials.AfterRecordChanged = ForRecord<Material>([this](Material& material) {
        if (m_tables.HasDuplicateKey(material))
            throw EMaterialPrice(u"计算材料[%1 - %2]关键字重复"_s.arg(material.Code(), material.Name()));
        NotifySharedChange(SharedPriceTable::MaterialPrice, material, SharedChangeKind::Changed);
    });
    m_project.OpManager().AddDataSet(m_standards.lmsMtDatas());
    m_project.OpManager().AddDataSet(m_routes.lmsRoutes());
}

TMaterialData::~TMaterialData() = default;

// The order matters: standards open before the tables, and views come up last, once their data is
// there. On closing, the views go down first, so that they do not watch their tables disappear.
// IsActive reads the materials table, so a repeated call does nothing.
void TMaterialData::SetActive(bool active)
{
    if (active == IsActive())
        return;
    if (active) {
        m_standards.Open();
    } else {
        m_views->SetActive(false);
        m_standards.Close();
    }
    for (TlmDataSet* table : m_tables.Edited())
        table->SetActive(active);
    m_tables.conveyances.SetActive(active);
    m_routes.SetActive(active);
    m_views->SetActive(active);
}

void TMaterialData::SaveData()
{
    if (!IsActive())
        return;
    // Runs before the tables are saved, so that whatever it changes in the rows is part of the
    // same save.
    BuildAllExprs();
    for (TlmDataSet* table : m_tables.Edited())
        table->Save();
    m_standards.Save();
    // Routes have a file of their own; edits that never reached it must not keep the project modified.
    m_routes.lmsRoutes().Save();
}

RecordView<TMaterialData::Material>& TMaterialData::lmvMtPrice() const
{
    return m_views->materials;
}

RecordView<TMaterialData::TransRow>& TMaterialData::lmvMtTransPrice() const
{
    return m_views->transRows;
}

RecordView<TMaterialData::OrgRow>& TMaterialData::lmvMtOrgPrice() const
{
    return m_views->orgRows;
}

RecordView<TMaterialData::Ration>& TMaterialData::RationsView(MaterialSide side) const
{
    return m_views->Rations(side);
}

void TMaterialData::ApplyDisplayFormats()
{
    lmvMtPrice().FindColumn(u"Price")->SetDisplayFormat(m_project.Digits().GetDisplayFormat(Digit::BudgetPrice));
}

int TMaterialData::CurrentMaterialID() const
{
    const Material* current = lmvMtPrice().CurrentRecord();
    return current ? current->ID() : -1;
}

void TMaterialData::LocateMaterial(int id)
{
    const Material* material = FindMaterialPrice(id);
    // A material can exist and yet be filtered out of the view, hence the IndexOf test. Nothing
    // moves either while the link is not following.
    if (m_views->link.Follows() && material && lmvMtPrice().IndexOf(material) >= 0)
        lmvMtPrice().GotoRecord(material);
}

void TMaterialData::NotifyCurrentMaterial()
{
    emit CurrentMaterialChanged(CurrentMaterialID());
}

void TMaterialData::SetMaterialText(TlmValue value, const QString& text)
{
    const RecordEdit edit(lmvMtPrice(), value.GetRecord());
    value.SetAsString(text);
}

std::vector<TMaterialData::Ration*> TMaterialData::GetRationRange(MaterialSide side, int first, int last) const
{
    const RecordView<Ration>& view = RationsView(side);
    std::vector<Ration*> rations;
    // Both ends are clamped: asking for -2 to 10 in a view of four rations gives rows 0 to 3, and
    // an empty view gives an empty list.
    for (int row = std::max(first, 0); row <= std::min(last, view.RecordCount() - 1); ++row)
        rations.push_back(view.GetRecord(row));
    return rations;
}

QString TMaterialData::GetResourceKey(int resourceId) const
{
    return m_resources.GetKeyText(resourceId);
}

bool TMaterialData::AddMaterialForResource(const TKvProjectGLJRecord& resource)
{
    // The unit 元 marks a resource that is an amount of money, with no quantity to price.
    if (!resource.Is(ResourceType::Material) || resource.Unit() == u"元" || HasMaterial(resource.ID()))
        return false;
    // A material that the supply file does not list starts with an empty supply price and place
    // instead of being refused.
    const auto supply = m_orgPriceFile->FindOrgPrice(resource.Key()).value_or(TMtOrgPriceFileDM::SupplyPrice{});
    const MaterialRates rates = DefaultRates(resource.Key());
    return m_tables.materials.AddRecord([&](Material& material) {
        material.SetID(resource.ID());
        material.SetKeyParts(resource.KeyParts());
        material.SetLibID(0);
        material.SetOrgPrice(supply.price);
        material.SetProvidePlace(supply.place);
        material.SetMZRate(rates.grossWeight);
        material.SetZXCount(1);
        material.SetZXRate(rates.loadingLoss);
        material.SetSHRate(rates.loss);
        material.SetBGRate(rates.storage);
        using Col = Material::Col;
        // The worked-out costs are only reset here. This method does not call CalcPrice, so
        // pricing the new material is left to the caller.
        for (const MoneyColumn column : {Col::TransPrice, Col::SHValue, Col::BGValue, Col::HSValue})
            material.Set(column, {});
    }) != nullptr;
}

bool TMaterialData::DeleteMaterial(Material* material)
{
    if (!material)
        return false;
    // The transport and origin rows go first, while the material's ID can still be read. Null is
    // accepted above, so DeleteMaterialByID may pass on a failed look-up.
    m_tables.DeleteRowsOf(material->ID(), MaterialSide::Transport);
    m_tables.DeleteRowsOf(material->ID(), MaterialSide::Origin);
    return material->Delete();
}

bool TMaterialData::DeleteMaterialOfResource(const TKvProjectGLJRecord& resource)
{
    return DeleteMaterialByID(resource.ID());
}

void TMaterialData::UpdateDeletedFlags()
{
    m_views->link.Rearrange([&] {
        for (Material& material : m_tables.materials.Records()) {
            // A material without its resource is hidden whatever the setting; one whose resource
            // is not gathered is hidden only while unused resources are. The record itself stays,
            // so a later call can show it again.
            const bool hidden = !m_resources.FindByID(material.ID()) ||
                                (m_resources.HideUnused() && !m_resources.IsGathered(material.ID()));
            // A flag that is still null is written even if it already reads as the wanted value.
            // Unchanged records are skipped, so they cause no edit.
            if (material.Deleted() != hidden || material.IsNull(Material::Col::Deleted)) {
                // Only an edit makes the view try its filter again.
                const RecordEdit edit(material);
                material.SetDeleted(hidden);
            }
        }
    });
}

bool TMaterialData::UndeleteMaterial(int id)
{
    Material* material = FindMaterialPrice(id);
    if (!material)
        return false;
    // Declared before the edit and therefore destroyed after it, so sharing is still suppressed
    // when the edit ends.
    const auto quiet = m_sharing->Suppress();
    const RecordEdit edit(*material);
    material->SetDeleted(false);
    return true;
}

void TMaterialData::FillMissingNames()
{
    const auto quiet = m_sharing->Suppress();
    for (Material& material : m_tables.materials.Records()) {
        if (material.Name().isEmpty())
            material.SetName(m_resources.GetName(material.ID()));
    }
}

// Sorting puts equal keys next to each other, ordered by ID, and `kept` is the survivor of the
// current group. It gives way only if its resource is gone: of IDs 5 and 9 with one key, 9 is
// deleted when resource 5 exists, otherwise 5 is deleted and 9 is compared with the next. One
// record of each group remains, even if none has a resource.
void TMaterialData::RemoveDuplicateMaterials()
{
    Material* kept = nullptr;
    for (Material& material : m_tables.materials.SortRecords(u"Code;Name;Specs;Unit;ID")) {
        if (!kept || kept->KeyParts() != material.KeyParts())
            kept = &material;
        else if (m_resources.FindByID(kept->ID()))
            DeleteMaterial(&material);
        else
            DeleteMaterial(std::exchange(kept, &material));
    }
}

void TMaterialData::RemoveOrphanLines()
{
    const BulkUpdate bulk(m_tables.lines);
    for (Line& line : m_tables.lines.Records()) {
        if (!m_tables.FindRation(line.RationID()))
            line.Delete();
    }
}

// Conveyances, standards and routes are not among the edited tables and keep their records.
void TMaterialData::ClearAll()
{
    for (TlmDataSet* table : m_tables.Edited())
        table->DeleteAll();
}

bool TMaterialData::IsLibUsedByMaterialRations(int libId) const
{
    // The Active test comes first, so that a closed table is not searched and counts as not using
    // the library.
    return m_tables.rations.Active() && m_tables.rations.Locate(u"LibID", libId);
}

MaterialRates TMaterialData::DefaultRates(QStringView key) const
{
    return m_standards.RatesOf(m_project.Property().GetMtDataFileID(), key);
}

std::function<MaterialRates(QStringView key)> TMaterialData::DefaultRatesLookup() const
{
    // The file ID is fixed when the look-up is made, so a later change of standard needs a new
    // one. The library pointer starts null and lives in the lambda between calls, which is why it
    // is mutable. It captures this object and must not outlive it.
    return [this, fileId = m_project.Property().GetMtDataFileID(), library = static_cast<const TGLJLib*>(nullptr)](
               QStringView key) mutable { return m_standards.RatesOf(fileId, key, library); };
}

bool TMaterialData::MtDataFileExists(int fileId) const
{
    return std::ranges::count(m_standards.Files(), fileId, &MtDataFile::id) > 0;
}

double TMaterialData::GetMZRate(int id) const
{
    const Material* material = FindMaterialPrice(id);
    return material ? material->MZRate() : 0;
}

bool TMaterialData::LoadFromUnitPriceFile()
{
    bool loaded = false;
    // Loading may add, change or remove many materials at once, so it runs inside Rearrange like
    // the other bulk changes.
    m_views->link.Rearrange([&] { loaded = m_sharing->Load(); });
    return loaded;
}

bool TMaterialData::SaveToUnitPriceFile()
{
    return m_sharing->Save();
}

// Compares addresses, not names, so only this object's own tables match. The constructor relies on
// it to label each table's changes.
std::optional<SharedPriceTable> TMaterialData::SharedTableOf(const TlmDataSet* dataSet) const
{
    const std::pair<const TlmDataSet*, SharedPriceTable> tables[] = {
        {&m_tables.materials, SharedPriceTable::MaterialPrice},
        {&m_tables.transRows, SharedPriceTable::MaterialTransPrice},
        {&m_tables.orgRows, SharedPriceTable::MaterialOrgPrice},
        {&m_tables.rations, SharedPriceTable::MaterialRations},
        {&m_tables.lines, SharedPriceTable::MaterialGLJList},
        {&m_tables.params, SharedPriceTable::MaterialMinorRation},
        {&m_tables.coefs, SharedPriceTable::MaterialXSAdjust},
    };
    for (const auto& [table, shared] : tables) {
        if (table == dataSet)
            return shared;
    }
    return {};
}

void TMaterialData::NotifySharedChange(SharedPriceTable table, TlmDataRecord& record, SharedChangeKind kind)
{
    m_sharing->Send(table, record, kind);
}

void TMaterialData::ApplySharedChange(const SharedPriceChange& change)
{
    // A received change can alter which materials the view shows, so it gets the same protection
    // as a full load.
    m_views->link.Rearrange([&] { m_sharing->Receive(change); });
}

} // namespace kovalt
