#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kovalt {

class Workbook;

/// The XML parts of an .xlsx package, other than its sheets.
namespace xlsx {

/// The XML declaration and the start tag of a root element in the spreadsheet namespace.
QByteArray SpreadsheetPartStart(const char* root, const QByteArray& attributes = {});

QByteArray ContentTypes(const Workbook& workbook);
QByteArray PackageRelationships();
QByteArray ApplicationProperties(const Workbook& workbook);
QByteArray CoreProperties();
QByteArray SheetList(const Workbook& workbook);
QByteArray WorkbookRelationships(const Workbook& workbook);
QByteArray Theme();
QByteArray SharedStrings(const std::vector<QString>& texts, int useCount);
QByteArray Styles(const Workbook& workbook);

} // namespace xlsx

} // namespace kovalt
