#pragma once
// What the project subsystem calls in its neighbours besides the map
// window's service table (Dienste: layer tree, cache deletion): the map
// window, the chart and OSM imports and the importers that other folders
// provide. Each is a hook that the program start (or the neighbour itself)
// registers; until then a neutral default applies, so the project code never
// depends on half-built neighbours and tests can watch the calls.
#include <QString>
#include <functional>

namespace project {

struct Nachbarn {
    // Map window: re-initialise the layers after a project change, redraw.
    std::function<void()> initprojekt;
    std::function<void()> zeichnekarte;

    // A short message box ("Error write data").
    std::function<void(const QString& text)> meldung;

    // The notice window shown while an importer runs.
    std::function<void(const QString& text)> hinweisZeigen;
    std::function<void()> hinweisVerbergen;
    // A new text in the shown notice window (the file being converted).
    std::function<void(const QString& text)> hinweisText;

    // OSM cache.
    std::function<void(const QString& path)> osmload;
    std::function<void(const QString& path)> osmloadall;

    // ENC cache.
    std::function<void(const QString& path)> encload;
    std::function<void(const QString& path)> encloadall;
    std::function<void(const QString& path)> encloadliste;

    // Counted by the chart and OSM imports: imports that ended with a notice
    // (or did not run), and chart cells converted.
    int importMeldungen = 0;
    int encKonvertiert = 0;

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

} // namespace project
