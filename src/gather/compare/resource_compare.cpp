/*
 * Pairs the resources of two project files by a text key, totals them by type and fills the sheet
 * that shows how the files differ. Figures go from SQL rows into nodes, from nodes into sheet
 * rows, and the view's filter then picks the rows that the chosen mode shows. CompareResources
 * drives this: it rebuilds the sheet, opens the files, lets a comparer read and total them, writes
 * the rows and turns the filter on last. Submitted figures are held in the Source fields and
 * audited ones in the Compare fields, and a difference is audited minus submitted.
 */
#include "gather/compare/resource_compare.h"

#include "foundation/numbers/rounding.h"
#include "gather/compare/project_compare.h"
#include "gather/gather_data.h"
#include "gather/gather_table.h"
#include "model/project/project_base_data.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QScopeGuard>

#include <cmath>

namespace kovalt {
namespace {

// A resource of a type other than these four still gets its own row but enters no type total.
constexpr int kLabour = 1, kMaterial = 4, kEquipment = 6, kMachine = 8;
constexpr int kTotalDigits = 2;
// Below these a difference is what is left of equal figures in binary.
constexpr double kPriceTolerance = 0.0001, kQuantityTolerance = 0.00001;

// Rows of the sheet: the resources first, then the four type totals.
constexpr int kResourceRow = 0, kTypeTotalRow = 1;

} // namespace

QString ResourcePairKey(const QString& code, const QString& name, const QString& specs, const QString& unit)
{
    // The separator keeps the parts apart: code "ab" with name "c" and code "a" with name "bc"
    // would otherwise give one key.
    return code.toLower() + u'\x1f' + name.toLower() + u'\x1f' + specs.toLower() + u'\x1f' + UnitKey(unit).toLower();
}

TGLJCompareNode& TGLJCompareList::Append(const QString& code, const QString& name)
{
    // The comparer keeps pointers to the nodes in its hash. Each node has its own allocation, so
    // these stay valid when the vector grows.
    return *m_nodes.emplace_back(std::make_unique<TGLJCompareNode>(code, name));
}

TGLJComparer::TGLJComparer()
    : m_typeTotals{TGLJCompareNode{{}, u"人工合计"_s}, TGLJCompareNode{{}, u"材料合计"_s},
                   TGLJCompareNode{{}, u"机械费合计"_s}, TGLJCompareNode{{}, u"设备费合计"_s}}
{
    // The order must follow the names in the initialiser above, where machines come before
    // equipment, so 8 stands before 6.
    const int types[] = {kLabour, kMaterial, kMachine, kEquipment};
    for (std::size_t i = 0; i < m_typeTotals.size(); ++i)
        m_typeTotals[i].Type = types[i];
}

void TGLJComparer::Compare(SqlDatabase& submitted, SqlDatabase& audited)
{
    // The audited file comes first and so sets the order of the list; resources found only in the
    // submitted file follow it. The totals need the figures of both.
    ReadFile(audited, GatherSide::Audited);
    ReadFile(submitted, GatherSide::Submitted);
    CalcTotals();
}

// Semi-finished products (2) and the ration base price (5) are in other resources' prices already.
void TGLJComparer::ReadFile(SqlDatabase& database, GatherSide side)
{
    // A NULL in Type or Amount also drops the row, since SQL does not take a comparison with NULL
    // as true.
    SqlStatement rows = database.Prepare(u"SELECT Code, Name, Unit, Amount, BudgetPrice, Type, Specs FROM ProjectGLJ "
                                         "WHERE Type <> 2 AND Type <> 5 AND Amount <> 0 ORDER BY ID");
    while (rows.Step()) {
        const QString code = rows.TextAt(0), name = rows.TextAt(1), unit = rows.TextAt(2), specs = rows.TextAt(6);
        const QString key = ResourcePairKey(code, name, specs, unit);
        TGLJCompareNode* node = m_byKey.value(key);
        if (!node) {
            node = &m_list.Append(code, name);
            m_byKey.insert(key, node);
        }
        // Unit, type and specs are taken again from each row read, so for a resource in both files
        // the submitted spelling stays, while code and name stay as first met.
        node->Unit = unit;
        node->Type = rows.IntAt(5);
        node->Specs = specs;
        // The side that lacks the resource keeps its zeros. One found only in the audited file at
        // 12 shows a source price of 0 and a difference of 12.
        if (side == GatherSide::Submitted) {
            node->SourcePrice = rows.DoubleAt(4);
            node->SourceQuantity = rows.DoubleAt(3);
        } else {
            node->ComparePrice = rows.DoubleAt(4);
            node->CompareQuantity = rows.DoubleAt(3);
        }
    }
}

// Gives null for a type without a total, which CalcTotals takes as nothing to add.
TGLJCompareNode* TGLJComparer::TypeTotalOf(int type)
{
    for (TGLJCompareNode& total : m_typeTotals) {
        if (total.Type == type)
            return &total;
    }
    return nullptr;
}

void TGLJComparer::CalcTotals()
{
    for (const auto& node : m_list.Nodes()) {
        // Each resource is rounded before it is added, so a type total is the sum of the totals
        // shown: 1.25 × 3.333 = 4.16625 goes in as 4.17. The type totals are added to and not
        // reset here, so a comparer serves one Compare.
        node->SourceTotal = RoundToDigits(node->SourcePrice * node->SourceQuantity, kTotalDigits);
        node->CompareTotal = RoundToDigits(node->ComparePrice * node->CompareQuantity, kTotalDigits);
        if (TGLJCompareNode* total = TypeTotalOf(node->Type)) {
            total->SourceTotal += node->SourceTotal;
            total->CompareTotal += node->CompareTotal;
        }
    }
}

void TGLJComparer::WriteNodes(GatherTable& sheet) const
{
    sheet.Clear();
    for (const auto& node : m_list.Nodes()) {
        TlmDataRecord& row = sheet.Append();
        const std::pair<QStringView, Variant> values[] = {
            {u"Code", node->Code},
            {u"Name", node->Name},
            {u"Unit", node->Unit},
            {u"Type", node->Type},
            {u"Specs", node->Specs},
            {u"SourcePrice", node->SourcePrice},
            {u"SourceQuantity", node->SourceQuantity},
            {u"SourceTotalPrice", node->SourceTotal},
            {u"ComparePrice", node->ComparePrice},
            {u"CompareQuantity", node->CompareQuantity},
            {u"CompareTotalPrice", node->CompareTotal},
            {u"DifferPrice", node->ComparePrice - node->SourcePrice},
            {u"DifferQuantity", node->CompareQuantity - node->SourceQuantity},
            {u"DifferTotalPrice", node->CompareTotal - node->SourceTotal},
            {u"TotalRow", kResourceRow},
        };
        for (const auto& [field, value] : values)
            sheet.Set(row, field.toString(), value);
    }
}

void TGLJComparer::WriteTypeTotals(GatherTable& sheet) const
{
    for (const TGLJCompareNode& total : m_typeTotals) {
        TlmDataRecord& row = sheet.Append();
        sheet.Set(row, u"Name"_s, total.Name);
        // Sums of two-decimal figures can carry a binary tail, so they are rounded once more.
        // Type, prices and quantities are left unset in these rows.
        sheet.Set(row, u"SourceTotalPrice"_s, RoundToDigits(total.SourceTotal, kTotalDigits));
        sheet.Set(row, u"CompareTotalPrice"_s, RoundToDigits(total.CompareTotal, kTotalDigits));
        sheet.Set(row, u"DifferTotalPrice"_s, RoundToDigits(total.CompareTotal - total.SourceTotal, kTotalDigits));
        sheet.Set(row, u"TotalRow"_s, kTypeTotalRow);
    }
}

void TKvProjectCompareDM::PrepareGLJCompareSheet()
{
    using enum FieldType;
    // TotalRow keeps the type totals, whose Type is empty, after the resources.
    const GatherTable::Column columns[] = {
        {u"Code"_s, WideString, 255}, {u"Name"_s, String, 50},    {u"Unit"_s, String, 20},
        {u"Type"_s, Integer},         {u"SourcePrice"_s},         {u"SourceQuantity"_s},
        {u"ComparePrice"_s},          {u"CompareQuantity"_s},     {u"DifferPrice"_s},
        {u"DifferQuantity"_s},        {u"MemoStr"_s, String, 50}, {u"Specs"_s, WideString, 20},
        {u"SourceTotalPrice"_s},      {u"CompareTotalPrice"_s},   {u"DifferTotalPrice"_s},
        {u"TotalRow"_s, Integer},
    };
    TlmDataView& view = m_gljCompare.View();
    // The filter stays off while the sheet is rebuilt and filled; CompareResources turns it on
    // when the rows are complete.
    view.SetFiltered(false);
    m_gljCompare.Rebuild(columns, u"idxGLJ"_s, u"TotalRow;Type;Code"_s);
    // The mode is read when the predicate runs, not when it is set, so CompareResources can store
    // the new mode after this call.
    view.SetFilterPredicate([this](const TlmDataRecord& row) {
        switch (m_gljCompareMode) {
        case GLJCompareMode::PriceChanged:
            return std::abs(m_gljCompare.Number(row, u"DifferPrice"_s)) > kPriceTolerance;
        case GLJCompareMode::QuantityChanged:
            return std::abs(m_gljCompare.Number(row, u"DifferQuantity"_s)) > kQuantityTolerance;
        case GLJCompareMode::All:
        case GLJCompareMode::WithTypeTotals:
            break;
        }
        return true;
    });
}

bool TKvProjectCompareDM::CompareResources(const QString& auditedFile, const QString& submittedFile,
                                           GLJCompareMode mode)
{
    PrepareGLJCompareSheet();
    m_gljCompareMode = mode;
    std::optional<OpenPair> files = OpenPairForSql(auditedFile, submittedFile);
    if (!files)
        return false;

    TGLJComparer comparer;
    // Compare takes the submitted database first, while OpenPairForSql takes the audited file
    // first. Both arguments have the same type, so the compiler would not notice a swap.
    comparer.Compare(files->submitted.File().GetConnection(), files->audited.File().GetConnection());
    TlmDataSet& table = m_gljCompare.Table();
    table.BeginUpdate();
    {
        // Ends the update on every way out of the block, and before the filter is turned on below.
        const auto end = qScopeGuard([&] { table.EndUpdate(); });
        comparer.WriteNodes(m_gljCompare);
        if (mode == GLJCompareMode::WithTypeTotals)
            comparer.WriteTypeTotals(m_gljCompare);
    }
    WriteProjData(files->audited.File());
    m_gljCompare.View().SetFiltered(true);
    return true;
}

} // namespace kovalt
