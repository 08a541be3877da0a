/*
 * Builds the material sheet from two lists of materials, read either from two section files or
 * from the sheets a gather filled. Both lists are reduced to the same plain rows, paired by key in
 * `m_projectMate`, and the pairs that are main on at least one side go to `m_material` with shares
 * and differences. The shares divide by the material and building costs of each side: file mode
 * works these out and writes them to `m_projFees`, while gather mode takes them from the row
 * already there. Gather mode therefore needs its sheets and fee row filled before
 * `CompareMaterials` runs.
 */
#include "foundation/numbers/rounding.h"
#include "gather/compare/project_compare.h"
#include "gather/compare/resource_compare.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QScopeGuard>

#include <limits>

namespace kovalt {
namespace {

using Column = GatherTable::Column;
constexpr int kMaterial = 4;

double R(double x, int digits)
{
    return RoundToDigits(x, digits);
}

/// A share in percent, 0 of nothing.
double Percent(double part, double whole)
{
    // For example, 250 of 1200 gives 20.8333, stored as 20.83.
    return whole == 0 ? 0.0 : R(part * 100 / whole, 2);
}

/// The number that a material code starts with; 0 when it starts with something else.
int CodeSNOf(const QString& code)
{
    qsizetype digits = 0;
    // `isDigit` also accepts digits of other scripts, such as full-width ones; the limit to code
    // points below 128 ends the run there.
    while (digits < code.size() && code[digits].isDigit() && code[digits].unicode() < 128)
        ++digits;
    // `toLongLong` gives 0 for an empty prefix and for one too long for 64 bits. A prefix that
    // fits 64 bits but not an int is capped: "12-3" gives 12, "3000000000" gives 2147483647.
    const qlonglong number = code.left(digits).toLongLong();
    return static_cast<int>(std::min<qlonglong>(number, std::numeric_limits<int>::max()));
}

/// One material as a side reads it.
struct MaterialRow
{
    // `specs` stays empty for rows of a gather, whose sheets have no such column. Both gathered
    // sides lack it alike, so their pair keys still match.
    QString code, name, unit, specs;
    double amount = 0, budgetPrice = 0;
    bool main = false;
};

// Takes materials of nonzero amount, main or not, because the side's material cost is summed from
// all of them. In SQL a NULL amount fails `<> 0` as well, so such rows are also left out.
std::vector<MaterialRow> ReadFileMaterials(SqlDatabase& database)
{
    std::vector<MaterialRow> rows;
    SqlStatement query = database.Prepare(u"SELECT Code, Name, Unit, Specs, Amount, BudgetPrice, Main FROM ProjectGLJ "
                                          "WHERE Type = ? AND Amount <> 0 ORDER BY ID",
                                          {kMaterial});
    while (query.Step()) {
        rows.push_back({.code = query.TextAt(0),
                        .name = query.TextAt(1),
                        .unit = query.TextAt(2),
                        .specs = query.TextAt(3),
                        .amount = query.DoubleAt(4),
                        .budgetPrice = query.DoubleAt(5),
                        .main = query.IntAt(6) == 1});
    }
    return rows;
}

std::vector<MaterialRow> ReadGatheredMaterials(GatherTable& sheet)
{
    std::vector<MaterialRow> rows;
    for (const TlmDataRecord* row : sheet.Rows()) {
        rows.push_back({.code = sheet.Text(*row, u"CodeDis"_s),
                        .name = sheet.Text(*row, u"Name"_s),
                        .unit = sheet.Text(*row, u"Unit"_s),
                        .amount = sheet.Number(*row, u"SumAmount"_s),
                        .budgetPrice = sheet.Number(*row, u"AvgBudgetPrice"_s),
                        .main = sheet.Get(*row, u"Main"_s).ToInt() == 1});
    }
    return rows;
}

double BuildingCostOf(SqlDatabase& database)
{
    return R(database.QueryValue(u"SELECT TotalPrice FROM Bills WHERE ID = ?", {FixedBill::Chapters}).ToDouble(), 0);
}

} // namespace

// One column of each sheet serves as the sign that it is laid out. A gather calls this before it
// fills the sheets and `PrepareMaterialSheets` calls it again before they are read; the check
// keeps that second call from rebuilding them. The sign column has to stay in its list, or each
// call would rebuild the sheet.
void TKvProjectCompareDM::PrepareMaterialGatherSheets()
{
    using enum FieldType;
    const Column gathered[] = {{u"CodeSN"_s, Integer},      {u"CodeDis"_s, Integer},   {u"Name"_s, String, 50},
                               {u"Unit"_s, String, 12},     {u"SumAmount"_s},          {u"AvgBudgetPrice"_s},
                               {u"BuildSumPrice"_s},        {u"Main"_s, Boolean},      {u"TenderSumAmount"_s},
                               {u"TenderAvgBudgetPrice"_s}, {u"TenderBuildSumPrice"_s}};
    for (GatherTable* sheet : {&m_mtlGatherCompare, &m_mtlGatherSource}) {
        if (!sheet->HasColumn(u"CodeDis"_s))
            sheet->Rebuild(gathered);
    }
    if (!m_projFees.HasColumn(u"SourceMateFee"_s)) {
        std::vector<Column> fees;
        for (QStringView name :
             {u"SourceMateFee", u"SourceBuildFee", u"CompareMateFee", u"CompareBuildFee", u"DifferMateFee",
              u"DifferBuildFee", u"TenderDifferBuildFee", u"TenderDifferMateFee", u"TenderCompareBuildFee",
              u"TenderCompareMateFee", u"TenderSourceBuildFee", u"TenderSourceMateFee"})
            fees.push_back({name.toString()});
        m_projFees.Rebuild(fees);
    }
}

void TKvProjectCompareDM::PrepareMaterialSheets()
{
    using enum FieldType;
    PrepareMaterialGatherSheets();
    std::vector<Column> work{
        {u"ID"_s, Integer}, {u"Code"_s, WideString, 255}, {u"Name"_s, WideString, 128}, {u"Unit"_s, String, 10}};
    std::vector<Column> material{{u"ID"_s, Integer},     {u"ParentID"_s, Integer},     {u"NextID"_s, Integer},
                                 {u"CodeSN"_s, Integer}, {u"Code"_s, WideString, 255}, {u"Name"_s, String, 50},
                                 {u"Unit"_s, String, 20}};
    // Side and value join into the field name, such as `SourceAmount`, and later code builds the
    // names the same way. The work sheet gets no `Differ` columns, since differences are worked
    // out for the output rows.
    for (QStringView side : {u"Source", u"Compare", u"Differ"}) {
        for (QStringView value : {u"Amount", u"BudgetPrice", u"Price", u"MatePercent", u"BuildPercent"}) {
            const QString name = side.toString() + value.toString();
            if (side != u"Differ")
                work.push_back({name});
            material.push_back({name});
        }
    }
    work.insert(work.end(), {{u"SourceMain"_s, Boolean}, {u"CompareMain"_s, Boolean}});
    m_projectMate.Rebuild(work, u"idxSort"_s, u"Code;Name"_s);
    m_material.Rebuild(material, u"idxSortByCodeSN"_s, u"CodeSN"_s);
}

// Gather mode ignores both file names and has no failing return. In file mode a pair that cannot
// be opened returns before any sheet is laid out here.
bool TKvProjectCompareDM::CompareMaterials(const QString& auditedFile, const QString& submittedFile, bool fromGather)
{
    std::vector<MaterialRow> submitted, audited;
    double sourceBuilding = 0, compareBuilding = 0;
    if (fromGather) {
        PrepareMaterialSheets();
        WriteProjNames(m_gatherCompareName, m_gatherSourceName);
        audited = ReadGatheredMaterials(m_mtlGatherCompare);
        submitted = ReadGatheredMaterials(m_mtlGatherSource);
    } else {
        // `files` lives to the end of this block, and the two connections belong to its sections.
        // Rows, building costs and names are therefore copied out here; nothing below may use the
        // connections.
        std::optional<OpenPair> files = OpenPairForSql(auditedFile, submittedFile);
        if (!files)
            return false;
        PrepareMaterialSheets();
        SqlDatabase& source = files->submitted.File().GetConnection();
        SqlDatabase& compare = files->audited.File().GetConnection();
        submitted = ReadFileMaterials(source);
        audited = ReadFileMaterials(compare);
        sourceBuilding = BuildingCostOf(source);
        compareBuilding = BuildingCostOf(compare);
        WriteProjData(files->audited.File());
        m_materialTotals.sourceName = files->submitted.File().GetProjectName();
        m_materialTotals.compareName = files->audited.File().GetProjectName();
    }

    // The work sheet pairs the two sides: the first side read lists every material, the other finds its own there.
    // The files are read submitted first, a gather's sheets audited first.
    GatherTable& work = m_projectMate;
    // Points at records of the work sheet while more are appended, so it relies on `Append`
    // leaving earlier records in place.
    QHash<QString, TlmDataRecord*> byKey;
    double sourceMaterials = 0, compareMaterials = 0;
    const auto addSide = [&](const std::vector<MaterialRow>& rows, QStringView side, bool pairs, double& total) {
        const QString prefix = side.toString();
        for (const MaterialRow& material : rows) {
            const QString key = ResourcePairKey(material.code, material.name, material.specs, material.unit);
            // The first side passes `pairs` as false, so two of its materials with one key keep a
            // row each. The other side looks its materials up and adds a row when the key is new.
            // Code, name and unit come from the side that made the row.
            TlmDataRecord* row = pairs ? byKey.value(key) : nullptr;
            if (!row) {
                row = &work.Append();
                work.Set(*row, u"ID"_s, work.RowCount() - 1);
                work.Set(*row, u"Code"_s, material.code);
                work.Set(*row, u"Name"_s, material.name);
                work.Set(*row, u"Unit"_s, material.unit);
                // Both sides start at 0, so a material found on one side alone differs by its full
                // value: audited 10 at 5 against nothing gives prices 50 and 0, a difference of
                // 50.
                for (QStringView other : {u"Source", u"Compare"}) {
                    for (QStringView value : {u"Amount", u"BudgetPrice", u"Price"})
                        work.Set(*row, other.toString() + value.toString(), 0.0);
                }
                // `QHash::insert` would replace the entry; the check keeps the first row of a key
                // as the one to pair with.
                if (!byKey.contains(key))
                    byKey.insert(key, row);
            }
            // Rounded before it is summed, so the total agrees with the prices in the rows: 2.5 at
            // 30.3 is 75.75 and counts as 76.
            const double price = R(material.amount * material.budgetPrice, 0);
            work.Set(*row, prefix + u"Amount"_s, material.amount);
            work.Set(*row, prefix + u"BudgetPrice"_s, material.budgetPrice);
            work.Set(*row, prefix + u"Price"_s, price);
            work.Set(*row, prefix + u"Main"_s, material.main);
            total += price;
        }
    };
    {
        work.Table().BeginUpdate();
        const auto end = qScopeGuard([&] { work.Table().EndUpdate(); });
        if (fromGather) {
            addSide(audited, u"Compare", false, compareMaterials);
            addSide(submitted, u"Source", true, sourceMaterials);
        } else {
            addSide(submitted, u"Source", false, sourceMaterials);
            addSide(audited, u"Compare", true, compareMaterials);
        }
    }

    GatherTable& fees = m_projFees;
    const TlmDataRecord* feeRow = fees.RowCount() > 0 ? &fees.Row(0) : nullptr;
    // Captures `feeRow` by reference, because file mode points it at a new row further down and
    // the fee differences then read that row. Without a row each fee is 0, and `Percent` turns a 0
    // divisor into a 0 share.
    const auto fee = [&](const QString& name) { return feeRow ? fees.Number(*feeRow, name) : 0.0; };
    // Index 0 is the source side and 1 the compare side, as in `sides` below. A gather hands over
    // main materials alone, so summing its rows would fall short of the full material cost; the
    // fee row supplies it instead.
    const double materialDivisor[] = {fromGather ? fee(u"SourceMateFee"_s) : R(sourceMaterials, 0),
                                      fromGather ? fee(u"CompareMateFee"_s) : R(compareMaterials, 0)};
    const double buildingDivisor[] = {fromGather ? fee(u"SourceBuildFee"_s) : sourceBuilding,
                                      fromGather ? fee(u"CompareBuildFee"_s) : compareBuilding};

    m_material.Table().BeginUpdate();
    {
        const auto end = qScopeGuard([&] { m_material.Table().EndUpdate(); });
        for (int position = 0; position < work.RowCount(); ++position) {
            const TlmDataRecord& material = work.Row(position);
            // Main on one side is enough, and the row then shows the figures of both sides.
            if (!work.Get(material, u"SourceMain"_s).ToBool() && !work.Get(material, u"CompareMain"_s).ToBool())
                continue;
            TlmDataRecord& row = m_material.Append();
            const QString code = work.Text(material, u"Code"_s);
            m_material.Set(row, u"ID"_s, m_material.RowCount() - 1);
            m_material.Set(row, u"ParentID"_s, -1);
            m_material.Set(row, u"NextID"_s, -1);
            m_material.Set(row, u"CodeSN"_s, CodeSNOf(code));
            m_material.Set(row, u"Code"_s, code);
            m_material.Set(row, u"Name"_s, work.Text(material, u"Name"_s));
            m_material.Set(row, u"Unit"_s, work.Text(material, u"Unit"_s));
            const QString sides[] = {u"Source"_s, u"Compare"_s};
            for (int s = 0; s < 2; ++s) {
                const QString& side = sides[s];
                const double price = R(work.Number(material, side + u"Price"_s), 0);
                m_material.Set(row, side + u"Amount"_s, R(work.Number(material, side + u"Amount"_s), 3));
                m_material.Set(row, side + u"BudgetPrice"_s, R(work.Number(material, side + u"BudgetPrice"_s), 2));
                m_material.Set(row, side + u"Price"_s, price);
                m_material.Set(row, side + u"MatePercent"_s, Percent(price, materialDivisor[s]));
                m_material.Set(row, side + u"BuildPercent"_s, Percent(price, buildingDivisor[s]));
            }
            // Amounts and budget prices are subtracted unrounded from the work sheet, prices and
            // shares as rounded in the output row. Amounts 1.0004 and 1.0016 show as 1.000 and
            // 1.002, yet differ by 0.0012, shown as 0.001. The output row is read back here, so
            // the loop over the sides has to come first.
            const auto difference = [&](const GatherTable& sheet, const TlmDataRecord& from, QStringView value) {
                const QString name = value.toString();
                return sheet.Number(from, u"Compare"_s + name) - sheet.Number(from, u"Source"_s + name);
            };
            m_material.Set(row, u"DifferAmount"_s, R(difference(work, material, u"Amount"), 3));
            m_material.Set(row, u"DifferBudgetPrice"_s, R(difference(work, material, u"BudgetPrice"), 2));
            m_material.Set(row, u"DifferPrice"_s, R(difference(m_material, row, u"Price"), 0));
            m_material.Set(row, u"DifferMatePercent"_s, R(difference(m_material, row, u"MatePercent"), 2));
            m_material.Set(row, u"DifferBuildPercent"_s, R(difference(m_material, row, u"BuildPercent"), 2));
        }
    }

    if (!fromGather) {
        // `Clear` removes any record that `feeRow` points to, so it is set to the new row before
        // `fee` is called again. The divisors are plain copies and are not affected.
        fees.Clear();
        TlmDataRecord& row = fees.Append();
        fees.Set(row, u"SourceMateFee"_s, materialDivisor[0]);
        fees.Set(row, u"SourceBuildFee"_s, buildingDivisor[0]);
        fees.Set(row, u"CompareMateFee"_s, materialDivisor[1]);
        fees.Set(row, u"CompareBuildFee"_s, buildingDivisor[1]);
        feeRow = &row;
    }
    // In gather mode without a fee row there is nothing to complete. An existing row is updated in
    // place, and its `Tender` fields are left alone.
    if (feeRow) {
        TlmDataRecord& row = fees.Row(0);
        fees.Set(row, u"DifferMateFee"_s, R(fee(u"CompareMateFee"_s) - fee(u"SourceMateFee"_s), 0));
        fees.Set(row, u"DifferBuildFee"_s, R(fee(u"CompareBuildFee"_s) - fee(u"SourceBuildFee"_s), 0));
    }
    // The totals are the divisors themselves, so group headers show the figures that the shares
    // were calculated from.
    m_materialTotals.sourceMaterials = materialDivisor[0];
    m_materialTotals.compareMaterials = materialDivisor[1];
    m_materialTotals.sourceBuilding = buildingDivisor[0];
    m_materialTotals.compareBuilding = buildingDivisor[1];
    if (fromGather) {
        m_materialTotals.sourceName = m_gatherSourceName;
        m_materialTotals.compareName = m_gatherCompareName;
    }
    return true;
}

} // namespace kovalt
