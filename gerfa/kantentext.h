#pragma once
// Texts of the world-file editor: the 12-character edge text of its four
// edge fields (" 54:30.000 N", "123:45.500 W"), the step label and the
// number texts of the world file. All texts are 8-bit and locale-free.
#include <QByteArray>

// Degrees of an edge text. 91 stands for a latitude beyond 91 degrees,
// gerfa::kLaengeGrenze (199°59.999') for any value beyond it, 1e-10 for a
// text that gives exactly zero or does not convert. Never fails.
double parsekante(const QByteArray& text);
// The edge text of a latitude ("N"/"S") or longitude ("E"/"W") in degrees.
QByteArray makekantebreite(double grad);
QByteArray makekantelaenge(double grad);
// The step label: v x 100 minutes with three decimals, two integer digits ("00.100").
QByteArray makedifftext(double v);
// World-file numbers: 6 decimals at least 8 wide, 9 decimals at least 11 wide.
QByteArray formatreal86(double x);
QByteArray formatreal119(double x);

namespace gerfa {

// What an edge field holds, and so what the editor writes: latitudes up to
// 90° (a place that can exist), longitudes up to 199°59.999', the largest
// text a longitude field shows: a frame may lie past the date line, east of
// 180° E or west of 180° W, as world files of the Pacific do. Every corner
// within these limits is one that both programs read
// (platform::weltEckeMoeglich).
inline constexpr double kBreiteGrenze = 90;
inline constexpr double kLaengeGrenze = 199 + 59.999 / 60;

// A complete edge text: degrees in two digits (a longitude may carry a
// hundreds digit "1" or a "0" before them, else a blank), ":", minutes below
// 60 with three decimals, a blank and the hemisphere letter ("N"/"S" for a
// latitude, "E"/"W" for a longitude), and a value within the limits above.
// Only such texts are written into the world file: a field still being
// typed is not a position, nor is a latitude of 95°.
enum class Kantenbefund { Gut, Unvollstaendig, Ausserhalb };
Kantenbefund pruefeKantentext(const QByteArray& text, bool breite);
inline bool kantentextGueltig(const QByteArray& text, bool breite)
{
    return pruefeKantentext(text, breite) == Kantenbefund::Gut;
}

// The strict number conversion of the edge texts: leading blanks, an
// optional sign, digits, an optional point with digits, an optional
// exponent, nothing after it. Non-finite results count as failures.
bool strengeZahl(const QByteArray& text, double& wert);

} // namespace gerfa
