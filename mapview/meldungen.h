#pragma once
// Notices between the parts of the program: one part announces that
// something happened, every window or subsystem that shows or follows it
// has registered what it then does. The announcer knows none of them.
#include <QPointer>
#include <functional>

class QObject;

namespace mapview {

enum class Meldung {
    // A full redraw has ended (screen or export: Karte.Exportmodus tells
    // which): windows that show the map's state bring it up to date.
    Neugezeichnet,
};

// Registers what happens at a notice, for as long as `besitzer` lives
// (null: for the program's life). Receivers run in the order registered.
void abonniere(Meldung m, const QObject* besitzer, std::function<void()> f);
// Announces a notice.
void melde(Meldung m);

} // namespace mapview
