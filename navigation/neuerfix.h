#pragma once
// What a new fix causes: panels, course window, distance alarm, waypoint
// stepping, follow modes, the own-ship symbol and the GPX track points. All of
// it runs on the navigation timer of the map window.
#include <QImage>
#include <functional>

class QTimer;

// Panels, course window, follow modes and GPX point for the present fix.
void updateposition();

namespace navigation {

// One tick of the navigation timer (the body of TKartenForm::NavTimerTimer).
void navTick(QTimer* timer);

// The map window's navigation timer, or null while there is no map window.
QTimer* navTimer();

// The target position into the course window's masks.
void zielInsKursfenster();

// Sets the GPS clock to the local date and time (before the first fix).
void setzeGpsUhrLokal();

// Connections to the map window and its neighbours. Each has a default that
// works with what exists; the owners replace them with the real routines.
struct KartenAnbindung {
    std::function<void()> zeichnekarte;            // full redraw of the screen map
    std::function<void(int code)> setmitte;        // recentre (2 ship, 3 course-up, 101..108 edge)
    std::function<bool(double& lat, double& lon)> mausPosition; // false: mouse not over the map
    std::function<bool()> linieAktiv;              // zoom box, rubber band or measure line active
    std::function<QImage*()> kartenBild;           // the screen map picture
    std::function<void()> bildGeaendert;           // the picture changed outside a redraw
    // Chart depth at a position in decimetres (65535 land, above 100000 none);
    // the chart kernel's depth probe, none until it is connected.
    std::function<double(double lat, double lon)> wassertiefe;
    std::function<void()> aisAuswahl;              // per tick: the selected AIS target
    std::function<void(int panel, const QString&)> statuszeile; // status bar panel text
};
KartenAnbindung& kartenAnbindung();

// Called by stopnavigation to reset the AIS switches and selection.
std::function<void()>& aisStoppFunktion();

} // namespace navigation
