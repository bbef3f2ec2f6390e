#include "platform/vektorzustand.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

namespace {
__attribute__((target("avx"))) void obereHaelftenLoeschen() { _mm256_zeroupper(); }
const bool hatAvx = __builtin_cpu_supports("avx");

// XGETBV with ECX = 1 reports which state components are in use, where
// CPUID leaf 0Dh, subleaf 1 says so in bit 2 of EAX.
bool meldetBelegung()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    return hatAvx && __get_cpuid_count(0x0D, 1, &a, &b, &c, &d) && (a & 4u);
}
} // namespace

namespace platform {
void vektorzustandFreigeben()
{
    if (hatAvx) obereHaelftenLoeschen();
}

int vektorzustandBelegt()
{
    static const bool kann = meldetBelegung();
    if (!kann) return -1;
    unsigned a = 0, d = 0;
    asm volatile("xgetbv" : "=a"(a), "=d"(d) : "c"(1));
    // the upper halves of YMM0-15 and of ZMM0-15, which the SSE registers share
    return (a & ((1u << 2) | (1u << 6))) ? 1 : 0;
}
} // namespace platform

#else

namespace platform {
void vektorzustandFreigeben() {}
int vektorzustandBelegt() { return -1; }
} // namespace platform

#endif
