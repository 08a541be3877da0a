#pragma once

#include "data/dataset/record_table.h"

// clang-format off
#define KOVALT_EXPRS_COLUMNS(COLUMN, TWINS) \
    COLUMN(MajorID, Integer, .key = true) \
    COLUMN(MinorID, Integer, .key = true) \
    COLUMN(RecdID, Integer, .key = true) \
    COLUMN(Exprs, Memo) \
    COLUMN(Flag, Integer) \
    COLUMN(ExprsValue, Float) \
    COLUMN(Exprs1, Memo) \
    COLUMN(Exprs2, Memo) \
    COLUMN(Exprs3, Memo) \
    COLUMN(Exprs4, Memo)
// clang-format on

namespace kovalt {

class TKvProject;

/// The kind of row that an expression belongs to: `MajorID`.
enum class ExprOwner { Bill = 1, Ration = 2, Item = 3, DrawingLine = 4 };
/// The cell that it fills: `MinorID`.
enum class ExprKind { Quantity = 1, UnitPrice = 2, Amount = 3, DesignQuantity = 4, DesignQuantity2 = 5 };
/// Which of its five texts. `Exprs1` of an amount formula is the formula with names in place of numbers.
enum class ExprText { Exprs, Exprs1, Exprs2, Exprs3, Exprs4 };

struct ExprKey
{
    ExprOwner owner;
    ExprKind kind;
    int recordId;
};

constexpr ExprKey AmountFormulaKey(int billId)
{
    return {ExprOwner::Bill, ExprKind::Amount, billId};
}

class TKvExprsRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_EXPRS_COLUMNS)
};

/// Every expression that the user has typed into a cell of the project. A missing one is no error.
class TKvExprsData
{
public:
    explicit TKvExprsData(TKvProject& project);

    RecordTable<TKvExprsRecord>& lmsExprs() { return m_exprs; }

    void SetActive(bool active);
    bool IsActive() const { return m_exprs.Active(); }
    void Save();

    /// Writing the main text empties the other four.
    void SetExpr(ExprKey key, const QString& text, double value = 0, ExprText which = ExprText::Exprs, int flag = 0);
    void SetExprTexts(ExprKey key, const QString& text, const QString& text1);
    QString GetExpr(ExprKey key, ExprText which = ExprText::Exprs) const;
    bool HasExpr(ExprKey key) const { return FindExprRecord(key) != nullptr; }
    TKvExprsRecord* FindExprRecord(ExprKey key) const;
    /// The row's first expression, of whatever kind.
    TKvExprsRecord* FindExprRecord(ExprOwner owner, int recordId) const;
    // Both in the order of the table.
    RecordRange<TKvExprsRecord> ListExprs(ExprOwner owner, ExprKind kind) const;
    RecordRange<TKvExprsRecord> RecordExprs(ExprOwner owner, int recordId) const;

    void DeleteExpr(ExprKey key);
    // These two hand what they delete to the recycle bin.
    void DeleteRecordExprs(ExprOwner owner, int recordId);
    /// Only the store; TKvBillsData::DeleteBillPriceFormulas also ends a live formula.
    void DeleteBillPriceFormulas(int billId);

private:
    void Write(ExprKey key, const std::function<void(TKvExprsRecord&)>& fill);
    void Recycle(TKvExprsRecord& record);
    void UpgradeFormulas();

    TKvProject& m_project;
    RecordTable<TKvExprsRecord> m_exprs;
    RecordIndex<TKvExprsRecord> m_byKind;
    RecordIndex<TKvExprsRecord> m_byRow;
};

} // namespace kovalt
