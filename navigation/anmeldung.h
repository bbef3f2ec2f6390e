#pragma once

namespace navigation {
// Enters the position sources and the own-ship drawing into the map window's
// service table. Called once by the program entry before the windows exist.
void anmelden();
} // namespace navigation
