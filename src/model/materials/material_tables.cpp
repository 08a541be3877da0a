/*
 * Binds the material calculation's tables to the project database and works across their indexes.
 * Lookups follow a line to its row or a material to what it consumes, and the deletions clear what
 * hangs under a material, a row or a ration.
 */
#include "model/materials/material_tables.h"

#include "data/provider/table_provider.h"

#include <QSet>

namespace kovalt {

namespace {

template <typename Record>
int NextID(RecordIndex<Record> byId)
{
    // The index is sorted by ID, so the last record has the highest one: after 3 and 7 comes 8,
    // and an empty table starts at 1.
    const Record* last = byId.LastRecord();
    return last ? last->ID() + 1 : 1;
}

template <typename Record>
void DeleteEach(const RecordRange<Record>& records)
{
    for (Record& record : records)
        record.Delete();
}

} // namespace

MaterialTables::MaterialTables(SqlDatabase& database)
{
    // The ration views open this index by its name, so the name must stay the same in both places.
    rations.AddIndex(u"idxSort", u"BillsID;SerialNo");
    for (TlmDataSet* table : Edited())
        BindTable(*table, database, table->Name());
    BindTable(conveyances, database, conveyances.Name());
}

Currency MaterialTables::ShareOf(const Line& line) const
{
    // Transport and origin rows are numbered separately, so BillsID 1 can exist in both tables and
    // MPType decides which is meant.
    if (line.MPType() == static_cast<int>(MaterialSide::Transport)) {
        const TransRow* row = FindTransRow(line.BillsID());
        return row ? row->SumRate() : Currency{};
    }
    const OrgRow* row = FindOrgRow(line.BillsID());
    return row ? row->SumRate() : Currency{};
}

bool MaterialTables::Consumes(int materialId, int resourceId) const
{
    // Materials are marked as seen when they are queued, so a cycle ends: if A uses B and B uses
    // A, asking A for C visits both and gives false.
    QSet<int> seen{materialId};
    QList<int> waiting{materialId};
    while (!waiting.isEmpty()) {
        for (const Line& line : LinesOfMaterial(waiting.takeLast())) {
            if (line.GLJID() == resourceId)
                return true;
            if (!seen.contains(line.GLJID())) {
                seen.insert(line.GLJID());
                waiting.append(line.GLJID());
            }
        }
    }
    return false;
}

bool MaterialTables::HasDuplicateKey(const Material& material) const
{
    // The material itself counts once.
    return m_materialsByKey.CountKey({material.Code(), material.Name(), material.Specs(), material.Unit()}) > 1;
}

int MaterialTables::NewTransRowID() const
{
    return NextID(m_transRowsById);
}

int MaterialTables::NewOrgRowID() const
{
    return NextID(m_orgRowsById);
}

int MaterialTables::NewRationID() const
{
    return NextID(m_rationsById);
}

void MaterialTables::DeleteRowsOf(int materialId, MaterialSide side)
{
    for (Ration& ration : m_rationsByOwner.Range({materialId, side})) {
        DeleteRationContent(ration.ID());
        ration.Delete();
    }
    // Also takes the owner's lines on this side whose ration record is missing.
    DeleteEach(m_linesByOwner.Range({materialId, side}));
    if (side == MaterialSide::Transport)
        DeleteEach(TransRowsOf(materialId));
    else
        DeleteEach(OrgRowsOf(materialId));
}

void MaterialTables::DeleteRationsOfRow(int rowId, MaterialSide side)
{
    for (Ration& ration : RationsOfRow(rowId, side)) {
        DeleteRationContent(ration.ID());
        ration.Delete();
    }
}

void MaterialTables::DeleteRationContent(int rationId)
{
    // The ration record itself is left to the caller.
    DeleteEach(m_params.Range(rationId));
    DeleteEach(m_coefs.Range(rationId));
    DeleteEach(LinesOfRation(rationId));
}

} // namespace kovalt
