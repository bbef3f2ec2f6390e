#pragma once
// The report window's texts: the station lists, the English descriptions of
// present weather and cloud types, and the lines that a click on a SYNOP or
// METAR station shows (the report, its decoded values, the METAR and TAF
// reports of the same position). All texts are 8-bit Windows-1252.
#include "weather/synop.h"
#include "weather/wetterdateien.h"

#include <QByteArray>
#include <QList>

// Present weather: rows 0-99 code table 4677 (manned station), rows 100-199
// code table 4680 (automatic station, wawa + 100); empty rows have no text.
extern const char* const WetterTexte[200];
// Cloud types of CL, CM, CH (six characters; row 0 is never shown) and the
// genus abbreviations of code table 0500.
extern const char* const TiefeWolken[10];
extern const char* const MittelWolken[10];
extern const char* const HoheWolken[10];
extern const char* const WolkenGattungen[10];

// Name and elevation of a station from "Synopstationen.txt" (key: the 5-digit
// station number) or "Metarstationen.txt" (key: the 4-letter ICAO code):
// "  " + name, then "  " + elevation + "m" when the elevation reads as a
// number; at most 63 bytes; empty when the station is not listed.
QByteArray getsynopstation(const QByteArray& key);
QByteArray getmetarstation(const QByteArray& key);

namespace weather {

// The decoded lines of a SYNOP report (station line to wave line), for the
// weather time `datum`/`zeit`; `positionszeile` is the position text with the
// station name already appended.
QList<QByteArray> synopWertzeilen(const TSynopWerte& w, int32_t datum, int32_t zeit,
                                  const QByteArray& positionszeile);

// The whole content of the report window for one clicked station.
struct TWetteranzeige {
    QList<QByteArray> Zeilen;
    bool Gelesen = false;       // the station's records were read
    TWetterIndexSatz Position;  // its index record (when read)
};
// Record `index` of the SYNOP files of the weather time.
TWetteranzeige synopAnzeige(int32_t index, int32_t datum, int32_t zeit);
// Record `index` of "Metar.idx" / "Metar.wet".
TWetteranzeige metarAnzeige(int32_t index);

} // namespace weather
