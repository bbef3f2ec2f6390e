#include "platform/vektorzustand.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {
__attribute__((target("avx"))) void obereHaelftenLoeschen() { _mm256_zeroupper(); }
const bool hatAvx = __builtin_cpu_supports("avx");
} // namespace

namespace platform {
void vektorzustandFreigeben()
{
    if (hatAvx) obereHaelftenLoeschen();
}
} // namespace platform

#else

namespace platform {
void vektorzustandFreigeben() {}
} // namespace platform

#endif
