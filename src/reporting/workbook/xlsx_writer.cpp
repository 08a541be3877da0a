#include "reporting/workbook/xlsx_writer.h"

#include "platform/zip.h"
#include "reporting/workbook/shared_texts.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/xlsx_parts.h"
#include "reporting/workbook/xlsx_sheet.h"

namespace kovalt {

QByteArray WriteXlsx(const Workbook& workbook)
{
    constexpr int kMaxColumns = 16384;
    CheckWorkbookSize(workbook, kXlsxMaxRows, kMaxColumns, u".xlsx");

    ZipWriter package;
    package.Add(u"[Content_Types].xml"_s, xlsx::ContentTypes(workbook));
    package.Add(u"_rels/.rels"_s, xlsx::PackageRelationships());
    package.Add(u"docProps/app.xml"_s, xlsx::ApplicationProperties(workbook));
    package.Add(u"docProps/core.xml"_s, xlsx::CoreProperties());
    package.Add(u"xl/workbook.xml"_s, xlsx::SheetList(workbook));
    package.Add(u"xl/_rels/workbook.xml.rels"_s, xlsx::WorkbookRelationships(workbook));
    package.Add(u"xl/theme/theme1.xml"_s, xlsx::Theme());

    SharedTexts texts;
    int number = 0;
    for (const Worksheet& sheet : workbook.Sheets()) {
        ++number;
        package.Add(u"xl/worksheets/sheet%1.xml"_s.arg(number), xlsx::SheetPart(sheet, number == 1, texts));
    }
    package.Add(u"xl/sharedStrings.xml"_s, xlsx::SharedStrings(texts.Texts(), texts.UseCount()));
    package.Add(u"xl/styles.xml"_s, xlsx::Styles(workbook));
    return package.ToBytes();
}

} // namespace kovalt
