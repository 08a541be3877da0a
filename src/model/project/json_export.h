#pragma once

#include <QByteArray>
#include <QString>

namespace kovalt {

class SqlDatabase;
class TKvProjBaseData;

/// The priced bills of a project, grouped by code, name and unit, each with the resources that one unit of the bill
/// needs: the file that a metering and payment system reads to check material use. The database must be up to date.
QByteArray BillResourcesJson(SqlDatabase& database);

/// Brings the working database up to date and writes the file. Throws when it cannot be written.
void ExportJSON(TKvProjBaseData& file, const QString& fileName);

/// The chosen name, ending in .json.
QString WithJsonExtension(const QString& fileName);

} // namespace kovalt
