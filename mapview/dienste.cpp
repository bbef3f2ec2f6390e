/*
 * Defines the program's single table of cross-window commands, declared in dienste.h.
 */
#include "mapview/dienste.h"

TDienste Dienste;
