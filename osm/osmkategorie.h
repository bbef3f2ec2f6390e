#pragma once
// The 159 OSM categories: what each category number means, which key and
// values produce it with which subtype, the caption of the layer item that
// switches it, and the largest scale denominator at which it is drawn.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace osm {

using TOsmKategorie = uint16_t;
constexpr int OsmKategorienMax = 159;

struct TOsmObjektZustand;

// The maximum scale (+1) of an object; `spannung` and `masstabMin` are only
// read for category 62 (power lines).
int32_t osmmaxmasstab(int32_t kategorie, int32_t subtyp, int32_t spannung, int32_t masstabMin);
int32_t osmmaxmasstab(int32_t kategorie, int32_t subtyp, const TOsmObjektZustand& z);

// Caption of the layer item that switches the category ("" when none).
QString osmkategorietext(int kategorie);

// Category groups of the built-in layer list (level-1 items).
struct OsmKategorieGruppe {
    const char* text;        // "Verkehr", ...
    const char* bereiche;    // "1-29", "80-99,118,121-123,133,134", ...
};
const std::vector<OsmKategorieGruppe>& osmkategoriegruppen();

// One value entry of the category table.
struct OsmWertEintrag {
    QByteArray schluessel; // "Highway"
    QByteArray wert;       // full value, or the short entry's text
    bool voll = false;     // full-value comparison
    int kategorie = 0;
    int subtyp = -1;       // -1: subtype unchanged
};
// Every value entry of the table, in table order.
const std::vector<OsmWertEintrag>& osmwerteintraege();

} // namespace osm
