/*
 * Holds the record views behind the material page and declares the handlers that answer edits in
 * them. Handlers that serve both kinds of ration take a MaterialSide, so one implementation covers
 * the transport view and its counterpart. Applying a ration's code is left to the expert object,
 * which works on the same TMaterialData as the views.
 */
#pragma once

#include "model/materials/cursor_link.h"
#include "model/materials/material_records.h"
#include "model/materials/ration_expert.h"

namespace kovalt {

class TMaterialData;

/// The five views of the material page, with the rules of typing, adding and deleting in them.
class MaterialViews
{
public:
    using Material = TKvMaterialPriceRecord;
    using TransRow = TKvMaterialTransPriceRecord;
    using OrgRow = TKvMaterialOrgPriceRecord;
    using Ration = TKvMaterialRationsRecord;

    explicit MaterialViews(TMaterialData& data);

    void SetActive(bool active);
    RecordView<Ration>& Rations(MaterialSide side)
    {
        // Every side other than Transport ends up in orgRations.
        return side == MaterialSide::Transport ? transRations : orgRations;
    }

    RecordView<Material> materials;
    RecordView<TransRow> transRows;
    RecordView<OrgRow> orgRows;
    RecordView<Ration> transRations;
    RecordView<Ration> orgRations;
    // Refers to the materials view, so it must stay declared below it: members are initialised in
    // the order of their declaration.
    CursorLink link{materials};

private:
    TlmDataView& Rows(MaterialSide side);
    bool AllowsNewRow(const QString& refusal) const;
    void RowDeleted(int rowId, int materialId, MaterialSide side);
    void RoundTypedPrice(TlmValue price) const;

    void SetUpMaterials();
    void SetUpOrgRows();
    void SetUpTransRows();
    void SetUpTransTexts();
    void TransValueChanged(TlmValue value);

    void SetUpRations(MaterialSide side);
    void SetUpRationTexts(RecordView<Ration>& view);
    bool AllowsNewRation(MaterialSide side);
    void InitRation(Ration& ration, MaterialSide side);
    bool PrepareRation(const Ration& ration, const QString& code);
    void CheckRationValue(TlmValue value, const Variant& newValue);
    void RationValueChanged(TlmValue value);

    TMaterialData& m_data;
    TKvMtRationExpert m_expert;
};

} // namespace kovalt
