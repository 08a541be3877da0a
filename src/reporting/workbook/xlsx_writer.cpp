/*
 * Builds an .xlsx package in two stages. AddSheet compresses each sheet at once and enters its
 * texts in m_texts; Package then adds the parts that describe the whole workbook, moves the sheets
 * in and writes the shared texts. Save and ToBytes differ only in where that package goes.
 */
#include "reporting/workbook/xlsx_writer.h"

#include "platform/zip.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/xlsx_parts.h"
#include "reporting/workbook/xlsx_sheet.h"

namespace kovalt {

namespace {

constexpr int kMaxColumns = 16384;
constexpr QStringView kExtension = u".xlsx";

} // namespace

void XlsxWriter::AddSheet(const Worksheet& sheet)
{
    CheckSheetSize(sheet, kXlsxMaxRows, kMaxColumns, kExtension);
    // At the level at which the archive packs the other parts.
    PackingDevice part(std::numeric_limits<std::uint64_t>::max(), CompressionLevel::Default);
    // Only the first sheet handed over finds m_sheets empty, so it alone is marked as the selected
    // tab.
    xlsx::WriteSheetPart(sheet, m_sheets.empty(), m_texts, part);
    part.Finish();
    m_sheets.push_back(part.TakeDeflated());
}

ZipWriter XlsxWriter::Package(const Workbook& workbook)
{
    RequireSheets(workbook);
    // Each sheet of the workbook must have gone through AddSheet before.
    Q_ASSERT(m_sheets.size() == workbook.Sheets().size());
    ZipWriter package;
    package.Add(u"[Content_Types].xml"_s, xlsx::ContentTypes(workbook));
    package.Add(u"_rels/.rels"_s, xlsx::PackageRelationships());
    package.Add(u"docProps/app.xml"_s, xlsx::ApplicationProperties(workbook));
    package.Add(u"docProps/core.xml"_s, xlsx::CoreProperties());
    package.Add(u"xl/workbook.xml"_s, xlsx::SheetList(workbook));
    package.Add(u"xl/_rels/workbook.xml.rels"_s, xlsx::WorkbookRelationships(workbook));
    package.Add(u"xl/theme/theme1.xml"_s, xlsx::Theme());
    // Part names count from one, in the order of the AddSheet calls: the first is sheet1.xml.
    for (size_t index = 0; index < m_sheets.size(); ++index)
        package.AddDeflated(u"xl/worksheets/sheet%1.xml"_s.arg(index + 1), std::move(m_sheets[index]));
    // The contents have been moved out, so a writer gives its sheets to one package only.
    m_sheets.clear();
    package.Add(u"xl/sharedStrings.xml"_s, xlsx::SharedStrings(m_texts.Texts(), m_texts.UseCount()));
    package.Add(u"xl/styles.xml"_s, xlsx::Styles(workbook));
    return package;
}

void XlsxWriter::Save(const Workbook& workbook, const QString& fileName)
{
    Package(workbook).SaveAndClear(fileName);
}

QByteArray XlsxWriter::ToBytes(const Workbook& workbook)
{
    return Package(workbook).ToBytes();
}

QByteArray WriteXlsx(const Workbook& workbook)
{
    return XlsxWriter().BytesOfWhole(workbook);
}

} // namespace kovalt
