#pragma once
// The status bar panels 0..3 ("StatusPanel0".."StatusPanel3" of the main
// window's "StatusBar", made when missing); the last text of each panel is
// kept for statusText.
#include <QString>
namespace mapview {
void setzeStatusStandard(int panel, const QString& text);
QString statusText(int panel);
} // namespace mapview
