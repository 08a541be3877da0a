#pragma once

#include "model/bills/bills_module.h"

#include <bitset>

namespace kovalt {

/// What follows when a bill has changed: its descendants, its rations, its related bill and the totals.
class BillChangeRules
{
public:
    explicit BillChangeRules(TKvBillsModule& module);

    /// After a quantity, a price or the amount was typed.
    void FollowFigure(TKvBillsItem& item, int column);

    void NoteCodeEdit(const QString& oldCode, const QString& newCode);
    void RewriteChildCodes(TKvBillsItem& item, TKvBillsModule::CodeColumn column);

private:
    using Columns = std::bitset<std::size(TKvBillsRecord::kFields)>;

    void FollowValue(TlmValue value);
    void RoundValue(TlmValue value) const;
    void Follow(TKvBillsItem& item, const Columns& changed);
    void FollowFigures(TKvBillsItem& item, const Columns& changed);
    void PassToRelatedBill(const TKvBillsItem& item, int column);
    void RewriteItemCode(TKvBillsItem& child);
    void RewriteCode(TKvBillsRecord& child) const;

    TKvBillsModule& m_module;
    Columns m_changed; // through the view, in the edit that is running
    QString m_oldCode;
    QString m_newCode;
};

} // namespace kovalt
