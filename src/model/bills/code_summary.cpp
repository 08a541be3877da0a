/*
 * Builds an in-memory table that sets the branches of one node side by side, with a group of
 * quantity, total and design price columns for each branch. Bills share a row when the codes on
 * their whole path agree once the digits that tell members of a family apart are masked. The
 * columns depend on the number of branches, so each call discards the old table and defines it
 * anew before filling it.
 */
#include "data/provider/custom_provider.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_module.h"
#include "platform/strings.h"

#include <QHash>

namespace kovalt {

namespace {

constexpr QStringView kSummaryCodes[] = {u"10402", u"10403", u"10404", u"10405", u"10501", u"10502", u"10503",
                                         u"10504", u"10505", u"10506", u"10507", u"10605", u"10606"};
constexpr int kFamilyLength = 5;
constexpr int kMemberEnd = 7; // the two digits after the family tell one bridge or tunnel from the next

// Fields are reached by position, so both enums have to keep the order in which DefineFields adds
// them.
enum FixedField { kKey, kCode, kName, kUnits, kSumQuantity, kSumTotalPrice, kFixedFieldCount };
enum BranchField { kQuantity, kTotalPrice, kDesignPrice, kBranchFieldCount };

MoneyColumn ColumnOf(int branch, BranchField field)
{
    // The fixed fields come first, then three for each branch. The design price of branch 2,
    // counted from zero, is field 6 + 2 * 3 + 2 = 14.
    return {{kFixedFieldCount + branch * kBranchFieldCount + field}};
}

QString RowKey(const TKvBillsItem& item)
{
    // For example, 1040203 becomes 10402XX, and a child with the code 1 gets a key ending in
    // 10402XX-1. Codes shorter than seven characters, or of other families, go in unchanged. The
    // branch's own code is part of the key too, so branches share rows only if their codes agree
    // after masking.
    QString code = item.GetCode();
    if (code.size() >= kMemberEnd && TKvBillsModule::IsSummaryCode(QStringView(code).first(kFamilyLength)))
        code.replace(kFamilyLength, kMemberEnd - kFamilyLength, u"XX"_s);
    return item.Parent() ? RowKey(*item.Parent()) + u'-' + code : code;
}

void DefineFields(TlmDataSet& summary, int branchCount)
{
    summary.Fields().Add({{u"XXCode", FieldType::String, 255},
                          {u"Code", FieldType::String, 50},
                          {u"Name", FieldType::String, 255},
                          {u"Units", FieldType::String, 50},
                          {u"SumQuantity", FieldType::Currency},
                          {u"SumTotalPrice", FieldType::Currency}});
    // The names count from one, whereas ColumnOf counts branches from zero: DesignQuantity_1
    // belongs to branch 0.
    for (int branch = 1; branch <= branchCount; ++branch) {
        for (const QString& name : {u"DesignQuantity_%1"_s, u"TotalPrice_%1"_s, u"DesignPrice_%1"_s})
            summary.Fields().Add(name.arg(branch), FieldType::Currency);
    }
    summary.AddIndex(u"idxCode", u"Code");
    summary.AddIndex(u"idxXXCode", u"XXCode");
}

TlmDataRecord* AddRow(TlmDataSet& summary, const QString& key, const TKvBillsRecord& bill)
{
    return FillNewRecord(summary.AddRecord(EditState::Open), [&](TlmDataRecord& row) {
        row.GetValue(kKey).SetAsString(key);
        row.GetValue(kCode).SetAsString(bill.Code());
        row.GetValue(kName).SetAsString(bill.Name());
        row.GetValue(kUnits).SetAsString(bill.Units());
    });
}

Currency SumOfBranches(const TlmDataRecord& row, int branchCount, BranchField field)
{
    Currency sum;
    for (int branch = 0; branch < branchCount; ++branch)
        sum += row.Get(ColumnOf(branch, field));
    return sum;
}

} // namespace

bool TKvBillsModule::IsSummaryCode(QStringView text)
{
    return IndexOfText(text, kSummaryCodes) >= 0;
}

void TKvBillsModule::BuildCodeSummary(const TKvBillsItem& node)
{
    m_summaryView.Close();
    // The view must let go of its index before the indexes are cleared below. It is given one
    // again once the new table is filled.
    m_summaryView.SetIndexName({});
    m_summary.Close();
    m_summary.ClearIndexes();
    m_summary.Fields().Clear();
    DefineFields(m_summary, node.ChildCount());
    OpenInMemory(m_summary);

    QHash<QString, TlmDataRecord*> rows;
    for (const TKvBillsItem* branch : node.Children()) {
        for (const TKvBillsItem* item : branch->Descendants()) {
            const TKvBillsRecord& bill = item->Record();
            const QString key = RowKey(*item);
            // A reference into the hash: a new key yields a null pointer, and the row assigned to
            // it is found by later bills with the same key. Code, name and units therefore come
            // from the first such bill.
            TlmDataRecord*& row = rows[key];
            if (!row)
                row = AddRow(m_summary, key, bill);
            row->Set(ColumnOf(branch->Index(), kQuantity), Currency::FromFloat(bill.DesignQuantity()));
            row->Set(ColumnOf(branch->Index(), kTotalPrice), bill.TotalPrice());
            row->Set(ColumnOf(branch->Index(), kDesignPrice), Currency::FromFloat(bill.DesignPrice()));
        }
    }
    // Only now are all branches filled in, so the sums across them can be taken.
    for (TlmDataRecord& row : m_summary.Records()) {
        row.Set(MoneyColumn{{kSumQuantity}}, SumOfBranches(row, node.ChildCount(), kQuantity));
        row.Set(MoneyColumn{{kSumTotalPrice}}, SumOfBranches(row, node.ChildCount(), kTotalPrice));
    }

    m_summaryView.ResetColumns();
    m_summaryView.SetIndexName(u"idxXXCode"_s);
    m_summaryView.Open();
}

} // namespace kovalt
