/*
 * Reads cell texts and typed numbers for the Excel importers, and tests or tidies the texts they
 * meet. Both forms of UnreadNumbers::Read end in ReadCellNumber, and a cell that fails is kept in
 * the object by sheet, row and column. Show turns what has gathered into one warning, so one
 * object has to serve a whole import and Show comes last. The free functions keep no state between
 * calls.
 */
#include "interchange/excel/excel_texts.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/figure_limits.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "reporting/workbook/sheet_grid.h"
#include "reporting/workbook/worksheet.h"

#include <QRegularExpression>
#include <QStringList>

#include <ranges>

namespace kovalt {
namespace {

/// The most cells that the message on unreadable numbers names one by one.
constexpr int kNamedCells = 20;

} // namespace

QString GetCellText(const SheetGrid& sheet, int row, int column)
{
    // An importer holds -1 for a column that its table does not have; such a column reads as an
    // empty cell here instead of reaching the sheet.
    return row < 0 || column < 0 ? QString() : sheet.Text(row, column);
}

QString TrimmedCellText(const SheetGrid& sheet, int row, int column)
{
    return row < 0 || column < 0 ? QString() : sheet.TrimmedText(row, column);
}

std::optional<double> ReadCellNumber(QStringView text)
{
    static const QRegularExpression grouped(uR"(^[+-]?[0-9]{1,3}(,[0-9]{3})+(\.[0-9]*)?$)"_s);
    const QStringView trimmed = text.trimmed();
    std::optional<Extended> value = TryStrToFloat(trimmed);
    // Commas go only after the pattern has matched, so "45,600.5" becomes 45600.5, while "4,56" is
    // not turned into 456.
    if (!value && grouped.match(trimmed).hasMatch())
        value = TryStrToFloat(trimmed.toString().remove(u','));
    return value ? std::optional(static_cast<double>(*value)) : std::nullopt;
}

std::optional<double> UnreadNumbers::Read(const SheetGrid& sheet, int row, int column)
{
    return Read(sheet, row, column, GetCellText(sheet, row, column));
}

std::optional<double> UnreadNumbers::Read(const SheetGrid& sheet, int row, int column, QStringView text)
{
    // Blank is no error and is not kept: "12/" gives 12 for its first half and nothing, without a
    // warning, for its second.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> number = ReadCellNumber(text);
    if (!number)
        m_places.push_back({sheet.Name(), row, column});
    return number;
}

std::optional<double> UnreadNumbers::ReadAmount(const SheetGrid& sheet, int row, int column)
{
    const std::optional<double> number = Read(sheet, row, column);
    if (!number || FitsAnAmount(*number))
        return number;
    m_tooLarge.push_back({sheet.Name(), row, column});
    return std::nullopt;
}

QString UnreadNumbers::Describe(const QString& heading, const std::vector<Place>& places)
{
    QStringList lines = {heading};
    // Places count from 0 and the message from 1: row 4 is shown as 5. With 25 places, 20 are
    // named and the closing line gives 25.
    for (const Place& place : places | std::views::take(kNamedCells))
        lines << u"工作表“%1”第%2行%3列"_s.arg(place.sheet).arg(place.row + 1).arg(ColumnLetters(place.column));
    if (places.size() > kNamedCells)
        lines << u"……共%1处"_s.arg(places.size());
    return lines.join(u'\n');
}

void UnreadNumbers::Show() const
{
    QStringList parts;
    if (!m_places.empty())
        parts << Describe(u"以下单元格中的内容不是数字，已按空白导入，请核对："_s, m_places);
    if (!m_tooLarge.empty())
        parts << Describe(u"以下单元格中的数值超出金额的范围，已按空白导入，请核对："_s, m_tooLarge);
    if (!parts.isEmpty())
        ShowWarningMessage(parts.join(u"\n\n"_s));
}

bool IsTotalRowName(QString name)
{
    // "清单 第100章合计  人民币" loses its blanks, then the currency, and so ends in 合计. The ending
    // decides: "合计金额" is no total.
    name.remove(u' ');
    if (name.endsWith(u"人民币"))
        name.chop(QStringView(u"人民币").size());
    return name.endsWith(u"合计") || name.endsWith(u"小计") || name.endsWith(u"总计");
}

bool IsClosingNote(const SheetGrid& sheet, int row)
{
    // The first filled cell decides alone, so a 备注 further right, such as a column heading, does
    // not end the list.
    for (int column = 0; column < sheet.CellCount(row); ++column) {
        const QString text = TrimmedCellText(sheet, row, column);
        if (!text.isEmpty())
            return text.startsWith(u"备注") || text.startsWith(u"注：") || text.startsWith(u"注:");
    }
    return false;
}

bool IsWholeNumber(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

void DeleteLineBreaks(QString& text)
{
    text.remove(u'\r');
    text.remove(u'\n');
}

QString DeleteBlanksAndBreaks(const QString& text)
{
    QString result = text;
    DeleteLineBreaks(result);
    result.remove(u' ');
    return result;
}

QString FormatAdjustText(const QString& text)
{
    static const QStringList kResourceCoefficients = {u"人工×"_s, u"材料×"_s, u"机械×"_s};
    const QString kRationCoefficient = u"定额×"_s;
    const auto isResourcePart = [&](const QString& part) {
        return std::ranges::any_of(kResourceCoefficients, [&](const QString& key) { return part.contains(key); });
    };
    if (!text.contains(kRationCoefficient) && !isResourcePart(text))
        return text;
    // "人工×1.2; 定额×0.9; 换; 机械×1.1" becomes "[定额×0.9]; 换; [人工×1.2, 机械×1.1]". A text without a
    // coefficient has already returned with its blanks.
    QString plain = text;
    plain.remove(u' ');
    QStringList parts;
    QStringList group;
    for (const QString& part : plain.split(u';')) {
        if (part.contains(kRationCoefficient))
            parts << u"["_s + part + u"]"_s;
        else if (isResourcePart(part))
            group << part;
        else
            parts << part;
    }
    if (!group.isEmpty())
        parts << u"["_s + group.join(u", "_s) + u"]"_s;
    return parts.join(u"; "_s);
}

} // namespace kovalt
