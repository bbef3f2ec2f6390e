/* Shared by the preloaded test libraries: whether the number `nr` stands in
 * the comma-separated list ("2" or "3,7") of the environment variable
 * `name`. */
#pragma once
#include <stdlib.h>

static inline int nummerGenannt(const char* name, int nr)
{
    const char* liste = getenv(name);
    while (liste && *liste) {
        char* ende;
        const long n = strtol(liste, &ende, 10);
        if (ende == liste)
            break;
        if (n == nr)
            return 1;
        liste = *ende == ',' ? ende + 1 : ende;
    }
    return 0;
}
