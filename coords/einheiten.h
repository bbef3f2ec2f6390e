#pragma once
// Units of the value texts: 0 nautical (kn, nm), any other value metric.
#include <cstdint>

extern int32_t Einheiten;
