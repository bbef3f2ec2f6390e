#pragma once
// The navigation code writes into controls of other windows (panels of the
// main window, the navigation box, the course window). It finds them by
// their object name, so that it does not depend on how those windows are
// built; a control that does not exist (yet) is simply left out.
#include "platform/farbe.h"

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace navigation {

// The control (widget or action) of that object name among all windows of
// the program, or null.
QObject* objekt(const char* objectName);
QWidget* control(const char* objectName);

// Forgets the controls found so far (windows were replaced).
void vergissControls();

bool istSichtbar(const char* objectName);
void setzeText(const char* objectName, const QString& text);
QString leseText(const char* objectName);
void setzeSchriftfarbe(const char* objectName, platform::TColor farbe);
void zeige(const char* objectName, bool sichtbar);
// When the window `beweglich` lies under the window `fest` (both shown), it
// moves beside it (left, else right, else below), inside the screen.
void nichtUeberdecken(const char* beweglich, const char* fest);
void aktiviere(const char* objectName, bool an);

// Message box at the default position; tests replace it to catch the text.
using Meldung = std::function<void(const QString&)>;
Meldung& meldungsfunktion();
void meldung(const QString& text);

// A message nothing waits for (a failure found while fixes come in): it is
// shown from the event loop once the running handler has returned, in a box
// that blocks no window; while one stands, later texts are not stacked on
// it. The shown box is the object "Hinweismeldung". Tests replace the
// showing function to catch the text.
Meldung& hinweisfunktion();
void meldungOhneWarten(const QString& text);

// The short system sound (distance alarm, waypoint change): our own sound
// through QSoundEffect, the desktop beep when it cannot be played.
// Tests replace it to count the beeps.
using Signalton = std::function<void()>;
Signalton& signaltonfunktion();
void signalton();

} // namespace navigation
