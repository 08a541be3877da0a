/*
 * Stateless text helpers that clean, split, look up and convert short texts. Nothing here reports
 * an error by throwing: an unreadable date becomes a fixed date, a missing list entry becomes -1,
 * and an unknown flag text comes back as it was.
 */
#include "foundation/text/text_helpers.h"

#include "platform/digests.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QRegularExpression>

#include <algorithm>

namespace kovalt {
namespace {

constexpr QStringView kWeekdayWord = u"星期";
// 2016-01-01
constexpr DateTime kUnreadableDate(42370);

template <typename T>
int IndexIn(std::span<const T> values, const T& value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    return found != values.end() ? static_cast<int>(found - values.begin()) : -1;
}

} // namespace

QString Trim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // For a text of blanks alone begin reaches end, so the second loop does not run and the result
    // is empty.
    while (begin < end && text[begin] <= u' ')
        ++begin;
    while (begin < end && text[end - 1] <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString DeleteAllSpaces(QString text)
{
    return text.remove(u' ');
}

QString DeleteAllCommas(QString text)
{
    return text.remove(u',');
}

QStringList SplitByChar(QChar separator, const QString& text)
{
    // QString::split would turn an empty text into one empty piece.
    return text.isEmpty() ? QStringList() : text.split(separator);
}

QString TextAfterNumber(const QString& text)
{
    static const QRegularExpression leadingNumber(uR"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"_s);
    const QString trimmed = Trim(text);
    // Without a match the captured length is 0 and the whole text is kept. "1.5e3 kg" loses
    // "1.5e3", then the blank, and leaves "kg".
    const QString rest = Trim(trimmed.mid(leadingNumber.match(trimmed).capturedLength()));
    return rest.isEmpty() ? trimmed : rest;
}

QString FormatUnitText(const QString& unit)
{
    return unit;
}

QString MD5OfTrimmedText(const QString& text)
{
    return Md5Hex(ToGbk(Trim(text)));
}

DateTime ParseDateText(QString text)
{
    // Everything from the weekday on is cut, so a time written after it never meets the colon test
    // below.
    if (const qsizetype weekday = text.indexOf(kWeekdayWord); weekday >= 0)
        text.truncate(weekday);
    if (text.contains(u':'))
        return kUnreadableDate;
    return DateTime::TryParse(text).value_or(kUnreadableDate);
}

DateTime ParseDateTimeText(QString text)
{
    // Takes out the word and the one character after it, so 星期五 goes as a whole and a time behind
    // it stays.
    if (const qsizetype weekday = text.indexOf(kWeekdayWord); weekday >= 0)
        text.remove(weekday, kWeekdayWord.size() + 1);
    return DateTime::TryParse(text).value_or(kUnreadableDate);
}

QString BoolText(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

QString BoolTextFromDbText(const QString& text)
{
    if (text == u"-1" || text == u"1")
        return BoolText(true);
    return text == u"0" ? BoolText(false) : text;
}

bool IsYesText(QStringView text)
{
    return text == u"是" || text == u"True";
}

bool SameIgnoringCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool SameTextOrEmpty(QStringView a, QStringView b)
{
    return b.isEmpty() || SameText(a, b);
}

int NonBlankKind(const QString&, const QString& b)
{
    return Trim(b).isEmpty() ? 1 : 2;
}

int IndexOfInteger(int value, std::span<const int> values)
{
    return IndexIn(values, value);
}

int IndexOfText(QStringView value, std::span<const QStringView> texts)
{
    return IndexIn(texts, value);
}

QString ChineseNumeralsToDigits(const QString& text)
{
    static const QString kDigits = u"一二三四五六七八九"_s;
    QString digits;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (const qsizetype digit = kDigits.indexOf(c); digit >= 0) {
            // The index counts from 0: 三 is at 2, and '1' + 2 is '3'.
            digits += QChar(static_cast<char16_t>(u'1' + digit));
        } else if (c == u'十') {
            digits += u'1';
            // The size test must come first, since 十 may be the last character.
            if (i + 1 >= text.size() || kDigits.indexOf(text.at(i + 1)) < 0)
                digits += u'0';
        } else {
            digits += c;
        }
    }
    return digits;
}

} // namespace kovalt
