#pragma once
// The man-overboard line and the position copy: texts the user takes from the
// program at once (clipboard, "Kursorposition.txt").
#include <QByteArray>
#include <QString>

namespace app {

// The fixed-column man-overboard line from the GPS clock and the own-ship
// state (8-bit text, no line end): date and time, ">" in column 21, latitude
// in columns 22-34, " / ", longitude in columns 38-50, course in 52-57,
// speed from column 59 in the unit chosen.
QByteArray mobzeile();

// The position copy: one position line of the mouse position, or two of the
// corners of the last box dragged on the map (CR LF after each).
QByteArray positionskopie();

// Puts an 8-bit text on the clipboard as text (the degree sign stays one).
void insKlemmbrett(const QByteArray& text);

// Writes the copy to Trackordner + "Kursorposition.txt", replacing the file;
// false when it cannot be written.
bool schreibeKursorposition(const QByteArray& text);

} // namespace app
