/*
 * Defines the one shared own-ship state that parsed position lines write into.
 */
#include "navigation/schiffzustand.h"

// The parser stores each accepted fix, GPS time, course and speed here.
TSchiffZustand Schiff;
