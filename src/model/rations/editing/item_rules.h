#pragma once

#include "model/rations/ration_record.h"

namespace kovalt {

class TKvProject;
class TKvProjectGLJRecord;
class TKvRationData;

/// Keeps quantity-price and equipment items in step with the project resources to which they are bound.
class ItemRules
{
public:
    explicit ItemRules(TKvRationData& rations);

    /// For the values marked as entered.
    void Apply(TKvRationRecord& row, bool isNew);
    void CurrentEquipmentChanged(const TlmDataRecord* row);

private:
    void ApplyEquipmentPrices(TKvRationRecord& row) const;
    void RebindEquipment(TKvRationRecord& row);
    void ApplyItemPrices(TKvRationRecord& row, bool isNew) const;
    bool BasePriceFollows(const TKvRationRecord& row, bool isNew) const;
    TKvProjectGLJRecord* ResourceOf(const TKvRationRecord& row) const;
    bool HasUserResource(const TKvRationRecord& row) const;
    Currency RoundEntry(TKvRationRecord& row, MoneyColumn column) const;

    TKvRationData& m_rations;
    TKvProject& m_project;
    RecordPtr m_splitRow; // its resource was copied for it alone, so further edits need no further copy
};

} // namespace kovalt
