#pragma once
// The settings the navigation code reads (source, port, ship, target) are the
// program's settings; the colours of the trail and the target marker are the
// map colours.
#include "mapview/einstellungen.h"

namespace navigation {

using NavEinstellungen = TEinstellungen;
inline TEinstellungen& navEinstellungen() { return Einst; }

} // namespace navigation
