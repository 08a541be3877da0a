#pragma once

#include "reporting/workbook/shared_texts.h"
#include "reporting/workbook/sheets_writer.h"

#include <QByteArray>

#include <vector>

namespace kovalt {

constexpr int kXlsMaxRows = 65'536;

/// An Excel 97-2003 file. Each sheet becomes its records as it is handed over, which hold far less than its cells;
/// the whole is one stream of a compound file, which begins with the list of sheets and the table of their texts, so
/// it is put together at the end.
class XlsWriter final : public SheetsWriter
{
public:
    void AddSheet(const Worksheet& sheet) override;
    void Save(const Workbook& workbook, const QString& fileName) override;
    /// The content of the file that Save writes.
    QByteArray ToBytes(const Workbook& workbook);

private:
    SharedTexts m_texts;
    std::vector<QByteArray> m_substreams;
};

/// The content of an Excel 97-2003 file. Throws when the workbook exceeds that format's limits.
QByteArray WriteXls(const Workbook& workbook);

} // namespace kovalt
