/*
 * Fetches one URL, over HTTPS or over plain HTTP to a loopback host, and waits for it in a local
 * event loop. httpErlaubt checks the first address and every redirect. Two timers and two size
 * checks set a flag in the answer and abort the reply. The reply's finished signal ends the loop,
 * and then the flags choose the error text.
 */
#include "platform/httpholen.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform {

bool httpErlaubt(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("https"))
        return true;
    if (schema != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A host name other than "localhost" does not parse as an address, so it is refused even if it
    // would resolve to loopback.
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

HttpAntwort httpHole(const QUrl& url, const HttpGrenzen& grenzen, QIODevice* ziel, const QByteArray& userAgent)
{
    HttpAntwort a;
    if (!httpErlaubt(url)) {
        a.abgelehnt = true;
        a.fehler = QStringLiteral("Adresse nicht erlaubt: ") + url.toString(QUrl::RemoveUserInfo);
        return a;
    }
    QNetworkAccessManager nam;
    // With user-verified redirects the reply waits at each redirect until redirectAllowed is
    // emitted, and the handler below emits it only for accepted addresses.
    nam.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    req.setRawHeader("Accept", "text/html, */*");
    req.setMaximumRedirectsAllowed(grenzen.maxUmleitungen);
    req.setTransferTimeout(0); // our own timers below
    QNetworkReply* r = nam.get(req);
    QEventLoop schleife;
    bool ersteDaten = false;
    QTimer verbinden, gesamt;
    verbinden.setSingleShot(true);
    gesamt.setSingleShot(true);
    // Records which limit was hit, then aborts; the abort leads to finished, which ends the loop.
    auto abbruch = [&](bool zeit) {
        if (zeit)
            a.zeitAus = true;
        else
            a.zuGross = true;
        r->abort();
    };
    // Fires only if no byte has arrived by then; once data flows, only the overall timer limits
    // the transfer.
    QObject::connect(&verbinden, &QTimer::timeout, r, [&] {
        if (!ersteDaten)
            abbruch(true);
    });
    QObject::connect(&gesamt, &QTimer::timeout, r, [&] { abbruch(true); });
    QObject::connect(r, &QNetworkReply::redirected, r, [r](const QUrl& neu) {
        if (httpErlaubt(neu))
            emit r->redirectAllowed();
    });
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [&] {
        const QVariant l = r->header(QNetworkRequest::ContentLengthHeader);
        // A declared Content-Length over the cap aborts before any body is read; without the
        // header, readyRead does the check.
        if (l.isValid() && l.toLongLong() > grenzen.maxBytes)
            abbruch(false);
    });
    QObject::connect(r, &QNetworkReply::readyRead, r, [&] {
        ersteDaten = true;
        // The chunk is read even after a limit was hit, so the buffer empties, but it is then
        // dropped.
        const QByteArray stueck = r->readAll();
        if (a.zuGross || a.zeitAus)
            return;
        if (a.laenge + stueck.size() > grenzen.maxBytes) {
            abbruch(false);
            return;
        }
        a.laenge += stueck.size();
        if (ziel)
            ziel->write(stueck);
        else
            a.daten += stueck;
    });
    QObject::connect(r, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
    verbinden.start(grenzen.verbindenMs);
    gesamt.start(grenzen.gesamtMs);
    // A reply that has already finished would not emit finished again, so the loop is skipped for
    // it.
    if (!r->isFinished())
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    if (!a.zuGross && !a.zeitAus) {
        const QByteArray rest = r->readAll();
        if (a.laenge + rest.size() > grenzen.maxBytes) {
            a.zuGross = true;
        } else {
            a.laenge += rest.size();
            if (ziel)
                ziel->write(rest);
            else
                a.daten += rest;
        }
    }
    a.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (a.zeitAus)
        a.fehler = QStringLiteral("Zeitüberschreitung");
    else if (a.zuGross)
        a.fehler = QStringLiteral("Antwort zu gross");
    else if (r->error() != QNetworkReply::NoError && (a.status == 0 || a.status / 100 == 2))
        a.fehler = r->errorString(); // none, or one broken off before its end
    if (a.zuGross || a.zeitAus)
        a.daten.clear();
    r->deleteLater();
    return a;
}

} // namespace platform
