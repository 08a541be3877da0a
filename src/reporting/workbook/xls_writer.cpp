/*
 * Turns worksheets into the BIFF records of an .xls file, one byte block per sheet, and puts the
 * workbook's own records in front. AddSheet makes a sheet's block at once and enters its texts in
 * m_texts, so that the sheets share one numbering of texts. Save and ToBytes then call
 * PrependGlobals, which needs the complete text table and the size of every block, so the sheets
 * must all have been added by then, in the workbook's order. Cells refer to formats by number, and
 * AddFormats writes the format records in the order that numbering expects.
 */
#include "reporting/workbook/xls_writer.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "reporting/workbook/biff_records.h"
#include "reporting/workbook/compound_file.h"
#include "reporting/workbook/shared_texts.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/xls_formula.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace kovalt {

namespace {

constexpr int kMaxColumns = 256;
constexpr QStringView kStreamName = u"Workbook";
constexpr size_t kMaxFormats = 4000;
constexpr int kMaxFonts = 500;
// A full record takes 2 + 1026 * 8 = 8,210 bytes, within the 8,224 that BIFF8 allows for one
// record's data.
constexpr size_t kMergesPerRecord = 1026;
constexpr int kRowsPerBlock = 32;

// The format table begins with 15 built-in styles; the font table with four defaults and no number 4. Numbers below
// 164 are the spreadsheet's own number formats.
constexpr int kFirstCellFormat = 15;
constexpr int kDefaultFonts = 4;
constexpr int kFirstOwnNumberFormat = 164;

constexpr int kTwipsPerPoint = 20;
constexpr int kDefaultRowTwips = 285;
constexpr int kUnitsPerDigit = 256;
constexpr int kChineseCharset = 134;
constexpr int kWideCharacters = 1;
constexpr int kBlack = 8;

enum class Substream { Globals = 0x0005, Sheet = 0x0010 };

int Nearest(double value)
{
    return static_cast<int>(std::lrint(value));
}

void AddBeginning(BiffStream& stream, Substream kind)
{
    stream.Add(BiffRecord::BeginOfFile,
               PackedBytes().U16(0x0600).U16(static_cast<int>(kind)).U16(0x0DBB).U16(0x07CC).U32(0).U32(6));
}

PackedBytes FontRecord(const SheetFont& font)
{
    constexpr int kItalic = 0x2, kStrikeOut = 0x8, kAutomaticColor = 0x7FFF;
    PackedBytes record;
    record.U16(font.size * kTwipsPerPoint).U16((font.italic ? kItalic : 0) | (font.strikeOut ? kStrikeOut : 0));
    record.U16(kAutomaticColor).U16(font.bold ? 700 : 400).U16(0).U8(font.underline ? 1 : 0);
    record.U8(0).U8(kChineseCharset).U8(0).Raw(BiffShortText(QStringView(font.name).left(31)));
    return record;
}

int LineStyle(SheetLine line)
{
    // Indexed by the value of SheetLine, so the order must follow its enumerators. A thick line is
    // 5 because BIFF has dashed and dotted lines at 3 and 4.
    constexpr int kStyles[] = {0, 1, 2, 5};
    return kStyles[static_cast<int>(line)];
}

// The workbook's palette, which holds the colours from index 8 on; 0xRRGGBB.
constexpr int kPalette[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                            0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
                            0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
                            0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
                            0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
                            0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
                            0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

/// The palette's colour nearest to the line's.
int LineColor(SheetLine line, int rgb)
{
    if (line == SheetLine::None)
        return 0;
    // Squared distance over red, green and blue. Among equals the first entry wins, so 0x0000FF
    // gives position 4 and index 8 + 4 = 12, though the palette holds the same blue again further
    // on.
    const auto distance = [rgb](int color) {
        const auto channel = [&](int shift) { return (color >> shift & 0xFF) - (rgb >> shift & 0xFF); };
        return channel(16) * channel(16) + channel(8) * channel(8) + channel(0) * channel(0);
    };
    const auto nearest = std::ranges::min_element(kPalette, {}, distance);
    return kBlack + static_cast<int>(nearest - std::begin(kPalette));
}

enum class FormatRole { Style, Cell };

PackedBytes NumberFormatRecord(int id, const QString& code)
{
    return PackedBytes().U16(id).U16(static_cast<int>(code.size())).U8(kWideCharacters).Utf16(code);
}

/// Number is 0 for numbers as they are.
PackedBytes FormatRecord(const SheetFormat& format, int font, int number, FormatRole role)
{
    constexpr int kLockedCell = 0x0001, kLockedStyle = 0xFFF5, kWrap = 0x08, kShrink = 0x10;
    constexpr int kOwnNumberFormat = 0x04, kOwnFontAlignmentAndBorder = 0x38, kDefaultFill = 0x20C0;
    const SheetBorder& border = format.border;
    const bool cell = role == FormatRole::Cell;

    PackedBytes record;
    record.U16(font).U16(number).U16(cell ? kLockedCell : kLockedStyle);
    // Horizontal alignment sits in the low bits, wrapping in bit 3 and vertical alignment from bit
    // 4 on: centred both ways with wrapping is 2 | 8 | 1 << 4 = 0x1A.
    record.U8(static_cast<int>(format.horizontal) | (format.wrap ? kWrap : 0) | static_cast<int>(format.vertical) << 4);
    record.U8(static_cast<int>(format.rotation)).U8(format.shrink && !format.wrap ? kShrink : 0);
    record.U8(cell ? kOwnFontAlignmentAndBorder | (number != 0 ? kOwnNumberFormat : 0) : 0);
    record.U16(LineStyle(border.left) | LineStyle(border.right) << 4 | LineStyle(border.top) << 8 |
               LineStyle(border.bottom) << 12);
    // Colours take seven bits, enough for the highest index, 8 + 55 = 63. Black on both sides is 8
    // | 8 << 7 = 0x408.
    record.U16(LineColor(border.left, border.leftColor) | LineColor(border.right, border.rightColor) << 7);
    record.U32(LineColor(border.top, border.topColor) | LineColor(border.bottom, border.bottomColor) << 7);
    record.U16(kDefaultFill);
    return record;
}

void AddFormats(BiffStream& stream, const std::vector<SheetFormat>& formats)
{
    NumberedSet<SheetFont> fonts;
    NumberedSet<QString> numberFormats;
    // A first pass collects fonts and number formats, because their records must come before the
    // format records that refer to them by number.
    for (const SheetFormat& format : formats) {
        fonts.Add(format.font);
        if (!format.numberFormat.isEmpty())
            numberFormats.Add(format.numberFormat);
    }
    if (formats.size() > kMaxFormats || fonts.Count() > kMaxFonts)
        throw Error(u"单元格格式过多，超出了 .xls 文件的容量。"_s);

    for (int copy = 1; copy < kDefaultFonts; ++copy)
        stream.Add(BiffRecord::Font, FontRecord({}));
    for (const SheetFont& font : fonts.Values())
        stream.Add(BiffRecord::Font, FontRecord(font));
    for (int index = 0; index < numberFormats.Count(); ++index)
        stream.Add(BiffRecord::NumberFormat,
                   NumberFormatRecord(kFirstOwnNumberFormat + index, numberFormats.Values()[index]));

    // Fifteen style records fill numbers 0 to 14, so format n of a cell lands at 15 + n, the
    // number AddCells writes.
    for (int style = 0; style < kFirstCellFormat; ++style)
        stream.Add(BiffRecord::Format, FormatRecord({}, 0, 0, FormatRole::Style));
    for (const SheetFormat& format : formats) {
        const int font = fonts.Add(format.font);
        const int number =
            format.numberFormat.isEmpty() ? 0 : kFirstOwnNumberFormat + numberFormats.Add(format.numberFormat);
        // Font 0 uses record 0, a default SheetFont, so the first format of the workbook must have
        // the default font. Three defaults and font 0 itself take records 0 to 3, and since number
        // 4 is skipped, font 1 is number 4 + 1 = 5.
        stream.Add(BiffRecord::Format,
                   FormatRecord(format, font == 0 ? 0 : kDefaultFonts + font, number, FormatRole::Cell));
    }
    stream.Add(BiffRecord::Style, PackedBytes().U16(0x8000).U8(0).U8(0xFF)); // the built-in normal style
}

void AddPageSetup(BiffStream& stream, const Worksheet& sheet)
{
    if (!sheet.RowBreaks().empty()) {
        PackedBytes breaks;
        breaks.U16(static_cast<int>(sheet.RowBreaks().size()));
        // A break names the columns it spans, here the full width from 0 to 255. At 6 bytes a
        // break, kMaxRowBreaks of them fit into one record.
        for (const int row : sheet.RowBreaks())
            breaks.U16(row).U16(0).U16(kMaxColumns - 1);
        stream.Add(BiffRecord::HorizontalPageBreaks, breaks);
    }

    constexpr int kPortrait = 0x2, kResolution = 300;
    const SheetPageSetup& setup = sheet.PageSetup();
    stream.Add(BiffRecord::LeftMargin, PackedBytes().Real(setup.left));
    stream.Add(BiffRecord::RightMargin, PackedBytes().Real(setup.right));
    stream.Add(BiffRecord::TopMargin, PackedBytes().Real(setup.top));
    stream.Add(BiffRecord::BottomMargin, PackedBytes().Real(setup.bottom));
    PackedBytes record;
    // Pages across is 1 when fitting to width, and pages down is 0, meaning as many as needed.
    // These two take effect through kFitToPages, which SheetSubstream sets from the same flag.
    record.U16(setup.paperCode).U16(100).U16(1).U16(setup.fitToWidth).U16(0); // scale, first page, pages across and
                                                                              // down
    record.U16(setup.landscape ? 0 : kPortrait).U16(kResolution).U16(kResolution).Real(0).Real(0).U16(1);
    stream.Add(BiffRecord::PageSetup, record);
}

void AddColumns(BiffStream& stream, const Worksheet& sheet)
{
    stream.Add(BiffRecord::DefaultColumnWidth, PackedBytes().U16(8));
    for (const auto& [column, width] : sheet.ColumnWidths()) {
        // The map is sorted by column, so the rest lie beyond the limit too.
        if (column >= kMaxColumns)
            break;
        PackedBytes record;
        // First and last column are the same, so a record covers one column. A width of 8.5 digits
        // is 8.5 * 256 = 2,176 units.
        record.U16(column).U16(column).U16(Nearest(width * kUnitsPerDigit)).U16(kFirstCellFormat);
        stream.Add(BiffRecord::ColumnInfo, record.U16(width == 0 ? 1 : 0).U16(0));
    }
}

PackedBytes RowRecord(int index, const SheetRow& row)
{
    constexpr int kHidden = 0x20, kOwnHeight = 0x40, kAlways = 0x100;
    // An unset height compares unequal to 0.0, so such a row stays visible with the default
    // height.
    const bool hidden = row.height == 0.0;
    PackedBytes record;
    record.U16(index).U16(0).U16(static_cast<int>(row.cells.size()));
    // 20 points become 400 twips. A hidden row gets the default height here; the kHidden flag is
    // what hides it.
    record.U16(row.height && !hidden ? Nearest(*row.height * kTwipsPerPoint) : kDefaultRowTwips).U32(0);
    record.U16(kAlways | (row.height ? kOwnHeight : 0) | (hidden ? kHidden : 0)).U16(kFirstCellFormat);
    return record;
}

void AddCells(BiffStream& stream, int row, const std::vector<SheetCell>& cells, SharedTexts& texts)
{
    for (int column = 0; column < std::ssize(cells); ++column) {
        const SheetCell& cell = cells[column];
        PackedBytes record;
        record.U16(row).U16(column).U16(kFirstCellFormat + cell.format);
        // An empty text is a blank cell: some readers give up on a workbook whose string table holds one.
        if (const auto* text = std::get_if<QString>(&cell.value); text && !text->isEmpty()) {
            // The cell holds a number into the shared table, so the texts passed here must be the
            // ones PrependGlobals writes out.
            stream.Add(BiffRecord::SharedStringCell, record.U32(texts.Use(*text)));
        } else if (const auto* number = std::get_if<double>(&cell.value)) {
            stream.Add(BiffRecord::NumberCell, record.Real(*number));
        } else if (const auto* formula = std::get_if<SheetFormula>(&cell.value)) {
            constexpr int kCalculateOnLoad = 0x0002;
            // Throws for a formula outside the compiler's small grammar, which makes AddSheet fail
            // for the whole sheet.
            const QByteArray tokens = CompileXlsFormula(formula->text);
            record.Real(formula->cached).U16(kCalculateOnLoad).U32(0).U16(static_cast<int>(tokens.size()));
            stream.Add(BiffRecord::Formula, record.Raw(tokens));
        } else if (cell.format != 0) {
            // A blank cell needs a record where it has a format, such as a border inside a merged
            // block; with format 0 it is left out.
            stream.Add(BiffRecord::BlankCell, record);
        }
    }
}

void AddMerges(BiffStream& stream, const std::vector<SheetRange>& merges)
{
    for (size_t first = 0; first < merges.size(); first += kMergesPerRecord) {
        const size_t count = std::min(kMergesPerRecord, merges.size() - first);
        PackedBytes record;
        record.U16(static_cast<int>(count));
        for (const SheetRange& range : std::span(merges).subspan(first, count))
            record.U16(range.firstRow).U16(range.lastRow).U16(range.firstColumn).U16(range.lastColumn);
        stream.Add(BiffRecord::MergedCells, record);
    }
}

QByteArray SheetSubstream(const Worksheet& sheet, bool selected, SharedTexts& texts)
{
    constexpr int kUsualOptions = 0x04C1, kFitToPages = 0x0100;
    constexpr int kUsualView = 0x00B6, kSelectedAndShown = 0x0600, kAutomaticGridColor = 64;

    BiffStream stream;
    AddBeginning(stream, Substream::Sheet);
    stream.Add(BiffRecord::DefaultRowHeight, PackedBytes().U16(0).U16(kDefaultRowTwips));
    stream.Add(BiffRecord::SheetOptions,
               PackedBytes().U16(kUsualOptions | (sheet.PageSetup().fitToWidth ? kFitToPages : 0)));
    AddPageSetup(stream, sheet);
    AddColumns(stream, sheet);
    // The ends are one past the last row and column, so an empty sheet gives 0 and 0.
    stream.Add(BiffRecord::Dimensions,
               PackedBytes().U32(0).U32(sheet.RowCount()).U16(0).U16(sheet.ColumnCount()).U16(0));
    for (int first = 0; first < sheet.RowCount(); first += kRowsPerBlock) {
        const int end = std::min(first + kRowsPerBlock, sheet.RowCount());
        // A block's row records precede the cells of those rows. 70 rows make the blocks 0-31,
        // 32-63 and 64-69.
        for (int row = first; row < end; ++row)
            stream.Add(BiffRecord::Row, RowRecord(row, sheet.Rows()[row]));
        for (int row = first; row < end; ++row)
            AddCells(stream, row, sheet.Rows()[row].cells, texts);
    }
    PackedBytes window;
    window.U16(kUsualView | (selected ? kSelectedAndShown : 0)).U32(0).U32(kAutomaticGridColor).Zeros(8);
    stream.Add(BiffRecord::SheetWindow, window);
    AddMerges(stream, sheet.Merges());
    stream.Add(BiffRecord::EndOfFile);
    return stream.Bytes();
}

QByteArray OpeningRecords(const Workbook& workbook)
{
    constexpr int kUtf16 = 1200, kScrollBarsAndTabs = 0x38;
    BiffStream stream;
    AddBeginning(stream, Substream::Globals);
    stream.Add(BiffRecord::CodePage, PackedBytes().U16(kUtf16));
    PackedBytes window;
    window.U16(360).U16(345).U16(14655).U16(8190).U16(kScrollBarsAndTabs).U16(0).U16(0).U16(1).U16(600);
    stream.Add(BiffRecord::WorkbookWindow, window);
    stream.Add(BiffRecord::DateMode, PackedBytes().U16(0));
    AddFormats(stream, workbook.Formats());
    return stream.Bytes();
}

// Position is where the first sheet starts in the stream; later ones follow by size, so 1000 with
// a first block of 500 bytes puts the second sheet at 1500. A position takes four bytes whatever
// its value, which lets PrependGlobals measure the list with position 0.
QByteArray SheetList(const Workbook& workbook, const std::vector<QByteArray>& substreams, qint64 position)
{
    BiffStream stream;
    for (size_t index = 0; index < substreams.size(); ++index) {
        const QByteArray name = BiffShortText(workbook.Sheets()[index].Name());
        stream.Add(BiffRecord::BoundSheet, PackedBytes().U32(position).U16(0).Raw(name));
        position += substreams[index].size();
    }
    return stream.Bytes();
}

} // namespace

void XlsWriter::AddSheet(const Worksheet& sheet)
{
    CheckSheetSize(sheet, kXlsMaxRows, kMaxColumns, u".xls");
    m_substreams.push_back(SheetSubstream(sheet, m_substreams.empty(), m_texts));
}

void XlsWriter::Save(const Workbook& workbook, const QString& fileName)
{
    PrependGlobals(workbook);
    ReplaceFileInPieces(fileName,
                        [this](const PieceSink& write) { WriteCompoundFile(kStreamName, m_substreams, write); });
}

QByteArray XlsWriter::ToBytes(const Workbook& workbook)
{
    PrependGlobals(workbook);
    return MakeCompoundFile(kStreamName, m_substreams);
}

// Works once per writer: it inserts a block into m_substreams, which afterwards no longer matches
// the sheets one to one. Save and ToBytes both call it, so a writer serves a single call of
// either.
void XlsWriter::PrependGlobals(const Workbook& workbook)
{
    RequireSheets(workbook);
    Q_ASSERT(m_substreams.size() == workbook.Sheets().size());
    BiffStream closing;
    closing.AddSharedStrings(m_texts.Texts(), m_texts.UseCount());
    closing.Add(BiffRecord::EndOfFile);

    // The list says where each sheet starts, which depends on the list's own length.
    QByteArray globals = OpeningRecords(workbook);
    // With 2,000 bytes of opening records, a list of 40 and a closing part of 500, the first sheet
    // starts at 2,540. The closing records are built before this because their size counts too.
    const qint64 firstSheet = globals.size() + SheetList(workbook, m_substreams, 0).size() + closing.Bytes().size();
    globals += SheetList(workbook, m_substreams, firstSheet) + closing.Bytes();
    m_substreams.insert(m_substreams.begin(), std::move(globals));
}

QByteArray WriteXls(const Workbook& workbook)
{
    return XlsWriter().BytesOfWhole(workbook);
}

} // namespace kovalt
