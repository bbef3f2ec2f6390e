#pragma once
// Decoding of one SYNOP (FM 12, land) or SHIP (FM 13, sea) report as stored in
// a `TSynopSatz` record: the station identifier and the coded values that the
// station model draws and the report text spells out. Code figures that the
// report does not give are -1, temperatures and pressures in tenths -10001.
//
// The decoder is total: any bytes give a result, never a failure. It reads
// at most the first 159 characters of the record and stops at a zero byte.
#include <QByteArray>
#include <cstdint>

constexpr int32_t SynopFehlt = -1;           // code figure not reported
constexpr int32_t SynopFehltZehntel = -10001; // temperature / pressure not reported

// One cloud layer of section 3 (group 8NsChshs); all zero when not reported.
struct TWolkenschicht {
    int32_t Ns = 0;    // amount of the layer, oktas
    int32_t C = 0;     // genus, code table 0500 (0 Ci .. 9 Cb)
    int32_t hshs = 0;  // height code 00-99, code table 1677
};

struct TSynopWerte {
    QByteArray Station;             // WMO station number or call sign, at most 15 bytes
    int32_t h = SynopFehlt;         // height of the lowest cloud base, code 0-9
    int32_t VV = SynopFehlt;        // horizontal visibility, code 00-99 (table 4377)
    int32_t N = SynopFehlt;         // total cloud cover, oktas, 9 = sky obscured
    int32_t dd = SynopFehlt;        // wind direction, tens of degrees (0 calm, 99 variable)
    int32_t ff = SynopFehlt;        // wind speed, knots
    int32_t gust = SynopFehlt;      // gust speed, knots
    int32_t TTT = SynopFehltZehntel;       // air temperature, 0.1 °C
    int32_t TdTdTd = SynopFehltZehntel;    // dew point, 0.1 °C
    int32_t P0P0P0P0 = SynopFehltZehntel;  // station-level pressure, 0.1 hPa
    int32_t PPPP = SynopFehltZehntel;      // sea-level pressure, 0.1 hPa
    int32_t a = SynopFehlt;         // pressure tendency characteristic 0-8
    int32_t ppp = SynopFehlt;       // 3-hour pressure change, 0.1 hPa
    int32_t RRR = SynopFehlt;       // precipitation, 0.01 mm (5 = trace)
    int32_t tR = SynopFehlt;        // period code of RRR (table 4019)
    int32_t ww = SynopFehlt;        // present weather; +100 for an automatic station (table 4680)
    int32_t W1 = SynopFehlt;        // past weather; +10 for an automatic station
    int32_t W2 = SynopFehlt;
    int32_t Nh = SynopFehlt;        // amount of the low (else middle) cloud, oktas
    int32_t CL = SynopFehlt;
    int32_t CM = SynopFehlt;
    int32_t CH = SynopFehlt;
    int32_t TwTwTw = SynopFehltZehntel;    // sea-surface temperature, 0.1 °C
    int32_t PwaPwa = SynopFehlt;    // wave period, s
    int32_t HwaHwa = SynopFehlt;    // wave height, dm
    int32_t TxTxTx = SynopFehltZehntel;    // maximum temperature, 0.1 °C
    int32_t TnTnTn = SynopFehltZehntel;    // minimum temperature, 0.1 °C
    int32_t TgTg = SynopFehltZehntel;      // ground minimum temperature, 0.1 °C (whole degrees)
    int32_t sss = SynopFehlt;       // total snow depth, code 000-999 (cm)
    TWolkenschicht Wolkenschicht[4];
};

// Decodes one record (normally the 160 bytes of a `TSynopSatz`; shorter or
// longer data are accepted, only the first 159 bytes are read).
TSynopWerte parsesynop(const QByteArray& satz);
TSynopWerte parsesynop(const char* satz, std::size_t laenge);

// Texts of the report window (8-bit, Windows-1252, at most 15 bytes).
QByteArray formatsicht(int32_t vv);        // " 0.2", "30.0"; four blanks without a distance
QByteArray formatsicht3(int32_t vv);       // "002", "300"; three blanks without a distance
QByteArray formattemperatur(int32_t zehntel); // "   12.5 °C"
QByteArray formatdruck(int32_t zehntel);      // " 1012.3 hPa"
QByteArray formathoehe(int32_t zehntel);      // "    1.5 m"

namespace weather {
// Distance of a visibility code (table 4377) in tenths of a kilometre, -1
// when the code gives none.
int32_t sichtweiteZehntelKm(int32_t vv);
} // namespace weather
