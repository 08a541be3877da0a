/*
 * Builds the sheet that sets the project-wide settings of an audited file beside those of a
 * submitted one. Each file is reduced to numbered rows: a fixed list whose entries carry their own
 * query, then the fee parameters found in the file. The number, SNID, is what ties the two sides
 * together. The audited file creates the rows, and the submitted file then only adds its values to
 * rows that exist.
 */
#include "gather/compare/project_compare.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QScopeGuard>

#include <functional>

namespace kovalt {
namespace {

// The related files of a project, by the stored numbers of RelaFileList.FileType.
constexpr int kFeeRateFile = 2, kUnitPriceFile = 3;
// The machine labour prices, by MachineLabours.Code.
constexpr int kShipLabour = 1, kDiverLabour = 2;
// A fee parameter's row number is this plus its ID, so ID 7 becomes row 107. Positive IDs
// therefore start at 101 and cannot meet the fixed rows 1 to 21.
constexpr int kFirstFeeParamRow = 100;
// Fee parameters that the sheet leaves out: they do not describe the project's rates.
constexpr int kOmittedFeeParams[] = {202, 203, 205};

class PropertyReader
{
public:
    explicit PropertyReader(SqlDatabase& database)
        : m_database(database)
    {
    }

    // A NULL answer becomes an empty string rather than a zero, so each caller can choose its own
    // text for a missing value.
    QString Number(QStringView sql, std::initializer_list<Variant> values = {}) const
    {
        const Variant value = m_database.QueryValue(sql, values);
        return value.IsNull() ? QString() : FloatToStr(value.ToExtended());
    }
    QString Text(QStringView sql, std::initializer_list<Variant> values = {}) const
    {
        return m_database.QueryValue(sql, values).ToString();
    }
    // A NULL rate still gets its sign and reads as a bare "%"; RateProperty is the variant that
    // puts 0 in front.
    QString Percent(QStringView sql) const { return Number(sql) + u'%'; }
    QString FloatProperty(QStringView name) const
    {
        return OrBlank(
            Number(u"SELECT ItemValue FROM ProjFloatProperty WHERE Name = ? ORDER BY ID", {name.toString()}));
    }
    // ORDER BY ID fixes the order of the rows when a name is stored twice, lowest ID first;
    // without it SQL promises none.
    QString TextProperty(QStringView name) const
    {
        return OrBlank(Text(u"SELECT ItemValue FROM ProjProperty WHERE Name = ? ORDER BY ID", {name.toString()}));
    }
    QString RateProperty(QStringView name) const
    {
        const QString value =
            Number(u"SELECT ItemValue FROM ProjFloatProperty WHERE Name = ? ORDER BY ID", {name.toString()});
        return (value.isEmpty() ? u"0"_s : value) + u'%';
    }
    QString RelatedFile(int fileType) const
    {
        return Text(u"SELECT Name FROM RelaFileList WHERE FileType = ? ORDER BY ID", {fileType});
    }
    QString MachineLabour(int code) const { return Number(u"SELECT Price FROM MachineLabours WHERE Code = ?", {code}); }

private:
    // A property that a file does not have reads as a blank, so that the report keeps its line.
    static QString OrBlank(const QString& value) { return value.isEmpty() ? u" "_s : value; }

    SqlDatabase& m_database;
};

// One fixed line of the sheet. The value is a function instead of a text, so that one shared list
// can be evaluated against the audited file and then against the submitted one.
struct PropertyRow
{
    int snid;
    QString label;
    std::function<QString(const PropertyReader&)> value;
};

// The list is built once, on the first call, and its lambdas capture nothing, so no state passes
// from file to file. The snid values are keys and must stay unique: two entries with one number
// would send both submitted values to the same row.
const std::vector<PropertyRow>& PropertyRows()
{
    using R = const PropertyReader&;
    static const std::vector<PropertyRow> rows{
        {1, u"计划利润率："_s, [](R r) { return r.Percent(u"SELECT Profit FROM FeeOthers"); }},
        {2, u"税金综合税率："_s, [](R r) { return r.Percent(u"SELECT Tax FROM FeeOthers"); }},
        {3, u"线路公里长："_s, [](R r) { return r.FloatProperty(u"RoadLength"); }},
        {4, u"公路等级："_s, [](R r) { return r.TextProperty(u"RoadLevel"); }},
        {5, u"地形："_s, [](R r) { return r.TextProperty(u"Topography"); }},
        {6, u"冬季施工增工率："_s, [](R r) { return r.RateProperty(u"WinterIncFeeRate"); }},
        {7, u"雨季施工增工率："_s, [](R r) { return r.RateProperty(u"RainySeasonIncFeeRate"); }},
        {8, u"夜间施工增工率："_s, [](R r) { return r.RateProperty(u"NightIncFeeRate"); }},
        {9, u"年造价上涨率："_s, [](R r) { return r.Percent(u"SELECT RaiseRateByYear FROM ProjData ORDER BY ID"); }},
        {10, u"上涨计费年限："_s, [](R r) { return r.Number(u"SELECT RaiseYear FROM ProjData ORDER BY ID"); }},
        {11, u"建管费累进办法："_s,
         [](R r) { return r.Number(u"SELECT BuildManageFeeFile FROM ProjData ORDER BY ID"); }},
        {12, QString(), [](R) { return u"0"_s; }},
        {13, u"单价文件名称："_s, [](R r) { return r.RelatedFile(kUnitPriceFile); }},
        {14, u"潜水人工单价："_s, [](R r) { return r.MachineLabour(kDiverLabour); }},
        {15, u"船舶工日单价："_s, [](R r) { return r.MachineLabour(kShipLabour); }},
        {16, u"不变费用系数："_s, [](R r) { return r.Number(u"SELECT MachineBBFeeRate FROM ProjData ORDER BY ID"); }},
        {17, u"辅助生产间接费率："_s, [](R r) { return r.Number(u"SELECT FZFeeRate FROM ProjData ORDER BY ID"); }},
        {18, u"高原生产费率文件："_s, [](R r) { return r.RelatedFile(kFeeRateFile); }},
        {19, u"养路费车船税标准："_s, [](R r) { return r.TextProperty(u"ShortFeeTaxFile"); }},
        {20, QString(), [](R) { return u"0"_s; }},
        {21, u"费率文件名称："_s, [](R r) { return r.RelatedFile(kFeeRateFile); }},
    };
    return rows;
}

/// The rows of one file: the fixed list, then a row for each fee parameter.
std::vector<std::pair<int, std::pair<QString, QString>>> ReadProperties(SqlDatabase& database)
{
    const PropertyReader reader(database);
    std::vector<std::pair<int, std::pair<QString, QString>>> rows;
    for (const PropertyRow& row : PropertyRows())
        rows.push_back({row.snid, {row.label, row.value(reader)}});
    // The number of placeholders is tied to kOmittedFeeParams: a further omitted ID needs another
    // ? and another argument here.
    SqlStatement params = database.Prepare(
        u"SELECT ID, Name, Caption FROM FeeParams WHERE MinorID = 0 AND ID NOT IN (?, ?, ?) ORDER BY ID",
        {kOmittedFeeParams[0], kOmittedFeeParams[1], kOmittedFeeParams[2]});
    while (params.Step())
        rows.push_back({kFirstFeeParamRow + params.IntAt(0), {params.TextAt(1) + u"："_s, params.TextAt(2)}});
    return rows;
}

} // namespace

void TKvProjectCompareDM::PreparePropertySheet()
{
    using enum FieldType;
    const GatherTable::Column columns[] = {{u"SNID"_s, Integer},
                                           {u"Name"_s, String, 100},
                                           {u"SourceItemValue"_s, String, 100},
                                           {u"CompareItemValue"_s, String, 100}};
    m_property.Rebuild(columns, u"idxSortBySNID"_s, u"SNID"_s);
}

// With `audited` set this appends a row for each property. Otherwise it looks rows up by SNID and
// appends nothing, so a property missing from the submitted file leaves SourceItemValue unwritten.
void TKvProjectCompareDM::FillProperties(TKvProject& project, bool audited)
{
    GatherTable& sheet = m_property;
    // The stored record addresses stay usable because the pass that reads them adds no rows; the
    // audited pass, which does add rows, never consults the map.
    QHash<int, TlmDataRecord*> bySnid;
    for (int position = 0; position < sheet.RowCount(); ++position)
        bySnid.insert(sheet.Get(sheet.Row(position), u"SNID"_s).ToInt(), &sheet.Row(position));
    TlmDataSet& table = sheet.Table();
    table.BeginUpdate();
    // Pairs with BeginUpdate on every way out, including an exception from a query or a write.
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    for (const auto& [snid, property] : ReadProperties(project.GetConnection())) {
        const auto& [label, value] = property;
        if (audited) {
            TlmDataRecord& row = sheet.Append();
            sheet.Set(row, u"SNID"_s, snid);
            sheet.Set(row, u"Name"_s, label);
            sheet.Set(row, u"CompareItemValue"_s, value);
        } else if (TlmDataRecord* row = bySnid.value(snid)) {
            // A fee parameter that only the submitted file has is not listed.
            sheet.Set(*row, u"SourceItemValue"_s, value);
        }
    }
}

// Returns false when no pair of files could be opened. The sheet has already been rebuilt at that
// point, and neither side has been written.
bool TKvProjectCompareDM::CompareProperties(const QString& auditedFile, const QString& submittedFile)
{
    PreparePropertySheet();
    std::optional<OpenPair> files = OpenPairForSql(auditedFile, submittedFile);
    if (!files)
        return false;
    // The audited side has to go first: on a sheet without rows the submitted pass would drop all
    // its values.
    FillProperties(files->audited.Project(), true);
    WriteProjData(files->audited.File());
    FillProperties(files->submitted.Project(), false);
    return true;
}

} // namespace kovalt
