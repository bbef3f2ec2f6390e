#pragma once
// Hands the tool windows' services (measure window, waypoint and route
// editors) to the map window's service table. Called once at program start.
namespace editors {
void anmelden();
} // namespace editors
