#pragma once

#include <QString>

namespace kovalt {

class SqlDatabase;
class TKvProject;

/// Starts a TEMP table afresh. In `columns`, TEXT stands for a text that ignores case, as in the project's own tables.
void RecreateTempTable(SqlDatabase& database, QStringView table, QString columns);

/// Builds the temporary tables that templates and gathers query beside a project's own. Each call starts its table
/// afresh.
class TReportTempTables
{
public:
    static constexpr QStringView kDivideCode = u"ReportTempTabDivideCode";

    explicit TReportTempTables(TKvProject& project);

    /// Each bill's code in the column of its level; the top level is 0 and has no column.
    void BuildDivideCodeFromTree();
    /// The same from the working database as it stands; here the top level is 1.
    void BuildDivideCodeFromTable();

    // The rows of the indicator sheets, from the shipped database.
    void BuildZB00();
    void BuildZB03();
    void BuildZB04();

private:
    void CopyIndicators(const QString& table, const QString& keyColumns);

    TKvProject& m_project;
    SqlDatabase& m_database;
};

} // namespace kovalt
