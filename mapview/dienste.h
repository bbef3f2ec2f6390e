#pragma once
// The commands one window gives to a window or subsystem on a floor it must
// not include: the map window and the project code ask the project window,
// the editors, the chart and OSM kernels, the position sources, the help
// and the main window. Nothing else goes through here:
// - the map's layers draw and answer hover and click through mapview/ebene.h,
//   the windows that show a clicked object through objektanzeigen()
//   (mapview/objektregister.h);
// - what happened (a redraw, a click in a pick mode, a new chart cell, a
//   sentence of the position source...) is a notice (mapview/meldungen.h);
// - what lies on the caller's floor or below is called directly.
//
// Each entry starts as a stand-in that does nothing and finds nothing; the
// subsystem that provides it replaces it in its registration function
// (app::subsystemeAnmelden calls them all), before any window is made. An
// entry served by a window reaches it while it exists.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QImage;
namespace platform { class Canvas; }
using Leinwand = platform::Canvas;

struct TDienste {
    // --- Project window (project/projektform.cpp) ---------------------------
    std::function<void()> loaddaten = [] {};      // open and import `Projekt`
    std::function<void()> loadliste = [] {};      // list `Projekt` without importing
    std::function<void()> loaddefault = [] {};    // default background pictures
    std::function<void(const QStringList&)> adddateien = [](const QStringList&) {}; // dropped files
    // Its update timer (120 s): whether it runs, start or stop.
    std::function<bool()> updateTimerLaeuft = [] { return false; };
    std::function<void(bool)> setUpdateTimer = [](bool) {};
    // The layer tree of the main window, filled again (app/ebenenbaum.cpp).
    std::function<void(const QString&)> filterload = [](const QString&) {};

    // --- Editors (editors/anmeldung.cpp) ------------------------------------
    std::function<void()> messAnzeigen = [] {};   // show the measure window
    // The position text into the waypoint window (Ctrl over the map).
    std::function<void(const QString&)> punkteGeopos = [](const QString&) {};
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
    // Plays a video file imported with its track in the video window, keeping
    // the map position in step (file, start date-time).
    std::function<void(const QString& datei, double start)> playvideofile = [](const QString&, double) {};
    // The route listing window shows `zeilen` with line `gewaehlt` selected;
    // false when there is no such window.
    std::function<bool(const QString& titel, const QStringList& zeilen, int gewaehlt)> zeigeliste =
        [](const QString&, const QStringList&, int) { return false; };

    // --- ENC chart kernel (enc/encverbindung.cpp) ---------------------------
    std::function<void()> encres = [] {}; // its highlight goes
    std::function<void(bool)> encsetfarben = [](bool) {};
    std::function<void(bool)> encsetlicht = [](bool) {};
    std::function<void(bool)> encsettext = [](bool) {};
    std::function<void(bool)> encsetttw = [](bool) {};
    std::function<void(bool, bool, bool, bool, bool, bool, bool)> encsetzellfilter =
        [](bool, bool, bool, bool, bool, bool, bool) {};
    std::function<void()> encdel = [] {}; // delete the chart cache

    // --- OSM vector maps (osm/osmform.cpp) ----------------------------------
    std::function<bool()> osmok = [] { return false; }; // OSM caches are there
    std::function<void()> osmdel = [] {};               // delete the OSM cache

    // --- Position sources (navigation/anmeldung.cpp) ------------------------
    std::function<void()> startnavigation = [] {};
    std::function<void()> stopnavigation = [] {};

    // --- Help and main window (app/) -----------------------------------------
    std::function<void(const QString&)> loadhilfetext = [](const QString&) {};
    std::function<void(int32_t)> showhilfe = [](int32_t) {};
    std::function<bool()> lalopanelSichtbar = [] { return false; }; // the position panel is shown
    std::function<void()> kopieren = [] {}; // Edit > Copy of the active window
    // The elevation band of a picture colour (legend), empty when none.
    std::function<QString(uint32_t)> farbhoehentext = [](uint32_t) { return QString(); };
    // Opens a file or web link named by a record, through the safe-opening
    // rule (platform::oeffneSicher); false when it was not opened.
    std::function<bool(const QString&)> oeffne = [](const QString&) { return false; };

    // --- Map window (app/anmeldung.cpp) -------------------------------------
    // The picture the chart window's mark is drawn on (none: null), and
    // showing it again after the mark was drawn or put back.
    std::function<QImage*()> markenBild = []() -> QImage* { return nullptr; };
    std::function<void()> markenBildZeigen = [] {};
};

// The one table of the program.
extern TDienste Dienste;
