#include "mapview/ebene.h"

#include "platform/vektorzustand.h"

#include <algorithm>
#include <cstring>

namespace mapview {

Platz Ebene::oberster() const
{
    Platz p = Platz::Zuruecksetzen;
    for (const Durchgang& d : durchgaenge_)
        p = std::max(p, d.platz);
    return p;
}

void Ebenenliste::registriere(std::shared_ptr<Ebene> ebene)
{
    if (!ebene)
        return;
    for (auto& e : liste_)
        if (std::strcmp(e->name(), ebene->name()) == 0) {
            e = std::move(ebene);
            return;
        }
    liste_.push_back(std::move(ebene));
}

void Ebenenliste::entferne(const char* name)
{
    std::erase_if(liste_, [name](const auto& e) { return std::strcmp(e->name(), name) == 0; });
}

void Ebenenliste::zeichneAn(platform::Canvas& c, Platz platz) const
{
    // A copy: a layer may register or replace layers while it draws.
    const auto liste = liste_;
    for (const auto& e : liste)
        for (const Durchgang& d : e->durchgaenge())
            if (d.platz == platz && (!d.bedingung || d.bedingung())) {
                d.maler(c);
                // Whatever library code the layer called may have left the
                // upper vector state in use; the next layer starts clean.
                platform::vektorzustandFreigeben();
            }
}

std::vector<Ebene*> Ebenenliste::vonOben() const
{
    std::vector<Ebene*> v;
    for (auto it = liste_.rbegin(); it != liste_.rend(); ++it)
        v.push_back(it->get());
    std::stable_sort(v.begin(), v.end(),
                     [](const Ebene* a, const Ebene* b) { return a->oberster() > b->oberster(); });
    return v;
}

double Ebenenliste::wassertiefe(double lat, double lon) const
{
    double tiefe = 0;
    for (const auto& e : liste_)
        if (e->wassertiefe(lat, lon, tiefe))
            return tiefe;
    return 200000.0;
}

Ebenenliste& kartenebenen()
{
    static Ebenenliste l;
    return l;
}

} // namespace mapview
