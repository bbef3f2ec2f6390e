#pragma once
// A hit raster: one 16-bit number per pixel of the largest map picture
// (1921 × 1081), the number of the object last stamped there, 0 = none.
// The map's object registry, the chart and the OSM layers each keep one and
// number their objects in it their own way; the mouse handlers ask them in
// turn.
//
// Emptying clears only what was stamped since the last emptying: in every
// stamped column, the rows from the least to the greatest one stamped. A
// redraw that stamps a few hundred squares thus clears a few hundred short
// runs instead of four megabytes.
#include "platform/grossspeicher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class TTrefferraster {
public:
    static constexpr int Breite = 1921; // x 0..1920
    static constexpr int Hoehe = 1081;  // y 0..1080

    // The number at (x, y); 0 outside the raster and before the first stamp.
    uint16_t zelle(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= Breite || y >= Hoehe || !zellen_)
            return 0;
        return zellen()[std::size_t(x) * Hoehe + std::size_t(y)];
    }

    // Sets every cell of the box x0..x1, y0..y1 (edges included) to `wert`;
    // the part outside the raster is left out.
    void stempel(int x0, int y0, int x1, int y1, uint16_t wert)
    {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, Breite - 1);
        y1 = std::min(y1, Hoehe - 1);
        if (x0 > x1 || y0 > y1)
            return;
        if (!zellen_)
            anlegen();
        for (int i = x0; i <= x1; ++i) {
            uint16_t* const spalte = zellen() + std::size_t(i) * Hoehe;
            std::fill(spalte + y0, spalte + y1 + 1, wert);
            zeileMin_[std::size_t(i)] = std::min(zeileMin_[std::size_t(i)], int16_t(y0));
            zeileMax_[std::size_t(i)] = std::max(zeileMax_[std::size_t(i)], int16_t(y1));
        }
        spalteMin_ = std::min(spalteMin_, x0);
        spalteMax_ = std::max(spalteMax_, x1);
    }

    // The square of side 2r + 1 centred on (x, y).
    void stempel(int x, int y, int r, uint16_t wert) { stempel(x - r, y - r, x + r, y + r, wert); }

    // Every cell back to 0.
    void leeren();

    // The cell of (x, y) for a look-ahead (prefetch) in a tight loop; null
    // outside the raster or before the first stamp.
    const uint16_t* adresse(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= Breite || y >= Hoehe || !zellen_)
            return nullptr;
        return zellen() + std::size_t(x) * Hoehe + std::size_t(y);
    }

private:
    void anlegen();
    uint16_t* zellen() const { return static_cast<uint16_t*>(zellen_.get()); }

    // cell (x, y) at x * Hoehe + y; made at the first stamp, zero as it comes
    // from the system (the pages no stamp reaches are never touched)
    platform::Grossspeicher zellen_;
    // The columns stamped since the last emptying, and in each the rows.
    int spalteMin_ = Breite, spalteMax_ = -1;
    std::vector<int16_t> zeileMin_, zeileMax_;
};
