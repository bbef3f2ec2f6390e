#pragma once
// Drawing the chart cache: the cells chosen for the view, their areas, lines
// and soundings in the day or night palette, the draw passes the map redraw
// calls between its other layers, the depth probe, the hit grid of the drawn
// point objects and the display switches.
//
// Everything here runs on the GUI thread inside the redraw or a mouse
// handler; the state is rebuilt by every redraw (encmakecat).
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "platform/farbe.h"

namespace platform { class Canvas; }

// --- Cells of the view ------------------------------------------------------
// (The list itself: enc::zellwahl(), enckern.h.)
constexpr int EncZellenAnzahl = 1024;

void encmakecat();
bool encsichtbar(char zweck, char detail);

// --- Palette ------------------------------------------------------------------
// (Night mode and the colours P1..P4: enc::darstellung(), enckern.h.)
extern const std::array<platform::TColor, 16> EncFarbtabelle;

platform::TColor enctiefenfarbe(int32_t flaechenschluessel);
void encsetfarben(bool tag);

// --- Drawing one cell ---------------------------------------------------------
void encdrawflaechen(const QByteArray& zelle, platform::Canvas& c, int32_t datei, int32_t kategorie);
void encdrawlinien(const QByteArray& zelle, platform::Canvas& c, int32_t kategorie);
void encdrawtiefen(platform::Canvas& c, int32_t index);
// Point objects of listed cell `index` (drawing and hit-grid registration).
void encdrawpunkte(platform::Canvas& c, int32_t index, int32_t kategorie);

// --- Draw passes of the map redraw ---------------------------------------------
void encbasiseintrag(platform::Canvas& c, int32_t kategorie);
void encbasiseintraghafen(platform::Canvas& c, int32_t kategorie);
void encflaechen1eintrag(platform::Canvas& c, int32_t kategorie);
void encflaechen3eintrag(platform::Canvas& c, int32_t kategorie);
void enclinieneintrag(platform::Canvas& c, int32_t kategorie);
void encpunkteeintrag(platform::Canvas& c, int32_t kategorie);
void enctiefeneintrag(platform::Canvas& c);

// --- Depth probe --------------------------------------------------------------
void encmaketiefe(double breite, double laenge);
int32_t encgettiefe();

// --- Hit grid and drawn-object list ---------------------------------------------
// (The grid, the list and the counter: enc::treffer(), enckern.h.)
constexpr int EncRasterBreite = 1921;
constexpr int EncRasterHoehe = 1081;
struct EncObjekt {
    int32_t zelle = 0;     // index in the cell list of the view
    int32_t satz = 0;      // 1-based record of Punkte.dat where the group starts
    int32_t vorher = 0;    // object stamped earlier at the same pixel, 0 none
    int32_t klasse = 0;
};

int32_t encgetidx(int32_t x, int32_t y);
QString encgethint(int32_t x, int32_t y);
int32_t encgetsatz(int32_t n, int32_t& zelle, int32_t& satz);
QString encgetdatei(int32_t zelle);
QString encgetklasse(int32_t code);

// --- Switches -----------------------------------------------------------------
// (Their values: enc::darstellung(), enckern.h.)

void encsettext(bool an);
void encsetlicht(bool an);
void encsetttw(bool an);
void encsetzellfilter(bool c, bool e, bool l, bool m, bool r, bool s, bool t);

namespace enc {
// The cell letter filter of areas, lines and point objects.
bool zellfilterErlaubt(const QByteArray& zelle);
// Fill colour of a geological layer by its sediment code 101..159.
platform::TColor encschichtfarbe(int code);
// Empties the hit grid and the object list; the counter starts at 1.
void leereTreffer();
// Registers a drawn point object (pixel, class, radius of its square);
// gives the number stamped earlier at its pixel (0 none or exporting).
int32_t registriere(int32_t x, int32_t y, int32_t zelle, int32_t satz, int32_t klasse, int r);
} // namespace enc
