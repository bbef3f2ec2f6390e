#pragma once
// Notices between the parts of the program: one part announces that
// something happened, every window or subsystem that shows or follows it
// has registered what it then does. The announcer knows none of them.
//
// A notice may carry one value (`Inhalt<M>::Typ`); a notice without one has
// the type `void`. Every value type is named here, so that announcer and
// receivers always agree on it; a type of an upper floor is only declared
// here (defined in the header announcer and receivers include).
//
// To add a notice: a name in `Meldung`; if it carries a value, a
// specialisation `template <> struct Inhalt<Meldung::Name> : Wert<T> {};`;
// the announcer calls `melde<Meldung::Name>(wert)` (`melde<Meldung::Name>()`
// without a value), each receiver `abonniere<Meldung::Name>(besitzer, f)` with
// `f` taking `const T&` (nothing without a value).
//
// The core (announcing, a subsystem's receivers) uses no Qt library code:
// the command-line tools that read receiver data announce through it too.
#include <QByteArrayView>
#include <cstddef>
#include <functional>
#include <type_traits>

class QObject;
namespace ais { struct Meldung; } // navigation/ais.h

namespace mapview {

enum class Meldung {
    // A full redraw has ended (screen or export: Karte.Exportmodus tells
    // which): windows that show the map's state bring it up to date.
    Neugezeichnet,
    // The map window set its layers up for the project again: windows that
    // follow the project's settings (time difference, write access) take
    // them. Carries the write test of the project folder (true: writable).
    ProjektEingerichtet,
    // One tick of the map window's position timer (125 ms).
    Navigationstakt,
    // A click on the map while an editor's pick cursor is set (Kartenwahl).
    Kartenwahl,
    // A key pressed on the map, with the cursor set then (Kartentaste).
    Kartentaste,
    // The chart import converted a new cell.
    KarteKonvertiert,
    // A chart or OSM import ended with a notice to the user, or did not run
    // (the cache was locked by another process).
    ImportGemeldet,
    // A sentence of the position source as it is parsed (navigation/nmeaparser.h).
    NmeaZeile,
    // The magnetic variation of a sentence, with its letter (navigation/nmeaparser.h).
    Missweisung,
    // An AIS message decoded (navigation/ais.h).
    AisDecodiert,
    // Ageing cleared the AIS target the AIS window shows.
    AisAuswahlAbgelaufen,
    // A track point was chosen on the map while the video player is open:
    // its time (the player jumps there).
    Videozeit,
};

// The value a notice carries; none unless declared.
template <class T>
struct Wert {
    using Typ = T;
};
template <Meldung M>
struct Inhalt : Wert<void> {};

// A click in a pick mode: the cursor (crZiel, crPunkt, crRoute, crMess) and
// the position clicked.
struct Kartenpunkt {
    int cursor;
    double lat;
    double lon;
};
template <>
struct Inhalt<Meldung::Kartenwahl> : Wert<Kartenpunkt> {};

// A key on the map: the cursor set then and the key (Qt::Key).
struct Tastendruck {
    int cursor;
    int taste;
};
template <>
struct Inhalt<Meldung::Kartentaste> : Wert<Tastendruck> {};

template <>
struct Inhalt<Meldung::ProjektEingerichtet> : Wert<bool> {};

// The line as the parser reads it; the variation of an RMC with its letter.
template <>
struct Inhalt<Meldung::NmeaZeile> : Wert<QByteArrayView> {};
template <>
struct Inhalt<Meldung::Missweisung> : Wert<QByteArrayView> {};

template <>
struct Inhalt<Meldung::AisDecodiert> : Wert<ais::Meldung> {};

template <>
struct Inhalt<Meldung::Videozeit> : Wert<double> {};

namespace detail {
// A subsystem's receiver under its name (one of the same notice and name is
// replaced in its place); it runs while `lebt` is null or says true.
void abonniereRoh(Meldung m, const char* name, std::function<bool()> lebt, std::function<void(const void*)> f);
// A window's receiver: it runs while the window lives.
void abonniereFenster(Meldung m, const QObject* besitzer, std::function<void(const void*)> f);
void meldeRoh(Meldung m, const void* wert);
template <Meldung M, class F>
std::function<void(const void*)> verpacke(F f)
{
    using T = typename Inhalt<M>::Typ;
    if constexpr (std::is_void_v<T>)
        return [f = std::move(f)](const void*) { f(); };
    else
        return [f = std::move(f)](const void* w) { f(*static_cast<const T*>(w)); };
}
template <class T>
struct Rufer {
    using Typ = std::function<void(const T&)>;
};
template <>
struct Rufer<void> {
    using Typ = std::function<void()>;
};
template <Meldung M>
using Empfaenger = typename Rufer<typename Inhalt<M>::Typ>::Typ;
} // namespace detail

// Registers what happens at a notice: `f` takes the notice's value as
// `const T&` (nothing for a notice without one). Receivers run in the order
// registered.
// A window's receiver, for as long as the window lives.
template <Meldung M>
void abonniere(const QObject* besitzer, detail::Empfaenger<M> f)
{
    detail::abonniereFenster(M, besitzer, detail::verpacke<M>(std::move(f)));
}
// A subsystem's receiver, for the program's life; registered again under the
// same name it replaces the earlier one in its place.
template <Meldung M>
void abonniere(const char* name, detail::Empfaenger<M> f)
{
    detail::abonniereRoh(M, name, nullptr, detail::verpacke<M>(std::move(f)));
}

// Whether a receiver is registered for the notice (an announcer may spare
// the work of a value nobody takes).
bool abonniert(Meldung m);

// Announces a notice.
template <Meldung M>
    requires std::is_void_v<typename Inhalt<M>::Typ>
void melde()
{
    detail::meldeRoh(M, nullptr);
}
template <Meldung M>
    requires(!std::is_void_v<typename Inhalt<M>::Typ>)
void melde(const typename Inhalt<M>::Typ& wert)
{
    detail::meldeRoh(M, &wert);
}

// The receivers registered so far, to put back after a test.
struct Abonnements {
    Abonnements();
    ~Abonnements();
    Abonnements(const Abonnements&) = delete;
    Abonnements& operator=(const Abonnements&) = delete;

private:
    unsigned long long erster_;
};

} // namespace mapview
