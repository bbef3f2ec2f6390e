#pragma once
// Printing the map: the picture as shown (with the measurement drawn on it)
// on one page turned to the picture's shape, as large as the page allows,
// centred below a title line.
#include <QImage>
#include <QString>

namespace app {
// The title line of the printed map: the map's caption, the scale written
// as everywhere in the program ("1:100 000") and the position of the map
// centre.
QString drucktitel(const QString& karte, double masstabnenner, double breite, double laenge);
} // namespace app

#ifdef PELAGOR_DRUCKEN
class QPrinter;

namespace app {
// The program's printer: its set-up dialog and the print command share it.
QPrinter& drucker();
// Prints `karte` on one page; false when the printer cannot be opened.
bool druckeKarte(QPrinter& p, const QImage& karte, const QString& titel);
} // namespace app
#endif
