#pragma once
// The symbols of the station model: wind barb, total cloud cover, present
// and past weather, the low, middle and high cloud types and the pressure
// tendency. Each painter draws one symbol around an anchor pixel in thin
// lines and leaves the brush clear; a code without a symbol draws nothing
// (the cloud cover draws a cross).
#include <cstdint>

namespace platform { class Canvas; }
using Leinwand = platform::Canvas;

// dd in tens of degrees (99 variable), ff in knots (>= 0); fixed blue.
void zeichnewindfahne(Leinwand& c, int32_t x, int32_t y, int32_t dd, int32_t ff);
// Station circle filled by the total cloud cover N (oktas; 9 or missing: a cross).
void zeichnebedeckung(Leinwand& c, int32_t x, int32_t y, int32_t N);
// Present weather ww 1..99 (manned) and 100 + wawa (automatic station).
void zeichneww(Leinwand& c, int32_t x, int32_t y, int32_t ww);
// Past weather W 4..9 (pen FarbeRot, set even when nothing is drawn).
void zeichnewetterverlauf(Leinwand& c, int32_t x, int32_t y, int32_t W);
// Cloud types CL, CM (pen FarbeBlau) and CH (pen FarbeRot), codes 1..9.
void zeichnecl(Leinwand& c, int32_t x, int32_t y, int32_t CL);
void zeichnecm(Leinwand& c, int32_t x, int32_t y, int32_t CM);
void zeichnech(Leinwand& c, int32_t x, int32_t y, int32_t CH);
// Pressure tendency a 0..8 (FarbeBlau 0..4, FarbeRot 5..8); any other value
// leaves the pen alone.
void zeichnetendenz(Leinwand& c, int32_t x, int32_t y, int32_t a);

namespace weather {
// The manual ww code whose symbol an automatic code (100 + wawa) draws; -1
// when it has none. Codes below 100 are returned unchanged.
int32_t wwSymbolcode(int32_t ww);
} // namespace weather
