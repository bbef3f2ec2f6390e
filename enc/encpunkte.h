#pragma once
// The object being drawn by the point portrayal, handed to the symbol of its
// class.
#include <QByteArray>
#include <cstdint>
#include <vector>

#include "enc/encsaetze.h"

namespace platform { class Canvas; }

namespace enc {

struct EncPunktobjekt {
    QByteArray name;      // collected name pieces, at most 127 characters
    QByteArray zweittext; // seabed words
    TEncPunktSatz licht;  // the last light record read
    TEncPunktSatz satz;   // the object record
    int32_t klasse = 0;
    int32_t x = 0, y = 0; // map pixel
    int32_t kategorie = 1; // display category of the redraw
    // Previous stamp of the last registration made in this call (0 none).
    int32_t vorher = 0;
};

// The drawing state every object starts with.
void setzeObjektzustand(platform::Canvas& c);
// Draws the symbol of the object's class by its rule in the symbol table
// (a class without a rule: a grey circle; a class whose rule is empty: nothing).
void zeichneSymbol(platform::Canvas& c, const EncPunktobjekt& o);
// Classes that more than one rule of the symbol table names (none: each
// class has one rule).
std::vector<int> mehrfachBelegteKlassen();

} // namespace enc
