// The readers of navtexte.h. They use nothing of Qt's libraries, so the
// sentence parser, which reads every number through them, needs none.
#include "navigation/navtexte.h"

#include "coords/geostring.h"
#include "platform/zahlen.h"

#include <string_view>

namespace navigation {

double zahlVorn(QByteArrayView t)
{
    return platform::valVorn(std::string_view(t.data(), std::size_t(t.size())));
}

int ganzzahl(QByteArrayView t, bool* ok)
{
    int code = 0;
    int v = platform::valInt(std::string_view(t.data(), std::size_t(t.size())), &code);
    if (ok)
        *ok = code == 0;
    return code == 0 ? v : 0;
}

double maskeZuGrad(QByteArrayView text, bool* moeglich)
{
    return parsemaske(text, moeglich);
}

} // namespace navigation
