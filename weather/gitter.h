#pragma once
// Current and wind grids: the names of the files "Curr"/"Wind" + nn +
// yyyymmddhhmm + ".dat" that the download program writes into
// `Wetterordner` (their content: weather/gitterdatei.h), the two map layers
// that draw them for the weather time, and the value series of one grid
// point shown by the grid-point window.
#include "weather/gitterdatei.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform { class Canvas; }
using Leinwand = platform::Canvas;

namespace weather {

// The kind word of the file names ("Curr", "Wind"), empty for other kinds.
QString gridArtwort(int art);
// The minutes of the file stamp: currents to the quarter hour (52..59 give
// 00 of the same hour), winds unchanged.
int32_t gridMinute(int art, int32_t minute);
// File name (without folder) of grid nn for the weather time.
QString gridDateiname(int art, int nn, int32_t datum, int32_t zeit);
// "dd hh:00 " of the weather time.
QByteArray gridTagStunde(int32_t datum, int32_t zeit);

// The modulus of the thinning: a cell (r, c) is drawn when both are
// multiples of it; 0 draws nothing. w is the cell width in pixels.
int gridAusduennung(int art, int32_t w);

// Colour of a current arrow by its speed in knots.
uint32_t stromFarbe(double knoten);

// One drawn cell: pixel, column, row, grid id (nn × 1000 + kind), values.
struct TGridZellePixel {
    int32_t x = 0, y = 0, spalte = 0, zeile = 0, id = 0;
    TGridZelle wert;
};
void zeichnestromzelle(Leinwand& c, const TGridZellePixel& z, const QByteArray& tagStunde);
void zeichnewindzelle(Leinwand& c, const TGridZellePixel& z, const QByteArray& tagStunde);

// The value series of one grid point for the grid-point window.
struct TGridReihe {
    QStringList Zeilen;          // one line per file that has a value there
    QStringList Dateien;         // the matching file names, in name order
    int Auswahl = -1;            // the line of the weather time, -1 none
    bool PositionGelesen = false; // a header was read: Breite/Laenge valid
    double Breite = 0, Laenge = 0;
};
// art = kind + 1000 × grid number, (spalte, zeile) of the cell; heute is the
// computer's local date (the files of yesterday to the day after tomorrow
// are listed).
TGridReihe gridReihe(int32_t art, int32_t spalte, int32_t zeile, const QDate& heute, int32_t datum,
                     int32_t zeit);
// The weather time of a picked line: false when the line does not begin
// with a year after its kind word.
bool gridZeileZeit(const QString& zeile, int& jahr, int& monat, int& tag, int& stunde, int& minute);

} // namespace weather

// The two layers, drawn for the weather time onto the redraw's canvas.
void zeichnestrom(Leinwand& c);
void zeichnewind(Leinwand& c);
