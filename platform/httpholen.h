#pragma once
// One synchronous HTTP GET for the few downloads the program makes (the OSM
// download, the version check). The answer is capped in size and time and
// kept in memory or streamed to a file. Only HTTPS is used; plain HTTP is
// accepted for loopback addresses alone (a local proxy or test server), so
// nothing fetched from the net travels unprotected.
#include <QByteArray>
#include <QString>
#include <QUrl>

class QIODevice;

namespace platform {

struct HttpAntwort {
    int status = 0;          // HTTP status code, 0 when no answer came
    bool zuGross = false;    // the answer was longer than the cap
    bool zeitAus = false;    // the time limit passed
    bool abgelehnt = false;  // the address was refused before sending (scheme)
    QString fehler;          // the network layer's message (also for an answer broken
                             // off before its end), empty on success
    QByteArray daten;        // the body (when no target device is given)
    qint64 laenge = 0;       // bytes received
    bool ok() const { return status == 200 && !zuGross && !zeitAus && fehler.isEmpty(); }
};

struct HttpGrenzen {
    qint64 maxBytes = 64LL * 1024 * 1024;
    int verbindenMs = 10000;  // until the first byte of the answer
    int gesamtMs = 60000;     // the whole transfer
    int maxUmleitungen = 5;
};

// True for https, and for http to a loopback address.
bool httpErlaubt(const QUrl& url);

// GETs `url` and waits for the answer, letting events through meanwhile.
// With `ziel` the body is written there as it arrives, else it is kept in
// the answer. Redirects are followed only to addresses httpErlaubt accepts.
HttpAntwort httpHole(const QUrl& url, const HttpGrenzen& grenzen = {}, QIODevice* ziel = nullptr,
                     const QByteArray& userAgent = "Pelagor");

} // namespace platform
