#pragma once

#include "platform/errors.h"
#include "reporting/engine/template/report_template.h"

#include <functional>
#include <span>

namespace kovalt {

class SqlDatabase;
class TlmDataSet;
class TlmDataView;

// What a binary column holds, which gives its files their extension.
enum class StreamKind { Bmp = 0, Jpg = 1, Jpeg = 2, Ico = 3, Wmf = 4, Emf = 5, Ole = 100 };

// What one statement of template SQL may take before it is stopped; 0 leaves it unbounded.
struct ReportQueryLimits
{
    std::int64_t maxRows = 0;
    // Counted from what SQLite holds when the statement starts.
    std::int64_t maxMemoryBytes = 0;
};

// A statement of template SQL that passed one of its limits. The message names the report and the setting.
class ReportQueryLimitError : public Error
{
public:
    using Error::Error;
};

// The host's answers to a report that opens its data. Any of them may be unset.
struct ReportDataHooks
{
    // The connection that template SQL runs on, reading anything but writing only TEMP tables.
    std::function<SqlDatabase*()> OnGetDataConnection;
    // Null leaves the request's fields empty.
    std::function<TlmDataSet*(const TDatasetInfoRec&)> OnGetDatasetEvent;
    std::function<TlmDataView*(const TDatasetInfoRec&)> OnGetDataViewEvent;
    std::function<StreamKind(const QString& column)> OnSetStreamTypeEvent;
    // Polled while SQL runs; true ends the opening with the silent abort.
    std::function<bool()> IsCancelled;
    ReportQueryLimits Limits;
    // The IDs of the fields that the host reads itself, beside what the template shows: they are filled even where
    // nothing in the template reads them.
    std::vector<int> HostFieldIDs;
};

// Empties all fields and fills those of the bill part, then of the flow part, from the template's data source; fields
// marked Unread stay empty. Throws,
// saying what failed, for an alias driver, a missing connection, refused or faulty SQL, a cell of the wrong type and
// a statement beyond its limits; a cancel throws Abort.
void OpenReportData(ReportTemplate& report, const ReportDataHooks& hooks);

// Throws, naming the fields, unless the fields of each part are equally long and the ID fields pair up.
void CheckData(const ReportTemplate& report);

// Runs one statement of the named report on the host's connection. Its columns fill the fields from the first on;
// returns how many columns it has, or 0 for a statement that is only executed.
int RunReportQuery(const QString& reportName, const TSQLRec& query, std::span<const Variant> parameters,
                   std::span<TFieldRec* const> fields, const ReportDataHooks& hooks);

} // namespace kovalt
