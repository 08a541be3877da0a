#pragma once

#include "platform/compression.h"
#include "reporting/workbook/sheets_writer.h"

#include <QByteArray>

#include <vector>

namespace kovalt {

class ZipWriter;

constexpr int kXlsxMaxRows = 1'048'576;

/// An Office Open XML package. Each sheet's part is packed as the sheet is handed over; the parts that list the sheets,
/// their shared texts and the formats are made at the end.
class XlsxWriter final : public SheetsWriter
{
public:
    void AddSheet(const Worksheet& sheet) override;
    void Save(const Workbook& workbook, const QString& fileName) override;
    QByteArray ToBytes(const Workbook& workbook) override;

private:
    /// The sheets go into it and are let go here.
    ZipWriter Package(const Workbook& workbook);

    std::vector<DeflatedContent> m_sheets;
};

/// The content of an Office Open XML file. Throws when the workbook exceeds that format's limits.
QByteArray WriteXlsx(const Workbook& workbook);

} // namespace kovalt
