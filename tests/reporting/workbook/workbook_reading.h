#pragma once

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace kovalt {

struct XlsRecord
{
    int type = 0;
    qsizetype position = 0;
    QByteArray content;

    int U16(qsizetype at) const;
    int U32(qsizetype at) const;
};

/// Follows the container's allocation table to the workbook's records.
std::vector<XlsRecord> ReadXlsRecords(const QByteArray& file);

/// A number as a spreadsheet shows it in a format of whole digits, "0" or "#,##0", with any number of decimals, or in
/// none.
QString ShownNumber(double value, const QString& format);

/// The texts of all cells that have one, sheet by sheet and row by row; numbers as their formats show them.
QStringList XlsCellTexts(const QByteArray& file);
QStringList XlsxCellTexts(const QByteArray& file);
/// How many cells hold a number.
int XlsxNumberCount(const QByteArray& file);

/// A part of the package, checked to be well-formed.
QString XlsxPart(const QByteArray& file, QStringView name);

} // namespace kovalt
