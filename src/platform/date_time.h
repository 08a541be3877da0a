#pragma once

#include <QDateTime>
#include <QString>

#include <compare>
#include <optional>

namespace kovalt {

// A local date and time as it is stored: days since 1899-12-30, the fraction being the time of day.
class DateTime
{
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days)
        : m_days(days)
    {
    }

    static DateTime Now();
    static DateTime Today();
    // An invalid date gives day 0.
    static DateTime FromDate(QDate date, QTime time = QTime(0, 0));
    static DateTime FromQDateTime(const QDateTime& moment);
    // Year, month and day divided by "-", "/", "." or 年月日, then optionally a time; or a time alone.
    // Parse throws ConversionError.
    static std::optional<DateTime> TryParse(QStringView text);
    static DateTime Parse(QStringView text);

    constexpr double Days() const { return m_days; }
    QDate Date() const;
    QTime Time() const;

    // "2024-03-05 9:07:01"; the time is left out at midnight.
    QString ToString() const;
    QString ToDateString() const;
    QString ToTimeString() const;
    // The pattern's letters, in either case: yy yyyy year, m mm month (minute after an hour), d dd day, ddd dddd
    // weekday, ddddd and dddddd short and long date, h hh hour, n nn minute, s ss second, z zzz millisecond, t tt short
    // and long time, am/pm, c as ToString. Quoted text and other characters stand for themselves.
    QString Format(QStringView pattern) const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    double m_days = 0;
};

} // namespace kovalt
