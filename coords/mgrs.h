#pragma once
// Letters of the Military Grid Reference System: 100 km squares named by a
// column letter (three groups of eight letters, by zone mod 3) and a row
// letter (20 letters repeating every 2,000 km, offset by five in even zones).
#include <QByteArray>

namespace coords {

// A to Z without I and O: column letters in three groups of eight; the band
// letters C..X are entries 2..21.
inline constexpr char UtmBuchstaben[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
// Row letters of even zones, then those of odd zones.
inline constexpr char MgrsZeilen[] = "FGHJKLMNPQRSTUVABCDE"
                                     "ABCDEFGHJKLMNPQRSTUV";

// Index 2..21 of a band letter C..X (I and O are no band), else -1.
int bandIndex(char band);
// Southern and northern edge of a band in degrees (band X reaches 84).
double bandSuedgrenze(int bandIdx);
double bandNordgrenze(int bandIdx);
// Longitudes covered by a zone inside a band, with the exceptions of 32V and
// 31X..37X; false for the zones 32, 34 and 36 in band X, which do not exist.
bool zonenBereich(int zone, int bandIdx, double& westen, double& osten);

// Column value 1..8 of a column letter (its place within its group), 0 for I, O and non-letters.
int mgrsSpaltenwert(char spalte);
// True when the column letter belongs to the zone's group.
bool mgrsSpalteInZone(char spalte, int zone);
// Row value 0..19 within a 2,000 km cycle, -1 for I, O, W..Z and non-letters.
int mgrsZeilenwert(char zeile, int zone);

// The MGRS text from a UTM text of makeutm (zone in characters 2-3, band in
// 4, easting in 6-11, northing from 13), digit groups by kind as makeutm.
QByteArray mgrsAusUtmText(const QByteArray& utmText, int kind);

// Reads the square and digit groups of a reference whose zone and band are
// known. Digit groups hold 0..5 digits each (only digits); a group with fewer
// digits gives the south-west corner of its cell. The row letter is resolved
// to the 2,000 km cycle whose cell lies nearest the band. False (and 0, 0)
// when a letter does not exist (I, O; a column letter of another zone's
// group; a square outside the band or outside the zone), a group is too
// long or holds other characters.
bool mgrsZuGeo(int zone, char band, char spalte, char zeile, const QByteArray& ostTeil,
               const QByteArray& nordTeil, double& lat, double& lon);

} // namespace coords
