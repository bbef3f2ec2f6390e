#include "mapview/meldungen.h"

#include <QObject>
#include <vector>

namespace mapview {

namespace {
struct Empfaenger {
    Meldung meldung;
    bool gebunden; // tied to a QObject's life
    QPointer<const QObject> besitzer;
    std::function<void()> f;
};

std::vector<Empfaenger>& empfaenger()
{
    static std::vector<Empfaenger> v;
    return v;
}
} // namespace

void abonniere(Meldung m, const QObject* besitzer, std::function<void()> f)
{
    empfaenger().push_back({m, besitzer != nullptr, besitzer, std::move(f)});
}

void melde(Meldung m)
{
    auto& v = empfaenger();
    std::erase_if(v, [](const Empfaenger& e) { return e.gebunden && !e.besitzer; });
    // A copy: a receiver may register further receivers.
    const auto jetzt = v;
    for (const Empfaenger& e : jetzt)
        if (e.meldung == m && (!e.gebunden || e.besitzer))
            e.f();
}

} // namespace mapview
