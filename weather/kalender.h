#pragma once
// The weather time: the UTC date and time of day whose weather files the
// station layer, the current and wind layers, the report texts and the
// grid-point window read. Set at start to the present full UTC hour and
// chosen afterwards in the calendar window.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

extern int32_t KalenderDatum; // yyyymmdd
extern int32_t KalenderZeit;  // hhmm, 0000..2359

namespace weather {

// The 12-character time of the SYNOP file names, yyyymmddhhmm: the minutes
// 0..19 become "00", exactly 20 "20", 21..59 "30".
QByteArray synopZeittext(int32_t datum, int32_t zeit);

// The weather time as a date-time (UTC), and back (seconds dropped).
QDateTime datumzuzeit(int32_t datum, int32_t zeit);
void zeitzudatum(const QDateTime& t, int32_t& datum, int32_t& zeit);

// The text of the time field: "dd.mm.yyyy hh:mm:00 Z".
QString kalenderText(int32_t datum, int32_t zeit);

// The typed text of the time field read and corrected: day, month, year,
// hour and minutes from their columns (digits up to the first other
// character, none read as 0); the year clamped to 2000..2199, the month to
// 1..12, the day to the month's length, the hour to 23; the minutes 0 unless
// `viertelstunden`, then to the quarter hour (52..59 give 00 of the hour).
struct TKalenderEingabe {
    int32_t Datum = 0, Zeit = 0;
    QString Text; // the corrected text
};
TKalenderEingabe leseeingabe(const QString& text, bool viertelstunden);

// One step of `minuten` (positive forward); a step that would leave 1 Jan
// 2000 00:00 to 31 Dec 2199 23:59 (the years the field accepts) keeps the time.
void kalenderSchritt(int32_t& datum, int32_t& zeit, int minuten);
// Steps of one hour until the hour is divisible by 3 (at least one step).
void kalenderSynoptischerSchritt(int32_t& datum, int32_t& zeit, int richtung);
// The present full UTC hour: local time `lokal` minus `zeitdiff` hours.
void kalenderJetzt(const QDateTime& lokal, int32_t zeitdiff, int32_t& datum, int32_t& zeit);

} // namespace weather
