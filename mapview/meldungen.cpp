#include "mapview/meldungen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace mapview {

namespace {
struct Eintrag {
    Meldung meldung;
    std::string name;            // a subsystem's receiver; empty for a window's
    std::function<bool()> lebt;  // null: for the program's life
    // shared, so that announcing holds a receiver that runs (it may be
    // replaced or the list grow meanwhile) without copying it
    std::shared_ptr<const std::function<void(const void*)>> f;
    unsigned long long nummer;   // in the order registered
};

std::vector<Eintrag>& eintraege()
{
    static std::vector<Eintrag> v;
    return v;
}

unsigned long long naechsteNummer = 0;
int meldend = 0; // notices being announced (one may announce another)
} // namespace

namespace detail {

void abonniereRoh(Meldung m, const char* name, std::function<bool()> lebt, std::function<void(const void*)> f)
{
    auto& v = eintraege();
    // receivers of windows that are gone go now (never while announcing)
    if (meldend == 0)
        std::erase_if(v, [](const Eintrag& e) { return e.lebt && !e.lebt(); });
    if (name && *name)
        for (Eintrag& e : v)
            if (e.meldung == m && e.name == name) {
                e.lebt = std::move(lebt);
                e.f = std::make_shared<const std::function<void(const void*)>>(std::move(f));
                return;
            }
    v.push_back({m, name ? std::string(name) : std::string(), std::move(lebt),
                 std::make_shared<const std::function<void(const void*)>>(std::move(f)), naechsteNummer++});
}

void meldeRoh(Meldung m, const void* wert)
{
    // By index up to the receivers there now: a receiver may register
    // further ones (they hear the next notice) or announce in turn.
    auto& v = eintraege();
    const std::size_t n = v.size();
    ++meldend;
    struct Ende {
        ~Ende() { --meldend; }
    } ende;
    for (std::size_t i = 0; i < n && i < v.size(); ++i) {
        if (v[i].meldung != m || (v[i].lebt && !v[i].lebt()))
            continue;
        const auto f = v[i].f; // the list may grow while it runs
        (*f)(wert);
    }
}

} // namespace detail

bool abonniert(Meldung m)
{
    return std::any_of(eintraege().begin(), eintraege().end(),
                       [m](const Eintrag& e) { return e.meldung == m && (!e.lebt || e.lebt()); });
}

Abonnements::Abonnements() : erster_(naechsteNummer) {}

Abonnements::~Abonnements()
{
    std::erase_if(eintraege(), [this](const Eintrag& e) { return e.nummer >= erster_; });
}

} // namespace mapview
