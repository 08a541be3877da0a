/*
 * Names and keeps the sheets, numbers the distinct formats and hands filled sheets to the
 * finisher. AddSheet picks a name that is unique regardless of case; FinishSheet moves
 * m_finishedSheets forward, so that a sheet goes out once and in order. The qHash overloads serve
 * the set behind AddFormat and may use only fields that equality compares, or equal formats would
 * get different numbers.
 */
#include "reporting/workbook/workbook.h"

#include "platform/errors.h"

#include <algorithm>

namespace kovalt {

namespace {

constexpr qsizetype kMaxNameLength = 31;

QString WithoutForbiddenCharacters(QString name)
{
    for (QChar& character : name) {
        if (character < u' ' || QStringView(u"\\/?*[]:").contains(character))
            character = u'_';
    }
    return name;
}

QString Shortened(const QString& name, qsizetype length)
{
    QString result = name.left(length);
    // The cut may split a surrogate pair; its first half alone is no valid character, so it goes
    // too.
    if (!result.isEmpty() && result.back().isHighSurrogate())
        result.chop(1);
    // An apostrophe quotes a sheet name in formulas, so none may stand at either end.
    if (result.startsWith(u'\''))
        result.front() = u'_';
    if (result.endsWith(u'\''))
        result.back() = u'_';
    return result;
}

} // namespace

size_t qHash(const SheetFont& font, size_t seed)
{
    return qHashMulti(seed, font.name, font.size, font.bold, font.italic, font.underline, font.strikeOut);
}

size_t qHash(const SheetBorder& border, size_t seed)
{
    return qHashMulti(seed, int(border.left), int(border.right), int(border.top), int(border.bottom), border.leftColor,
                      border.rightColor, border.topColor, border.bottomColor);
}

size_t qHash(const SheetFormat& format, size_t seed)
{
    return qHashMulti(seed, format.font, format.border, int(format.horizontal), int(format.vertical), format.wrap,
                      format.shrink, int(format.rotation), format.numberFormat);
}

Workbook::Workbook()
{
    // Takes number 0 for the default format before a caller can add another.
    AddFormat({});
}

Worksheet& Workbook::AddSheet(const QString& name, const QString& ending)
{
    QString base = WithoutForbiddenCharacters(name).trimmed();
    if (base.isEmpty())
        base = u"Sheet%1"_s.arg(m_sheets.size() + 1);
    const QString kept = WithoutForbiddenCharacters(ending);

    QString unique = Shortened(base, kMaxNameLength - kept.size()) + kept;
    // Each copy is cut anew so that its suffix fits: with the ending "-12", a 40-letter name keeps
    // 28 letters, and as a second copy 25 before "-12(2)".
    for (int copy = 2; m_foldedNames.contains(unique.toCaseFolded()); ++copy) {
        const QString suffix = u"(%1)"_s.arg(copy);
        unique = Shortened(base, kMaxNameLength - kept.size() - suffix.size()) + kept + suffix;
    }
    m_foldedNames.insert(unique.toCaseFolded());
    return m_sheets.emplace_back(Worksheet(unique));
}

void Workbook::FinishSheet(const Worksheet& sheet)
{
    if (!m_finishSheet)
        return;
    // Found by address, so the caller must pass the workbook's own sheet, not a copy.
    const auto found = std::ranges::find(m_sheets, &sheet, [](const Worksheet& each) { return &each; });
    Q_ASSERT(found != m_sheets.end());
    if (found == m_sheets.end())
        return;
    const auto end = static_cast<size_t>(found - m_sheets.begin()) + 1;
    for (; m_finishedSheets < end; ++m_finishedSheets) {
        Worksheet& finished = m_sheets[m_finishedSheets];
        m_finishSheet(finished);
        // Assigned in place, so the reference from AddSheet stays good, but cells added through it
        // from now on would not reach the finisher.
        finished = Worksheet(finished.Name());
    }
}

void RequireSheets(const Workbook& workbook)
{
    if (workbook.Sheets().empty())
        throw Error(u"工作簿中没有工作表。"_s);
}

void CheckSheetSize(const Worksheet& sheet, int maxRows, int maxColumns, QStringView extension)
{
    if (sheet.RowCount() > maxRows || sheet.ColumnCount() > maxColumns) {
        throw Error(u"工作表“%1”超出了 %2 文件的容量（%3 行、%4 列）。"_s.arg(
            sheet.Name(), extension, QString::number(maxRows), QString::number(maxColumns)));
    }
}

} // namespace kovalt
