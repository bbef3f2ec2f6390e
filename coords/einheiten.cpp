/*
 * Defines the program-wide units switch, which starts at 0 (nautical) until something sets it.
 */
#include "coords/einheiten.h"

int32_t Einheiten = 0;
