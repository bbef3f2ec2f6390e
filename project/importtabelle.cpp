/*
 * Keeps one importer for each Quellart in a table built on first use. registriereImporter replaces
 * an entry, importiere runs it, and importerZuruecksetzen rebuilds the project's own entries.
 */
#include "project/importtabelle.h"

#include "project/importbild.h"
#include "project/importhgt.h"
#include "project/importkml.h"
#include "project/importvideo.h"

#include <array>

namespace project {

namespace {

// The table size relies on Hgtordner being the last enumerator.
constexpr size_t Arten = size_t(Quellart::Hgtordner) + 1;

std::array<Importer, Arten> eigene()
{
    std::array<Importer, Arten> t;
    // the chart and OSM caches stay as they are until their kernels register
    for (Importer& f : t)
        f = [](QString&) { return true; };
    t[size_t(Quellart::Bild)] = [](QString& p) { return ::importbild(p); };
    t[size_t(Quellart::Bildordner)] = [](QString& p) { return ::importbildordner(p); };
    t[size_t(Quellart::Video)] = [](QString& p) { return ::importvideo(p); };
    // The KML and tile importers return nothing, so their lines are always kept.
    t[size_t(Quellart::Kml)] = [](QString& p) {
        ::importkml(p);
        return true;
    };
    t[size_t(Quellart::Hgt)] = [](QString& p) {
        ::importhgt(p);
        return true;
    };
    t[size_t(Quellart::Hgtordner)] = [](QString& p) {
        ::importhgtordner(p);
        return true;
    };
    return t;
}

std::array<Importer, Arten>& tabelle()
{
    static std::array<Importer, Arten> t = eigene();
    return t;
}

} // namespace

void registriereImporter(Quellart art, Importer f)
{
    tabelle()[size_t(art)] = std::move(f);
}

bool importiere(Quellart art, QString& pfad)
{
    const Importer& f = tabelle()[size_t(art)];
    // An empty function, such as a registered Importer{}, counts as success.
    return !f || f(pfad);
}

bool importiereDatei(Quellart art, QString pfad)
{
    // pfad is a copy here, so a path the importer changes is discarded.
    return importiere(art, pfad);
}

void importerZuruecksetzen()
{
    tabelle() = eigene();
}

} // namespace project
