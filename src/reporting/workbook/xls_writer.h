#pragma once

#include "reporting/workbook/sheets_writer.h"

#include <QByteArray>

#include <vector>

namespace kovalt {

constexpr int kXlsMaxRows = 65'536;

/// An Excel 97-2003 file. Each sheet becomes its records as it is handed over, which hold far less than its cells.
/// The file is one stream that begins with the list of the sheets and the table of their texts, so the records are
/// held until the end, and then written straight into the file.
class XlsWriter final : public SheetsWriter
{
public:
    void AddSheet(const Worksheet& sheet) override;
    void Save(const Workbook& workbook, const QString& fileName) override;
    QByteArray ToBytes(const Workbook& workbook) override;

private:
    /// Puts the workbook's own records before the sheets' once every sheet is there.
    void PrependGlobals(const Workbook& workbook);

    std::vector<QByteArray> m_substreams;
};

/// The content of an Excel 97-2003 file. Throws when the workbook exceeds that format's limits.
QByteArray WriteXls(const Workbook& workbook);

} // namespace kovalt
