#pragma once
// The weather station layer: every METAR station of the current "Metar.wet"
// as a small circle and every SYNOP station of the weather time as a station
// plot, each registered for hover and click on the screen drawing.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace platform { class Canvas; }
using Leinwand = platform::Canvas;

// Draws the layer onto the canvas (the map picture or the export bitmap).
void zeichnewetter(Leinwand& c);

// One METAR station: circle in `FarbeRot` for a SPECI, else `FarbeBlau`,
// registered as an X line with a 7 × 7 hit square.
void zeichnemetar(Leinwand& c, int32_t x, int32_t y, int32_t i, const QByteArray& text);
// One SYNOP station: the station plot, registered as a W line with an
// 11 × 11 hit square.
void zeichnestation(Leinwand& c, int32_t x, int32_t y, int32_t i, const QByteArray& satz);

namespace weather {

// The painters the layer calls for each station inside the border; the
// station plot may be replaced by a fuller one, which then registers the
// station through the functions below.
struct TStationsmaler {
    std::function<void(Leinwand&, int32_t, int32_t, int32_t, const QByteArray&)> metar = ::zeichnemetar;
    std::function<void(Leinwand&, int32_t, int32_t, int32_t, const QByteArray&)> synop = ::zeichnestation;
};
extern TStationsmaler Stationsmaler;

// Registration of a drawn station (nothing while the export draws).
void registriereMetar(int32_t x, int32_t y, int32_t i, const QByteArray& text);
void registriereSynop(int32_t x, int32_t y, int32_t i, const QByteArray& satz);

// A temperature of the station plot: tenths / 10 as "%4.1f" when the report
// has a sea temperature, else rounded to whole degrees in 3 characters.
QString temperaturText(int32_t zehntel, bool mitWassertemperatur);

// Inside the border: 5 < x < KartenXMax - 5 and 5 < y < KartenYMax - 5.
bool imRand(int32_t x, int32_t y);

} // namespace weather
