/*
 * Collects the resources of a build project's ticked sections into sheets for reports.
 * GatherResources lists the sections' rows one below another and adds to each the total amount of
 * its resource. GatherResourceColumns merges the sections instead, through ColumnsBuilder, into
 * one row for a resource with a block of columns for each section, and GatherResourceReport
 * unfolds that sheet again into one row for each resource and section. Each gather starts with
 * TakeSections, whose list fixes the section index used in column names and ProjectID. A section
 * that cannot be opened is skipped but keeps its index.
 */
#include "gather/resource_gather.h"

#include "foundation/numbers/rounding.h"
#include "gather/gather_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/sqlite.h"

namespace kovalt {
namespace {

using Column = GatherTable::Column;
constexpr FieldType kFloat = FieldType::Float;
constexpr FieldType kText = FieldType::String;
constexpr FieldType kInteger = FieldType::Integer;

// Values of ProjectGLJ.Type. They are compared for equality, not combined as flags.
constexpr int kLabour = 1, kSemiFinished = 2, kMaterial = 4, kMachine = 8;
// GatherResources leaves rows with this code out whatever the filter.
constexpr QStringView kRationBasePrice = u"9999001";

// Digits in use here: 3 for amounts, 2 for prices, percentages and totals over sections, 0 for the
// money of a row and the building fee.
double R(double x, int digits)
{
    return RoundToDigits(x, digits);
}

/// A section's figures of one resource, in both sides.
struct SectionFigures
{
    // False while the section has not listed the resource. Write then leaves the section's cells
    // unset, and the percentages are not worked out.
    bool present = false;
    double amount = 0, price = 0, sum = 0, matePercent = 0, buildPercent = 0;
    double tenderAmount = 0, tenderPrice = 0, tenderSum = 0, tenderMatePercent = 0, tenderBuildPercent = 0;
};

// One resource over the sections. `sections` has an entry for each section from the start, so it
// can be indexed by section number even where the resource is missing. Name, units, specs and type
// come from the row that first brought the resource in.
struct ResourceRow
{
    QString code, name, units, specs;
    int type = 0;
    bool main = false;
    std::vector<SectionFigures> sections;
    double sumAmount = 0, tenderSumAmount = 0, buildSumPrice = 0, tenderBuildSumPrice = 0;
    double avgPrice = 0, tenderAvgPrice = 0;
};

// The sums that a section's percentages refer to: `building` is read from the chapters bill,
// `material` is added up from the section's material rows. `fileName` holds whatever name the
// caller of ReadSection passes.
struct SectionFees
{
    double building = 0, tenderBuilding = 0, material = 0, tenderMaterial = 0;
    QString fileName;
};

SectionFees ReadBuildingFees(SqlDatabase& database)
{
    // Gives no row when RationCalcList or ProjData is empty, or when the bill is missing. The fees
    // are then zero, and so are the percentages based on them.
    SqlStatement fees = database.Prepare(
        u"SELECT TotalPrice, TenderTotalPrice FROM Bills WHERE ID = ? AND EXISTS (SELECT 1 FROM RationCalcList) "
        "AND EXISTS (SELECT 1 FROM ProjData)",
        {FixedBill::Chapters});
    if (!fees.Step())
        return {};
    return {.building = R(fees.DoubleAt(0), 0), .tenderBuilding = R(fees.DoubleAt(1), 0)};
}

// Merges sections into resource rows. ReadSection is called in ascending section order, then
// CalcTotals once, then Write. CalcTotals adds to the totals already in the rows, so a second call
// would count the sections twice.
class ColumnsBuilder
{
public:
    explicit ColumnsBuilder(int sectionCount)
        : m_sectionCount(sectionCount)
        , m_fees(sectionCount)
    {
    }

    void ReadSection(int n, TKvProject& section, const QString& fileName)
    {
        SqlDatabase& database = section.GetConnection();
        m_fees[n] = ReadBuildingFees(database);
        m_fees[n].fileName = fileName;
        // Semi-finished resources are not read. The budget amount decides for both sides: a row
        // whose Amount is zero is left out even if it has a tender amount.
        SqlStatement rows = database.Prepare(
            u"SELECT Code, Name, Unit, Specs, Amount, Type, BudgetPrice, TenderAmount, TenderPrice, Main "
            "FROM ProjectGLJ WHERE Amount <> 0 AND Type IN (?, ?, ?) ORDER BY ID",
            {kLabour, kMaterial, kMachine});
        while (rows.Step()) {
            // The query lets through tiny amounts such as 0.0004, which would show as 0.000; they
            // are dropped here.
            if (R(rows.DoubleAt(4), 3) == 0)
                continue;
            // RowFor may grow m_rows and move its elements, so this reference is good only until
            // the next call.
            ResourceRow& row = RowFor(n, rows);
            SectionFigures& figures = row.sections[n];
            const double amount = rows.DoubleAt(4), price = rows.DoubleAt(6);
            const double tenderAmount = rows.DoubleAt(7), tenderPrice = rows.DoubleAt(8);
            // A resource listed twice in one section adds up.
            figures.amount = R(figures.amount + amount, 3);
            figures.sum += R(price * amount, 0);
            // A single listing keeps its own price, because dividing the rounded sum would distort
            // it: 2 at 0.30 has the sum 1 and would come out as 0.50. From the second listing on,
            // the price is the average: 10 at 2.50 and 5 at 4.00 give the sum 45 and the amount
            // 15, so 3.00.
            figures.price = figures.present ? R(figures.sum / figures.amount, 2) : R(price, 2);
            figures.tenderAmount = R(figures.tenderAmount + tenderAmount, 3);
            figures.tenderSum += R(tenderPrice * tenderAmount, 0);
            // The query does not filter on the tender amount, so it may be zero. The price of the
            // row just read is then taken instead of dividing.
            figures.tenderPrice = figures.present && figures.tenderAmount != 0
                                      ? R(figures.tenderSum / figures.tenderAmount, 2)
                                      : R(tenderPrice, 2);
            // Set only now, since both prices above need to know whether this is the first
            // listing.
            figures.present = true;
            // The row read last decides, across sections too.
            row.main = rows.BoolAt(9);
        }
        SectionFees& fees = m_fees[n];
        // The percentages need the section's full material sum, so this loop must finish before
        // the next one begins. m_rows also holds resources known only from earlier sections, which
        // `present` filters out.
        for (const ResourceRow& row : m_rows) {
            if (row.type == kMaterial && row.sections[n].present) {
                fees.material += row.sections[n].sum;
                fees.tenderMaterial += row.sections[n].tenderSum;
            }
        }
        for (ResourceRow& row : m_rows) {
            SectionFigures& figures = row.sections[n];
            if (!figures.present)
                continue;
            // A part of 250 in a whole of 2000 gives 12.5, and a zero whole gives 0. The material
            // percentage is worked out for labour and machines too, each measured against the
            // material sum.
            const auto share = [](double part, double whole) { return whole == 0 ? 0.0 : R(part * 100 / whole, 2); };
            figures.matePercent = share(figures.sum, fees.material);
            figures.tenderMatePercent = share(figures.tenderSum, fees.tenderMaterial);
            figures.buildPercent = share(figures.sum, fees.building);
            figures.tenderBuildPercent = share(figures.tenderSum, fees.tenderBuilding);
        }
    }

    void CalcTotals()
    {
        for (ResourceRow& row : m_rows) {
            // Sections without the resource add zeros.
            for (const SectionFigures& figures : row.sections) {
                row.sumAmount = R(row.sumAmount + figures.amount, 3);
                row.buildSumPrice = R(row.buildSumPrice + figures.sum, 2);
                row.tenderSumAmount = R(row.tenderSumAmount + figures.tenderAmount, 3);
                row.tenderBuildSumPrice = R(row.tenderBuildSumPrice + figures.tenderSum, 2);
            }
            // The average is weighted by amount: 10 for 25 and 30 for 105 give 130 / 40 = 3.25,
            // whatever the prices of the single sections. With no amount it is 0.
            row.avgPrice = row.sumAmount == 0 ? 0 : R(row.buildSumPrice / row.sumAmount, 2);
            row.tenderAvgPrice = row.tenderSumAmount == 0 ? 0 : R(row.tenderBuildSumPrice / row.tenderSumAmount, 2);
        }
    }

    // Lays the merged rows out as a sheet whose columns depend on the number of sections, which is
    // why it is rebuilt each time. GatherResourceReport reads these columns back by name, so a
    // name changed here has to be changed there.
    void Write(GatherTable& sheet) const
    {
        std::vector<Column> columns{{u"CodeSN"_s, kText, 12}, {u"CodeDis"_s, kText, 12}, {u"Name"_s, kText, 50},
                                    {u"Units"_s, kText, 12},  {u"SumAmount"_s, kFloat},  {u"TenderSumAmount"_s, kFloat},
                                    {u"Type"_s, kInteger}};
        // Each section adds a block of 15 columns, named by FieldOf from a stem and the section's
        // index.
        for (int n = 0; n < m_sectionCount; ++n) {
            for (QStringView stem : {u"Amount", u"BudgetPrice", u"SumPrice", u"MateFee", u"BuildFee"})
                columns.push_back({TKvProjGatherDM::FieldOf(stem, n), kFloat});
            columns.push_back({TKvProjGatherDM::FieldOf(u"FileName", n), kText, 50});
            for (QStringView stem :
                 {u"MatePercent", u"BuildPercent", u"TenderAmount", u"TenderPrice", u"TenderSumPrice", u"TenderMateFee",
                  u"TenderBuildFee", u"TenderMatePercent", u"TenderBuildPercent"})
                columns.push_back({TKvProjGatherDM::FieldOf(stem, n), kFloat});
        }
        columns.insert(columns.end(), {{u"AvgBudgetPrice"_s, kFloat},
                                       {u"BuildSumPrice"_s, kFloat},
                                       {u"TenderAvgBudgetPrice"_s, kFloat},
                                       {u"TenderBuildSumPrice"_s, kFloat},
                                       {u"Main"_s, FieldType::Boolean},
                                       {u"Specs"_s, kText, 50}});
        sheet.Rebuild(columns, u"idxSortByType"_s, u"Type;CodeSN"_s);
        TlmDataSet& table = sheet.Table();
        table.BeginUpdate();
        for (const ResourceRow& resource : m_rows) {
            TlmDataRecord& row = sheet.Append();
            sheet.Set(row, u"CodeSN"_s, resource.code);
            sheet.Set(row, u"CodeDis"_s, resource.code);
            sheet.Set(row, u"Name"_s, resource.name);
            sheet.Set(row, u"Units"_s, resource.units);
            sheet.Set(row, u"Type"_s, resource.type);
            sheet.Set(row, u"Specs"_s, resource.specs);
            sheet.Set(row, u"Main"_s, resource.main);
            sheet.Set(row, u"SumAmount"_s, resource.sumAmount);
            sheet.Set(row, u"TenderSumAmount"_s, resource.tenderSumAmount);
            sheet.Set(row, u"AvgBudgetPrice"_s, resource.avgPrice);
            sheet.Set(row, u"BuildSumPrice"_s, resource.buildSumPrice);
            sheet.Set(row, u"TenderAvgBudgetPrice"_s, resource.tenderAvgPrice);
            sheet.Set(row, u"TenderBuildSumPrice"_s, resource.tenderBuildSumPrice);
            for (int n = 0; n < m_sectionCount; ++n) {
                const SectionFigures& figures = resource.sections[n];
                // The cells stay unset rather than zero where the section does not list the
                // resource.
                if (!figures.present)
                    continue;
                const SectionFees& fees = m_fees[n];
                // The stems must match those of the column blocks above. The section's fees and
                // name are repeated on each of its resources, so that a single row is enough to
                // read them.
                const std::pair<QStringView, Variant> values[] = {
                    {u"Amount", figures.amount},
                    {u"BudgetPrice", figures.price},
                    {u"SumPrice", figures.sum},
                    {u"MateFee", fees.material},
                    {u"BuildFee", fees.building},
                    {u"FileName", fees.fileName},
                    {u"MatePercent", figures.matePercent},
                    {u"BuildPercent", figures.buildPercent},
                    {u"TenderAmount", figures.tenderAmount},
                    {u"TenderPrice", figures.tenderPrice},
                    {u"TenderSumPrice", figures.tenderSum},
                    {u"TenderMateFee", fees.tenderMaterial},
                    {u"TenderBuildFee", fees.tenderBuilding},
                    {u"TenderMatePercent", figures.tenderMatePercent},
                    {u"TenderBuildPercent", figures.tenderBuildPercent},
                };
                for (const auto& [stem, value] : values)
                    sheet.Set(row, TKvProjGatherDM::FieldOf(stem, n), value);
            }
        }
        table.EndUpdate();
    }

    const std::vector<SectionFees>& Fees() const { return m_fees; }

private:
    // The full key first, then code and name; a resource met nowhere before gets a row of its own.
    ResourceRow& RowFor(int section, const SqlStatement& query)
    {
        const QString code = query.TextAt(0), name = query.TextAt(1), unit = query.TextAt(2), specs = query.TextAt(3);
        // The separator is a control character that keeps the parts apart: without it, code "A1"
        // with name "2B" and code "A12" with name "B" would give one key.
        const QString fullKey = code + u'\x1f' + name + u'\x1f' + specs + u'\x1f' + unit;
        const QString shortKey = code + u'\x1f' + name;
        int index = -1;
        // Section 0 is not looked up, so each of its rows starts a resource row. From section 1
        // on, a resource with the same code and name but other specs or another unit joins the
        // first row of that code and name, unless a row matches the full key.
        if (section > 0)
            index = m_byFullKey.value(fullKey, m_byCodeName.value(shortKey, -1));
        if (index < 0) {
            index = static_cast<int>(m_rows.size());
            // The type comes from this first row, and `main` is filled in by ReadSection. The
            // vector of sections gets its full size here.
            m_rows.push_back(
                {code, name, unit, specs, query.IntAt(5), false, std::vector<SectionFigures>(m_sectionCount)});
            // The first row of a key keeps it. This matters for section 0, where rows with equal
            // keys each arrive here; without the test, QHash would replace the earlier index.
            if (!m_byFullKey.contains(fullKey))
                m_byFullKey.insert(fullKey, index);
            if (!m_byCodeName.contains(shortKey))
                m_byCodeName.insert(shortKey, index);
        }
        return m_rows[index];
    }

    int m_sectionCount;
    std::vector<SectionFees> m_fees;
    std::vector<ResourceRow> m_rows;
    // Both maps hold indexes into m_rows, which stay right when the vector grows; pointers would
    // not.
    QHash<QString, int> m_byFullKey;
    QHash<QString, int> m_byCodeName;
};

} // namespace

TKvProjGLJGather::TKvProjGLJGather(TManageProjects& catalogue)
    : m_catalogue(catalogue)
{
    // The header sheet has its columns from the start, so its view can be asked for before a
    // gather has run.
    const Column header[] = {{u"BuildProjName"_s, FieldType::WideString, 255},
                             {u"Author"_s, FieldType::WideString, 255},
                             {u"Auditor"_s, FieldType::WideString, 255}};
    m_projData.Rebuild(header);
}

// Checks the build project and keeps its ticked sections for the gather. When it returns false,
// the sections and sheets of the previous gather are left untouched.
bool TKvProjGLJGather::TakeSections(int buildProjectId, const SectionList& sections)
{
    const auto* node = m_catalogue.FindNode(buildProjectId);
    if (!node || !node->IsBuildProject())
        return false;
    m_buildProjectId = buildProjectId;
    m_sections = TickedSections(sections);
    return true;
}

void TKvProjGLJGather::WriteHeaderRow()
{
    // The qualification is needed, since the plain name would find this member function and not
    // the one in the namespace.
    kovalt::WriteHeaderRow(m_projData, m_sections);
}

bool TKvProjGLJGather::GatherResources(int buildProjectId, const SectionList& sections, ResourceFilter filter,
                                       Side side)
{
    if (!TakeSections(buildProjectId, sections))
        return false;
    const Column columns[] = {{u"Code"_s, FieldType::WideString, 255},
                              {u"Name"_s, kText, 255},
                              {u"Unit"_s, kText, 12},
                              {u"ProjectName"_s, kText, 255},
                              {u"Price"_s, FieldType::Currency},
                              {u"Amount"_s, kFloat},
                              {u"SumAmount"_s, kFloat},
                              {u"ProjectID"_s, kInteger},
                              {u"LibID"_s, kInteger},
                              {u"Type"_s, kInteger},
                              {u"Specs"_s, kText, 255}};
    m_list.Rebuild(columns, u"idxSort"_s, u"Code;Name;Specs;Unit;Price"_s);
    // Both queries below return their columns in the same order, with the amount at 4 and the
    // price at 6, so the loop does not need to know the side.
    const bool tender = side == Side::Tender;
    SectionOpener opener(m_buildProjectId);
    for (int i = 0; i < static_cast<int>(m_sections.size()); ++i) {
        // Holds the section open while its rows are read. It is declared before the statement and
        // therefore outlives it.
        const std::optional<BackgroundSection> opened = opener.Open(m_sections[i]);
        if (!opened)
            continue;
        SqlStatement rows = opened->Project().GetConnection().Prepare(
            tender ? u"SELECT Code, Name, Unit, Specs, TenderAmount, Type, TenderPrice FROM ProjectGLJ "
                     "WHERE TenderAmount <> 0 ORDER BY ID"_s
                   : u"SELECT Code, Name, Unit, Specs, Amount, Type, BudgetPrice FROM ProjectGLJ "
                     "WHERE Amount <> 0 ORDER BY ID"_s);
        while (rows.Step()) {
            // Semi-finished resources appear only with ResourceFilter::All; ByPrice leaves them
            // out as well.
            if (rows.TextAt(0) == kRationBasePrice || (filter != ResourceFilter::All && rows.IntAt(5) == kSemiFinished))
                continue;
            TlmDataRecord& row = m_list.Append();
            m_list.Set(row, u"Code"_s, rows.TextAt(0));
            m_list.Set(row, u"Name"_s, rows.TextAt(1));
            m_list.Set(row, u"Unit"_s, rows.TextAt(2));
            m_list.Set(row, u"Specs"_s, rows.TextAt(3));
            m_list.Set(row, u"ProjectName"_s, opened->File().GetProjectName());
            m_list.Set(row, u"Price"_s, rows.CurrencyAt(6));
            m_list.Set(row, u"Amount"_s, rows.DoubleAt(4));
            // The position among the ticked sections, not an id from the catalogue. It has gaps
            // where a section could not be opened.
            m_list.Set(row, u"ProjectID"_s, i);
            m_list.Set(row, u"LibID"_s, 0);
            m_list.Set(row, u"Type"_s, rows.IntAt(5));
        }
    }
    // The same resource at different prices adds up unless each price keeps its own sum.
    QHash<QString, double> sums;
    // Take a resource with 10 at 300 in one section and 5 at 320 in another. Both rows get
    // SumAmount 15, but with ByPrice the price is part of the key and they get 10 and 5.
    const auto keyOf = [&](const TlmDataRecord& row) {
        QString key;
        for (const QString& part : {u"Code"_s, u"Name"_s, u"Specs"_s, u"Unit"_s})
            key += m_list.Text(row, part) + u'\x1f';
        if (filter == ResourceFilter::ByPrice)
            key += m_list.Text(row, u"Price"_s);
        return key;
    };
    // Two passes, because a row's total is known only after the last section's rows have been
    // added.
    for (const TlmDataRecord* row : m_list.Rows())
        sums[keyOf(*row)] += m_list.Number(*row, u"Amount"_s);
    for (TlmDataRecord* row : m_list.Rows())
        m_list.Set(*row, u"SumAmount"_s, sums.value(keyOf(*row)));
    WriteHeaderRow();
    return true;
}

bool TKvProjGLJGather::GatherResourceColumns(int buildProjectId, const SectionList& sections)
{
    if (!TakeSections(buildProjectId, sections))
        return false;
    // Sized by the ticked sections, not by those that open. A section that fails to open keeps its
    // block of columns, without values, and the later blocks keep their index.
    ColumnsBuilder builder(static_cast<int>(m_sections.size()));
    SectionOpener opener(m_buildProjectId);
    for (int n = 0; n < static_cast<int>(m_sections.size()); ++n) {
        if (const std::optional<BackgroundSection> opened = opener.Open(m_sections[n]))
            builder.ReadSection(n, opened->Project(), m_sections[n].name);
    }
    builder.CalcTotals();
    builder.Write(m_columns);
    WriteHeaderRow();
    return true;
}

bool TKvProjGLJGather::GatherResourceReport(int buildProjectId, const SectionList& sections)
{
    // Fills m_columns, the source of the rows below, and writes the header row as well.
    if (!GatherResourceColumns(buildProjectId, sections))
        return false;
    const Column columns[] = {{u"CodeSN"_s, kText, 12},
                              {u"CodeDis"_s, kText, 12},
                              {u"Name"_s, kText, 50},
                              {u"Units"_s, kText, 12},
                              {u"SumAmount"_s, kFloat},
                              {u"Type"_s, kInteger},
                              {u"Amount"_s, kFloat},
                              {u"BudgetPrice"_s, kFloat},
                              {u"SumPrice"_s, kFloat},
                              {u"MatePercent"_s, kFloat},
                              {u"BuildPercent"_s, kFloat},
                              {u"ProjectID"_s, kInteger},
                              {u"ProjectName"_s, kText, 255},
                              {u"AvgBudgetPrice"_s, kFloat},
                              {u"BuildSumPrice"_s, kFloat},
                              {u"TenderSumAmount"_s, kFloat},
                              {u"TenderAmount"_s, kFloat},
                              {u"TenderPrice"_s, kFloat},
                              {u"TenderSumPrice"_s, kFloat},
                              {u"TenderMatePercent"_s, kFloat},
                              {u"TenderBuildPercent"_s, kFloat},
                              {u"TenderAvgBudgetPrice"_s, kFloat},
                              {u"TenderBuildSumPrice"_s, kFloat},
                              {u"Specs"_s, kText, 50}};
    m_report.Rebuild(columns, u"idxSortBySN"_s, u"CodeSN"_s);
    // Figures of the resource as a whole. They have the same name in both sheets and are repeated
    // on the row of each section.
    static const QString kCopied[] = {u"CodeSN"_s,
                                      u"CodeDis"_s,
                                      u"Name"_s,
                                      u"Units"_s,
                                      u"SumAmount"_s,
                                      u"Type"_s,
                                      u"AvgBudgetPrice"_s,
                                      u"BuildSumPrice"_s,
                                      u"TenderSumAmount"_s,
                                      u"TenderAvgBudgetPrice"_s,
                                      u"TenderBuildSumPrice"_s,
                                      u"Specs"_s};
    // Figures of one section. The source column carries the section's index and the target column
    // does not: `Amount` of section n is read from FieldOf("Amount", n). Each stem must exist in
    // both sheets.
    static const QString kPerSection[] = {
        u"Amount"_s,       u"BudgetPrice"_s, u"SumPrice"_s,       u"MatePercent"_s,       u"BuildPercent"_s,
        u"TenderAmount"_s, u"TenderPrice"_s, u"TenderSumPrice"_s, u"TenderMatePercent"_s, u"TenderBuildPercent"_s};
    m_report.Table().BeginUpdate();
    for (int n = 0; n < static_cast<int>(m_sections.size()); ++n) {
        // Each section gets a row for each resource, including those it does not list, whose
        // figures are then empty: 3 sections and 40 resources make 120 rows. Rows are appended
        // section by section, and the index on CodeSN brings those of one resource code together.
        for (const TlmDataRecord* source : m_columns.Rows()) {
            TlmDataRecord& row = m_report.Append();
            for (const QString& name : kCopied)
                m_report.Set(row, name, m_columns.Get(*source, name));
            for (const QString& stem : kPerSection)
                m_report.Set(row, stem, m_columns.Get(*source, TKvProjGatherDM::FieldOf(stem, n)));
            m_report.Set(row, u"ProjectID"_s, n);
            m_report.Set(row, u"ProjectName"_s, m_sections[n].name);
        }
    }
    m_report.Table().EndUpdate();
    return true;
}

} // namespace kovalt
