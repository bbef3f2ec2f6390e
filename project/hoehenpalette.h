#pragma once
// The colour table of the elevation pictures. The elevation importer writes
// its pictures with it and the colour legend finds the elevation band of a
// map colour in it again, so both must use this one table.
//
// 256 entries as the picture's palette holds them ({blue, green, red, 0},
// read as 0x00RRGGBB): entry 0 black (elevation 0 m, no data, 9000 m and
// more), 1..219 the land bands, 220 white, 221..240 a blue ramp for depths,
// 241..255 white (the depth ramp runs from blue at 221 over (128, 128, 255)
// at 230 towards white). The land colours run in straight ramps from (0, 64, 128)
// over green (entry 50), yellow (95) and dark red (150) towards white; they
// are all different.
#include <array>
#include <cstdint>

extern const std::array<uint32_t, 256> Hoehenpalette;

namespace project {

// The palette index of an elevation in metres: the land bands, 221..240 for
// depths down to -49 m, 255 for deeper ones, 0 at 0 m, for voids (below
// -9999 m) and from 9000 m.
int hoehenfarbindex(int32_t meter);

// The land entry (0..219) of an elevation in metres; 0 below 1 m and from 9000 m.
int hoehenindex(int32_t meter);

// The elevation band of land entry 1..219 in metres: [von, bis); for entry
// 219 bis is -1 (open). False for any other entry.
bool hoehenband(int eintrag, int32_t& von, int32_t& bis);

} // namespace project
