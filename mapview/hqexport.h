#pragma once
// The high-resolution export of the map: the export sizes, the redraw onto
// an off-screen picture and the three file writers (Windows bitmap, JPEG,
// uncompressed GeoTIFF on WGS 84). The writers are plain functions of a
// picture and a file name; each writes through a temporary file that is
// renamed over the target only when the whole picture is written.
#include "mapview/dienste.h"
#include "platform/farbe.h"

#include <QImage>
#include <QString>
#include <cstdint>


namespace hqexport {

// Export size by `Exportmodus` (2..11): width, height and the scale steps
// added to the screen's step.
struct Groesse {
    int breite = 0;
    int hoehe = 0;
    int stufen = 0;
};
// `Exportmodus` of the resolution item 0..4 and the orientation.
int exportmodus(int aufloesung, bool hoch);
// The size of an `Exportmodus`; {0, 0, 0} outside 2..11.
Groesse groesse(int exportmodus);

enum class Format { Bitmap = 0, Jpeg = 1, Geotiff8 = 2, Geotiff24 = 3 };
// The extension of a format, with its dot (".bmp", ".jpg", ".tif").
QString endung(Format f);
// `name` with its extension replaced by the one of `f` (added when it has none).
QString mitEndung(const QString& name, Format f);

// The geographic corners of the picture: latN/lonW of the top-left pixel,
// latS/lonE of the bottom-right one.
struct Ecken {
    double latN = 0, lonW = 0, latS = 0, lonE = 0;
};
// Corners of a W × H picture in the current map state, by pixeltogeo.
Ecken ecken(int breite, int hoehe);

// The writers. Each returns an empty text on success, else the message to
// show; on failure the target file is left as it was.
QString schreibeBmp(const QImage& bild, const QString& name);
QString schreibeJpeg(const QImage& bild, const QString& name, int qualitaet = 90);
QString schreibeGeotiff(const QImage& bild, const QString& name, bool bit24, const Ecken& e);

// The 256 palette colours of the 8-bit GeoTIFF (entries 253..255 black).
const platform::TColor* palette();

// Redraws the map at the size of `exportmodus` (scale step raised, centre
// kept) and saves it as `format` under `name`. The map state is restored
// afterwards in every case. Returns an empty text on success, else the
// message to show.
QString exportiere(int exportmodus, Format format, const QString& name);

} // namespace hqexport

// Palette index 0..252 of a colour for the 8-bit GeoTIFF.
uint8_t getpalettenindex(platform::TColor farbe);
// Writes the picture on the canvas (KartenXMax + 1 by KartenYMax + 1) as a
// GeoTIFF with the corners of the current map state. Returns an empty text on
// success, else the message to show.
QString speicheregeotiff(Leinwand& leinwand, const QString& name, bool bit24);
