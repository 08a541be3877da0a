/*
 * Writes a Worksheet as the XML of a worksheet part. WriteSheetPart calls the Add functions in
 * turn, each appending one element to a shared buffer, and AddRows empties that buffer into the
 * device as it grows. The order of the calls is the order the format prescribes for a worksheet's
 * children, so it cannot be changed freely. Cell texts are replaced by indexes from SharedTexts,
 * which the caller has to write as a part of its own afterwards.
 */
#include "reporting/workbook/xlsx_sheet.h"

#include "platform/errors.h"
#include "platform/strings.h"
#include "reporting/workbook/shared_texts.h"
#include "reporting/workbook/worksheet.h"
#include "reporting/workbook/xlsx_parts.h"

#include <QIODevice>
#include <QLocale>

#include <algorithm>

namespace kovalt::xlsx {

namespace {

QByteArray Real(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// Takes positions from zero: row 4, column 1 gives "B5".
QByteArray Reference(int row, int column)
{
    return ColumnLetters(column).toLatin1() + QByteArray::number(row + 1);
}

void AddColumns(QByteArray& xml, const Worksheet& sheet)
{
    // The format does not allow a `cols` element without a child.
    if (sheet.ColumnWidths().empty())
        return;
    xml += "<cols>";
    for (const auto& [column, width] : sheet.ColumnWidths()) {
        const QByteArray number = QByteArray::number(column + 1);
        xml += R"(<col min=")" + number + R"(" max=")" + number + R"(" width=")" + Real(width);
        // Width 0 stands for a hidden column. Column 2 with that width becomes min="3" max="3"
        // width="0" hidden="1".
        xml += width == 0 ? R"(" hidden="1" customWidth="1"/>)" : R"(" customWidth="1"/>)";
    }
    xml += "</cols>";
}

void AddCell(QByteArray& xml, const QByteArray& letters, const QByteArray& row, const SheetCell& cell,
             SharedTexts& texts)
{
    // An empty cell is left out only in format 0. With another format it is still written, as a
    // bare `<c r="B5" s="3"/>`, or its formatting would be lost.
    if (cell.format == 0 && std::holds_alternative<std::monostate>(cell.value))
        return;
    xml.append(R"(<c r=")").append(letters).append(row).append(R"(" s=")").append(QByteArray::number(cell.format));
    if (const auto* text = std::get_if<QString>(&cell.value))
        xml.append(R"(" t="s"><v>)").append(QByteArray::number(texts.Use(*text))).append("</v></c>");
    else if (const auto* number = std::get_if<double>(&cell.value))
        xml.append(R"("><v>)").append(Real(*number)).append("</v></c>");
    else if (const auto* formula = std::get_if<SheetFormula>(&cell.value))
        xml.append(R"("><f>)")
            .append(formula->text.toHtmlEscaped().toUtf8())
            .append("</f><v>")
            .append(Real(formula->cached))
            .append("</v></c>");
    else
        xml.append(R"("/>)");
}

// Hands on what is held, once it is worth a write, so that a sheet's text is never held whole.
void Flush(QByteArray& xml, QIODevice& out, qsizetype atLeast = 0)
{
    if (xml.size() < atLeast)
        return;
    // A short write counts as a failure too, since the part would otherwise lack a piece in its
    // middle.
    if (out.write(xml) != xml.size())
        throw Error(u"无法写出工作表：%1"_s.arg(out.errorString()));
    xml.resize(0);
}

void AddRows(QByteArray& xml, QIODevice& out, const Worksheet& sheet, SharedTexts& texts)
{
    constexpr qsizetype kWrittenAt = 1 << 20;
    // Column letters are worked out once for the sheet instead of once per cell. They are indexed
    // by cell position below, so no row may hold more cells than ColumnCount().
    std::vector<QByteArray> letters;
    for (int column = 0; column < sheet.ColumnCount(); ++column)
        letters.push_back(ColumnLetters(column).toLatin1());

    xml += "<sheetData>";
    int count = 0;
    for (const SheetRow& row : sheet.Rows()) {
        // Looked at between rows, so the buffer can pass the mark of 1 MiB by as much as one row.
        Flush(xml, out, kWrittenAt);
        const QByteArray number = QByteArray::number(++count);
        xml += R"(<row r=")" + number + '"';
        if (row.height)
            xml += R"( ht=")" + Real(*row.height) + R"(" customHeight="1")";
        // An unset height compares unequal to 0.0, so only a row explicitly given height 0 is
        // hidden.
        xml += row.height == 0.0 ? R"( hidden="1">)" : ">";
        for (size_t column = 0; column < row.cells.size(); ++column)
            AddCell(xml, letters[column], number, row.cells[column], texts);
        xml += "</row>";
    }
    xml += "</sheetData>";
}

void AddMerges(QByteArray& xml, const std::vector<SheetRange>& merges)
{
    if (merges.empty())
        return;
    xml += R"(<mergeCells count=")" + QByteArray::number(std::ssize(merges)) + R"(">)";
    for (const SheetRange& range : merges) {
        // Both corners belong to the range: rows 0 to 1 and columns 0 to 2 give "A1:C2".
        xml += R"(<mergeCell ref=")" + Reference(range.firstRow, range.firstColumn) + ':' +
               Reference(range.lastRow, range.lastColumn) + R"("/>)";
    }
    xml += "</mergeCells>";
}

void AddPageSetup(QByteArray& xml, const SheetPageSetup& setup)
{
    // The format takes margins in inches, and the values go out unconverted.
    xml += R"(<pageMargins left=")" + Real(setup.left) + R"(" right=")" + Real(setup.right) + R"(" top=")" +
           Real(setup.top) + R"(" bottom=")" + Real(setup.bottom) + R"(" header="0" footer="0"/><pageSetup)";
    if (setup.paperCode != 0)
        xml += R"( paperSize=")" + QByteArray::number(setup.paperCode) + '"';
    // A fitToHeight of 0 lets the pages run on downwards as needed. The fit takes effect only with
    // the fitToPage flag that WriteSheetPart sets near the start of the part.
    xml += R"( fitToWidth=")" + QByteArray::number(setup.fitToWidth) + R"(" fitToHeight="0" orientation=")";
    xml += setup.landscape ? "landscape" : "portrait";
    xml += R"("/><headerFooter alignWithMargins="0"/>)";
}

void AddRowBreaks(QByteArray& xml, const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    const QByteArray count = QByteArray::number(std::ssize(rows));
    xml += R"(<rowBreaks count=")" + count + R"(" manualBreakCount=")" + count + R"(">)";
    // The id is written as it stands, without the step to counting from one: 20 breaks below the
    // twentieth row, so row 20 from zero opens the new page.
    for (const int row : rows)
        xml += R"(<brk id=")" + QByteArray::number(row) + R"(" max="16383" man="1"/>)";
    xml += "</rowBreaks>";
}

} // namespace

void WriteSheetPart(const Worksheet& sheet, bool selected, SharedTexts& texts, QIODevice& out)
{
    QByteArray xml = SpreadsheetPartStart("worksheet");
    if (sheet.PageSetup().fitToWidth)
        xml += R"(<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>)";
    // An empty sheet would give -1 for its last row and column; the lower bound makes its range
    // A1:A1. Three rows by two columns give A1:B3.
    xml += R"(<dimension ref="A1:)" +
           Reference(std::max(0, sheet.RowCount() - 1), std::max(0, sheet.ColumnCount() - 1)) + R"("/><sheetViews>)";
    xml += selected ? R"(<sheetView tabSelected="1" workbookViewId="0">)" : R"(<sheetView workbookViewId="0">)";
    xml += R"(<selection sqref="A1:A1"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight="13.5"/>)";
    AddColumns(xml, sheet);
    AddRows(xml, out, sheet, texts);
    AddMerges(xml, sheet.Merges());
    AddPageSetup(xml, sheet.PageSetup());
    AddRowBreaks(xml, sheet.RowBreaks());
    xml += "</worksheet>";
    // Writes whatever is left, however small, including all that follows the last row.
    Flush(xml, out);
}

} // namespace kovalt::xlsx
