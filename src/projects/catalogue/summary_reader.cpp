/*
 * Opens a project file as a database and flattens what the catalogue shows of it into a list of
 * columns with their texts. ParseFileSummary opens the file, and one TParseFileInfo then runs its
 * steps over the connection, each adding values through Put. A file that cannot be opened gives an
 * empty list, whereas a missing row or column only affects its own values.
 */
#include "projects/catalogue/summary_reader.h"

#include "data/archive/database_archivers.h"
#include "data/provider/property_table.h"
#include "foundation/constants.h"
#include "foundation/numbers/rounding.h"
#include "model/project/fixed_bill.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"

#include <QFile>

namespace kovalt {
namespace {

using Column = SummaryColumn;

constexpr int kRateDigits = 6;

/// The first row of a query. Without one, and in columns that an older file lacks, every value is null.
class FirstRow
{
public:
    FirstRow(SqlDatabase& database, QStringView sql, std::initializer_list<Variant> values = {})
        : m_statement(database.Prepare(sql, values))
        , m_exists(m_statement.Step())
    {
    }

    Variant operator[](QStringView name) const
    {
        // Without a row the statement is not asked for the column at all.
        const int column = m_exists ? m_statement.ColumnIndex(name) : -1;
        return column >= 0 ? m_statement.ValueAt(column) : Variant();
    }

private:
    // Must be declared before m_exists: members are initialised in this order, and m_exists comes
    // from stepping the statement.
    SqlStatement m_statement;
    bool m_exists;
};

// Borrows the database, which must stay open while it parses. Good for one Parse only, as that
// moves the collected values out.
class TParseFileInfo
{
public:
    explicit TParseFileInfo(SqlDatabase& database)
        : m_database(database)
    {
    }

    std::vector<SummaryValue> Parse()
    {
        // No step uses the result of another; their order only sets the order of the list.
        ParseTotals();
        ParseProjData();
        ParseRoad();
        ParseLibrariesAndRates();
        ParseProgressiveBases();
        return std::move(m_values);
    }

private:
    void Put(Column column, const QString& text) { m_values.push_back({column, text}); }

    QString Property(const QString& key, const QString& fallback = {}) const
    {
        // A property stored as empty text takes the fallback just like a missing one.
        const QString text = TKvPropertyTable(&m_database, u"ProjProperty"_s).GetValue(key).ToString();
        return text.isEmpty() ? fallback : text;
    }

    QString Flag(const QString& key) const { return Variant(Property(key, u"False"_s)).ToBool() ? u"1"_s : u"0"_s; }

    QString BillAmount(int id, QStringView column) const
    {
        // Selecting all columns keeps the query valid for a file whose Bills table lacks the
        // wanted one; the lookup by name then gives null.
        return FirstRow(m_database, u"SELECT * FROM Bills WHERE ID = ?", {id})[column].ToCurrency().ToString();
    }

    QString LibraryTitle(RelatedFileType type) const
    {
        // Where several files of one type are listed, the one with the lowest ID comes first.
        return m_database.QueryValue(u"SELECT Name FROM RelaFileList WHERE FileType = ? ORDER BY ID", {type})
            .ToString();
    }

    void ParseTotals()
    {
        const int type = StrToInt(Property(u"ProjType"_s));
        const bool isBills = type == static_cast<int>(ProjectType::Bills);
        // The row that holds the grand total depends on the project type, so the type has to be
        // read first.
        const int grandTotal = isBills ? FixedBill::GrandTotal : FixedBill::BudgetGrandTotal;
        // The type comes from the file and is used as an index, so a number outside the table of
        // names gives an empty text.
        Put(Column::ProjectType, type >= 0 && type < std::ssize(ProjectTypeNames) ? ProjectTypeNames[type] : QString());
        Put(Column::Total, BillAmount(grandTotal, u"TotalPrice"));
        Put(Column::TenderTotal, BillAmount(grandTotal, u"TenderTotalPrice"));
        Put(Column::BuildingFee, BillAmount(FixedBill::BuildingWorks, u"TotalPrice"));
    }

    void ParseProjData()
    {
        const FirstRow data(m_database, u"SELECT * FROM ProjData ORDER BY ID");
        // The property wins over the ProjData column, which serves only when the property is
        // missing or empty.
        Put(Column::BudgetProjectName, Property(u"BudgetProjectName"_s, data[u"BudgetProjectName"].ToString()));
        Put(Column::EditRange, data[u"EditRange"].ToString());
        Put(Column::BuildUnit, data[u"BuildUnit"].ToString());
        Put(Column::Bidder, data[u"Bidder"].ToString());
        Put(Column::EditDate, data[u"EditDate"].ToDateTime().ToDateString());
        Put(Column::Author, data[u"Author"].ToString());
        Put(Column::AuthorCertificate, data[u"AuthorCertificate"].ToString());
        Put(Column::Auditor, data[u"Auditor"].ToString());
        Put(Column::AuditorCertificate, data[u"AuditorCertificate"].ToString());
        Put(Column::ProjectLocation, data[u"ProjectLocation"].ToString());
        Put(Column::MachineBBFeeRate, FloatToStr(RoundToDigits(data[u"MachineBBFeeRate"].ToDouble(), kRateDigits)));
        // Stored as a fraction and listed in percent: 0.07 * 100 comes out as 7.000000000000001 in
        // floating point, which the rounding brings back to 7. MachineBBFeeRate is a plain
        // coefficient and is not scaled.
        Put(Column::FZFeeRate, FloatToStr(RoundToDigits(data[u"FZFeeRate"].ToDouble() * 100, kRateDigits)));
        Put(Column::ProgressiveFileID, data[u"BuildManageFeeFile"].ToString());
    }

    void ParseRoad()
    {
        Put(Column::DataFileNo, Property(u"DataFileNo"_s));
        Put(Column::RoadLevel, Property(u"RoadLevel"_s));
        Put(Column::StartCode, Property(u"StartCode"_s));
        // The road length is kept in the table of float properties, unlike the other values of
        // this step.
        Put(Column::RoadLength,
            TKvPropertyTable(&m_database, u"ProjFloatProperty"_s).GetValue(u"RoadLength"_s).ToString());
        Put(Column::BridgeLength, Property(u"BridgeLength"_s));
        Put(Column::RoadWidth, Property(u"RoadWidth"_s));
    }

    void ParseLibrariesAndRates()
    {
        Put(Column::FeeRateFile, LibraryTitle(RelatedFileType::FeeRate));
        Put(Column::UnitPriceFile, LibraryTitle(RelatedFileType::UnitPrice));
        // Profit and Tax are passed on as stored, with neither the scaling nor the rounding that
        // FZFeeRate gets.
        const FirstRow rates(m_database, u"SELECT * FROM FeeOthers ORDER BY rowid");
        Put(Column::ProfitRate, FloatToStr(rates[u"Profit"].ToDouble()));
        Put(Column::TaxRate, FloatToStr(rates[u"Tax"].ToDouble()));
    }

    void ParseProgressiveBases()
    {
        // One cached value fills two columns, so ProgressiveBase2 and RationBuildingFee agree
        // after each reading. A missing base counts as "0" rather than as empty text.
        const QString base2 = Property(u"CacheProgressiveBase2"_s, u"0"_s);
        Put(Column::ProgressiveBase2, base2);
        Put(Column::RationBuildingFee, base2);
        Put(Column::ProgressiveBase1, Property(u"CacheProgressiveBase1"_s, u"0"_s));
        Put(Column::IsNewProgressiveFee, Flag(u"IsNewProgressiveFee"_s));
        Put(Column::IsNewSiteConstruct, Flag(u"IsNewSiteConstruct"_s));
    }

    SqlDatabase& m_database;
    std::vector<SummaryValue> m_values;
};

} // namespace

std::vector<SummaryValue> ParseFileSummary(const QString& fileName)
{
    // Owns the connection that the parser borrows, so it has to outlive the call to Parse.
    TKvProjectFileArchiver file;
    // The tests run from left to right, so opening is tried only on a file that exists and was
    // accepted. The caller gets the same empty list whichever of them fails.
    if (!QFile::exists(fileName) || !file.SetFileName(fileName) || !file.Open(CheckNotes::No))
        return {};
    return TParseFileInfo(file.GetConnection()).Parse();
}

} // namespace kovalt
