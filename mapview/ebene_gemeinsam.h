#pragma once
// Helpers shared by the painters of the working-file layers (pictures,
// points, routes, tracks, the video symbol).
#include "platform/farbe.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

namespace platform { class Canvas; }

namespace mapview::ebenen {

// A pixel counts as inside the map picture when it lies more than 5 pixels
// inside every edge: 5 < x < KartenXMax - 5 and 5 < y < KartenYMax - 5.
bool innen(int32_t x, int32_t y);

// A symbol picture of the resources by name (kept after the first load);
// a null picture when there is none.
const QImage& symbol(const QString& name);
// Draws a symbol with purple as its transparent colour.
void zeichneSymbol(platform::Canvas& c, const QString& name, int x, int y);

// A file path of a record: the file system's bytes, "\" read as "/".
QString pfadAusSatz(const QByteArray& bytes);
// The upper-cased extension with its dot (".JPG"), empty when none.
QString endung(const QString& pfad);
// True when `pfad` names an existing regular file.
bool dateiDa(const QString& pfad);

// Text written with the canvas font and a clear background; the pen
// position and brush are kept.
void schreibe(platform::Canvas& c, int x, int y, const QString& text);

// The map window's picture and its symbol timer (null while there is no map window).
platform::Canvas* kartenLeinwand();
QTimer* symbolTimer();
} // namespace mapview::ebenen
