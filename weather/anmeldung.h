#pragma once

namespace weather {
// Registers the weather station layer and the current and wind grid layers
// with the map. Called once at start, before the first redraw.
void ebenenAnmelden();
} // namespace weather
