#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xls_cells.h"
#include "reporting/workbook/sheet_grid.h"
#include "reporting/workbook/xlsx_reader.h"

#include <QFile>
#include <QFileInfo>

namespace kovalt {
namespace {

// The widest sheet that the program writes and reads back is the Excel block of a section: 16 columns, of which a
// bill or a ration row fills about 7 in some 370 bytes of sheet, packed about 9 to 1. The block of a section of
// 100,000 bills, the most a section holds, is 500,000 rows: 184 MB of sheet and 3.4 million filled cells.
constexpr int kXlsxRows = 1 << 20;
constexpr int kWidestSheetColumns = 16;
// A part of up to 40 MiB is taken at any ratio, as far as a long remark of one letter can pack. Past it, no part may
// pack better than 50 to 1, five times what a block packs, nor exceed 512 MiB: 1.39 times a block that fills every row
// an .xlsx sheet has, and 2.9 times the block of the largest section.
constexpr ZipEntryBounds kPartBounds{
    .most = qsizetype{512} << 20, .atAnyRatio = qsizetype{40} << 20, .highestRatio = 50};
// Every row an .xlsx sheet has, filled in every column of the block: 2.4 times a block that fills every row, and five
// times the block of the largest section.
constexpr qsizetype kMaxXlsxCells = qsizetype{kXlsxRows} * kWidestSheetColumns;
// An .xls sheet holds 65,536 rows, and so some 450,000 filled cells of a block.
constexpr qsizetype kMaxXlsCells = 1'000'000;

constexpr QByteArrayView kZipMagic("PK\x03\x04", 4);
constexpr QByteArrayView kCompoundMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

QByteArray Head(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(u"无法打开文件“%1”。"_s.arg(path));
    return file.read(kCompoundMagic.size());
}

std::vector<SheetGrid> FromXls(const QString& path)
{
    std::vector<SheetGrid> grids;
    for (XlsSheet& sheet : ReadXlsSheets(path, {.maxSheets = kMaxReadSheets, .maxCells = kMaxXlsCells})) {
        SheetGrid& grid = grids.emplace_back(sheet.name);
        for (XlsCell& cell : sheet.cells) {
            QString text = std::holds_alternative<double>(cell.value) ? FloatToStr(std::get<double>(cell.value))
                                                                      : std::move(std::get<QString>(cell.value));
            grid.Add(cell.row, cell.column, std::move(text));
        }
        sheet.cells = {};
        grid.Finish();
    }
    return grids;
}

} // namespace

LoadedWorkbook LoadWorkbook(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile())
        throw FileError(u"找不到文件“%1”。"_s.arg(path));
    const QByteArray head = Head(path);
    if (head.startsWith(kCompoundMagic))
        return {FromXls(path)};
    if (!head.startsWith(kZipMagic))
        throw FileError(u"“%1”不是有效的Excel文件。"_s.arg(name));
    try {
        return {ReadXlsxSheets(ReadFile(path), {.part = kPartBounds, .maxCells = kMaxXlsxCells})};
    } catch (const FileError&) {
        throw FileError(u"“%1”不是有效的Excel文件，或文件已损坏。"_s.arg(name));
    } catch (const Error& error) {
        throw FileError(u"无法读取“%1”：%2"_s.arg(name, error.Message()));
    }
}

} // namespace kovalt
