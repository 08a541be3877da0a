#include "foundation/numbers/rounding.h"
#include "gather/bills/item_codes.h"
#include "gather/gather_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/sqlite.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

constexpr int kChapters = 9;
constexpr int kFeeCount = 4; // the total of the nine chapters, special interim, dayworks and the provisional sum
constexpr int kValuesPerVariant = kChapters + kFeeCount;
constexpr int kValueCount = 4 * kValuesPerVariant;
constexpr QStringView kFees[kFeeCount] = {u"FirSec", u"SpecialInterim", u"Dataller", u"Provisional"};

/// Which of the four runs of thirteen values: budget or tender, recomputed from rounded unit prices or summed.
struct Variant13
{
    bool sum;
    bool tender;
};
constexpr Variant13 kVariants[] = {{false, false}, {false, true}, {true, false}, {true, true}};

struct ValueNames
{
    QString perSection; // followed by the section's position
    QString gathered;
};

const std::vector<ValueNames>& StandardOneValues()
{
    static const std::vector<ValueNames> names = [] {
        std::vector<ValueNames> list;
        for (const Variant13& variant : kVariants) {
            const QString sum = variant.sum ? u"Sum"_s : QString();
            const QString tender = variant.tender ? u"Tender"_s : QString();
            for (int chapter = 1; chapter <= kChapters; ++chapter) {
                const QString n = QString::number(chapter);
                list.push_back({sum + n + tender + u"ProjPrice"_s, sum + n + tender + u"GatherPrice"_s});
            }
            for (QStringView feeName : kFees) {
                const QString fee = feeName.toString();
                list.push_back({sum + tender + fee + u"Fee"_s, sum + tender + fee + u"Gather"_s});
            }
        }
        return list;
    }();
    return names;
}

// Items are the leaves under the chapters' bill. A bills project keeps the item number in Code; a file imported from
// elsewhere may fill B_Code. Each item group's unit price is rounded up from a half before its total is recomputed.
QString GroupsStatement(bool bills, bool byName, bool withUncoded)
{
    const QString itemCode = ItemCodeExpression(bills);
    const QString grouping = byName ? u"ItemCode, Name, Units"_s : u"ItemCode"_s;
    const QString uncoded = withUncoded ? uR"SQL(
            UNION ALL
            SELECT '1', SUM(DesignQuantity), SUM(TotalPrice), SUM(TenderTotalPrice)
            FROM Items WHERE ItemCode = '' HAVING COUNT(*) > 0)SQL"_s
                                        : QString();
    return uR"SQL(
        WITH RECURSIVE Under(ID) AS (
            SELECT ID FROM Bills WHERE ParentID = ?1
            UNION SELECT b.ID FROM Bills b JOIN Under u ON b.ParentID = u.ID),
        Items AS (
            SELECT b.Name, b.Units, b.Quantity, b.DesignQuantity, b.TotalPrice, b.TenderTotalPrice, %1 AS ItemCode
            FROM Bills b JOIN Under u ON u.ID = b.ID
            WHERE NOT EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = b.ID)),
        Groups AS (
            SELECT substr(ItemCode, 1, 1) AS Chapter, SUM(Quantity) AS Q, SUM(TotalPrice) AS T,
                   SUM(TenderTotalPrice) AS TT
            FROM Items WHERE substr(ItemCode, 1, 1) BETWEEN '1' AND '9' GROUP BY %2%3)
        SELECT Chapter, T, TT,
               ROUND(ROUND(COALESCE(T, 0) / QQ + 0.0000001, 2) * QQ, 0),
               ROUND(ROUND(COALESCE(TT, 0) / QQ + 0.0000001, 2) * QQ, 0)
        FROM (SELECT *, CASE WHEN COALESCE(Q, 0) = 0 THEN 1 ELSE Q END AS QQ FROM Groups)
        ORDER BY Chapter)SQL"_s.arg(itemCode, grouping, uncoded);
}

/// The 52 values of one section, in the order of StandardOneValues.
std::array<double, kValueCount> ReadStandardOne(TKvProject& section, bool withUncoded, GatherRule rule)
{
    std::array<double, kValueCount> values{};
    SqlDatabase& database = section.GetConnection();
    const bool bills = section.IsBillsProject();
    const auto at = [](bool sum, bool tender, int index) {
        return (sum ? 2 : 0) * kValuesPerVariant + (tender ? kValuesPerVariant : 0) + index;
    };

    SqlStatement groups = database.Prepare(GroupsStatement(bills, rule == GatherRule::ByCodeAndName, withUncoded),
                                           {bills ? FixedBill::Chapters : FixedBill::BuildingWorks});
    while (groups.Step()) {
        const int chapter = groups.TextAt(0).toInt() - 1;
        values[at(true, false, chapter)] += groups.DoubleAt(1);
        values[at(true, true, chapter)] += groups.DoubleAt(2);
        values[at(false, false, chapter)] += groups.DoubleAt(3);
        values[at(false, true, chapter)] += groups.DoubleAt(4);
    }
    for (const Variant13& variant : kVariants) {
        for (int chapter = 0; chapter < kChapters; ++chapter)
            values[at(variant.sum, variant.tender, kChapters)] += values[at(variant.sum, variant.tender, chapter)];
    }

    const auto fill = [&](int fee, SqlStatement query) {
        if (!query.Step())
            return;
        for (const bool sum : {false, true}) {
            values[at(sum, false, kChapters + fee)] = query.DoubleAt(0);
            values[at(sum, true, kChapters + fee)] = query.DoubleAt(1);
        }
    };
    fill(1, database.Prepare(u"SELECT COALESCE(SUM(TotalPrice), 0), COALESCE(SUM(TenderTotalPrice), 0) FROM Bills b "
                             "WHERE IsSpecialInterim <> 0 AND NOT EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = "
                             "b.ID)"));
    const QString byId = u"SELECT TotalPrice, TenderTotalPrice FROM Bills WHERE ID = ?"_s;
    const QString byCode = u"SELECT TotalPrice, TenderTotalPrice FROM Bills WHERE Code = ? ORDER BY ID"_s;
    constexpr int kOldProvisionalSum = 19;
    fill(2, bills ? database.Prepare(byId, {FixedBill::DayWork}) : database.Prepare(byCode, {u"1-10-1-1"_s}));
    fill(3, database.Prepare(byId, {bills ? FixedBill::ProvisionalSum : kOldProvisionalSum}));
    return values;
}

} // namespace

bool TKvProjGatherDM::GatherStandardOne(int buildProjectId, const SectionList& sections, bool withUncoded,
                                        GatherRule rule)
{
    m_standardOne.Table().DisableControls();
    const auto release = qScopeGuard([&] { m_standardOne.Table().EnableControls(); });
    if (!Prepare(buildProjectId, sections, GatherRun{.kind = m_run.kind}))
        return false;

    const std::vector<ValueNames>& names = StandardOneValues();
    std::vector<GatherTable::Column> columns{{u"ID"_s, FieldType::Integer}, {u"SerialNo"_s, FieldType::Integer}};
    for (int k = 0; k < SectionCount(); ++k) {
        for (const ValueNames& value : names)
            columns.push_back({FieldOf(value.perSection, k)});
    }
    for (const ValueNames& value : names)
        columns.push_back({value.gathered});
    m_standardOne.Rebuild(columns, u"idxSortByID"_s, u"ID"_s);

    TlmDataRecord* row = nullptr;
    std::vector<std::array<double, kValueCount>> stored(SectionCount());
    ReadEachSection([&](int k, TProjChapterSum&, TKvProject& section) {
        const auto values = ReadStandardOne(section, withUncoded, rule);
        if (!row) {
            row = &m_standardOne.Append();
            m_standardOne.Set(*row, u"ID"_s, 1);
        }
        for (int v = 0; v < kValueCount; ++v) {
            stored[k][v] = RoundToDigits(values[v], 0);
            m_standardOne.Set(*row, FieldOf(names[v].perSection, k), stored[k][v]);
        }
    });
    if (row) {
        for (int v = 0; v < kValueCount; ++v) {
            double gathered = 0;
            for (const auto& section : stored)
                gathered += section[v];
            m_standardOne.Set(*row, names[v].gathered, gathered);
        }
    }

    std::vector<GatherTable::Column> report{{u"ID"_s, FieldType::Integer}, {u"SerialNo"_s, FieldType::Integer}};
    for (const int half : {0, 1}) {
        for (int v = half * 2 * kValuesPerVariant; v < (half + 1) * 2 * kValuesPerVariant; ++v)
            report.push_back({names[v].perSection});
        for (int v = half * 2 * kValuesPerVariant; v < (half + 1) * 2 * kValuesPerVariant; ++v)
            report.push_back({names[v].gathered});
    }
    report.insert(report.end(), {{u"ProjectID"_s, FieldType::Integer}, {u"ProjectName"_s, FieldType::String, 255}});
    m_standardOneForReport.Rebuild(report, u"idxSortBySN"_s, u"SerialNo"_s);
    if (row) {
        for (int k = 0; k < SectionCount(); ++k) {
            TlmDataRecord& line = m_standardOneForReport.Append();
            m_standardOneForReport.Set(line, u"ID"_s, 1);
            m_standardOneForReport.Set(line, u"SerialNo"_s, 0);
            for (int v = 0; v < kValueCount; ++v) {
                m_standardOneForReport.Set(line, names[v].perSection, stored[k][v]);
                m_standardOneForReport.Set(line, names[v].gathered, m_standardOne.Get(*row, names[v].gathered));
            }
            m_standardOneForReport.Set(line, u"ProjectID"_s, k);
            m_standardOneForReport.Set(line, u"ProjectName"_s, m_sections[k].name);
        }
    }
    WriteHeaderRow();
    return true;
}

} // namespace kovalt
