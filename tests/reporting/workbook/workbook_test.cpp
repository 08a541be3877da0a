#include "reporting/workbook/workbook.h"

#include "platform/files.h"
#include "platform/zip.h"
#include "reporting/workbook/workbook_file.h"
#include "reporting/workbook/workbook_reading.h"
#include "reporting/workbook/xls_writer.h"
#include "reporting/workbook/xlsx_writer.h"
#include "support/home_fixture.h"

#include <QRegularExpression>

namespace kovalt {

namespace {

TEST(Workbook, SheetNamesAreLegalAndDistinct)
{
    const QString longName = u"表"_s.repeated(40);
    const std::pair<QString, QString> names[] = {
        {u"[01]甲/乙:丙?"_s, u"_01_甲_乙_丙_"_s},
        {u"Total"_s, u"Total"_s},
        {u"TOTAL"_s, u"TOTAL(2)"_s},
        {longName, longName.left(31)},
        {longName, longName.left(28) + u"(2)"_s},
        {{}, u"Sheet6"_s},
        {u"'甲'"_s, u"_甲_"_s},
    };
    Workbook workbook;
    for (const auto& [wanted, given] : names)
        EXPECT_EQ(workbook.AddSheet(wanted).Name(), given);
}

TEST(Workbook, MergeSpreadsTheFormatAndRefusesOverlap)
{
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet({});
    sheet.SetCell(0, 0, u"甲"_s, workbook.AddFormat({.wrap = true}));
    EXPECT_TRUE(sheet.Merge({0, 0, 1, 2}));
    EXPECT_EQ(sheet.Cell(1, 2).format, 1);
    EXPECT_FALSE(sheet.Merge({1, 2, 2, 2}));
    EXPECT_FALSE(sheet.Merge({5, 5, 5, 5}));
    EXPECT_EQ(ColumnLetters(25) + ColumnLetters(26) + ColumnLetters(701) + ColumnLetters(702), u"ZAAZZAAA");
}

TEST(Workbook, XlsxPackageIsCompleteAndWellFormedWhateverItHolds)
{
    Workbook workbook;
    workbook.AddSheet(u"A&B <\"甲\">"_s);
    const QByteArray empty = WriteXlsx(workbook);
    const ZipReader package = ZipReader::FromBytes(empty);
    for (const QString& name : package.Names())
        XlsxPart(empty, name);
    EXPECT_TRUE(package.Contains(u"xl/sharedStrings.xml") && package.Contains(u"xl/theme/theme1.xml"));
    EXPECT_FALSE(XlsxPart(empty, u"xl/worksheets/sheet1.xml").contains(u"mergeCells"));
    // The receiver's program names this one as the maker.
    const QString application = XlsxPart(empty, u"docProps/app.xml");
    EXPECT_TRUE(application.contains(u"<Application>Kovalt</Application>"));
    EXPECT_TRUE(application.contains(QRegularExpression(uR"(<AppVersion>\d\d\.\d{4}</AppVersion>)"_s)));

    Worksheet& sheet = workbook.AddSheet({});
    sheet.SetCell(0, 0, u"  a<b&c\n\x01_x0041_"_s);
    sheet.SetCell(1, 27, 1234567890.1234);
    const QByteArray file = WriteXlsx(workbook);
    EXPECT_EQ(XlsxCellTexts(file), (QStringList{u"  a<b&c\n_x0001__x005F_x0041_"_s, u"1234567890.1234"_s}));
    EXPECT_TRUE(XlsxPart(file, u"xl/worksheets/sheet2.xml").contains(uR"(<c r="AB2" s="0"><v>1234567890.1234</v>)"));
}

TEST(Workbook, LargeXlsKeepsEveryTextAndFindsItsSheets)
{
    // Over 7 MB, so that the container's table needs an index of its own.
    Workbook workbook;
    QStringList texts;
    for (const QString& name : {u"甲"_s, u"乙"_s}) {
        Worksheet& sheet = workbook.AddSheet(name);
        for (int row = 0; row < 1200; ++row) {
            texts.append(name.repeated(row * 7 % 4500) + u"𠮷%1"_s.arg(row));
            sheet.SetCell(row, 0, texts.back());
            sheet.Merge({row, 0, row, 1});
        }
    }
    const QByteArray file = WriteXls(workbook);
    ASSERT_GT(file.size(), 109 * 128 * 512);
    EXPECT_TRUE(XlsCellTexts(file) == texts);

    std::vector<qsizetype> listed, found;
    int merges = 0;
    for (const XlsRecord& record : ReadXlsRecords(file)) {
        if (record.type == 0x0085)
            listed.push_back(record.U32(0));
        if (record.type == 0x0809 && record.position > 0)
            found.push_back(record.position);
        merges += record.type == 0x00E5 ? record.U16(0) : 0;
    }
    EXPECT_EQ(listed, found);
    EXPECT_EQ(merges, 2400);
}

TEST(Workbook, TooLargeForXlsLeavesTheOldFile)
{
    const TemporaryHome home;
    const QString path = home.WriteHomeFile(u"old.XLS"_s, "old");
    Workbook workbook;
    workbook.AddSheet({}).SetCell(65536, 0, 1.0);
    EXPECT_THROW(SaveWorkbook(workbook, path, WorkbookKindOf(path)), Error);
    EXPECT_EQ(ReadFile(path), "old");
}

} // namespace

} // namespace kovalt
