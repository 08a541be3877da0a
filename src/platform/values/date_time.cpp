/*
 * Keeps a moment as a double: whole days from day 0, with the time as a fraction. FromDate builds
 * that number, and Date and Time take it apart through Milliseconds, so both see the same
 * rounding. TryParse reads an optional date, then a time from what TakeDate leaves over. Format
 * walks through a pattern run by run, and FormatField may call back into it with a fixed pattern.
 */
#include "platform/date_time.h"

#include "platform/errors.h"
#include "platform/strings.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kovalt {
namespace {

// The Julian day number of 30 December 1899.
constexpr qint64 kJulianDayOfDayZero = 2415019;
constexpr qint64 kMillisecondsPerDay = 86'400'000;
// The years 1 to 9999.
constexpr double kFirstDay = -693593;
// The fraction stops at 23:59:59.136, so rounding to milliseconds cannot carry into the year
// 10000.
constexpr double kLastDay = 2958465.99999;

qint64 Milliseconds(double days)
{
    // NaN becomes day 0. Clamping comes before llround, whose result is unspecified for a value
    // out of range.
    return std::isnan(days) ? 0 : std::llround(std::clamp(days, kFirstDay, kLastDay) * kMillisecondsPerDay);
}

// A year of one or two digits lies within fifty years of today.
int FullYear(QStringView digits)
{
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    // If this year is 2024, the window runs from 1974 to 2073: "74" is 1974 and "73" is 2073.
    const int earliest = QDate::currentDate().year() - 50;
    return earliest + (year - earliest % 100 + 100) % 100;
}

// Takes the date off the front of the text and leaves the rest for ParseTime; without a match the
// text stays as it was. "3/4" is 4 March of this year. A day that does not exist, such as 2-30,
// still returns a value, an invalid QDate, so that TryParse can tell it from a text without a
// date.
std::optional<QDate> TakeDate(QString& text)
{
    static const QRegularExpression pattern(
        uR"(^(?:(\d{1,4}) *[-/.年] *)?(\d{1,2}) *[-/.月] *(\d{1,2})(?:日 *|T| +|$))"_s);
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.hasCaptured(1) ? FullYear(match.capturedView(1)) : QDate::currentDate().year();
    const QDate date(year, match.capturedView(2).toInt(), match.capturedView(3).toInt());
    text = text.mid(match.capturedEnd());
    return date;
}

QTime ParseTime(const QString& text)
{
    static const QRegularExpression pattern(uR"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3}))?)?$)"_s);
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // A group that did not match reads as 0. The fraction is filled up on the right, so ".5" is
    // 500 milliseconds. A time out of range, such as 25:00, makes an invalid QTime.
    return {match.capturedView(1).toInt(), match.capturedView(2).toInt(), match.capturedView(3).toInt(),
            match.captured(4).leftJustified(3, u'0').toInt()};
}

QString Padded(int value, qsizetype width)
{
    return QString::number(value).rightJustified(width, u'0');
}

QString FormatDay(DateTime moment, qsizetype letters)
{
    const QDate date = moment.Date();
    const QChar weekday = QStringView(u"一二三四五六日")[date.dayOfWeek() - 1];
    switch (letters) {
    case 1:
    case 2:
        return Padded(date.day(), letters);
    case 3:
        return u"周"_s + weekday;
    case 4:
        return u"星期"_s + weekday;
    case 5:
        return moment.ToDateString();
    default:
        return moment.Format(u"yyyy年m月d日");
    }
}

// The text for a run of one lower-case letter; a null text when the letter is no field.
QString FormatField(DateTime moment, char16_t letter, qsizetype letters, bool twelveHours)
{
    const qsizetype width = std::min<qsizetype>(letters, 2);
    const QTime time = moment.Time();
    switch (letter) {
    case u'y':
        return letters <= 2 ? Padded(moment.Date().year() % 100, 2) : Padded(moment.Date().year(), 4);
    case u'm':
        return letters <= 2 ? Padded(moment.Date().month(), width) : QString::number(moment.Date().month()) + u'月';
    case u'd':
        return FormatDay(moment, letters);
    case u'h':
        // On the twelve-hour clock, hour 0 becomes 12 and hour 13 becomes 1.
        return Padded(twelveHours ? (time.hour() + 11) % 12 + 1 : time.hour(), width);
    case u'n':
        return Padded(time.minute(), width);
    case u's':
        return Padded(time.second(), width);
    case u'z':
        return Padded(time.msec(), std::min<qsizetype>(letters, 3));
    case u't':
        return letters == 1 ? moment.Format(u"h:nn") : moment.ToTimeString();
    case u'c':
        return moment.ToString();
    default:
        return {};
    }
}

} // namespace

DateTime DateTime::Now()
{
    return FromQDateTime(QDateTime::currentDateTime());
}

DateTime DateTime::Today()
{
    return FromDate(QDate::currentDate());
}

DateTime DateTime::FromDate(QDate date, QTime time)
{
    // An invalid date stands for day 0, which is how TryParse stores a time without a date.
    const double day = date.isValid() ? static_cast<double>(date.toJulianDay() - kJulianDayOfDayZero) : 0;
    const double fraction = static_cast<double>(time.msecsSinceStartOfDay()) / kMillisecondsPerDay;
    // Before day 0 the fraction still counts forward from midnight.
    return DateTime(day < 0 ? day - fraction : day + fraction);
}

DateTime DateTime::FromQDateTime(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    return FromDate(local.date(), local.time());
}

std::optional<DateTime> DateTime::TryParse(QStringView text)
{
    QString rest = text.trimmed().toString();
    const std::optional<QDate> date = TakeDate(rest);
    // A date with nothing after it means midnight; any other rest must be a complete time.
    const QTime time = date && rest.isEmpty() ? QTime(0, 0) : ParseTime(rest);
    if ((date && !date->isValid()) || !time.isValid())
        return std::nullopt;
    return FromDate(date.value_or(QDate()), time);
}

DateTime DateTime::Parse(QStringView text)
{
    if (const auto moment = TryParse(text))
        return *moment;
    throw ConversionError(u"“%1”不是有效的日期。"_s.arg(text));
}

QDate DateTime::Date() const
{
    // The division cuts towards zero, so -1.25 is day -1. Time takes the absolute value and reads
    // 06:00 from the same number, matching what FromDate stored.
    return QDate::fromJulianDay(kJulianDayOfDayZero + Milliseconds(m_days) / kMillisecondsPerDay);
}

QTime DateTime::Time() const
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::abs(Milliseconds(m_days)) % kMillisecondsPerDay));
}

QString DateTime::ToString() const
{
    return Time() == QTime(0, 0) ? ToDateString() : ToDateString() + u' ' + ToTimeString();
}

QString DateTime::ToDateString() const
{
    return Date().toString(Qt::ISODate);
}

QString DateTime::ToTimeString() const
{
    return Format(u"h:nn:ss");
}

QString DateTime::Format(QStringView pattern) const
{
    constexpr QStringView kHalfOfDay = u"am/pm";
    if (pattern.isEmpty())
        return ToString();

    // Looked up ahead of the loop, since an hour may stand before its marker.
    const bool twelveHours = pattern.contains(kHalfOfDay, Qt::CaseInsensitive);
    bool afterHour = false;
    QString out;
    while (!pattern.isEmpty()) {
        const QChar first = pattern.front().toLower();
        qsizetype length = 1;
        if (first == u'"' || first == u'\'') {
            // A quote that is never closed runs to the end of the pattern.
            const qsizetype closing = pattern.indexOf(first, 1);
            length = closing < 0 ? pattern.size() : closing + 1;
            out += pattern.mid(1, closing < 0 ? -1 : closing - 1);
        } else if (pattern.startsWith(kHalfOfDay, Qt::CaseInsensitive)) {
            length = kHalfOfDay.size();
            // Copied from the pattern itself, so "AM/PM" keeps its capitals.
            out += pattern.sliced(Time().hour() < 12 ? 0 : 3, 2);
        } else {
            while (length < pattern.size() && pattern[length].toLower() == first)
                ++length;
            // After an hour, "m" means minutes: "h:mm" at 15:05 gives "15:05". Separators leave
            // afterHour as it is, while the next field clears it, so a later "m" is a month again.
            const char16_t letter = first == u'm' && afterHour ? u'n' : first.unicode();
            const QString field = FormatField(*this, letter, length, twelveHours);
            if (field.isNull()) {
                out += pattern.first(length);
            } else {
                out += field;
                afterHour = letter == u'h';
            }
        }
        pattern = pattern.sliced(length);
    }
    return out;
}

} // namespace kovalt
