// The receivers of windows: they end with their window. Apart from the
// core, since this part needs Qt's library.
#include "mapview/meldungen.h"

#include <QObject>
#include <QPointer>

namespace mapview::detail {

void abonniereFenster(Meldung m, const QObject* besitzer, std::function<void(const void*)> f)
{
    std::function<bool()> lebt;
    if (besitzer)
        lebt = [p = QPointer<const QObject>(besitzer)] { return !p.isNull(); };
    abonniereRoh(m, nullptr, std::move(lebt), std::move(f));
}

} // namespace mapview::detail
