/*
 * Allocates the raster's cells at the first stamp and afterwards clears only the column runs
 * stamped since the last emptying.
 */
#include "mapview/trefferraster.h"

void TTrefferraster::anlegen()
{
    zellen_ = platform::nimmGrossspeicher(std::size_t(Breite) * Hoehe * sizeof(uint16_t));
    // Min at Hoehe and max at -1 form an empty range, so a column's first stamp sets both bounds
    // to its own rows.
    zeileMin_.assign(std::size_t(Breite), int16_t(Hoehe));
    zeileMax_.assign(std::size_t(Breite), int16_t(-1));
    spalteMin_ = Breite;
    spalteMax_ = -1;
}

void TTrefferraster::leeren()
{
    for (int i = spalteMin_; i <= spalteMax_; ++i) {
        const int16_t j0 = zeileMin_[std::size_t(i)], j1 = zeileMax_[std::size_t(i)];
        if (j0 <= j1) {
            uint16_t* const spalte = zellen() + std::size_t(i) * Hoehe;
            std::fill(spalte + j0, spalte + j1 + 1, uint16_t(0));
        }
        zeileMin_[std::size_t(i)] = int16_t(Hoehe);
        zeileMax_[std::size_t(i)] = -1;
    }
    spalteMin_ = Breite;
    spalteMax_ = -1;
}
