/*
 * Holds the single chart-kernel object and the hit list's methods. kern() creates the object on
 * first use. The hit list pairs a screen grid, which keeps the object number stamped at each
 * pixel, with a list of entries indexed by that number.
 */
#include "enc/enckern.h"

#include "mapview/kartenzustand.h"

#include <algorithm>

namespace enc {

TEncKern& kern()
{
    static TEncKern k;
    return k;
}

TEncTiefenprobe::TEncTiefenprobe() : bild(61, 61, QImage::Format_RGB32)
{
    bild.fill(Qt::white);
}

void TEncTreffer::leeren()
{
    raster_.leeren();
    liste_.clear();
    Objektzahl = 1;
}

const EncObjekt& TEncTreffer::objekt(int32_t n) const
{
    static const EncObjekt leer;
    return n >= 0 && std::size_t(n) < liste_.size() ? liste_[std::size_t(n)] : leer;
}

int32_t TEncTreffer::registriere(int32_t x, int32_t y, int32_t zelle, int32_t satz, int32_t klasse, int r)
{
    int32_t vorher = 0;
    // The stamp is skipped in export mode or when the square of radius r would leave the grid, so
    // such objects are listed but can never be hit.
    if (Karte.Exportmodus == 0 && x - r >= 0 && y - r >= 0 && x + r < TTrefferraster::Breite &&
        y + r < TTrefferraster::Hoehe) {
        vorher = raster_.zelle(x, y);
        raster_.stempel(x, y, r, uint16_t(Objektzahl));
    }
    const auto i = std::size_t(Objektzahl);
    if (liste_.size() <= i)
        liste_.resize(i + 1);
    liste_[i] = {zelle, satz, vorher, klasse};
    // The counter stops at 65535, so every object after that overwrites the same last entry.
    if (Objektzahl < 65535) ++Objektzahl;
    return vorher;
}

} // namespace enc
