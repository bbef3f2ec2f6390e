#pragma once
// Printing the map: the picture as shown (with the measurement drawn on it)
// on one page, fitted and centred below a title line.
#include <QImage>
#include <QString>

#ifdef PELAGOR_DRUCKEN
class QPrinter;

namespace app {
// The program's printer: its set-up dialog and the print command share it.
QPrinter& drucker();
// Prints `karte` on one page; false when the printer cannot be opened.
bool druckeKarte(QPrinter& p, const QImage& karte, const QString& titel);
} // namespace app
#endif
