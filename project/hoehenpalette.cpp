/*
 * Builds the 256-entry elevation palette once during static initialisation and maps elevations in
 * metres to entries and back. Entry 0 is black, 1 to 219 come from linear land ramps, 221 to 240
 * are depths from blue to white, and the rest stay white. hoehenindex and hoehenband share
 * kStufen, so editing it changes both directions together.
 */
#include "project/hoehenpalette.h"

#include <cmath>

namespace {

struct Rampe {
    int von, bis;          // entries
    int r0, g0, b0;        // colour at `von`
    int r1, g1, b1;        // colour at `bis`
};

// Land ramps; the last one runs towards white at entry 220.
constexpr Rampe kLand[] = {
    {1, 50, 0, 64, 128, 0, 255, 0},
    {50, 95, 0, 255, 0, 255, 255, 0},
    {95, 150, 255, 255, 0, 192, 0, 0},
    {150, 220, 192, 0, 0, 255, 255, 255},
};

uint32_t rgb(long r, long g, long b)
{
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

long ramp(int a, int b, int k, int von, int bis)
{
    // Rounds to the nearest integer, e.g. red from 0 to 255 over 50..95 at k=72 gives 255*22/45 =
    // 124.7, so 125.
    return std::lround(a + double(b - a) * (k - von) / (bis - von));
}

std::array<uint32_t, 256> baue()
{
    std::array<uint32_t, 256> p{};
    p.fill(0xFFFFFF);
    p[0] = 0;
    for (const Rampe& r : kLand)
        for (int k = r.von; k <= r.bis && k <= 219; ++k)
            p[size_t(k)] = rgb(ramp(r.r0, r.r1, k, r.von, r.bis), ramp(r.g0, r.g1, k, r.von, r.bis),
                               ramp(r.b0, r.b1, k, r.von, r.bis));
    // Depths: blue (0, 0, 255) at 221 over (128, 128, 255) at 230 towards
    // white at 241.
    for (int k = 221; k <= 240; ++k) {
        const long v = k <= 230 ? ramp(0, 128, k, 221, 230) : ramp(128, 255, k, 230, 241);
        p[size_t(k)] = rgb(v, v, 255);
    }
    return p;
}

// Bands: first entry, first elevation, band width.
struct Stufe {
    int eintrag;
    int32_t ab;
    int32_t breite;
};
constexpr Stufe kStufen[] = {
    {50, 50, 2},     {75, 100, 5},    {95, 200, 10},    {125, 500, 20},
    {150, 1000, 50}, {170, 2000, 100}, {200, 5000, 200},
};

} // namespace

const std::array<uint32_t, 256> Hoehenpalette = baue();

namespace project {

int hoehenfarbindex(int32_t e)
{
    if (e >= 0)
        return hoehenindex(e);
    // Shallow water: -1 m gives 221 and -9 m gives 229; the next bands step by 2 m and then 5 m,
    // reaching 240 at -49 m.
    if (e >= -9)
        return 220 - e;
    if (e >= -19)
        return 230 + (-e - 10) / 2;
    if (e >= -49)
        return 235 + (-e - 20) / 5;
    if (e >= -9999)
        return 255;
    return 0;
}

int hoehenindex(int32_t e)
{
    if (e < 0 || e >= 9000)
        return 0;
    if (e < 50)
        return e;
    int i = 0;
    while (i + 1 < int(std::size(kStufen)) && e >= kStufen[i + 1].ab)
        ++i;
    // E.g. 1234 m stops at the band starting at 1000 m (2000 is too high), giving 150 + 234/50 =
    // 154.
    return kStufen[i].eintrag + (e - kStufen[i].ab) / kStufen[i].breite;
}

bool hoehenband(int k, int32_t& von, int32_t& bis)
{
    if (k < 1 || k > 219)
        return false;
    if (k == 1) {
        von = 0;
        bis = 2;
    } else if (k < 50) {
        von = k;
        bis = k + 1;
    } else if (k == 219) {
        von = 8800;
        // -1 marks an upper bound that is not given.
        bis = -1;
    } else {
        int i = 0;
        while (i + 1 < int(std::size(kStufen)) && k >= kStufen[i + 1].eintrag)
            ++i;
        von = kStufen[i].ab + (k - kStufen[i].eintrag) * kStufen[i].breite;
        bis = von + kStufen[i].breite;
    }
    return true;
}

} // namespace project
