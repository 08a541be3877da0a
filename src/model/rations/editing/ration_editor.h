#pragma once

#include "model/rations/editing/item_rules.h"
#include "model/rations/ration_data.h"

namespace kovalt {

/// The rules that run when rows are added, edited or deleted through the views.
class RationEditor
{
public:
    explicit RationEditor(TKvRationData& rations);
    Q_DISABLE_COPY_MOVE(RationEditor)

    /// Set while a command edits a row: the command then owns the undo step, and may name the library.
    struct Command
    {
        std::optional<int> libId;
        std::optional<int> feeKind; // the user's choice, which stands over the library's
    };
    std::optional<Command> command;

    /// What follows from the values marked as changed. Throws Abort when a ration's new code cannot be loaded, and
    /// when a fee that follows from the entries is too large for an amount, after telling the user.
    void RowChanged(TKvRationRecord& row);

private:
    using View = TKvRationData::View;
    struct SerialMove
    {
        RecordPtr moved;
        TKvRationData::Rows passed;
        int shift = 0;
    };

    void Connect(View& view);
    bool MayAddRow(View& view) const;
    void InitNewRow(const View& view, TKvRationRecord& row) const;
    void PlaceNewRow(const View& view, TKvRationRecord& row) const;
    void AssignSerialNo(const View& view, TKvRationRecord& row) const;
    bool MayDeleteRow(const TKvRationRecord& row) const;
    void RowDeleted(View& view, TKvRationRecord& row) const;

    bool AllowsValue(TlmValue value, const Variant& newValue);
    bool AcceptsCode(const QString& code) const;
    void PlanSerialMove(TKvRationRecord& row, int newNumber);
    void FinishSerialMove(TKvRationRecord& row);
    void SettleKind(TlmValue value) const;

    void FollowEntries(TKvRationRecord& row);
    bool ApplyEntries(TKvRationRecord& row, bool isNew);
    bool LoadTypedCode(TKvRationRecord& row, bool isNew) const;
    void CancelUndoStep() const;
    void NameUndoStep(const QString& code, bool isNew) const;
    void FillAutoQuantity(TKvRationRecord& row, double divisor) const;
    void ApplyQuantityEntries(TKvRationRecord& row) const;
    void PriceBillByRows(const TKvRationRecord& row) const;

    TKvRationData& m_rations;
    TKvProject& m_project;
    ItemRules m_items;
    SerialMove m_serialMove;
};

} // namespace kovalt
