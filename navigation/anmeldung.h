#pragma once

namespace navigation {
// Enters the position sources into the map window's service table and
// registers the own-ship and AIS layers with the map. Called once at start
// before the windows exist.
void anmelden();
} // namespace navigation
