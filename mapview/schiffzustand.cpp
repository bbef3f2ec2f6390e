/*
 * Defines the single own-ship state that the header declares.
 */
#include "mapview/schiffzustand.h"

TSchiffZustand Schiff;
