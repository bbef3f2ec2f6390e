// Sends one message to the message window of a running Pelagor.
//
//   infosend [--titel "Info Pelagor"] [--post] [--warten MS] 0x8190 CODE
//   infosend [--titel "Info Pelagor"] [--post] [--warten MS] 0x8191 LAT LON
//
// LAT and LON are degrees x 1,000,000 (54500000 10250000 = 54.5 N, 10.25 E).
// --warten: how long it waits for the answer (2000 ms, as the program's own
// messages; a test on a busy machine gives the receiver longer).
// Exit status: 0 handled (or posted), 1 no message window, 2 dropped by the
// receiver, 3 no answer in time, 64 wrong arguments.
#include "platform/infofenster.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include "tools/aufruf.h"

namespace {

bool zahl(const QString& s, qint64 lo, qint64 hi, int32_t& out)
{
    bool ok = false;
    const qint64 v = s.toLongLong(&ok, 0);
    if (!ok || v < lo || v > hi) return false;
    out = int32_t(v);
    return true;
}

const char* const kBenutzung = "usage: infosend [--titel TITLE] [--post] [--warten MS] 0x8190 CODE\n"
                               "       infosend [--titel TITLE] [--post] [--warten MS] 0x8191 LAT LON   (degrees x 1000000)\n";

int benutzung()
{
    return werkzeug::falscherAufruf(kBenutzung);
}

} // namespace

int main(int argc, char** argv)
{
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(kBenutzung);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString titel = QStringLiteral("Info Pelagor");
    bool post = false;
    int32_t warten = platform::kInfoSendeWartezeitMs;
    while (!args.isEmpty() && args.first().startsWith("--")) {
        const QString o = args.takeFirst();
        if (o == "--post") {
            post = true;
        } else if (o == "--titel" && !args.isEmpty()) {
            titel = args.takeFirst();
        } else if (o == "--warten" && !args.isEmpty()) {
            if (!zahl(args.takeFirst(), 1, INT32_MAX, warten)) return benutzung();
        } else {
            return benutzung();
        }
    }
    platform::InfoNachricht n;
    if (args.size() < 2 || !zahl(args[0], INT32_MIN, INT32_MAX, n.nachricht)) return benutzung();
    if (n.nachricht == platform::WM_INFOPOSITION) {
        if (args.size() != 3 || !zahl(args[1], INT32_MIN, INT32_MAX, n.wParam) ||
            !zahl(args[2], INT32_MIN, INT32_MAX, n.lParam))
            return benutzung();
    } else {
        if (args.size() != 2 || !zahl(args[1], INT32_MIN, INT32_MAX, n.wParam)) return benutzung();
    }
    const platform::InfoErgebnis r = post ? platform::postInfo(titel, n) : platform::sendeInfo(titel, n, int(warten));
    switch (r) {
    case platform::InfoErgebnis::Angenommen:
    case platform::InfoErgebnis::Gesendet: return 0;
    case platform::InfoErgebnis::KeinEmpfaenger:
        std::fprintf(stderr, "infosend: no message window \"%s\" is running\n", qPrintable(titel));
        return 1;
    case platform::InfoErgebnis::Abgelehnt:
        std::fprintf(stderr, "infosend: the receiver dropped the message\n");
        return 2;
    case platform::InfoErgebnis::KeineAntwort:
        std::fprintf(stderr, "infosend: no answer within %d ms\n", int(warten));
        return 3;
    }
    return 3;
}
