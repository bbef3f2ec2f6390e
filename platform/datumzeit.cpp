#include "platform/datumzeit.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace platform {

namespace {
constexpr qint64 kEpochJd = 2415019; // Julian day of 1899-12-30
constexpr double kMsPerDay = 86400000.0;
// Day numbers of 0001-01-01 and 9999-12-31: what lies outside is no date
constexpr double kErsterTag = -693593.0;
constexpr double kLetzterTag = 2958465.0;

// NaN, infinities and day numbers far outside the calendar read as the epoch:
// they come from broken records and must never reach an integer conversion
double gueltig(double dt)
{
    return std::isfinite(dt) && dt >= kErsterTag && dt < kLetzterTag + 1 ? dt : 0.0;
}
}

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return d[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

bool encodeDate(int year, int month, int day, double* out)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    QDate d(year, month, day);
    *out = double(d.toJulianDay() - kEpochJd);
    return true;
}

double encodeDate(int year, int month, int day)
{
    double r = 0;
    return encodeDate(year, month, day, &r) ? r : 0.0;
}

double encodeTime(int hour, int minute, int second, int msec)
{
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMsPerDay;
}

double encodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    double d = encodeDate(year, month, day);
    // the run-time adds the time for dates on or after the epoch and
    // subtracts it before (negative day numbers count towards the past)
    double t = encodeTime(hour, minute, second, msec);
    return d >= 0 ? d + t : d - t;
}

bool istDatum(double dt)
{
    return std::isfinite(dt) && dt >= kErsterTag && dt < kLetzterTag + 1;
}

void decodeDate(double dt, int* year, int* month, int* day)
{
    dt = gueltig(dt);
    qint64 days = qint64(std::trunc(dt));
    QDate d = QDate::fromJulianDay(days + kEpochJd);
    if (year) *year = d.year();
    if (month) *month = d.month();
    if (day) *day = d.day();
}

void decodeTime(double dt, int* hour, int* minute, int* second, int* msec)
{
    dt = gueltig(dt);
    double frac = std::fabs(dt - std::trunc(dt));
    qint64 ms = qint64(std::llround(frac * kMsPerDay));
    if (ms >= qint64(kMsPerDay))
        ms = qint64(kMsPerDay) - 1;
    if (hour) *hour = int(ms / 3600000);
    if (minute) *minute = int(ms / 60000 % 60);
    if (second) *second = int(ms / 1000 % 60);
    if (msec) *msec = int(ms % 1000);
}

double fromQDateTime(const QDateTime& t)
{
    QDate d = t.date();
    QTime tm = t.time();
    return encodeDateTime(d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second(), tm.msec());
}

QDateTime toQDateTime(double dt, Qt::TimeSpec spec)
{
    if (!istDatum(dt))
        return QDateTime();
    int y, m, d, h, mi, s, ms;
    decodeDate(dt, &y, &m, &d);
    decodeTime(dt, &h, &mi, &s, &ms);
    return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms), spec);
}

double nowLocal()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

} // namespace platform
