#pragma once
// The grid file of currents and winds: an 80-byte header (little-endian),
// then the rows of 8-byte cells one after the other. Every read is bounded:
// a header that announces more columns than the row buffer holds (1,024), a
// negative size or a step that is not a finite number refuses the file; rows
// and cells the file does not hold in full are not read.
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <vector>

constexpr int GridKopfGroesse = 80;
constexpr int GridZellenGroesse = 8;
constexpr int GridZeilenpuffer = 1024;   // cells of one row at most
constexpr int GridAnzahl = 32;           // grid numbers 00..31
constexpr int32_t GridOhneRichtung = -1000000; // Richtung at or below: no value

constexpr int GridArtStrom = 2;
constexpr int GridArtWind = 3;

struct TGridKopf {
    int32_t Grenzmassstab = 0;  // drawn while Masstabnenner <= this
    int32_t Breite0 = 0;        // latitude of row 0, 1e-7 degree
    int32_t Laenge0 = 0;        // longitude of column 0, 1e-7 degree
    int32_t LetzteZeile = -1;   // rows 0..LetzteZeile
    int32_t LetzteSpalte = -1;  // columns 0..LetzteSpalte
    double Breitenschritt = 0;  // degrees per row (may be negative)
    double Laengenschritt = 0;  // degrees per column
};

struct TGridZelle {
    int32_t Richtung = 0;  // radians × 1000, clockwise from north
    int32_t Staerke = 0;   // knots × 500; negative: no value
};

namespace weather {

// The 80 bytes of a header, and back (the bytes not used are zero).
QByteArray gridKopfBytes(const TGridKopf& k);
QByteArray gridZelleBytes(const TGridZelle& z);

// Reads a header from the device's current position; false when the device
// holds fewer than 80 bytes there or the header is not usable (see above).
bool leseGridKopf(QIODevice& d, TGridKopf& k);

// An open grid file with its header; rows are read by index.
class TGridDatei {
public:
    // False (and nothing read) when the file cannot be opened or its header
    // is refused.
    bool oeffne(const QString& pfad);
    // The same on a device that stays the caller's (open for reading).
    bool oeffne(QIODevice* geraet);
    const TGridKopf& kopf() const { return kopf_; }
    int spalten() const { return kopf_.LetzteSpalte + 1; }
    // Row r into `zeile` (spalten() cells); false when r is outside the grid
    // or the file does not hold the whole row.
    bool leseZeile(int32_t r, std::vector<TGridZelle>& zeile);
    // The cell of column c in row r; false as above or when c is outside.
    bool leseZelle(int32_t r, int32_t c, TGridZelle& z);

private:
    TGridKopf kopf_;
    QFile datei_;
    QIODevice* f_ = nullptr;
    QByteArray puffer_;
};

// Position of a cell.
double gridBreite(const TGridKopf& k, int32_t zeile);
double gridLaenge(const TGridKopf& k, int32_t spalte);

} // namespace weather
