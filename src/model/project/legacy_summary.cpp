/*
 * Copies a project's summary between the one-row table ProjData and the project's properties, in
 * both directions. The texts share one list of names that serve as column and as property, so a
 * new text needs just an entry there; dates, rates and flags are copied one by one and must be
 * kept in step in both functions.
 */
#include "model/project/legacy_summary.h"

#include "foundation/numbers/rounding.h"
#include "model/project/project_properties.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr int kFZFeeRateDigits = 4;

// Each is both a column and a property.
constexpr QStringView kTextColumns[] = {
    u"BudgetProjectName",
    u"BuildUnit",
    u"AuthorUnit",
    u"EditRange",
    u"Bidder",
    u"Author",
    u"AuthorCertificate",
    u"Checker",
    u"CheckUnit",
    u"Auditor",
    u"AuditorCertificate",
    u"BuildProjectName",
    u"ProjectLocation",
};

} // namespace

// An empty table leaves the properties as they were. Otherwise the row with the lowest ID is used.
void ReadProjData(SqlDatabase& database, TKvProjProperty& property)
{
    auto row = database.Prepare(u"SELECT * FROM ProjData ORDER BY ID LIMIT 1");
    if (!row.Step())
        return;
    const auto column = [&row](QStringView name) { return row.ValueAt(row.ColumnIndex(name)); };

    for (const QStringView name : kTextColumns)
        property.SetString(name, column(name).ToString());
    property.SetEditDate(column(u"EditDate").ToDateTime());
    property.SetCheckDate(column(u"CheckDate").ToDateTime());
    property.SetRaiseRateByYear(column(u"RaiseRateByYear").ToDouble());
    property.SetRaiseYear(column(u"RaiseYear").ToDouble());
    property.SetBuildManageFeeFileID(column(u"BuildManageFeeFile").ToInt());
    // Not read from the table: a project that comes in this way has it switched on.
    property.SetIsCalcBuildManageFee(true);
    property.SetIsCalcGYFeeRate(column(u"IsCalcGYFeeRate").ToBool());
    // Only this rate is rounded on reading; the others are taken as stored.
    property.SetFZFeeRate(RoundToDigits(column(u"FZFeeRate").ToDouble(), kFZFeeRateDigits));
    property.SetMachineBBFeeRate(column(u"MachineBBFeeRate").ToDouble());
}

void WriteProjData(SqlDatabase& database, const TKvProjProperty& property)
{
    SqlTransaction transaction(database);
    // The updates below change existing rows only, so an empty table first gets a row to hold the
    // values.
    database.Execute(u"INSERT INTO ProjData (ID) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ProjData)");
    const auto set = [&database](QStringView column, const Variant& value) {
        // A column name cannot be bound as a parameter, so it is quoted into the text while the
        // value is bound. There is no WHERE: every row gets the value.
        database.Execute(u"UPDATE ProjData SET %1 = ?"_s.arg(QuoteIdentifier(column)), {value});
    };

    for (const QStringView name : kTextColumns)
        set(name, property.GetString(name));
    set(u"EditDate", property.GetEditDate());
    set(u"CheckDate", property.GetCheckDate());
    set(u"RaiseRateByYear", property.GetRaiseRateByYear());
    set(u"RaiseYear", property.GetRaiseYear());
    set(u"BuildManageFeeFile", property.GetBuildManageFeeFileID());
    set(u"IsCalcGYFeeRate", property.GetIsCalcGYFeeRate());
    set(u"FZFeeRate", property.GetFZFeeRate());
    set(u"MachineBBFeeRate", property.GetMachineBBFeeRate());
    transaction.Commit();
}

} // namespace kovalt
