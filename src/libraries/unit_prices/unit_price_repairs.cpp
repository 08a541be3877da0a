#include "libraries/resources/correct_glj.h"
#include "libraries/unit_prices/unit_price_lib.h"

#include <QScopedValueRollback>

// What is put right whenever a unit-price file is opened: outdated resource keys, and keys that are there twice.

namespace kovalt {

void TKvUnitPriceLib::Repair(bool mayWrite)
{
    const QScopedValueRollback repairing(m_repairing, true);
    if (ApplyGLJCorrections() && mayWrite) {
        SaveDataSets();
        m_fileIsBehind = !m_archiver.SaveChecked();
    }
    RemoveDuplicateResources();
    RemoveDuplicateMaterials();
}

bool TKvUnitPriceLib::ApplyGLJCorrections()
{
    for (const GLJCorrection& correction : GetCorrectGLJ().Corrections()) {
        if (const UnitPriceGLJRecord* outdated = FindGLJ(MakeGLJKey(correction.oldKey))) {
            if (outdated->KeyParts() == correction.newKey)
                continue;
            RenameResource(outdated->ID(), correction.newKey);
        }
        CorrectMaterialPrices(correction);
    }
    return HasChangedTables();
}

void TKvUnitPriceLib::RenameResource(int id, const ResourceKey& key)
{
    FindGLJByID(id)->SetKeyParts(key);
    if (UnitPriceMaterialRecord* material = m_materials.Locate(u"ID", id))
        material->SetKeyParts(key);
    if (UnitPriceMachineRecord* machine = m_machines.Locate(u"ID", id)) {
        const RecordEdit edit(*machine);
        machine->SetCode(key.code);
        machine->SetName(key.name);
        machine->SetSpecs(key.specs);
        machine->SetUnit(key.unit);
    }
}

// Of the calculations that still carry the old key, one goes to the corrected resource unless that has another.
void TKvUnitPriceLib::CorrectMaterialPrices(const GLJCorrection& correction)
{
    const QString oldKey = ComparableKey(correction.oldKey);
    const UnitPriceGLJRecord* resource = FindGLJ(MakeGLJKey(correction.newKey));
    const auto isOutdated = [&](const UnitPriceMaterialRecord& material) {
        return material.Code() == correction.oldKey.code && ComparableKey(material.KeyParts()) == oldKey;
    };
    for (UnitPriceMaterialRecord& material : m_materials.Select(isOutdated)) {
        if (resource && !m_materials.Locate(u"ID", resource->ID()))
            MoveMaterialPrice(material, resource->ID());
        if (resource && material.ID() == resource->ID())
            material.SetKeyParts(correction.newKey);
        else
            DeleteMaterialPrice(material);
    }
}

void TKvUnitPriceLib::MoveMaterialPrice(UnitPriceMaterialRecord& material, int id)
{
    for (TlmDataSet* table : std::initializer_list<TlmDataSet*>{&m_freights, &m_supplies, &m_rations, &m_rationLines}) {
        for (TlmDataRecord* line : table->GetRecordsByIndex(u"idxOwnerID", material.ID()))
            line->ValueByName(u"OwnerID").SetAsInteger(id);
    }
    material.SetID(id);
}

void TKvUnitPriceLib::RemoveDuplicateResources()
{
    QHash<QString, int> lowestIds;
    QHash<int, int> survivors; // by the ID of each deleted duplicate
    for (UnitPriceGLJRecord& resource : m_resources.SortRecords(u"ID")) {
        const QString key = ComparableKey(resource.KeyParts());
        if (lowestIds.contains(key)) {
            survivors.insert(resource.ID(), lowestIds.value(key));
            resource.Delete();
        } else {
            lowestIds.insert(key, resource.ID());
        }
    }
    RedirectRationLines(survivors);
}

// A line whose resource was replaced by another keeps that replacement.
void TKvUnitPriceLib::RedirectRationLines(const QHash<int, int>& survivors)
{
    for (UnitPriceRationLineRecord& line : m_rationLines.Records()) {
        if (survivors.contains(line.GLJID()))
            line.SetGLJID(survivors.value(line.GLJID()));
        if (!survivors.contains(line.RGLJID()))
            continue;
        const int named = survivors.value(line.RGLJID());
        // A ration can name a resource only once.
        if (m_rationLines.Locate(u"RationID;RGLJID", {line.RationID(), named}))
            line.Delete();
        else
            line.SetRGLJID(named);
    }
}

// The calculation with the lowest ID stays, unless its resource is gone and another's is not.
void TKvUnitPriceLib::RemoveDuplicateMaterials()
{
    QHash<QString, UnitPriceMaterialRecord*> kept;
    for (UnitPriceMaterialRecord& material : m_materials.SortRecords(u"ID")) {
        UnitPriceMaterialRecord*& holder = kept[ComparableKey(material.KeyParts())];
        if (!holder)
            holder = &material;
        else if (!FindGLJByID(holder->ID()) && FindGLJByID(material.ID()))
            DeleteMaterialPrice(*std::exchange(holder, &material));
        else
            DeleteMaterialPrice(material);
    }
    // One that a deleted duplicate left behind goes to the resource of its key, which could get no other.
    for (UnitPriceMaterialRecord* material : std::as_const(kept)) {
        const UnitPriceGLJRecord* resource = FindGLJByID(material->ID()) ? nullptr : FindGLJ(material->Key());
        if (resource && !m_materials.Locate(u"ID", resource->ID()))
            MoveMaterialPrice(*material, resource->ID());
    }
}

} // namespace kovalt
