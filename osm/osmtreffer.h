#pragma once
// The OSM hit buffer: which OSM object lies under a map pixel. The renderers
// stamp entry numbers into a raster of the largest map picture while they
// draw for the screen; hover and click read it until the next redraw.
#include "mapview/trefferraster.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <cstdint>

namespace osm {

constexpr int TrefferBreite = TTrefferraster::Breite; // raster columns (x 0..1920)
constexpr int TrefferHoehe = TTrefferraster::Hoehe;   // raster rows (y 0..1080)
constexpr int TrefferAnzahl = 65536;  // entries 0..65535, entry 0 unused
constexpr int32_t PunktGrenze = 0xFFFE;  // points register while the counter is <= this
constexpr int32_t LinienGrenze = 0x7FFF; // lines, areas, frames likewise

struct TOsmTreffer {
    int32_t Satz = 0;   // first attribute record of the object
    int32_t Vorher = 0; // entry stamped under a point's centre before it
};

// Empties raster, entries and hints; the counter restarts at 1.
void treffercleanup();
// The number the next entry gets.
int32_t osmtrefferzaehler();
// The raster cell at (x, y), 0 outside the raster.
uint16_t osmtrefferzelle(int32_t x, int32_t y);

// Writers (the renderers, on the screen picture only).
void osmpunkttreffer(int32_t x, int32_t y, int32_t satz, const QByteArray& text);
void osmlinientreffer(int32_t x, int32_t y);
// The same for every vertex of a part in turn (what stays unstamped is only
// what those calls would stamp again with the same entry).
void osmlinientreffer(const QPoint* punkte, qsizetype zahl);
void osmtreffereintrag(int32_t satz, const QByteArray& text);
void osmrahmentreffer(int32_t x, int32_t y);

// Readers.
int32_t osmgetidx(int32_t x, int32_t y);
QString osmgethint(int32_t x, int32_t y);
// No range test beyond the table's size: an index outside 0..65535 gives 0, 0.
void osmgetsatz(int32_t idx, int32_t& satz, int32_t& vorher);

// The on-screen test of one part of a line or area object. The flags stay
// set over the parts of one object; reset() at the object's end.
struct TOsmSichtbar {
    bool links = false, rechts = false, oben = false, unten = false, sichtbar = false;
    void reset() { *this = TOsmSichtbar(); }
};
void osmteilsichtbar(TOsmSichtbar& s, int32_t x, int32_t y);

} // namespace osm
