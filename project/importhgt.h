#pragma once
// The elevation importer: an SRTM tile (".hgt", 1201 x 1201 samples) or a
// DTED tile of level 1 or 2 (".DT1", ".DT2"), also packed in a ZIP file,
// becomes an 8-bit palette bitmap in the data folder, coloured by elevation
// bands (Hoehenpalette), and a level-3 frame record in Bildrahmen3.dat over
// the tile's degree square.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace project {

// One tile as a picture: w x h palette indices, row 0 in the south.
struct Hoehenbild {
    int w = 0;
    int h = 0;
    double breite = 0; // south-west corner
    double laenge = 0;
    QString bildname;  // "SRTM_N54E008.bmp", "DTED1N54E008.bmp"
    std::vector<uint8_t> pixel;
    uint8_t at(int x, int y) const { return pixel[size_t(y) * size_t(w) + size_t(x)]; }
};

// Largest DTED tile that fits the picture: 4096 longitude lines of 4097 points.
inline constexpr int DtedMaxLinien = 4096;
inline constexpr int DtedMaxPunkte = 4097;

// 16-bit big-endian samples: SRTM two's complement (raw values above 32000
// are negative), DTED sign and magnitude.
void decodesrtm(const uint8_t* puffer, int n, int32_t* aus);
void decodedted(const uint8_t* puffer, int n, int32_t* aus);

// Builds the picture of an SRTM tile from its file name (N54E008.hgt) and its
// bytes (1201 x 1201 samples, or 3601 x 3601 of which every third is drawn);
// a short file leaves the missing rows black. False when nothing can be drawn.
bool srtmbild(const QString& dateiname, const QByteArray& daten, Hoehenbild& bild);
// Builds the picture of a DTED tile; `stufe` is the level digit ('1', '2').
// False when the header does not read or the tile does not fit the picture.
bool dtedbild(const QByteArray& daten, char stufe, Hoehenbild& bild);

// The picture as an 8-bit Windows bitmap with Hoehenpalette.
QByteArray hoehenbmp(const Hoehenbild& bild);

} // namespace project

// Imports one tile (".hgt", ".DT1", ".DT2", each also with ".zip" appended).
void importhgt(const QString& path);
// Imports every "*.hgt" and unpacked "*.hgt.zip" tile of path's folder.
void importhgtordner(const QString& path);
