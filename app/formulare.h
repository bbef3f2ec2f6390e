#pragma once
// The program's windows, created once at start in their fixed order: every
// window's creation may use the ones created before it; the map window comes
// last and sets up the others.
#include <QStringList>

namespace app {

// Objectnames of the forms in the order of their creation.
QStringList formularReihenfolge();

// Creates the 31 forms for the program's command line (the program name
// first, as QCoreApplication::arguments() gives it; that list when none is
// given). False when the main window's creation found a running instance and
// this start is to end with status 0.
bool erzeugeFormulare();
bool erzeugeFormulare(const QStringList& argumente);

// Makes every top-level window shown from now on a window of the main window
// (kept above it by the window manager). Done by erzeugeFormulare.
void fensterDemHauptfensterZuordnen();

} // namespace app
