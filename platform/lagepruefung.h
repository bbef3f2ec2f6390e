#pragma once
// What a position, a course or a speed taken from outside data can be.
// Every reader of such values (GPX and the companion files of photos and
// videos, KML, EXIF, the position sources, the simulator's replay, world
// files) takes its numbers through these checks, so that a value no position
// can have is left out alike everywhere: not a finite decimal number, a
// latitude beyond ±90°, a longitude beyond ±180°, minutes or seconds above
// 60, a course outside 0 to 360°, a speed below 0 or above the limit.
// Nothing of Qt's libraries is used (QByteArray only inline): the sentence
// parser links without them.
#include <QByteArray>
#include <string_view>

namespace platform {

// The number a whole field holds: blanks around it allowed, the rest in the
// decimal reader's grammar (val: sign, digits, point, exponent) and finite.
// "nan", "inf", "0x1p3", "1e400", "12abc" and an empty field hold none.
bool endlicheZahl(std::string_view text, double& wert);
// The number at the start of a field that may carry a unit after it
// ("5.3kn", "045.0°", "12 m"): a finite decimal number, then only blanks and
// a unit without digits. "nan", "inf", "0x1p3" and an empty field hold none.
bool endlicheZahlMitEinheit(std::string_view text, double& wert);
inline bool endlicheZahl(const QByteArray& text, double& wert)
{
    return endlicheZahl(std::string_view(text.constData(), size_t(text.size())), wert);
}
inline bool endlicheZahlMitEinheit(const QByteArray& text, double& wert)
{
    return endlicheZahlMitEinheit(std::string_view(text.constData(), size_t(text.size())), wert);
}

// Latitude within ±90°, longitude within ±180° (false for NaN and infinity).
bool breiteMoeglich(double grad);
bool laengeMoeglich(double grad);
bool lageMoeglich(double breite, double laenge);
// A position given as two texts of decimal degrees: both finite decimal
// numbers and a position that can exist. lat and lon are written only then.
bool lageLesen(std::string_view breite, std::string_view laenge, double& lat, double& lon);
inline bool lageLesen(const QByteArray& breite, const QByteArray& laenge, double& lat, double& lon)
{
    return lageLesen(std::string_view(breite.constData(), size_t(breite.size())),
                     std::string_view(laenge.constData(), size_t(laenge.size())), lat, lon);
}

// A coordinate of degrees, minutes and seconds (NMEA fields, EXIF, the mask
// layout): every part finite and not negative, minutes and seconds up to 60.
// 60 itself is a value writers round to: exiftool writes 54.05° as 54° 2'
// 60", gpsd and this program's own mask layout (makebreite) write minutes of
// 60.000 for a fraction just below a whole degree. Whether the sum is a
// latitude or a longitude that can exist is the caller's check
// (lageMoeglich). `wert` (degrees) is written only when the parts are sound.
bool gradMinutenSekunden(double grad, double minuten, double sekunden, double& wert);

// The top-left corner of a world file (its lines 6 and 5): a latitude that
// can exist and a longitude within ±WeltLaengeGrenze. A longitude past ±180°
// names a meridian once more: pictures of the Pacific in the 0-360°
// convention (GDAL writes 200° for 160° W), and frames that the world-file
// editor moved across the date line (its fields show up to 199°59.999').
// Pelagor's picture import and the editor PelagorGerfa read a corner only
// through this check, and the editor writes only corners that pass it.
inline constexpr double WeltLaengeGrenze = 360;
bool weltEckeMoeglich(double breite, double laenge);

// The longitude of the same meridian as `laenge` (laenge + k × 360°) that
// lies nearest to `bei`, at most 180° from it; `laenge` itself when either
// is not finite.
double laengeBei(double laenge, double bei);

// Course over ground or a direction, degrees: finite, 0 to 360.
bool kursMoeglich(double grad);
// Speed over ground, knots: finite, 0 to GeschwGrenze, the speed above which
// GPS receivers give no fix (1,000 kn).
inline constexpr double GeschwGrenze = 1000;
bool geschwMoeglich(double knoten);

} // namespace platform
