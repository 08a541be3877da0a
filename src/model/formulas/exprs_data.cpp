/*
 * Keeps the formula texts of a project in one table, with an owner, a kind and a record ID as the
 * key. Single formulas are found through m_byKind and all those of one owner's record through
 * m_byRow; lists come back in table order. SetExpr and SetExprTexts go through Write, which edits
 * the record of that key or adds one. DeleteExpr just deletes, whereas DeleteRecordExprs and
 * DeleteBillPriceFormulas hand each record to the recycle bin first.
 */
#include "model/formulas/exprs_data.h"

#include "data/history/operation_manager.h"
#include "data/provider/table_provider.h"
#include "model/formulas/formula_functions.h"
#include "model/project/project.h"
#include "model/recycle/recycle_bin.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

namespace {

using Col = TKvExprsRecord::Col;

// In the order of ExprText, whose value is the index here. Exprs must stay first, because SetExpr
// clears the columns after it.
constexpr TypedColumn<FieldType::Memo> kTexts[] = {Col::Exprs, Col::Exprs1, Col::Exprs2, Col::Exprs3, Col::Exprs4};

TypedColumn<FieldType::Memo> ColumnOf(ExprText which)
{
    return kTexts[static_cast<int>(which)];
}

RecordRange<TKvExprsRecord> InTableOrder(RecordList records)
{
    std::ranges::sort(records, {}, &TlmDataRecord::Position);
    return RecordRange<TKvExprsRecord>(records);
}

bool IsQuantity(ExprKind kind)
{
    return kind == ExprKind::Quantity || kind == ExprKind::DesignQuantity || kind == ExprKind::DesignQuantity2;
}

} // namespace

TKvExprsData::TKvExprsData(TKvProject& project)
    : m_project(project)
    , m_exprs(u"lmsExprs"_s)
    , m_byKind(m_exprs.AddIndex(u"idxKey", u"MajorID;MinorID;RecdID"))
    , m_byRow(m_exprs.AddIndex(u"idxRow", u"MajorID;RecdID"))
{
    BindTable(m_exprs, project.GetConnection(), u"Exprs"_s);
    project.OpManager().AddDataSet(m_exprs);
}

void TKvExprsData::SetActive(bool active)
{
    m_exprs.SetActive(active);
    // The upgrade looks up and changes records, so it follows the activation. It runs each time,
    // but finds nothing to do once the old record has been moved or deleted.
    if (active && !m_project.IsBillsProject())
        UpgradeFormulas();
}

/// Old budgets kept the base of the loan interest under one of two bill IDs.
void TKvExprsData::UpgradeFormulas()
{
    constexpr int kOldLoanBase = 83;
    constexpr int kItsSuccessor = 90;
    TKvExprsRecord* old = FindExprRecord(AmountFormulaKey(kOldLoanBase));
    if (!old)
        return;
    if (HasExpr(AmountFormulaKey(kItsSuccessor))) {
        old->Delete();
        return;
    }
    // Any record already under the new key goes first, so that renumbering the old one leaves a
    // single record there. The old record keeps its texts and value.
    DeleteExpr(AmountFormulaKey(Function::LoanBaseParts));
    old->SetRecdID(Function::LoanBaseParts);
}

void TKvExprsData::Save()
{
    m_exprs.Save();
}

void TKvExprsData::Write(ExprKey key, const std::function<void(TKvExprsRecord&)>& fill)
{
    if (TKvExprsRecord* record = FindExprRecord(key)) {
        // The edit lasts until the return, so all that fill changes falls within it.
        const RecordEdit edit(*record);
        fill(*record);
        return;
    }
    m_exprs.AddRecord([&](TKvExprsRecord& record) {
        // A new record gets its key before fill runs, so fill sets only the contents.
        record.SetMajorID(static_cast<int>(key.owner));
        record.SetMinorID(static_cast<int>(key.kind));
        record.SetRecdID(key.recordId);
        fill(record);
    });
}

void TKvExprsData::SetExpr(ExprKey key, const QString& text, double value, ExprText which, int flag)
{
    Write(key, [&](TKvExprsRecord& record) {
        record.Set(ColumnOf(which), text);
        // The other texts belong to the formula being replaced, so a new main text clears them.
        // Writing one of the others leaves the main text alone, but the flag and the value are
        // overwritten in both cases.
        if (which == ExprText::Exprs) {
            for (const auto column : std::span(kTexts).subspan(1))
                record.Clear(column);
        }
        record.SetFlag(flag);
        record.SetExprsValue(value);
    });
}

void TKvExprsData::SetExprTexts(ExprKey key, const QString& text, const QString& text1)
{
    // Unlike SetExpr, this leaves the flag, the value and the remaining texts of an existing
    // record as they were.
    Write(key, [&](TKvExprsRecord& record) {
        record.SetExprs(text);
        record.SetExprs1(text1);
    });
}

QString TKvExprsData::GetExpr(ExprKey key, ExprText which) const
{
    const TKvExprsRecord* record = FindExprRecord(key);
    // A missing record and an empty text look the same to the caller.
    return record ? record->Get(ColumnOf(which)) : QString();
}

TKvExprsRecord* TKvExprsData::FindExprRecord(ExprKey key) const
{
    return m_byKind.FindRecord({static_cast<int>(key.owner), static_cast<int>(key.kind), key.recordId});
}

TKvExprsRecord* TKvExprsData::FindExprRecord(ExprOwner owner, int recordId) const
{
    const auto records = RecordExprs(owner, recordId);
    // Without a kind to go by, the record that stands first in the table is taken.
    return records.empty() ? nullptr : &records.front();
}

RecordRange<TKvExprsRecord> TKvExprsData::ListExprs(ExprOwner owner, ExprKind kind) const
{
    // Only two of the index's three fields are given, which brings the formulas of that kind for
    // all record IDs.
    return InTableOrder(m_byKind->GetRecords({static_cast<int>(owner), static_cast<int>(kind)}));
}

RecordRange<TKvExprsRecord> TKvExprsData::RecordExprs(ExprOwner owner, int recordId) const
{
    return InTableOrder(m_byRow->GetRecords({static_cast<int>(owner), recordId}));
}

void TKvExprsData::DeleteExpr(ExprKey key)
{
    if (TKvExprsRecord* record = FindExprRecord(key))
        record->Delete();
}

void TKvExprsData::DeleteRecordExprs(ExprOwner owner, int recordId)
{
    for (TKvExprsRecord& record : RecordExprs(owner, recordId))
        Recycle(record);
}

void TKvExprsData::DeleteBillPriceFormulas(int billId)
{
    for (TKvExprsRecord& record : RecordExprs(ExprOwner::Bill, billId)) {
        // The three kinds of quantity formula stay with the bill; those of any other kind go.
        if (!IsQuantity(static_cast<ExprKind>(record.MinorID())))
            Recycle(record);
    }
}

void TKvExprsData::Recycle(TKvExprsRecord& record)
{
    // The bin takes the formula from the record, so this has to come before the delete.
    m_project.RecycleBin().AddFormula(record);
    record.Delete();
}

} // namespace kovalt
