/*
 * Clamps a port number: values outside 0 to 103 become 0, all others are kept.
 */
#include "navigation/naveinstellungen.h"

namespace navigation {

NavEinstellungen& navEinstellungen()
{
    static NavEinstellungen e;
    return e;
}

int32_t klemmeCom(long long v)
{
    if (v < 0 || v > 103)
        return 0;
    return int32_t(v);
}

} // namespace navigation
