#pragma once

namespace enc {
// Installs the kernel's import functions in the seams of the project window
// and the map (called once when the import window is created).
void verbinden();
// Installs the chart drawing, the hit grid look-ups and the depth probe in
// the map's service table (part of verbinden()).
void verbindeZeichnen();
} // namespace enc
