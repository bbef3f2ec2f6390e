#pragma once
// Date-times as the program stores them: days (with fraction) counted from
// 1899-12-30 00:00. GPS and weather times are UTC; only what is called local
// is local time.
#include <QDateTime>

namespace platform {

// Day number of a calendar date (proleptic Gregorian); false when invalid.
bool encodeDate(int year, int month, int day, double* out);
double encodeDate(int year, int month, int day); // 0 when invalid
double encodeTime(int hour, int minute, int second, int msec = 0);
double encodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);

// True for a day number between 0001-01-01 and 9999-12-31 (finite).
bool istDatum(double dt);
// A value that is no date (NaN, infinite, outside the calendar) decodes as
// the epoch 1899-12-30 00:00; toQDateTime gives an invalid QDateTime for it.
void decodeDate(double dt, int* year, int* month, int* day);
void decodeTime(double dt, int* hour, int* minute, int* second, int* msec = nullptr);

// Conversions to and from QDateTime. The day fraction carries no time zone:
// toQDateTime interprets it in `spec` (UTC or local).
double fromQDateTime(const QDateTime& t);
QDateTime toQDateTime(double dt, Qt::TimeSpec spec = Qt::UTC);

double nowLocal(); // the run-time's Now

// Days of a month, leap years included.
int daysInMonth(int year, int month);
bool isLeapYear(int year);

} // namespace platform
