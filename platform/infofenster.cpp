#include "platform/infofenster.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif

namespace platform {

namespace {

constexpr int kMaxVerbindungen = 16;
constexpr int kRahmenFristMs = 2000; // an unfinished frame is dropped after this time
constexpr char kAntwortJa = 1, kAntwortNein = 0;

// True when the peer of a connected local socket runs as this user.
bool gleicherBenutzer(QLocalSocket* s)
{
#ifdef Q_OS_LINUX
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (getsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == getuid();
#else
    Q_UNUSED(s);
    return true; // the socket's file permissions already restrict it to the user
#endif
}

} // namespace

QString infoFensterTitel(const QString& programmDatei)
{
    const QString datei = QFileInfo(programmDatei).fileName();
    const int punkt = datei.lastIndexOf('.');
    return QStringLiteral("Info ") + (punkt > 0 ? datei.left(punkt) : datei);
}

QString eigenerInfoFensterTitel()
{
    return infoFensterTitel(QCoreApplication::applicationFilePath());
}

QString infoServerName(const QString& titel)
{
    const QString kurz = QString::fromLatin1(titel.toUtf8().toPercentEncoding(" ")).replace(' ', '_') +
                         QStringLiteral("-") + QString::number(getuid());
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString voll = ordner + QStringLiteral("/") + kurz;
    // Local socket paths are limited to about 100 bytes; Qt places a short name
    // in the temporary folder.
    if (ordner.isEmpty() || voll.toUtf8().size() > 100) return kurz;
    return voll;
}

QByteArray infoRahmen(const InfoNachricht& n)
{
    QByteArray b(kInfoRahmenLaenge, '\0');
    qToLittleEndian<qint32>(n.nachricht, b.data());
    qToLittleEndian<qint32>(n.wParam, b.data() + 4);
    qToLittleEndian<qint32>(n.lParam, b.data() + 8);
    return b;
}

bool pruefeInfoRahmen(const QByteArray& rahmen, InfoNachricht& n)
{
    if (rahmen.size() != kInfoRahmenLaenge) return false;
    InfoNachricht m;
    m.nachricht = qFromLittleEndian<qint32>(rahmen.constData());
    m.wParam = qFromLittleEndian<qint32>(rahmen.constData() + 4);
    m.lParam = qFromLittleEndian<qint32>(rahmen.constData() + 8);
    if (m.nachricht == WM_INFOPOSITION) {
        if (m.wParam < -90000000 || m.wParam > 90000000) return false;
        if (m.lParam < -180000000 || m.lParam > 180000000) return false;
    } else if (m.nachricht != WM_INFOBEFEHL) {
        return false;
    }
    n = m;
    return true;
}

InfoServer::InfoServer(QObject* parent) : QObject(parent) {}

InfoServer::~InfoServer()
{
    stoppe();
}

bool InfoServer::starte(const QString& titel, Empfaenger empfaenger)
{
    stoppe();
    empfaenger_ = std::move(empfaenger);
    const QString name = infoServerName(titel);
    // A live message window of that caption keeps its name (listening would
    // replace its socket file).
    if (infoFensterLaeuft(titel)) return false;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(kMaxVerbindungen);
    if (!server_->listen(name)) {
        // A socket file left by a program that ended: nobody answers on it.
        if (server_->serverError() == QAbstractSocket::AddressInUseError) {
            QLocalServer::removeServer(name);
            server_->listen(name);
        }
    }
    if (!server_->isListening()) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &InfoServer::neueVerbindung);
    return true;
}

void InfoServer::stoppe()
{
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
}

bool InfoServer::laeuft() const
{
    return server_ && server_->isListening();
}

QString InfoServer::serverName() const
{
    return server_ ? server_->fullServerName() : QString();
}

void InfoServer::neueVerbindung()
{
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* s = server_->nextPendingConnection();
        if (!s) break;
        if (offen_ >= kMaxVerbindungen || !gleicherBenutzer(s)) {
            ++verworfen_;
            s->abort();
            s->deleteLater();
            continue;
        }
        ++offen_;
        connect(s, &QLocalSocket::disconnected, this, [this, s] {
            if (!s->property("fertig").toBool() && s->bytesAvailable() > 0) ++verworfen_;
            s->setProperty("fertig", true);
            --offen_;
            s->deleteLater();
        });
        connect(s, &QLocalSocket::readyRead, this, [this, s] { lesen(s); });
        QPointer<QLocalSocket> ps(s);
        QTimer::singleShot(kRahmenFristMs, this, [this, ps] {
            if (ps && !ps->property("fertig").toBool()) {
                ++verworfen_;
                ps->setProperty("fertig", true);
                ps->abort();
            }
        });
        if (s->bytesAvailable() > 0) lesen(s);
    }
}

void InfoServer::lesen(QLocalSocket* s)
{
    if (s->property("fertig").toBool()) {
        s->readAll(); // anything after the one frame is ignored
        return;
    }
    if (s->bytesAvailable() < kInfoRahmenLaenge) return;
    s->setProperty("fertig", true);
    const QByteArray rahmen = s->readAll();
    InfoNachricht n;
    bool erledigt = false;
    QPointer<QLocalSocket> ps(s);
    if (pruefeInfoRahmen(rahmen, n)) {
        // The handler may run for a while and let events through; the
        // connection is marked finished, so nothing of it is handled twice.
        erledigt = empfaenger_ ? empfaenger_(n) : false;
    } else {
        ++verworfen_;
    }
    if (ps && ps->state() == QLocalSocket::ConnectedState) {
        const char antwort = erledigt ? kAntwortJa : kAntwortNein;
        ps->write(&antwort, 1);
        ps->flush();
        ps->disconnectFromServer();
    }
}

bool infoFensterLaeuft(const QString& titel)
{
    QLocalSocket s;
    s.connectToServer(infoServerName(titel));
    const bool ok = s.waitForConnected(500);
    if (ok) s.abort();
    return ok;
}

namespace {
InfoErgebnis schicke(const QString& titel, const InfoNachricht& n, int wartezeitMs, bool warten)
{
    QDeadlineTimer frist(std::max(wartezeitMs, 1));
    QLocalSocket s;
    s.connectToServer(infoServerName(titel));
    if (!s.waitForConnected(int(std::min<qint64>(frist.remainingTime(), 1000))))
        return InfoErgebnis::KeinEmpfaenger;
    s.write(infoRahmen(n));
    if (!s.waitForBytesWritten(int(std::max<qint64>(frist.remainingTime(), 1)))) {
        s.abort();
        return warten ? InfoErgebnis::KeineAntwort : InfoErgebnis::Gesendet;
    }
    if (!warten) {
        s.disconnectFromServer();
        return InfoErgebnis::Gesendet;
    }
    while (s.bytesAvailable() < 1 && !frist.hasExpired() && s.state() == QLocalSocket::ConnectedState)
        s.waitForReadyRead(int(std::max<qint64>(frist.remainingTime(), 1)));
    if (s.bytesAvailable() < 1) {
        s.abort();
        return InfoErgebnis::KeineAntwort;
    }
    char antwort = 0;
    s.read(&antwort, 1);
    s.abort();
    return antwort == kAntwortJa ? InfoErgebnis::Angenommen : InfoErgebnis::Abgelehnt;
}
} // namespace

InfoErgebnis sendeInfo(const QString& titel, const InfoNachricht& n, int wartezeitMs)
{
    return schicke(titel, n, wartezeitMs, true);
}

InfoErgebnis postInfo(const QString& titel, const InfoNachricht& n)
{
    return schicke(titel, n, 1000, false);
}

} // namespace platform
