#pragma once
// The map's layers in tests: keep them and put them back, and stand-in
// layers of one pass.
#include "mapview/ebene.h"
#include "mapview/objektregister.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace testutil {

// Keeps the registered layers while it lives and restores them at its end.
struct EbenenSicherung {
    std::vector<std::shared_ptr<mapview::Ebene>> alt = mapview::kartenebenen().alle();
    ~EbenenSicherung() { mapview::kartenebenen().setzeAlle(alt); }
};

// Keeps the windows that show a clicked object while it lives.
struct AnzeigenSicherung {
    std::map<char, Objektanzeige> alt = objektanzeigen();
    ~AnzeigenSicherung() { objektanzeigen() = alt; }
};

// The condition of the registered pass of that name (true when it has none
// or there is no such pass).
inline bool bedingung(const char* name)
{
    for (const auto& e : mapview::kartenebenen().alle())
        for (const mapview::Durchgang& d : e->durchgaenge())
            if (std::strcmp(d.name, name) == 0)
                return !d.bedingung || d.bedingung();
    return true;
}

// Registers again the layers that hold passes of these names, with those
// passes drawing unconditionally (the layers' other passes unchanged).
inline void ohneBedingung(std::initializer_list<const char*> namen)
{
    for (const auto& e : std::vector(mapview::kartenebenen().alle())) {
        std::vector<mapview::Durchgang> dg = e->durchgaenge();
        bool geaendert = false;
        for (mapview::Durchgang& d : dg)
            for (const char* n : namen)
                if (std::strcmp(d.name, n) == 0) {
                    d.bedingung = nullptr;
                    geaendert = true;
                }
        if (geaendert)
            mapview::kartenebenen().registriere(std::make_shared<mapview::Ebene>(e->name(), std::move(dg)));
    }
}

// Registers a layer of one pass that always draws with `maler` (it replaces
// a layer of the same name).
inline void ersatzebene(const char* name, mapview::Platz platz, std::function<void(platform::Canvas&)> maler)
{
    mapview::kartenebenen().registriere(
        std::make_shared<mapview::Ebene>(name, std::vector<mapview::Durchgang>{{name, platz, nullptr, std::move(maler)}}));
}

// The registered layer of that name, null when there is none.
inline mapview::Ebene* ebene(const char* name)
{
    for (const auto& e : mapview::kartenebenen().alle())
        if (std::strcmp(e->name(), name) == 0)
            return e.get();
    return nullptr;
}

// Runs the layer's passes of that name (at any place), unconditionally.
inline void durchgang(mapview::Ebene& e, const char* name, platform::Canvas& c)
{
    for (const mapview::Durchgang& d : e.durchgaenge())
        if (std::strcmp(d.name, name) == 0)
            d.maler(c);
}

} // namespace testutil
