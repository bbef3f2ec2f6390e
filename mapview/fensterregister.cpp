/*
 * Keeps the window registry in a function-local vector, and the main-window source in a separate
 * static held alongside it. Entries are found by name with a linear search, so each name stays
 * unique as long as registration goes through meldeFensterAn. An entry never stores the QWidget
 * itself, only a function that finds it, so showing, closing and hiding ask that function each
 * time and skip a null answer. References to entries point into the vector and stay valid only
 * until the next registration or removal.
 */
#include "mapview/fensterregister.h"

#include <QMainWindow>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace mapview {

namespace {
std::function<QMainWindow*()>& haupt()
{
    static std::function<QMainWindow*()> h;
    return h;
}
} // namespace

// Only a changed prefix resets the stored position to the new default. Registering again under
// "Such" keeps a position already read under "Such", while the default and the size flag are
// replaced every time.
Fenstereintrag& Fenstereintrag::position(const QString& p, TFensterLage s, bool mitGroesse)
{
    // A window created anew keeps the position read for its predecessor.
    if (praefix != p)
        lage = s;
    praefix = p;
    standard = s;
    groesse = mitGroesse;
    return *this;
}

Fenstereintrag& Fenstereintrag::nurLesen()
{
    nurGelesen = true;
    return *this;
}

Fenstereintrag& Fenstereintrag::werte(std::function<void(const platform::Einstellungen&)> l,
                                      std::function<void(platform::Einstellungen&)> s)
{
    lesen = std::move(l);
    schreiben = std::move(s);
    return *this;
}

Fenstereintrag& Fenstereintrag::schliesstMitKarte()
{
    mitKarteSchliessen = true;
    return *this;
}

Fenstereintrag& Fenstereintrag::verstecktAmEnde()
{
    amEndeVerstecken = true;
    return *this;
}

std::vector<Fenstereintrag>& fenstereintraege()
{
    static std::vector<Fenstereintrag> e;
    return e;
}

// An existing entry keeps all its settings and only gets the new finder. A new entry is appended
// with default flags, and its name is set only here.
Fenstereintrag& meldeFensterAn(const QString& name, std::function<QWidget*()> fenster)
{
    Fenstereintrag* e = fenstereintrag(name);
    if (!e) {
        fenstereintraege().push_back(Fenstereintrag());
        e = &fenstereintraege().back();
        e->name = name;
    }
    e->fenster = std::move(fenster);
    return *e;
}

void meldeFensterAb(const QString& name)
{
    auto& e = fenstereintraege();
    e.erase(std::remove_if(e.begin(), e.end(), [&](const Fenstereintrag& f) { return f.name == name; }), e.end());
}

Fenstereintrag* fenstereintrag(const QString& name)
{
    for (Fenstereintrag& e : fenstereintraege())
        if (e.name == name)
            return &e;
    return nullptr;
}

void fensterlagenZuruecksetzen()
{
    for (Fenstereintrag& e : fenstereintraege())
        e.lage = e.standard;
}

std::function<QMainWindow*()> setzeHauptfenster(std::function<QMainWindow*()> quelle)
{
    // std::exchange hands back the old source, so a caller can put it back later.
    return std::exchange(haupt(), std::move(quelle));
}

QMainWindow* hauptfenster() { return haupt() ? haupt()() : nullptr; }

QWidget* hauptfensterKind(const QString& name)
{
    QMainWindow* h = hauptfenster();
    return h ? h->findChild<QWidget*>(name) : nullptr;
}

namespace {
QWidget* fensterVon(const Fenstereintrag& e) { return e.fenster ? e.fenster() : nullptr; }
} // namespace

void zeigeFenster(const QString& name)
{
    if (Fenstereintrag* e = fenstereintrag(name))
        if (QWidget* w = fensterVon(*e))
            w->show();
}

void schliesseKartenfenster()
{
    // Only entries flagged with schliesstMitKarte whose window currently exists are closed.
    for (Fenstereintrag& e : fenstereintraege())
        if (QWidget* w = e.mitKarteSchliessen ? fensterVon(e) : nullptr)
            w->close();
}

void versteckeFensterAmEnde()
{
    for (Fenstereintrag& e : fenstereintraege())
        if (QWidget* w = e.amEndeVerstecken ? fensterVon(e) : nullptr)
            w->hide();
}

} // namespace mapview
