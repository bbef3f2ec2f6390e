#pragma once
// Pieces shared by the point symbols of the chart: the label of a buoy or
// beacon, light flares and circles, restriction marks, and fixed shapes
// (anchor, fish, submarine, aircraft, helicopter, ice arrows, route arrows
// ...). Every coordinate is an offset from the object pixel (x, y); colours
// P1..P4 are the palette's Farbe1..Farbe4 (enc::darstellung()), a colour code c
// is EncFarbtabelle[c].
// The routines change the pen, brush and font only as their shapes need; a
// caller continues with the state they leave.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/farbe.h"

namespace platform { class Canvas; }

using EncLeinwand = platform::Canvas;

// Label of a buoy or beacon: right edge 4 pixels left of the object.
void encmarkenname(EncLeinwand& c, int32_t x, int32_t y, const QByteArray& name);
// A filled teardrop towards screen direction `richtung` (whole degrees).
void enclichtflamme(EncLeinwand& c, int32_t x, int32_t y, int32_t richtung, int32_t farbcode);
// The circle of an all-round light.
void enclichtkreis(EncLeinwand& c, int32_t x, int32_t y, int32_t farbcode);
void encfisch(EncLeinwand& c, int32_t x, int32_t y);
// The mark of one restriction value (S-57 restriction code).
void encbeschraenkung(EncLeinwand& c, int32_t x, int32_t y, int32_t wert);
void encuboot(EncLeinwand& c, int32_t x, int32_t y);
// Ice-movement arrow for the direction codes 102..109; other codes draw nothing.
void enceispfeil(EncLeinwand& c, int32_t x, int32_t y, int32_t code);
void encflugzeug(EncLeinwand& c, int32_t x, int32_t y);
void enchubschrauber(EncLeinwand& c, int32_t x, int32_t y);

namespace enc {

// The text encmarkenname writes: the whole name while texts are on or when
// it is shorter than 4 characters, else its last word.
QByteArray markentext(const QByteArray& name);
// Colour of an S-57 colour code (grey outside the table).
platform::TColor farbcode(int32_t code);
// Polar point P(a, R): R pixels towards compass direction a, turned with the map.
void polarpunkt(int32_t x, int32_t y, double a, double r, int32_t& px, int32_t& py);

// Up to two restriction marks of an area object below its text: the pixel
// moves down by `absenkung`; the first value (bits 0..7) there, the second
// (bits 8..15) 16 pixels to the right.
void beschraenkungen(EncLeinwand& c, int32_t x, int32_t y, int32_t liste, int32_t absenkung);

// Fixed shapes (colours as the caller set them unless said).
void anker(EncLeinwand& c, int32_t x, int32_t y);
void tonnenkoerper(EncLeinwand& c, int32_t x, int32_t y);   // fill P1
void infokasten(EncLeinwand& c, int32_t x, int32_t y);      // pen and text P4
void warnzeichen(EncLeinwand& c, int32_t x, int32_t y, platform::TColor farbe);
void signalkasten(EncLeinwand& c, int32_t x, int32_t y);    // silver box, "ss"
void kirchenkreuz(EncLeinwand& c, int32_t x, int32_t y);    // fill grey
void segelboot(EncLeinwand& c, int32_t x, int32_t y);       // pen P4
void mine(EncLeinwand& c, int32_t x, int32_t y);
void fackel(EncLeinwand& c, int32_t x, int32_t y);          // flare stack
void windmotor(EncLeinwand& c, int32_t x, int32_t y);
void einbahnpfeil(EncLeinwand& c, int32_t x, int32_t y, double richtung);
void zweibahnpfeil(EncLeinwand& c, int32_t x, int32_t y, double richtung);
void kreischen(EncLeinwand& c, int32_t x, int32_t y);       // small circle

} // namespace enc
