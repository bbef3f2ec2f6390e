#pragma once

namespace enc {
// Installs the kernel's import functions in the seams of the project window
// and the map (called once when the import window is created).
void verbinden();
} // namespace enc
