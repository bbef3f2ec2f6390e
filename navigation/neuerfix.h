#pragma once
// What a new fix causes: panels, course window, distance alarm, waypoint
// stepping, follow modes, the own-ship symbol and the GPX track points. All of
// it runs on the navigation timer of the map window.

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

// The selected AIS target once per tick: the AIS window shows it and, while
// it is followed, the map centres on it.
void aisAuswahl();

} // namespace navigation
