#include "interchange/excel/excel_texts.h"

#include "platform/number_format.h"
#include "platform/strings.h"
#include "reporting/workbook/sheet_grid.h"

#include <QStringList>

namespace kovalt {

QString GetCellText(const SheetGrid& sheet, int row, int column)
{
    if (row < 0 || column < 0)
        return {};
    QString text = sheet.Text(row, column);
    text.remove(QChar::Null);
    return text;
}

QString TrimmedCellText(const SheetGrid& sheet, int row, int column)
{
    return GetCellText(sheet, row, column).trimmed();
}

double CellNumber(const SheetGrid& sheet, int row, int column)
{
    return static_cast<double>(TryStrToFloat(TrimmedCellText(sheet, row, column)).value_or(0));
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
