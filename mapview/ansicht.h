#pragma once
// The status bar panels 0..3 ("StatusPanel0".."StatusPanel3" of the main
// window's "StatusBar", made when missing); the last text of each panel is
// kept for statusText.
#include <QString>
namespace mapview {
void setzeStatusStandard(int panel, const QString& text);
QString statusText(int panel);

// The position, latitude, longitude, course, distance and scale texts of the
// status bar and the windows (coords/ in the program's text form).
QString positionText(double lat, double lon);
QString breiteText(double lat);
QString laengeText(double lon);
QString kursText(double rad);
QString distanzText(double nm);
QString masstabText(double nenner);
} // namespace mapview
