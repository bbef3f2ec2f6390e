#pragma once
// The windows the map knows without knowing their classes: the main window,
// and every window whose position (and perhaps size and further values) is
// kept in the settings between two runs.
//
// A window registers itself when it is created: its name, the key prefix of
// its stored position ("Bild" -> BildTop, BildLeft, BildHeight, BildWidth),
// the default position, whether the size is kept too, and what else it keeps:
//
//   mapview::meldeFensterAn("SuchForm", [] { return static_cast<QWidget*>(SuchForm); })
//       .position("Such", {160, 160})
//       .schliesstMitKarte()
//       .verstecktAmEnde();
//
// Reading the settings applies the stored positions to the registered windows
// that exist; writing takes their current positions first.
#include "mapview/einstellungen.h"

#include <QString>
#include <functional>
#include <vector>

class QMainWindow;
class QWidget;
namespace platform { class Einstellungen; }

namespace mapview {

struct Fenstereintrag {
    QString name;                      // the window's object name ("BildForm")
    std::function<QWidget*()> fenster; // the window; null while it does not exist
    // Stored position: key prefix; empty = the window keeps no position.
    QString praefix;
    TFensterLage standard;             // the default position
    TFensterLage lage;                 // the stored position (the default until read)
    bool groesse = false;              // height and width are kept too
    bool nurGelesen = false;           // the position is read but never written back
    // Further values of the window, read after its position and written after
    // it (each takes what it needs from the window itself).
    std::function<void(const platform::Einstellungen&)> lesen;
    std::function<void(platform::Einstellungen&)> schreiben;
    bool mitKarteSchliessen = false;   // closes when the map window is hidden
    bool amEndeVerstecken = false;     // hides at the orderly end of the program

    // The stored position under `praefix`, its default, with or without size.
    Fenstereintrag& position(const QString& praefix, TFensterLage standard = {}, bool mitGroesse = false);
    // The position is read but never written back.
    Fenstereintrag& nurLesen();
    Fenstereintrag& werte(std::function<void(const platform::Einstellungen&)> lesen,
                          std::function<void(platform::Einstellungen&)> schreiben);
    Fenstereintrag& schliesstMitKarte();
    Fenstereintrag& verstecktAmEnde();
};

// Registers the window `name`, found through `fenster`, and returns its entry
// for the details. A window registered again under the same name (created
// anew) keeps its entry and the position read for it.
Fenstereintrag& meldeFensterAn(const QString& name, std::function<QWidget*()> fenster);
// Removes the entry of `name` (a window that is gone for good).
void meldeFensterAb(const QString& name);
// The entry of `name`; null when none is registered.
Fenstereintrag* fenstereintrag(const QString& name);
// Every entry in the order of registration.
std::vector<Fenstereintrag>& fenstereintraege();
// Every stored position back to its default.
void fensterlagenZuruecksetzen();

// The main window (the frame around the map window): the main window tells
// where to find it; null before it exists. Returns the previous source.
std::function<QMainWindow*()> setzeHauptfenster(std::function<QMainWindow*()> quelle);
QMainWindow* hauptfenster();
// A child of the main window by object name; null when there is none.
QWidget* hauptfensterKind(const QString& name);

// Shows the registered window `name` when it exists.
void zeigeFenster(const QString& name);
// Closes the windows that go with the map window (the map window was hidden).
void schliesseKartenfenster();
// Hides the windows that hide at the orderly end.
void versteckeFensterAmEnde();

} // namespace mapview
