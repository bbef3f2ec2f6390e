#pragma once
// The part of the world the map picture shows, as a box of positions.
#include <cstdint>

// The geographic box that holds every position whose pixel lies within
// `rand` pixels of the picture, in 1/10,000,000 degree like the caches.
// Painters test an object's box against it before they project its
// vertices: what lies outside cannot touch the picture. `aktiv` is false
// where the view has no such box (polar views, a rotated picture); then
// everything counts as inside. Longitudes are not wrapped, as geotopixel
// does not wrap them either.
struct TGeoFenster {
    bool aktiv = false;
    int64_t latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;
    bool ueberlappt(int64_t la0, int64_t la1, int64_t lo0, int64_t lo1) const
    {
        return !aktiv || (la1 >= latMin && la0 <= latMax && lo1 >= lonMin && lo0 <= lonMax);
    }
};
TGeoFenster geofenster(int32_t rand);

// Switches the box off (every position counts as inside), so that a
// picture drawn with it can be compared with one where every vertex was
// projected.
void geofensterAbschalten(bool aus);
