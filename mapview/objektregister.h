#pragma once
// The object registry behind hover and click: one fixed-column line
// (`Objektzeile`) and one hover text per drawn object, and the hit raster
// that maps every pixel of the largest map picture to the line of the object
// last stamped there. Every screen redraw empties it; the painters register
// what they draw (nothing while the export draws).
#include "mapview/trefferraster.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>

constexpr int TrefferrasterBreite = TTrefferraster::Breite;
constexpr int TrefferrasterHoehe = TTrefferraster::Hoehe;
// The largest line number; objects beyond it are not registered.
constexpr int ObjektzeilenGrenze = 32000;

struct TObjektregister {
    // Line number per pixel, 0 = none.
    TTrefferraster Trefferraster;
    QStringList PositListBox{QString()}; // line 0 empty
    QStringList HintListBox{QString()};  // line 0 empty
    uint16_t Objektzaehler = 1;          // line number of the next object

    // Empties the registry: raster cleared, both lists hold only line 0.
    void leeren();
    // Line number at a pixel; 0 outside the raster.
    uint16_t zelle(int x, int y) const;
    // Registers one object: stamps a square of `seite` × `seite` cells centred
    // on (x, y), appends `zeile` and `hinweis`. Returns the line number, or 0
    // when nothing was registered (export mode, or the registry is full).
    uint16_t registriere(int x, int y, int seite, const QString& zeile, const QString& hinweis);
    // A POI (`P`) or information object (`I`): chained to the object stamped
    // on its centre before it, stamped as an 11 × 11 square.
    uint16_t registrierePunkt(char buchstabe, int32_t satz, int x, int y, const QString& hinweis);
    // Any other letter (F, V, R, T, A, W, X) with its display index; 11 × 11
    // for point symbols, AIS targets and SYNOP stations, 7 × 7 for route
    // points, track marks and METAR stations.
    uint16_t registriereObjekt(char buchstabe, int32_t index, int x, int y, int seite, const QString& hinweis);
    // A grid cell (`G`): kind and number, column and row; 11 × 11.
    uint16_t registriereGitter(int32_t index, int32_t spalte, int32_t zeile, int x, int y, const QString& hinweis);

    // The line texts: letter, 8-digit index, 6-digit chain (P, I), or
    // letter, "       0", "     0", 6-digit index (others), plus column and row (G).
    static QString zeilePunkt(char buchstabe, int32_t satz, int32_t kette);
    static QString zeileObjekt(char buchstabe, int32_t index);
    static QString zeileGitter(int32_t index, int32_t spalte, int32_t zeile);
};

// The one registry of the map window.
extern TObjektregister Objektregister;

// What a click on an object shows, per letter of its line: the window of
// that letter gets the display index (the record for P and I), the column
// and row of a grid cell (0 for the others), and may move the click pixel
// onto the object. Each subsystem that registers objects of a letter enters
// its window here once at start.
using Objektanzeige = std::function<void(int32_t index, int32_t spalte, int32_t reihe, int32_t& x, int32_t& y)>;
std::map<char, Objektanzeige>& objektanzeigen();
// Shows a clicked object (nothing for a letter without a window).
void zeigeObjekt(char buchstabe, int32_t index, int32_t spalte, int32_t reihe, int32_t& x, int32_t& y);

// The route editor's rubber band (written by the route editor).
struct TGummibandPunkte {
    double Hochwert1 = 0, Rechtswert1 = 0; // route point before the moved one
    double Hochwert2 = 0, Rechtswert2 = 0; // route point after it
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // their pixels
    int32_t MausX = 0, MausY = 0;
    uint8_t Gueltig1 = 0, Gueltig2 = 0;     // a point before / after exists
    uint8_t Gezeichnet1 = 0, Gezeichnet2 = 0; // the leg is on the screen
};

// Mouse, zoom box and the inverted drawings of the map window.
struct TMausZustand {
    int32_t MausX = 0, MausY = 0;
    double MausHochwert = 0, MausRechtswert = 0;
    uint8_t LinksGedrueckt = 0, RechtsGedrueckt = 0;
    uint8_t StrgGedrueckt = 0, AltGedrueckt = 0;
    uint8_t RadAbGesperrt = 0, RadAufGesperrt = 0;
    double ZoomboxHochwert1 = 0, ZoomboxRechtswert1 = 0;
    double ZoomboxHochwert2 = 0, ZoomboxRechtswert2 = 0;
    int32_t Zoombox[4] = {0, 0, 0, 0}; // x1, y1, x2, y2
    uint8_t ZoomboxAktiv = 0;
    int32_t ZoomZurueckMasstab = -1;
    double ZoomZurueckHochwert = 0, ZoomZurueckRechtswert = 0;
    int32_t TrefferRingX = -99, TrefferRingY = -99; // saved 25 × 25 patch, -99 = none
    TGummibandPunkte GummibandPunkte;
    int32_t MessLinie[4] = {0, 0, 0, 0}; // x0, y0, x1, y1
    uint8_t MessLinieAktiv = 0, MessSchlusslinie = 0;
    // Still video symbols drawn by the video layer (animated by SymbolTimer).
    int32_t Videosymbolliste[254][2] = {};
    int32_t Videosymbolzahl = 0;
    int32_t Videosymbolphase = 0;
};
extern TMausZustand Maus;
