#pragma once
// Small helpers shared by the tool windows of this folder: the map window's
// cursor and redraw (harmless while no map window exists), position texts,
// the decimal reader that keeps what it has read, fonts.
#include <QByteArray>
#include <QFont>
#include <QString>
#include <functional>

class QWidget;

namespace editors {

// The map picture's cursor (crCross when there is no map window).
int kartenCursor();
void setzeKartenCursor(int nummer);
// Full redraw of the map window (nothing without one).
void neuzeichnen();

// Display text of a position (" 54°05.000'N /  12°05.000'E").
QString positionText(double lat, double lon);
// Reads a position typed in any notation; both values are always written.
bool liesPosition(const QString& text, double& lat, double& lon);

// The run-time's decimal reader on a piece of text where the number read so
// far counts: blanks skipped, sign, digits, point, exponent; 0 when nothing.
double leseAnfang(const QByteArray& text);

// Characters a..b (1-based, inclusive) of an 8-bit text, clipped to the text.
QByteArray zeichen(const QByteArray& text, int a, int b);

// Fixed-pitch font of the lists and labels.
QFont festeSchrift(int punkte = 9);

// Window flags of the tool windows: dialog border, close button only, on top.
void alsWerkzeugfenster(QWidget* w);

// Before an edited file is left: when it has unsaved changes (`ungespeichert`),
// asks through `frage` (Ja / Nein / Abbr.) and saves or drops the changes.
// True when nothing unsaved is left, so the caller may go on.
bool aenderungenAbfragen(bool ungespeichert, const std::function<int()>& frage,
                         const std::function<void()>& speichern, const std::function<void()>& verwerfen);

// A file the editors saved joins the project: listed, project file saved, re-imported.
void insProjekt(const QString& zeile);

// Deletes the file the user chose in `dialog` (nothing when none is chosen),
// starts a new one with `neu` and re-imports the project.
void loescheGewaehlteDatei(const std::function<QString()>& dialog, const std::function<void()>& neu);

// Centres the map on a typed position (nothing for an empty text) and redraws.
void zentriereAufText(const QString& text);

} // namespace editors
