#pragma once

#include "reporting/engine/template/report_template.h"

#include <functional>
#include <span>

namespace kovalt {

class SqlDatabase;
class TlmDataSet;
class TlmDataView;

// What a binary column holds, which gives its files their extension.
enum class StreamKind { Bmp = 0, Jpg = 1, Jpeg = 2, Ico = 3, Wmf = 4, Emf = 5, Ole = 100 };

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
};

// Empties all fields and fills those of the bill part, then of the flow part, from the template's data source. Throws,
// saying what failed, for an alias driver, a missing connection, refused or faulty SQL and a cell of the wrong type.
void OpenReportData(ReportTemplate& report, const ReportDataHooks& hooks);

// Throws, naming the fields, unless the fields of each part are equally long and the ID fields pair up.
void CheckData(const ReportTemplate& report);

// Runs one statement on the host's connection. Its columns fill the fields from the first on; returns how many columns
// it has, or 0 for a statement that is only executed.
int RunReportQuery(const TSQLRec& query, std::span<const Variant> parameters, std::span<TFieldRec* const> fields,
                   const ReportDataHooks& hooks);

} // namespace kovalt
