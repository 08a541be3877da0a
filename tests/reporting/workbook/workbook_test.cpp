/*
 * Checks the rules that Workbook and Worksheet keep, the files both writers make of them, and how
 * those files replace an older one. Output is inspected as raw records and package parts through
 * the workbook_reading helpers, and once more through LoadWorkbook. The later tests use
 * WorkbookFile, where a sheet is filled, handed to FinishSheet and thereby emptied, and Save comes
 * last. FillThreeSheets gives the same content to that way and to a plain SaveWorkbook, so that
 * the two files can be compared.
 */
#include "reporting/workbook/workbook.h"

#include "platform/errors.h"

#include "platform/files.h"
#include "platform/zip.h"
#include "reporting/workbook/sheet_grid.h"
#include "reporting/workbook/workbook_file.h"
#include "reporting/workbook/workbook_reading.h"
#include "reporting/workbook/xls_writer.h"
#include "reporting/workbook/xlsx_writer.h"
#include "support/home_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace kovalt {

namespace {

TEST(Workbook, SheetNamesAreLegalAndDistinct)
{
    const QString longName = u"表"_s.repeated(40);
    // The order matters, since all go into one workbook. Names differing only in case count as
    // equal, and a name has at most 31 characters: the second long one is cut to 28 to make room
    // for "(2)". The empty name is the sixth sheet and so becomes Sheet6.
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
    // The added format has index 1, as 0 is that of cells without one. The range covers rows 0 to
    // 1 and columns 0 to 2, so this is its far corner, which was never set itself.
    EXPECT_EQ(sheet.Cell(1, 2).format, 1);
    // Shares the cell (1, 2) with the first range.
    EXPECT_FALSE(sheet.Merge({1, 2, 2, 2}));
    // A single cell is no range to merge.
    EXPECT_FALSE(sheet.Merge({5, 5, 5, 5}));
    // The last one-letter column, the first and last with two, and the first with three: Z, AA,
    // ZZ, AAA.
    EXPECT_EQ(ColumnLetters(25) + ColumnLetters(26) + ColumnLetters(701) + ColumnLetters(702), u"ZAAZZAAA");
}

TEST(Workbook, XlsxPackageIsCompleteAndWellFormedWhateverItHolds)
{
    Workbook workbook;
    workbook.AddSheet(u"A&B <\"甲\">"_s);
    const QByteArray empty = WriteXlsx(workbook);
    const ZipReader package = ZipReader::FromBytes(empty);
    // Called for the expectation inside XlsxPart that the part is well-formed; the text is not
    // needed.
    for (const QString& name : package.Names())
        XlsxPart(empty, name);
    EXPECT_TRUE(package.Contains(u"xl/sharedStrings.xml") && package.Contains(u"xl/theme/theme1.xml"));
    EXPECT_FALSE(XlsxPart(empty, u"xl/worksheets/sheet1.xml").contains(u"mergeCells"));
    // The receiver's program names this one as the maker.
    const QString application = XlsxPart(empty, u"docProps/app.xml");
    EXPECT_TRUE(application.contains(u"<Application>Kovalt</Application>"));
    EXPECT_TRUE(application.contains(QRegularExpression(uR"(<AppVersion>\d\d\.\d{4}</AppVersion>)"_s)));

    Worksheet& sheet = workbook.AddSheet({});
    // XML 1.0 can't hold the control character, so it is written as _x0001_. Text that already
    // looks like such an escape gets its first underscore escaped as _x005F_, or it would be read
    // back as "A". XlsxCellTexts leaves escapes as they are, so the expected text shows both.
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
            // Lengths run from almost nothing to about 4,500 characters, so the longest need more
            // than one record and the breaks between records fall at varying points. The character
            // after the repeated name takes two UTF-16 units.
            texts.append(name.repeated(row * 7 % 4500) + u"𠮷%1"_s.arg(row));
            sheet.SetCell(row, 0, texts.back());
            sheet.Merge({row, 0, row, 1});
        }
    }
    const QByteArray file = WriteXls(workbook);
    // The header lists 109 table sectors, each with entries for 128 sectors of 512 bytes. Beyond
    // that product, 7,143,424 bytes, the list goes on in sectors of its own.
    ASSERT_GT(file.size(), 109 * 128 * 512);
    EXPECT_TRUE(XlsCellTexts(file) == texts);

    std::vector<qsizetype> listed, found;
    int merges = 0;
    for (const XlsRecord& record : ReadXlsRecords(file)) {
        if (record.type == 0x0085)
            listed.push_back(record.U32(0));
        // The record of this type at position 0 opens the workbook itself; later ones each open a
        // sheet, and the listed offsets must point to exactly those.
        if (record.type == 0x0809 && record.position > 0)
            found.push_back(record.position);
        // Summed, because a sheet's merges may be spread over several records. Two sheets of 1,200
        // rows make 2,400.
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
    // Row index 65536 is one past the last row of an .xls but fits an .xlsx. The error therefore
    // also shows that the kind is recognized from an extension in capitals.
    workbook.AddSheet({}).SetCell(65536, 0, 1.0);
    EXPECT_THROW(SaveWorkbook(workbook, path, WorkbookKindOf(path)), Error);
    EXPECT_EQ(ReadFile(path), "old");
}

// Three sheets that share texts and formats, the second over a megabyte of sheet text, with merges and page breaks.
void FillThreeSheets(Workbook& workbook, const std::function<void(const Worksheet&)>& filled)
{
    const int framed = workbook.AddFormat({.border = {.left = SheetLine::Thin, .bottom = SheetLine::Thin}});
    const int wrapped = workbook.AddFormat({.wrap = true});
    Worksheet& first = workbook.AddSheet(u"封面"_s);
    first.SetCell(0, 0, u"工程名称"_s, framed);
    first.SetCell(0, 2, u"示例公路"_s, wrapped);
    first.Merge({0, 2, 1, 4});
    // Each sheet is passed on as soon as it is complete and before the next is added. The callback
    // may empty it, so nothing may be set on it afterwards.
    filled(first);

    Worksheet& second = workbook.AddSheet(u"第1至1024页"_s);
    for (int row = 0; row < 20'000; ++row) {
        // Gives 700 distinct texts over 20,000 rows; the last row, 19,999, has the remainder 399.
        second.SetCell(row, 0, u"清单%1"_s.arg(row % 700), framed);
        second.SetCell(row, 1, row * 1.25);
        second.SetCell(row, 3, u"示例公路"_s);
        // A break stands before its row, so the first row gets none.
        if (row % 40 == 0 && row > 0)
            second.AddRowBreak(row);
    }
    second.SetColumnWidth(1, 12);
    filled(second);

    Worksheet& third = workbook.AddSheet(u"第1025至1030页"_s);
    third.SetCell(2, 1, u"工程名称"_s, wrapped);
    // The 5 is the stored result, and it is what loading gives for this cell.
    third.SetCell(3, 1, SheetFormula{u"SUM(B1:B3)"_s, 5});
    third.SetRowHeight(2, 30);
    filled(third);
}

TEST(Workbook, SheetsWrittenAsTheyAreFilledMakeTheFileOfTheWholeWorkbook)
{
    const TemporaryHome home;
    for (const WorkbookKind kind : {WorkbookKind::Xlsx, WorkbookKind::Xls}) {
        const QString extension = kind == WorkbookKind::Xls ? u".xls"_s : u".xlsx"_s;
        const QString whole = home.HomePath(u"whole"_s + extension);
        const QString inPieces = home.HomePath(u"pieces"_s + extension);

        Workbook workbook;
        FillThreeSheets(workbook, [](const Worksheet&) {});
        SaveWorkbook(workbook, whole, kind);

        WorkbookFile file(inPieces, kind);
        std::vector<int> rowsLeft;
        FillThreeSheets(file.Book(), [&file, &rowsLeft](const Worksheet& sheet) {
            // The sheet is written out at this point, so the row count taken next shows what is
            // left in memory.
            file.Book().FinishSheet(sheet);
            rowsLeft.push_back(sheet.RowCount());
        });
        file.Save();
        // The workbook holds no cells of a written sheet.
        EXPECT_EQ(rowsLeft, (std::vector<int>{0, 0, 0}));

        const QByteArray made = ReadFile(inPieces);
        const QByteArray expected = ReadFile(whole);
        if (kind == WorkbookKind::Xls) {
            EXPECT_TRUE(made == expected);
        } else {
            const ZipReader reader = ZipReader::FromBytes(made);
            const ZipReader expectedReader = ZipReader::FromBytes(expected);
            // Stops the test on a difference, since the parts are then looked up by name in both
            // packages.
            ASSERT_EQ(reader.Names(), expectedReader.Names());
            for (const QString& name : reader.Names()) {
                // It tells when it was made.
                if (name != u"docProps/core.xml") {
                    EXPECT_TRUE(reader.Read(name) == expectedReader.Read(name)) << name.toStdString();
                }
            }
        }

        const LoadedWorkbook loaded = LoadWorkbook(inPieces);
        ASSERT_EQ(loaded.sheets.size(), 3U);
        EXPECT_EQ(loaded.sheets[0].Name(), u"封面"_s);
        EXPECT_EQ(loaded.sheets[0].Text(0, 2), u"示例公路"_s);
        const SheetGrid& second = loaded.sheets[1];
        EXPECT_EQ(second.Name(), u"第1至1024页"_s);
        EXPECT_EQ(second.RowCount(), 20'000);
        EXPECT_EQ(second.Text(19'999, 0), u"清单399"_s);
        EXPECT_EQ(second.Text(19'999, 1), u"24998.75"_s);
        EXPECT_EQ(second.Text(19'999, 3), u"示例公路"_s);
        EXPECT_EQ(loaded.sheets[2].Name(), u"第1025至1030页"_s);
        EXPECT_EQ(loaded.sheets[2].Text(2, 1), u"工程名称"_s);
        EXPECT_EQ(loaded.sheets[2].Text(3, 1), u"5"_s);
    }
}

TEST(Workbook, AWorkbookWrittenAsItIsFilledIsWrittenWholeOrNotAtAll)
{
    const TemporaryHome home;
    const QString path = home.WriteHomeFile(u"report.xls"_s, "old");
    // Lists the whole folder, so a temporary file left next to the report would show up.
    const auto folderHolds = [&home] { return QDir(home.HomePath()).entryList(QDir::Files); };
    {
        // The second sheet is more than the format holds: filling stops there, with the reason.
        WorkbookFile file(path, WorkbookKind::Xls);
        Workbook& book = file.Book();
        book.FinishSheet(book.AddSheet(u"甲"_s));
        Worksheet& tooLong = book.AddSheet(u"乙"_s);
        // Rows count from zero, so this index is the first one too many.
        tooLong.SetCell(kXlsMaxRows, 0, 1.0);
        try {
            book.FinishSheet(tooLong);
            ADD_FAILURE() << "a sheet too long for the format was taken";
        } catch (const Error& error) {
            EXPECT_TRUE(error.Message().contains(u"工作表“乙”超出了 .xls 文件的容量"));
        }
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(folderHolds(), QStringList{u"report.xls"_s});

    // The disk fails once the file is written: it is not taken, and the old one stays.
    for (const WorkbookKind kind : {WorkbookKind::Xlsx, WorkbookKind::Xls}) {
        // The kind is passed in and not taken from the path, so both formats can use the same .xls
        // name.
        WorkbookFile file(path, kind);
        Workbook& book = file.Book();
        for (int sheet = 0; sheet < 3; ++sheet) {
            Worksheet& filled = book.AddSheet({});
            filled.SetCell(sheet, 0, u"第%1页"_s.arg(sheet + 1));
            book.FinishSheet(filled);
        }
        // Must be alive while Save runs. It cuts the newly written file to 100 bytes just as the
        // step that verifies it begins.
        const ReplaceObserver failing([](ReplaceStep step, const QString&, const QString& sibling) {
            if (step == ReplaceStep::Verify)
                QFile(sibling).resize(100);
        });
        EXPECT_THROW(file.Save(), FileError);
        EXPECT_EQ(ReadFile(path), "old");
        // `file` still exists here, so Save itself must have removed the rejected file, not the
        // destructor.
        EXPECT_EQ(folderHolds(), QStringList{u"report.xls"_s});
    }
}

} // namespace

} // namespace kovalt
