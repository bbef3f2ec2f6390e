#pragma once
// Drawing the OSM cache onto the map: the list of converted files that lie in
// the view and draw at the current scale, and the renderers of coastline and
// sea, areas and lines. They run on the GUI thread inside the map redraw.
#include "osm/osmsatz.h"
#include "platform/canvas.h"

#include <QByteArray>
#include <QPoint>
#include <QTime>
#include <functional>
#include <cstdint>
#include <vector>

namespace osm {

constexpr int OsmDateiMax = 1024;   // entries of the visible-file list (the last one is spare)
constexpr int OsmVertexMax = 32768; // vertices of one part that are kept

struct TOsmEcken {
    int32_t Satz = 0;
    int32_t x[4] = {0, 0, 0, 0}; // south-west, north-west, north-east, south-east
    int32_t y[4] = {0, 0, 0, 0};
};

// The visible files of the current redraw.
int32_t osmdateizahl();
QByteArray osmdateiname(int i);   // catalogue name ("....osx"), empty outside the list
TOsmEcken osmdateiecken(int i);

// Empties the hit buffer and the visible-file list.
void osmclean();
// Fills the list from Osmcatalog.osx: files whose box reaches into the
// picture and whose scale range holds the current scale denominator.
void osmmakecat();

// The passes: each hands every listed file to its renderer.
void osmwassereintrag(platform::Canvas& c);
void osmareaseintrag(platform::Canvas& c);
void osmlinieneintrag(platform::Canvas& c);
void osmpunkteeintrag(platform::Canvas& c);
void osmrahmeneintrag(platform::Canvas& c);

// Renderers of one file, given by its catalogue name.
void zeichneosmkueste(const QByteArray& name, platform::Canvas& c);
void zeichneosmflaechen(const QByteArray& name, platform::Canvas& c);
void zeichneosmlinien(const QByteArray& name, platform::Canvas& c);
void zeichneosmpunkte(const QByteArray& name, platform::Canvas& c);
void zeichneosmrahmen(const QByteArray& name, const TOsmEcken& ecken, platform::Canvas& c);

// Closing an extract's coastline: a cut coastline ends a little inside the
// file's bounds. Every part end that no other part shares and that lies
// within OsmKuestenToleranz of the box's smaller side from the nearest edge
// is joined to that edge by a line from `von` to two pixels beyond `bis`.
struct TOsmGeoPunkt {
    int32_t breite = 0, laenge = 0; // 1e-7 degree
    bool operator==(const TOsmGeoPunkt&) const = default;
};
struct TOsmKuestenSchluss {
    QPoint von, bis; // map pixels
};
constexpr double OsmKuestenToleranz = 0.05;
std::vector<TOsmKuestenSchluss> osmkuestenschluesse(const std::vector<TOsmGeoPunkt>& enden,
                                                    const TOsmGrenzen& grenzen);

// The pens of a line part: `erst` is drawn first when `mitErst` is set.
struct TOsmLinienStift {
    bool mitErst = false;
    platform::Pen erst;
    platform::Pen stift;
};
TOsmLinienStift osmlinienstift(int kategorie, int subtyp);

// How an area part is filled and outlined.
struct TOsmFlaechenStil {
    enum Art { Nichts, Umriss, Flaeche, Muster } art = Umriss;
    platform::Pen stift;           // outline (style Clear: no outline)
    platform::Brush pinsel;        // fill (Flaeche) - solid or hatched
    const char* muster = nullptr;  // resource name of the pattern (Muster)
};
TOsmFlaechenStil osmflaechenstil(int kategorie, int subtyp);

// The clock symbol shows this time (the computer's local time unless a
// test sets another source).
void osmsetzeuhr(std::function<QTime()> uhr);

// Drops every geometry file held in memory; the next redraw reads them again.
void osmdateienVergessen();

// Registers the painters and the hit-buffer readers in the map's service table.
void verbindeZeichnen();

} // namespace osm
