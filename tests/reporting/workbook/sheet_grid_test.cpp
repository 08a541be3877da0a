/*
 * Loads workbooks through LoadWorkbook and checks what the resulting SheetGrid gives for rows,
 * cell counts and texts. The .xlsx inputs are mostly small packages put together from XML by
 * SheetPart and Package. The special .xls inputs start as the output of WriteXls, are split by
 * ReadXlsRecords, altered, and wrapped again by MakeCompoundFile. Since each sheet is found by its
 * offset in the stream, a change in the records' lengths has to be carried into those offsets. The
 * last test turns to refusals: the error's wording, and the memory spent before it is raised.
 */
#include "reporting/workbook/sheet_grid.h"

#include "platform/files.h"
#include "platform/zip.h"
#include "reporting/workbook/compound_file.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"
#include "reporting/workbook/workbook_reading.h"
#include "reporting/workbook/xls_writer.h"
#include "support/home_fixture.h"
#include "support/memory_growth.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace kovalt {
namespace {

constexpr char kWorkbookPart[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="清单" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// One target is relative to the folder of the workbook part and the other starts at the package
// root, so loading covers both ways of resolving a path.
constexpr char kRelationsPart[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="sharedStrings" Target="/xl/sharedStrings.xml"/></Relationships>)";

// The rows are pasted in as they stand, so callers pass XML that is already escaped.
QByteArray SheetPart(const QByteArray& rows)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

// The relations name the shared strings even when `shared` is empty and no such part is added, so
// a sheet without shared texts has to load although that target is absent.
QByteArray Package(const QByteArray& sheet, const QByteArray& shared = {})
{
    ZipWriter zip;
    zip.Add(u"xl/workbook.xml"_s, kWorkbookPart);
    zip.Add(u"xl/_rels/workbook.xml.rels"_s, kRelationsPart);
    zip.Add(u"xl/worksheets/sheet1.xml"_s, sheet);
    if (!shared.isEmpty())
        zip.Add(u"xl/sharedStrings.xml"_s, shared);
    return zip.ToBytes();
}

class SheetReading : public ::testing::Test
{
protected:
    QString Write(const QString& name, const QByteArray& bytes) { return m_home.WriteHomeFile(name, bytes); }
    SheetGrid LoadOnly(const QString& path)
    {
        LoadedWorkbook workbook = LoadWorkbook(path);
        EXPECT_EQ(workbook.sheets.size(), 1U);
        return std::move(workbook.sheets.front());
    }

    // GoogleTest builds a new fixture for each test, so files of the same name in two tests don't
    // meet.
    const TemporaryHome m_home;
};

TEST_F(SheetReading, WrittenWorkbookReadsBackInEitherFormat)
{
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet(u"清单"_s);
    sheet.SetCell(0, 1, u"清单 第200章 路基"_s);
    sheet.SetCell(3, 0, 101.0);
    sheet.SetCell(3, 2, 1234567.89);
    // The sum is 0.30000000000000004 as a double. The expected text "0.3" holds only if digits
    // beyond the fifteenth are dropped.
    sheet.SetCell(3, 3, 0.1 + 0.2);
    for (const auto& [name, kind] :
         {std::pair(u"a.xlsx"_s, WorkbookKind::Xlsx), std::pair(u"a.xls"_s, WorkbookKind::Xls)}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = m_home.HomePath(name);
        SaveWorkbook(workbook, path, kind);
        const SheetGrid grid = LoadOnly(path);
        EXPECT_EQ(grid.Name(), u"清单"_s);
        EXPECT_EQ(grid.RowCount(), 4);
        EXPECT_EQ(grid.Text(0, 1), u"清单 第200章 路基"_s);
        EXPECT_EQ(grid.CellCount(1), 0);
        EXPECT_EQ(grid.Text(3, 0), u"101"_s);
        EXPECT_EQ(grid.Text(3, 2), u"1234567.89"_s);
        EXPECT_EQ(grid.Text(3, 3), u"0.3"_s);
        // Column 9 lies past the row's cells and row 40 past the last row: reading outside the
        // grid gives an empty text, not an error.
        EXPECT_EQ(grid.Text(3, 9), QString());
        EXPECT_EQ(grid.Text(40, 0), QString());
    }
}

TEST_F(SheetReading, XlsxCellsTakeTheirPlacesValuesAndPlainText)
{
    // The second text is split into two runs, which are joined with the trailing space kept. The
    // phonetic hint in `rPh` also has a `t` element but must not get into the text.
    const QByteArray shared = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>挖方</t></si>
<si><r><t>挖</t></r><r><rPr><b/></rPr><t xml:space="preserve">土方 </t></r><rPh sb="0" eb="1"><t>ワ</t></rPh></si>
</sst>)";
    // Cells and rows without a reference follow the one before. In row 2, A2 and C2 give columns 0
    // and 2, so the next three cells fall on 3, 4 and 5. The unnumbered row comes after row 2 and
    // is thus index 2. In row 7 the empty value of B7 adds no cell, which leaves a count of 1.
    const QByteArray rows = R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="C2"><f>1+1</f><v>2</v></c>
<c t="inlineStr"><is><t>行内</t></is></c><c t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c t="b"><v>1</v></c></row>
<row><c t="s"><v>0</v></c><c r="B3"><v>12.50</v></c></row>
<row r="7"><c r="A7"><v>1E+21</v></c><c r="B7"><v></v></c></row>)";
    const SheetGrid grid = LoadOnly(Write(u"cells.xlsx"_s, Package(SheetPart(rows), shared)));
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.Text(0, 0), QString());
    EXPECT_EQ(grid.Text(1, 0), u"挖土方 "_s);
    EXPECT_EQ(grid.Text(1, 2), u"2"_s);
    EXPECT_EQ(grid.Text(1, 3), u"行内"_s);
    EXPECT_EQ(grid.Text(1, 4), u"ab"_s);
    EXPECT_EQ(grid.Text(1, 5), u"TRUE"_s);
    EXPECT_EQ(grid.Text(2, 0), u"挖方"_s);
    EXPECT_EQ(grid.Text(2, 1), u"12.5"_s);
    EXPECT_EQ(grid.CellCount(6), 1);
    EXPECT_EQ(grid.CellCount(3), 0);
}

TEST_F(SheetReading, LastCellOfTheLargestSheetIsHeldAlone)
{
    const SheetGrid grid =
        LoadOnly(Write(u"far.xlsx"_s, Package(SheetPart(R"(<row r="1048576"><c r="XFD1048576"><v>7</v></c></row>)"))));
    // Counts reach to the last filled place, not the number of filled cells: one cell in XFD,
    // index 16383, gives 16384. A grid that stored each place up to it would need 1048576 × 16384
    // of them.
    EXPECT_EQ(grid.RowCount(), 1048576);
    EXPECT_EQ(grid.CellCount(1048575), 16384);
    EXPECT_EQ(grid.Text(1048575, 16383), u"7"_s);
}

// The cells' records stay readable, so the refusal has to come from the added record alone. Sheet
// offsets grow by its 10 bytes: a sheet at 500 is then listed at 510.
QByteArray PasswordProtected(const QByteArray& xls)
{
    // The obfuscation record follows the workbook's first record, and the sheets move along by its length.
    constexpr int kSheetRecord = 0x85;
    const QByteArray obfuscation = QByteArray::fromHex("2f0006000000a1b2c3d4");
    QByteArray stream;
    bool first = true;
    // Taken by value, because the offset is overwritten inside the record's own content.
    for (XlsRecord record : ReadXlsRecords(xls)) {
        if (record.type == kSheetRecord)
            qToLittleEndian<qint32>(record.U32(0) + obfuscation.size(), record.content.data());
        QByteArray header(4, Qt::Uninitialized);
        qToLittleEndian<quint16>(record.type, header.data());
        qToLittleEndian<quint16>(record.content.size(), header.data() + 2);
        stream += header + record.content;
        if (std::exchange(first, false))
            stream += obfuscation;
    }
    return MakeCompoundFile(u"Workbook", stream);
}

/// The workbook's records, each replaced by what `change` gives for it, with the sheets' places moved along.
QByteArray WithRecords(const QByteArray& xls, const std::function<std::vector<XlsRecord>(const XlsRecord&)>& change)
{
    constexpr int kSheetRecord = 0x85;
    std::vector<XlsRecord> changed;
    // Old offset of each record to its new one. It is filled completely before an offset is
    // rewritten, because sheet records stand ahead of the sheets they point to. If a number record
    // of 4 + 14 bytes becomes one of 4 + 8, what follows moves back by 6.
    QHash<qsizetype, qsizetype> moved;
    qsizetype position = 0;
    for (const XlsRecord& record : ReadXlsRecords(xls)) {
        moved.insert(record.position, position);
        // `change` may return several records, or none to drop this one; the next record then
        // takes over its position.
        for (XlsRecord& replacement : change(record)) {
            position += 4 + replacement.content.size();
            changed.push_back(std::move(replacement));
        }
    }
    QByteArray stream;
    for (XlsRecord& record : changed) {
        if (record.type == kSheetRecord)
            qToLittleEndian<qint32>(moved.value(record.U32(0)), record.content.data());
        QByteArray header(4, Qt::Uninitialized);
        qToLittleEndian<quint16>(record.type, header.data());
        qToLittleEndian<quint16>(record.content.size(), header.data() + 2);
        stream += header + record.content;
    }
    return MakeCompoundFile(u"Workbook", stream);
}

TEST_F(SheetReading, XlsFormulasReadAsTheirLastResultsAndErrorsAsTheirTexts)
{
    constexpr int kNumberRecord = 0x0203, kFormulaRecord = 0x0006, kStringRecord = 0x0207, kBoolErrRecord = 0x0205;
    Workbook workbook;
    Worksheet& sheet = workbook.AddSheet(u"清单"_s);
    sheet.SetCell(0, 0, 4.0);
    for (int column = 1; column <= 4; ++column)
        sheet.SetCell(0, column, SheetFormula{u"SUM(A1)"_s, 2.5 * column});
    sheet.SetCell(1, 0, 6.0);
    sheet.SetCell(1, 1, 7.0);
    const QByteArray written = WriteXls(workbook);
    // The cached results as a spreadsheet program leaves them: a number, a text, a Boolean and an error; and two
    // values typed in as such.
    const QByteArray results[] = {{},
                                  QByteArray::fromHex("000000000000ffff"),
                                  QByteArray::fromHex("010001000000ffff"),
                                  QByteArray::fromHex("020017000000ffff")};
    const QByteArray xls = WithRecords(written, [&](const XlsRecord& record) -> std::vector<XlsRecord> {
        XlsRecord copy = record;
        if (record.type == kFormulaRecord && record.U16(2) > 1) {
            // The cached result is the eight bytes after row, column and cell format. Replacing
            // eight by eight keeps the record's length.
            copy.content.replace(6, 8, results[record.U16(2) - 1]);
            // A text doesn't fit in those eight bytes, so it comes in a record of its own, which
            // must follow its formula directly.
            if (record.U16(2) == 2)
                return {copy, {.type = kStringRecord, .content = QByteArray::fromHex("0200011663b965")}};
        }
        // Only the second row is changed; the 4 in A1 stays a number. The first six bytes are
        // kept, so the new record has the same place and cell format.
        if (record.type == kNumberRecord && record.U16(0) == 1) {
            const QByteArray place = record.content.left(6);
            return {
                {.type = kBoolErrRecord, .content = place + QByteArray::fromHex(record.U16(2) == 0 ? "0100" : "2a01")}};
        }
        return {copy};
    });
    const SheetGrid grid = LoadOnly(Write(u"formulas.xls"_s, xls));
    EXPECT_EQ(grid.Text(0, 0), u"4"_s);
    EXPECT_EQ(grid.Text(0, 1), u"2.5"_s);
    EXPECT_EQ(grid.Text(0, 2), u"挖方"_s);
    EXPECT_EQ(grid.Text(0, 3), u"TRUE"_s);
    EXPECT_EQ(grid.Text(0, 4), u"#REF!"_s);
    EXPECT_EQ(grid.Text(1, 0), u"TRUE"_s);
    EXPECT_EQ(grid.Text(1, 1), u"#N/A"_s);
}

TEST_F(SheetReading, WorkbooksAsLargeAsALargeSectionsRead)
{
    // The Excel block of a section of 100,000 bills holds 180 MB of sheet in 3.4 million cells. Smaller here, each
    // past one bound that used to refuse it: a sheet of more than 40 MiB that packs as figures and names do, and more
    // than a million cells.
    const auto sheetOf = [](int rows, int columns, const std::function<QByteArray(int, int)>& cell) {
        QByteArray part;
        for (int row = 0; row < rows; ++row) {
            part += "<row>";
            for (int column = 0; column < columns; ++column)
                part += cell(row, column);
            part += "</row>";
        }
        return SheetPart(part);
    };
    constexpr int kRows = 70'000;
    constexpr int kColumns = 4;
    // Each cell gets 128 hex digits of its own. With 37 bytes of markup that makes 165 bytes, and
    // 280,000 cells come to about 46 million, above the 41,943,040 asserted below. The digits
    // hardly repeat, so the part doesn't shrink as the spaces in the bomb below do.
    const QByteArray large = sheetOf(kRows, kColumns, [](int row, int column) {
        const QByteArray name =
            QCryptographicHash::hash(QByteArray::number(row * kColumns + column), QCryptographicHash::Sha512).toHex();
        return "<c t=\"inlineStr\"><is><t>" + name + "</t></is></c>";
    });
    ASSERT_GT(large.size(), qsizetype{40} << 20);
    // Four columns make 1,040,000 cells.
    constexpr int kManyRows = 260'000;
    const QByteArray many = sheetOf(kManyRows, kColumns,
                                    [](int, int column) { return "<c><v>" + QByteArray::number(column) + "</v></c>"; });

    const SheetGrid wide = LoadOnly(Write(u"large.xlsx"_s, Package(large)));
    EXPECT_EQ(wide.RowCount(), kRows);
    EXPECT_EQ(wide.Text(kRows - 1, kColumns - 1).size(), 128);
    const SheetGrid tall = LoadOnly(Write(u"many.xlsx"_s, Package(many)));
    EXPECT_EQ(tall.RowCount(), kManyRows);
    EXPECT_EQ(tall.Text(kManyRows - 1, kColumns - 1), u"3"_s);
}

TEST_F(SheetReading, BadFilesGiveOneMessage)
{
    Workbook workbook;
    workbook.AddSheet(u"清单"_s).SetCell(0, 0, u"层次"_s);
    const QString good = m_home.HomePath(u"good.xlsx"_s);
    SaveWorkbook(workbook, good, WorkbookKind::Xlsx);
    const QByteArray xlsx = ReadFile(good);
    QByteArray random(4096, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run.
    QRandomGenerator(22).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    // This is the signature of a compound file. With it the noise is taken for an .xls and
    // reported as damaged, while the plain text below is reported as no Excel file.
    random.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    // Spaces inside a cell's value unpack a thousandfold.
    const QByteArray bomb = Package(SheetPart("<row><c><v>" + QByteArray(48 << 20, ' ') + "1</v></c></row>"));
    // Two cells declare the whole sheet, which the .xls library would hold cell by cell.
    Workbook wide;
    Worksheet& wideSheet = wide.AddSheet(u"清单"_s);
    wideSheet.SetCell(0, 0, u"层次"_s);
    // The last cell of an .xls sheet, so the declared area is 65536 × 256 = 16,777,216 cells.
    wideSheet.SetCell(65535, 255, 7.0);

    const struct
    {
        QString name;
        QByteArray bytes;
        // A part of the message that tells this refusal from the others; the message must hold the
        // file's name as well.
        QString reason;
    } cases[] = {
        {u"truncated.xlsx"_s, xlsx.left(xlsx.size() / 2), u"损坏"_s},
        {u"random.xls"_s, random, u"损坏"_s},
        {u"text.xls"_s, "编号,名称\n101,总则\n", u"不是有效的Excel文件"_s},
        {u"protected.xls"_s, PasswordProtected(WriteXls(workbook)), u"密码"_s},
        // The library reads past its buffer on this one, which a fuzz target found: the process that it harms is a
        // child that does nothing else.
        {u"overrun.xls"_s, ReadFile(KOVALT_FUZZ_CORPUS "/xls/record-overruns-its-buffer.xls"), u"损坏"_s},
        {u"bomb.xlsx"_s, bomb, u"过大"_s},
        {u"row0.xlsx"_s, Package(SheetPart("<row r=\"0\"><c><v>1</v></c></row>")), u"损坏"_s},
        {u"wide.xls"_s, WriteXls(wide), u"过多"_s},
    };
    // Holding the wide sheet cell by cell would break this limit: at only 16 bytes a cell it takes
    // 268 MB.
    constexpr double kMaxGrowthMb = 100;
    for (const auto& [name, bytes, reason] : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString path = Write(name, bytes);
        // Created after the input is built and written, so that the measured growth is that of
        // loading.
        const PeakMemoryGrowth memory;
        try {
            LoadWorkbook(path);
            // Reached only if loading didn't throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "read";
        } catch (const FileError& error) {
            EXPECT_TRUE(error.Message().contains(name) && error.Message().contains(reason))
                << error.Message().toStdString();
        }
        if constexpr (PeakMemoryGrowth::kTellsTheProgramsNeed) {
            EXPECT_LT(memory.Megabytes(), kMaxGrowthMb);
        }
    }
}

} // namespace
} // namespace kovalt
