/*
 * Carries single record changes between a project's material tables and the unit-price file they
 * share. On the way out, Send adds the keys of the resources a record refers to, because resource
 * IDs differ between the two sides. On the way in, Receive picks a handler by table, which turns
 * the keys back into the project's IDs, copies the values and then overwrites the references with
 * those IDs. Sending is suppressed for as long as a change is being received.
 */
#include "model/materials/material_sharing.h"

#include "data/dataset/record_copy.h"
#include "foundation/messages/message_boxes.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "model/unit_prices/project_unit_price_lib.h"

namespace kovalt {

namespace {

using Material = MaterialTables::Material;
using TransRow = MaterialTables::TransRow;
using OrgRow = MaterialTables::OrgRow;
using Ration = MaterialTables::Ration;
using Line = MaterialTables::Line;

constexpr QStringView kOwnerMissing = u"Material owner not found: %1.";

// The cast is unchecked: FileRecord must be the type that belongs to change.table, so call this
// only after the table is known.
template <typename FileRecord>
const FileRecord& SourceOf(const SharedPriceChange& change)
{
    return static_cast<const FileRecord&>(*change.record);
}

bool IsDeletion(const SharedPriceChange& change)
{
    return change.kind == SharedChangeKind::Deleted;
}

// A deletion of something the project does not have is simply ignored.
void DeleteIfPresent(TlmDataRecord* record)
{
    if (record)
        record->Delete();
}

/// For the tables whose rows mean the same in the file and in the project.
template <typename Record>
void ReceiveUnchanged(RecordTable<Record>& table, Record* row, const SharedPriceChange& change)
{
    // These rows name a ration by its ID and hold no resource reference to translate, so the
    // values can be copied as they are.
    if (IsDeletion(change))
        DeleteIfPresent(row);
    else
        EditOrAdd(table, row, [&](Record& target) { CopyValues(*change.record, target); });
}

} // namespace

// Keeps references into data, which therefore has to outlive this object.
MaterialSharing::MaterialSharing(TMaterialData& data)
    : m_data(data)
    , m_tables(data.Tables())
    , m_resources(data.Resources())
{
}

void MaterialSharing::Send(SharedPriceTable table, TlmDataRecord& record, SharedChangeKind kind)
{
    if (m_suppressed)
        return;
    // Points at the caller's record, so the caller must keep it alive while the change is
    // forwarded.
    SharedPriceChange change{.table = table, .kind = kind, .record = &record};
    switch (table) {
    case SharedPriceTable::MaterialPrice:
        change.key = m_data.GetResourceKey(static_cast<Material&>(record).ID());
        break;
    case SharedPriceTable::MaterialTransPrice:
        change.key = m_data.GetResourceKey(static_cast<TransRow&>(record).OwnerID());
        break;
    case SharedPriceTable::MaterialOrgPrice:
        change.key = m_data.GetResourceKey(static_cast<OrgRow&>(record).OwnerID());
        break;
    case SharedPriceTable::MaterialRations:
        change.key = m_data.GetResourceKey(static_cast<Ration&>(record).OwnerID());
        break;
    case SharedPriceTable::MaterialGLJList: {
        const auto& line = static_cast<Line&>(record);
        change.key = m_data.GetResourceKey(line.OwnerID());
        // A line needs three keys: its owner, the resource it was named with and the one it now
        // uses. ReceiveLine reads them back in the same roles.
        change.key2 = m_data.GetResourceKey(line.RGLJID());
        change.key3 = m_data.GetResourceKey(line.GLJID());
        break;
    }
    default:
        // Other tables go out without keys; parameters and coefficients, for instance, are found
        // again by ration ID and index.
        m_resources.ForwardChange(change);
        return;
    }
    // What is left of a material whose resource is gone concerns no other project.
    if (!change.key.isEmpty())
        m_resources.ForwardChange(change);
}

void MaterialSharing::Receive(const SharedPriceChange& change)
{
    if (!m_data.IsActive() || !change.record)
        return;
    // Needs a name: an unnamed result would be destroyed at once and sending would resume. Held to
    // the end of the function, it makes Send return early, so what is applied here does not go
    // back out.
    const auto quiet = Suppress();
    switch (change.table) {
    case SharedPriceTable::MaterialPrice:
        ReceiveMaterial(change);
        break;
    case SharedPriceTable::MaterialTransPrice:
        // Rows and rations have the same ID on both sides, so they are found directly and only
        // their references are translated.
        ReceiveRow(m_tables.transRows, m_tables.FindTransRow(SourceOf<UnitPriceFreightRecord>(change).ID()), change);
        break;
    case SharedPriceTable::MaterialOrgPrice:
        ReceiveRow(m_tables.orgRows, m_tables.FindOrgRow(SourceOf<UnitPriceSupplyRecord>(change).ID()), change);
        break;
    case SharedPriceTable::MaterialRations:
        ReceiveRation(change);
        break;
    case SharedPriceTable::MaterialGLJList:
        ReceiveLine(change);
        break;
    case SharedPriceTable::MaterialMinorRation: {
        const auto& source = SourceOf<UnitPriceMinorRecord>(change);
        ReceiveUnchanged(m_tables.params, m_tables.FindParam(source.RationID(), source.ParamIndex()), change);
        break;
    }
    case SharedPriceTable::MaterialXSAdjust: {
        const auto& source = SourceOf<UnitPriceCoefficientRecord>(change);
        ReceiveUnchanged(m_tables.coefs, m_tables.FindCoef(source.RationID(), source.CoeID()), change);
        break;
    }
    default:
        break;
    }
}

int MaterialSharing::ResourceFor(const QString& key, QStringView message) const
{
    const int id = m_resources.IDByKey(key);
    // During synchronisation the message is left out, but the negative ID is still returned and
    // callers still skip the record.
    if (id < 0 && !m_resources.IsSynchronising())
        ShowErrorMessage(message.arg(key));
    return id;
}

void MaterialSharing::ReceiveMaterial(const SharedPriceChange& change)
{
    const TKvProjectGLJRecord* resource = m_resources.FindByKey(change.key);
    if (!resource) {
        ShowErrorMessage(
            u"找不到计算材料[%1 - %2]对应的工料机！"_s.arg(GetGLJKeyCode(change.key), GetGLJKeyName(change.key)));
        return;
    }
    Material* existing = m_tables.FindMaterial(resource->ID());
    if (IsDeletion(change)) {
        DeleteIfPresent(existing);
    } else {
        // The copy brings in the file's numbering, so the project's ID, key parts and library must
        // be set after it. Deleted follows the project too: a resource whose amount is zero here
        // marks the material deleted, whatever the file says.
        EditOrAdd(m_tables.materials, existing, [&](Material& material) {
            CopyValues(*change.record, material);
            material.SetID(resource->ID());
            material.SetKeyParts(resource->KeyParts());
            material.SetLibID(0);
            material.SetDeleted(resource->Amount().IsZero());
        });
    }
    // Runs after deletions as well as edits.
    m_data.NotifyCurrentMaterial();
}

template <typename Row>
void MaterialSharing::ReceiveRow(RecordTable<Row>& table, Row* row, const SharedPriceChange& change)
{
    // Handled before the owner is looked up, so a row can be removed even when its resource is no
    // longer in the project.
    if (IsDeletion(change)) {
        DeleteIfPresent(row);
        return;
    }
    const int ownerId = ResourceFor(change.key, kOwnerMissing);
    if (ownerId < 0)
        return;
    EditOrAdd(table, row, [&](Row& target) {
        if constexpr (std::same_as<Row, Ration>) {
            using Col = Ration::Col;
            CopyValues(*change.record, target, {Col::RLabourFee, Col::RMaterialFee, Col::RMachineFee});
            // Reads the LibID just copied, still the file's number, and replaces it with the
            // project's; it cannot move above the copy.
            target.SetLibID(m_data.Project().UnitPriceLib().FindProjectLib(target.LibID()));
        } else {
            CopyValues(*change.record, target);
        }
        // Last, because the copy would overwrite it. If the file numbers the owner 12 and the
        // project 40, the row ends up with 40.
        target.SetOwnerID(ownerId);
    });
}

void MaterialSharing::ReceiveRation(const SharedPriceChange& change)
{
    const int id = SourceOf<UnitPriceRationRecord>(change).ID();
    ReceiveRow(m_tables.rations, m_tables.FindRation(id), change);
    // Looked up again because the change may have added or removed the ration. The parameter
    // display is refreshed only if this is the current ration on its side.
    const Ration* ration = m_tables.FindRation(id);
    if (ration && ration == m_data.RationsView(ration->PriceSide()).CurrentRecord())
        m_data.ShowRationParams(id, ration->PriceSide());
}

void MaterialSharing::ReceiveLine(const SharedPriceChange& change)
{
    const auto& source = SourceOf<UnitPriceRationLineRecord>(change);
    const int namedId = ResourceFor(change.key2, u"Material.RGLJ not found: %1.");
    if (namedId < 0)
        return;
    // A line is identified by its ration and the resource it was named with, not by an ID of its
    // own. Deletions therefore need key2 to resolve as well, but not the other two keys.
    Line* existing = m_tables.FindLine(source.RationID(), namedId);
    if (IsDeletion(change)) {
        DeleteIfPresent(existing);
        return;
    }
    const int usedId = ResourceFor(change.key3, u"Material.GLJ not found: %1.");
    // Skips the second lookup when the first has failed, so at most one of these two messages
    // appears.
    const int ownerId = usedId < 0 ? -1 : ResourceFor(change.key, kOwnerMissing);
    if (ownerId < 0)
        return;
    EditOrAdd(m_tables.lines, existing, [&](Line& line) {
        CopyValues(source, line);
        line.SetRGLJID(namedId);
        line.SetGLJID(usedId);
        line.SetOwnerID(ownerId);
        line.SetLibID(m_data.Project().UnitPriceLib().FindProjectLib(source.LibID()));
    });
}

} // namespace kovalt
