#pragma once
// The services the map window calls in other parts of the program: the
// project data and editors, the ENC and OSM kernels, the map layers and the
// information displays, the view control and the position sources.
//
// Each entry starts as a stand-in that draws nothing and finds nothing; the
// subsystem that provides the service replaces it when it starts (usually
// from a registration function called by the program entry, or from a static
// initialiser in its own folder). Callers always call through this table, so
// the map window never depends on whether a subsystem is built.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform { class Canvas; }
using Leinwand = platform::Canvas;

struct TDienste {
    // --- Project data, import and editors ---------------------------------
    std::function<void()> loaddaten = [] {};      // open and import `Projekt`
    std::function<void()> loadliste = [] {};      // list `Projekt` without importing
    std::function<void()> loaddefault = [] {};    // default background pictures
    std::function<void(const QString&)> filterload = [](const QString&) {}; // layer tree
    std::function<void(const QStringList&)> adddateien = [](const QStringList&) {}; // dropped files
    // The project window's update timer (120 s).
    std::function<bool()> updateTimerLaeuft = [] { return false; };
    std::function<void(bool)> setUpdateTimer = [](bool) {};
    std::function<void()> messAnzeigen = [] {};
    std::function<void(double, double)> messSetposition = [](double, double) {};
    std::function<void()> messSetpolyline = [] {};
    std::function<void()> messSetpolygon = [] {};
    std::function<bool()> messSichtbar = [] { return false; };
    std::function<void(double, double)> punkteSetposition = [](double, double) {};
    std::function<bool()> punkteSichtbar = [] { return false; };
    std::function<void()> punkteFokusName = [] {};
    std::function<void(const QString&)> punkteGeopos = [](const QString&) {};
    std::function<void(double, double)> routeeSetposition = [](double, double) {};
    std::function<void(int32_t, int32_t&, int32_t&)> zeichnetrack = [](int32_t, int32_t&, int32_t&) {};
    std::function<bool()> videoSpielt = [] { return false; }; // PauseBitBtn enabled
    std::function<bool()> videoSichtbar = [] { return false; }; // the video window is shown
    // The picture and text window shows a point's file, or its name and note.
    std::function<void(const QString& datei, const QString& name, const QString& notiz, const QString& titel,
                       double lat, double lon, double zeit)>
        zeigetextbild = [](const QString&, const QString&, const QString&, const QString&, double, double, double) {};
    // The waypoint of the waypoint editor while that window is shown: kind
    // 1..4 (0 unknown), position, name and description texts; false when the
    // editor is not shown.
    std::function<bool(int& art, QString& geopos, QString& name, QString& beschreibung)> editpunkt =
        [](int&, QString&, QString&, QString&) { return false; };
    // The lines of the route editor's point list and its selected line while
    // that window is shown; false when it is not.
    std::function<bool(QStringList& zeilen, int& gewaehlt)> editroute = [](QStringList&, int&) { return false; };
    // The route listing window shows `zeilen` with line `gewaehlt` selected;
    // false when there is no such window.
    std::function<bool(const QString& titel, const QStringList& zeilen, int gewaehlt)> zeigeliste =
        [](const QString&, const QStringList&, int) { return false; };

    // --- ENC chart kernel -------------------------------------------------
    std::function<void()> encres = [] {};
    std::function<void(bool)> encsetfarben = [](bool) {};
    std::function<void(bool)> encsetlicht = [](bool) {};
    std::function<void(bool)> encsettext = [](bool) {};
    std::function<void(bool)> encsetttw = [](bool) {};
    std::function<void(bool, bool, bool, bool, bool, bool, bool)> encsetzellfilter =
        [](bool, bool, bool, bool, bool, bool, bool) {};
    std::function<void()> encdel = [] {};

    // --- OSM vector maps --------------------------------------------------
    std::function<bool()> osmok = [] { return false; };
    std::function<void()> osmres = [] {};
    std::function<void()> osmdel = [] {};

    // --- Map layers (mapview/ebene.h draws them) ----------------------------
    std::function<bool()> zielAnzeigen = [] { return false; }; // ViewKursItem checked
    // The elevation band of a picture colour (legend), empty when none.
    std::function<QString(uint32_t)> farbhoehentext = [](uint32_t) { return QString(); };

    // --- Information displays on a click (index, click pixel by reference) --
    std::function<void(int32_t, int32_t&, int32_t&)> zeigepoi = [](int32_t, int32_t&, int32_t&) {};
    std::function<void(int32_t, int32_t&, int32_t&)> zeigeinfo = [](int32_t, int32_t&, int32_t&) {};
    std::function<void(int32_t, int32_t&, int32_t&)> zeigefoto = [](int32_t, int32_t&, int32_t&) {};
    std::function<void(int32_t, int32_t&, int32_t&)> zeigevideo = [](int32_t, int32_t&, int32_t&) {};
    std::function<void(int32_t, int32_t&, int32_t&)> zeigeroutenpunkt = [](int32_t, int32_t&, int32_t&) {};
    std::function<void(int32_t, int32_t&, int32_t&)> zeichneais = [](int32_t, int32_t&, int32_t&) {};
    std::function<void(int32_t, int32_t, int32_t, int32_t&, int32_t&)> zeichnegridpoint =
        [](int32_t, int32_t, int32_t, int32_t&, int32_t&) {};
    std::function<void(int32_t, int32_t&, int32_t&)> showsynop = [](int32_t, int32_t&, int32_t&) {};
    std::function<void(int32_t, int32_t&, int32_t&)> showmetar = [](int32_t, int32_t&, int32_t&) {};

    // --- View control -------------------------------------------------------
    // The view control (mapview/ansichtsteuerung.h); each ends in a redraw.
    std::function<void()> zoomplus;
    std::function<void()> zoomminus;
    std::function<void(int32_t)> setmasstab;
    std::function<void(int32_t)> setmitte;
    std::function<void(int32_t)> scrollkarte;
    std::function<void()> kopieren = [] {};

    // --- Position sources, weather, help, main window ------------------------
    std::function<void()> startnavigation = [] {};
    std::function<void()> stopnavigation = [] {};
    std::function<void()> navtimer = [] {};            // one tick of the position timer (125 ms)
    std::function<void(int32_t)> settidekal = [](int32_t) {};
    std::function<void(const QString&)> loadhilfetext = [](const QString&) {};
    std::function<void(int32_t)> showhilfe = [](int32_t) {};
    std::function<void(bool)> editorMenues = [](bool) {}; // EditPunktItem/EditRouteItem enabled
    std::function<void(int, const QString&)> statusText; // main window status bar, panels 0..3
    std::function<bool()> lalopanelSichtbar = [] { return false; };
    std::function<void(const QString&, const QString&)> setKursZiel = [](const QString&, const QString&) {};

    // --- Texts --------------------------------------------------------------
    std::function<QString(double, double)> makeposition;
    std::function<QString(double)> makebreite;
    std::function<QString(double)> makelaenge;
    std::function<QString(double)> formatkurs;
    std::function<QString(double)> formatdistanz;
    std::function<QString(double)> formatmasstab;

    TDienste();
};

// The one table of the program.
extern TDienste Dienste;
