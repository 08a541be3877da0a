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

// A sheet of the largest project we know takes some ten megabytes unpacked; far more is a bomb, not a bill list.
constexpr qsizetype kMaxPartBytes = qsizetype{40} << 20;
constexpr qsizetype kMaxCells = 1'000'000;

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
    for (XlsSheet& sheet : ReadXlsSheets(path, {.maxSheets = kMaxReadSheets, .maxCells = kMaxCells})) {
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
        return {ReadXlsxSheets(ReadFile(path), {.maxPartBytes = kMaxPartBytes, .maxCells = kMaxCells})};
    } catch (const FileError&) {
        throw FileError(u"“%1”不是有效的Excel文件，或文件已损坏。"_s.arg(name));
    } catch (const Error& error) {
        throw FileError(u"无法读取“%1”：%2"_s.arg(name, error.Message()));
    }
}

} // namespace kovalt
