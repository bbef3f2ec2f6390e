#pragma once
// The weather time: the UTC date and time of day whose weather files the
// station layer, the current and wind layers, the report texts and the
// grid-point window read. Set at start to the present full UTC hour and
// chosen afterwards in the calendar window.
#include <QByteArray>
#include <cstdint>

extern int32_t KalenderDatum; // yyyymmdd
extern int32_t KalenderZeit;  // hhmm, 0000..2359

namespace weather {

// Sets the weather time to the present full UTC hour.
void setzeKalenderAufJetzt();

// The 12-character time of the SYNOP file names, yyyymmddhhmm: the minutes
// 0..19 become "00", exactly 20 "20", 21..59 "30".
QByteArray synopZeittext(int32_t datum, int32_t zeit);

} // namespace weather
