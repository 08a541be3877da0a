#pragma once

#include "model/materials/material_records.h"

namespace kovalt {

class SqlDatabase;

/// The tables of a project's material calculation, and the links between them. It calculates nothing.
class MaterialTables
{
public:
    using Material = TKvMaterialPriceRecord;
    using TransRow = TKvMaterialTransPriceRecord;
    using OrgRow = TKvMaterialOrgPriceRecord;
    using Ration = TKvMaterialRationsRecord;
    using Line = TKvMaterialGLJListRecord;
    using Param = TKvMaterialMinorRationRecord;
    using Coef = TKvMaterialXSAdjustRecord;

    explicit MaterialTables(SqlDatabase& database);
    Q_DISABLE_COPY_MOVE(MaterialTables)

    RecordTable<Material> materials{u"MaterialPrice"_s};
    RecordTable<TransRow> transRows{u"MaterialTransPrice"_s};
    RecordTable<OrgRow> orgRows{u"MaterialOrgPrice"_s};
    RecordTable<Ration> rations{u"MaterialRations"_s};
    RecordTable<Line> lines{u"MaterialGLJList"_s};
    RecordTable<Param> params{u"MaterialMinorRation"_s};
    RecordTable<Coef> coefs{u"MaterialXSAdjust"_s};
    RecordTable<TKvMaterialConveyanceRecord> conveyances{u"MaterialConveyance"_s};

    /// All but the conveyances, which are only read.
    std::array<TlmDataSet*, 7> Edited()
    {
        return {&materials, &transRows, &orgRows, &rations, &lines, &params, &coefs};
    }

    // Null when there is none.
    Material* FindMaterial(int id) const { return m_materialsById.FindRecord(id); }
    TransRow* FindTransRow(int id) const { return m_transRowsById.FindRecord(id); }
    OrgRow* FindOrgRow(int id) const { return m_orgRowsById.FindRecord(id); }
    Ration* FindRation(int id) const { return m_rationsById.FindRecord(id); }
    Line* FindLine(int rationId, int rgljId) const { return m_linesByKey.FindRecord({rationId, rgljId}); }
    Param* FindParam(int rationId, int index) const { return m_params.FindRecord({rationId, index}); }
    Coef* FindCoef(int rationId, int coeId) const { return m_coefs.FindRecord({rationId, coeId}); }

    // These three by SerialNo.
    RecordRange<TransRow> TransRowsOf(int materialId) const { return m_transRowsInOrder.Range(materialId); }
    RecordRange<OrgRow> OrgRowsOf(int materialId) const { return m_orgRowsInOrder.Range(materialId); }
    RecordRange<Ration> RationsOfRow(int rowId, MaterialSide side) const { return m_rationsByRow.Range({rowId, side}); }
    RecordRange<Ration> RationsOfMaterial(int materialId) const { return m_rationsByOwner.Range(materialId); }
    /// By resource type.
    RecordRange<Line> LinesOfRation(int rationId) const { return m_linesByRation.Range(rationId); }
    RecordRange<Line> LinesOfMaterial(int materialId) const { return m_linesByOwner.Range(materialId); }
    /// The lines that consume it.
    RecordRange<Line> LinesOfResource(int resourceId) const { return m_linesByResource.Range(resourceId); }

    /// The weight of the line's transport or origin row in its material; 0 when the row is missing.
    Currency ShareOf(const Line& line) const;
    /// Whether the material's rations consume the resource, directly or through other calculated materials.
    bool Consumes(int materialId, int resourceId) const;
    bool HasDuplicateKey(const Material& material) const;

    int NewTransRowID() const;
    int NewOrgRowID() const;
    int NewRationID() const;

    // Each deletes what lies under a row, also after the row itself has gone.
    void DeleteRowsOf(int materialId, MaterialSide side);
    void DeleteRationsOfRow(int rowId, MaterialSide side);
    void DeleteRationContent(int rationId);

private:
    RecordIndex<Material> m_materialsByKey = materials.AddIndex(u"idxCode", u"Code;Name;Specs;Unit");
    RecordIndex<Material> m_materialsById = materials.AddIndex(u"idxID", u"ID");
    RecordIndex<TransRow> m_transRowsInOrder = transRows.AddIndex(u"idxSort", u"OwnerID;SerialNo");
    RecordIndex<TransRow> m_transRowsById = transRows.AddIndex(u"idxID", u"ID");
    RecordIndex<OrgRow> m_orgRowsInOrder = orgRows.AddIndex(u"idxSort", u"OwnerID;SerialNo");
    RecordIndex<OrgRow> m_orgRowsById = orgRows.AddIndex(u"idxID", u"ID");
    RecordIndex<Ration> m_rationsByRow = rations.AddIndex(u"idxSN", u"BillsID;Type;SerialNo");
    RecordIndex<Ration> m_rationsByOwner = rations.AddIndex(u"idxOwnerID", u"OwnerID;Type");
    RecordIndex<Ration> m_rationsById = rations.AddIndex(u"idxID", u"ID");
    RecordIndex<Line> m_linesByRation = lines.AddIndex(u"idxRationID", u"RationID;Type");
    RecordIndex<Line> m_linesByOwner = lines.AddIndex(u"idxOwnerID", u"OwnerID;MPType");
    RecordIndex<Line> m_linesByResource = lines.AddIndex(u"idxGLJID", u"GLJID");
    RecordIndex<Line> m_linesByKey = lines.AddIndex(u"idxRationRGLJ", u"RationID;RGLJID");
    RecordIndex<Param> m_params = params.AddIndex(u"idxRationID", u"RationID;ParamIndex");
    RecordIndex<Coef> m_coefs = coefs.AddIndex(u"idxRationID", u"RationID;CoeID");
};

} // namespace kovalt
