/*
 * Turns two records of one resource into one. MergeResource first copies the survivor's key texts
 * to the lines that use the duplicate, then hands over its material and machine calculations, then
 * rewrites the remaining ID columns table by table, and deletes the duplicate at the end. Each ID
 * change goes through Repoint, which looks for a row that already holds the resulting key and adds
 * the quantities together rather than creating a second one. MergeDuplicateResources wraps the
 * merge of the whole list in an undo step and brings amounts and views up to date.
 */
#include "model/resources/resource_merging.h"

#include "data/history/operation_manager.h"
#include "model/adjustments/adjust_data.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/price_differences/price_diff_data.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/resources/electricity_calc.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;

// CustomQuantity must stay ahead of RQuantity, since Absorb falls back on RQuantity when nothing
// was typed. Take a twin with no typed quantity and RQuantity 4, and a row with 6 typed and
// RQuantity 5: the typed sum is 4 + 6 = 10. Were RQuantity summed first, it would be 9 + 6 = 15.
constexpr QStringView kQuantityColumns[] = {
    u"CustomQuantity", u"Quantity", u"TenderQuantity", u"RQuantity", u"OrgRQuantity", u"MinorRQ1",
    u"MinorRQ2",       u"MinorRQ3", u"MRQ1",           u"MRQ2",      u"MRQ3"};

/// The row that has the key which `row` would get with that ID in the field.
TlmDataRecord* FindTwin(const TlmDataRecord& row, const TlmField& field, int id)
{
    // A column outside the key can take the new ID without colliding with another row.
    if (!field.IsKey())
        return nullptr;
    const TlmDataSet& table = *row.GetDataSet();
    QStringList names;
    KeyValues key;
    for (int index = 0; index < table.FieldCount(); ++index) {
        if (const TlmValue value = row.GetValue(index); value.GetField().IsKey()) {
            names.append(value.GetFieldName());
            // Fields are compared by address, so `field` must belong to the row's own table. For a
            // key of 7 and 3 with the second field due to become 5, the search is for 7 and 5.
            key.append(&value.GetField() == &field ? Variant(id) : value.GetAsVariant());
        }
    }
    return table.Locate(names.join(u';'), key);
}

/// Two rows for what turns out to be one resource become one, with the quantities of both.
void Absorb(TlmDataRecord& twin, TlmDataRecord& row)
{
    const auto quantity = [](const TlmDataRecord& of, QStringView name) {
        const TlmValue value = of.ValueByName(name);
        // A quantity that the user has not typed is the adjusted one.
        return (value.GetIsNull() && name == u"CustomQuantity" ? of.ValueByName(u"RQuantity") : value).GetAsFloat();
    };
    {
        const RecordEdit edit(twin);
        for (const QStringView name : kQuantityColumns) {
            const TlmValue sum = twin.ValueByName(name);
            // Columns that the table lacks are skipped. A quantity that is null in both rows stays
            // null, so that two untyped quantities don't turn into a typed one.
            if (sum && !(sum.GetIsNull() && row.ValueByName(name).GetIsNull()))
                sum.SetAsFloat(quantity(twin, name) + quantity(row, name));
        }
    }
    // The caller must not touch `row` after this.
    row.Delete();
}

bool UseSameResource(const TlmDataRecord& a, const TlmDataRecord& b)
{
    // Tables without RGLJID hold no replacements, so there equal keys are enough to merge.
    return !a.ValueByName(u"RGLJID") ||
           a.ValueByName(u"GLJID").GetAsInteger() == b.ValueByName(u"GLJID").GetAsInteger();
}

// The table must have the column, and `from` and `to` must differ: with equal IDs in a key field a
// row would find itself as its twin and be deleted.
void Repoint(TlmDataSet& table, QStringView fieldName, int from, int to)
{
    const TlmField& field = *table.FindField(fieldName);
    const auto namesIt = [&](const TlmDataRecord& row) { return row.ValueByName(fieldName).GetAsInteger() == from; };
    for (TlmDataRecord& row : RecordRange<>(table.Select(namesIt))) {
        TlmDataRecord* twin = FindTwin(row, field, to);
        if (!twin)
            row.SetFieldValue(field, to);
        else if (UseSameResource(*twin, row))
            Absorb(*twin, row);
        // Otherwise the user has replaced the two lines differently, and both go on costing what they did.
    }
}

void HandOverMachine(TMachineData& machines, int id, const Resource& heir)
{
    auto* machine = machines.FindMachine(id);
    if (!machine)
        return;
    // An heir with a machine calculation keeps its own, and the duplicate's goes together with its
    // composition.
    if (machines.FindMachine(heir.ID())) {
        machines.DeleteComposition(id);
        machine->Delete();
        return;
    }
    // Composition rows refer to their machine by OwnerID, so they have to follow it to the new ID.
    Repoint(machines.lmsMachineDetail(), u"OwnerID", id, heir.ID());
    const RecordEdit edit(*machine);
    machine->SetID(heir.ID());
    SetKeyOf(*machine, heir.KeyParts());
}

} // namespace

ResourceKey LibraryKeyOf(const TKvGLJRecord& line)
{
    return {line.RCode(), line.RName(), line.RSpecs(), line.RUnit()};
}

void SetLibraryKeyOf(TKvGLJRecord& line, const ResourceKey& key)
{
    const RecordEdit edit(line);
    line.SetRCode(key.code);
    line.SetRName(key.name);
    line.SetRSpecs(key.specs);
    line.SetRUnit(key.unit);
}

void MergeDuplicateResources(TProjectGLJ& resources)
{
    const UndoStep step(resources.Project().OpManager(), u"检查重复工料机"_s);
    resources.MergeSameCodeName();
    // Amounts are gathered after the merge, when the lines already name the survivors, and the
    // views are refreshed last to show the result.
    resources.GatherAmounts();
    resources.RefreshViews();
}

void HandOverMaterial(TMaterialData& materials, int id, const Resource& heir)
{
    auto* material = materials.FindMaterialPrice(id);
    if (!material)
        return;
    if (materials.HasMaterial(heir.ID())) {
        materials.DeleteMaterial(material);
        return;
    }
    {
        const RecordEdit edit(*material);
        material->SetID(heir.ID());
        SetKeyOf(*material, heir.KeyParts());
    }
    // These tables refer to the material by OwnerID. lmsMtGLJList also names resources in GLJID,
    // which MergeResource rewrites separately through TablesThatNameResources.
    const std::array<TlmDataSet*, 4> owned = {&materials.lmsMtTransPrice(), &materials.lmsMtOrgPrice(),
                                              &materials.lmsMtRations(), &materials.lmsMtGLJList()};
    for (TlmDataSet* table : owned)
        Repoint(*table, u"OwnerID", id, heir.ID());
}

std::vector<TlmDataSet*> TablesThatNameResources(TProjectGLJ& resources)
{
    TKvProject& project = resources.Project();
    std::vector<TlmDataSet*> tables = {&project.GLJData().lmsGLJ(),
                                       &project.RationData().lmsRations(),
                                       &project.AdjustData().lmsPBAdjust(),
                                       &project.AdjustData().lmsMultiMinorGLJ(),
                                       &project.PriceDiff().lmsRemote(),
                                       &resources.MaterialData().lmsMtGLJList(),
                                       &resources.ElectricityCalc().lmsSources()};
    // Closed tables drop out here, so MergeResource rewrites IDs in open tables only.
    std::erase_if(tables, [](const TlmDataSet* table) { return !table->Active(); });
    return tables;
}

void MergeResource(TProjectGLJ& resources, Resource& duplicate, const Resource& survivor)
{
    const int from = duplicate.ID();
    const ResourceKey key = survivor.KeyParts();
    TKvProject& project = resources.Project();
    // Key texts are copied while the lines can still be found under the old ID; after the Repoint
    // calls below, a search for `from` would miss them.
    for (TKvGLJRecord& line : project.GLJData().GetLinesOfGLJ(from))
        SetKeyOf(line, key);
    for (TKvGLJRecord& line : project.GLJData().idxRGLJID().Range(from))
        SetLibraryKeyOf(line, key);
    for (TKvRationRecord& item : project.RationData().ListRowsByGLJ(from))
        SetKeyOf(item, key);

    HandOverMaterial(resources.MaterialData(), from, survivor);
    HandOverMachine(resources.MachineData(), from, survivor);
    // The duplicate may also be a component in the composition of other machines, which is
    // recorded in the ID column instead of OwnerID.
    Repoint(resources.MachineData().lmsMachineDetail(), u"ID", from, survivor.ID());
    for (TlmDataSet* table : TablesThatNameResources(resources)) {
        // GLJID has to be rewritten before RGLJID, because UseSameResource compares GLJID in the
        // second pass. When 8 merges into 5, two lines that used 8 and 5 both show 5 by then and
        // can be absorbed; in the reverse order they would look like different replacements.
        Repoint(*table, u"GLJID", from, survivor.ID());
        if (table->FindField(u"RGLJID"))
            Repoint(*table, u"RGLJID", from, survivor.ID());
    }
    duplicate.Delete();
}

} // namespace kovalt
