#pragma once
// What the project subsystem calls in its neighbours: the map window, the
// layer tree, the chart and OSM caches and the importers that other folders
// provide. Each is a hook that the program start (or the neighbour itself)
// registers; until then a neutral default applies, so the project code never
// depends on half-built neighbours and tests can watch the calls.
#include <QString>
#include <cstdint>
#include <functional>

namespace project {

// The map settings a project file stores.
struct Kartenwerte {
    double Hochwert = 51.0;
    double Rechtswert = 10.0;
    int32_t Masstab = 9;
    int32_t Linienweite = 1;
    bool GrSymbole = true;
    bool Grad = true;
    uint32_t ClGrad = 0x808080;   // TColor 0x00BBGGRR
    uint32_t ClRoute = 0x008000;
    uint32_t ClTrack = 0xFF0000;
    bool Hafenwassertiefe = false;
    bool Transparent = false;
};

struct Nachbarn {
    // Map settings (the map window owns them). Default: centre and scale go
    // to the map state `Karte`, the rest is kept here.
    std::function<Kartenwerte()> leseKartenwerte;
    std::function<void(const Kartenwerte&)> setzeKartenwerte;
    // Default layer colours; also turns Transparent and Hafenwassertiefe off.
    std::function<void()> setstandardfarben;

    // Map window: re-initialise the layers after a project change, redraw.
    std::function<void()> initprojekt;
    std::function<void()> zeichnekarte;
    // Layer tree rebuilt from the working files present.
    std::function<void()> filterload;

    // A short message box ("Error write data").
    std::function<void(const QString& text)> meldung;

    // The notice window shown while an importer runs.
    std::function<void(const QString& text)> hinweisZeigen;
    std::function<void()> hinweisVerbergen;

    // OSM cache.
    std::function<void(const QString& path)> osmload;
    std::function<void(const QString& path)> osmloadall;
    std::function<void()> osmdel;

    // ENC cache.
    std::function<void(const QString& path)> encload;
    std::function<void(const QString& path)> encloadall;
    std::function<void(const QString& path)> encloadliste;
    std::function<void()> encdel;

    // Importers of pictures, videos, KML and elevation tiles. The Boolean
    // ones report failure with false (the caller then drops the line);
    // importvideo may rename the file and returns its new path.
    std::function<bool(const QString& path)> importbild;
    std::function<bool(const QString& path)> importbildordner;
    std::function<bool(QString& path)> importvideo;
    std::function<void(const QString& path)> importkml;
    std::function<void(const QString& path)> importhgt;
    std::function<void(const QString& path)> importhgtordner;
};

// The one set of hooks; every member is set (to its default) from the start.
Nachbarn& nachbarn();
// Puts every hook back to its default (tests).
void nachbarnZuruecksetzen();

// The defaults' own store of the map settings that have no home yet.
Kartenwerte& kartenwerteVorgabe();

} // namespace project
