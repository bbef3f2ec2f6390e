#pragma once

namespace enc {
// Installs the kernel's import functions in the seams of the project window
// and the map (called once at start, app::subsystemeAnmelden).
void verbinden();
// Registers the chart layer (drawing, hit grid look-ups) with the map and the
// display switches and the depth probe in the service table (part of
// verbinden()).
void verbindeZeichnen();
} // namespace enc
