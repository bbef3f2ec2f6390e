#pragma once
// The program's windows, created once at start in their fixed order: every
// window's creation may use the ones created before it; the map window comes
// last and sets up the others.
#include <QStringList>

#include <memory>
#include <vector>

namespace app {

// Objectnames of the forms in the order of their creation.
QStringList formularReihenfolge();

// Owns the program's windows. The global window pointers (PelagorForm,
// KartenForm, ...) lead to them while they live; at the end the windows go
// in the reverse order of their creation (the map window, a child of the main
// window, first, the main window last), and each pointer is cleared as its
// window goes. main() keeps it until the event loop has ended and ends it
// before the application object.
class Formulare {
public:
    ~Formulare();
    Formulare(const Formulare&) = delete;
    Formulare& operator=(const Formulare&) = delete;
    struct Fenster; // one owned window with its pointer

private:
    friend std::unique_ptr<Formulare> erzeugeFormulare(const QStringList& argumente);
    Formulare();
    template <class T, class... A>
    void erzeuge(T*& zeiger, A&&... argumente);

    std::vector<std::unique_ptr<Fenster>> fenster_;
};

// Creates the 31 forms for the program's command line (the program name
// first, as QCoreApplication::arguments() gives it; that list when none is
// given). Null when the main window's creation found a running instance and
// this start is to end with status 0 (that window is gone again).
std::unique_ptr<Formulare> erzeugeFormulare();
std::unique_ptr<Formulare> erzeugeFormulare(const QStringList& argumente);

// Makes every top-level window shown from now on a window of the main window
// (kept above it by the window manager). Done by erzeugeFormulare.
void fensterDemHauptfensterZuordnen();

} // namespace app
