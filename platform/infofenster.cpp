#include "platform/infofenster.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif

namespace platform {

namespace {

constexpr int kMaxVerbindungen = 16;
// A sender writes its frame right after connecting: a connection that has
// not brought a whole frame after this time is dropped.
constexpr int kRahmenFristMs = 500;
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

QString privaterOrdner(const QString& ordner, QString* grund)
{
    auto abgelehnt = [&](const QString& warum) {
        if (grund)
            *grund = QString::fromUtf8("Ordner %1 %2").arg(ordner, warum);
        return QString();
    };
    if (ordner.isEmpty())
        return abgelehnt(QString::fromUtf8("fehlt"));
    const QByteArray pfad = QFile::encodeName(ordner);
    if (::mkdir(pfad.constData(), 0700) != 0 && errno != EEXIST)
        return abgelehnt(QString::fromUtf8("lässt sich nicht anlegen (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    // a folder of this user that nobody else can write, not a link to one
    struct stat st {};
    if (::lstat(pfad.constData(), &st) != 0)
        return abgelehnt(QString::fromUtf8("lässt sich nicht prüfen"));
    if (S_ISLNK(st.st_mode))
        return abgelehnt(QString::fromUtf8("ist eine Verknüpfung, kein eigener Ordner"));
    if (!S_ISDIR(st.st_mode))
        return abgelehnt(QString::fromUtf8("ist kein Ordner"));
    if (st.st_uid != ::getuid())
        return abgelehnt(QString::fromUtf8("gehört einem anderen Benutzer (Benutzernummer %1), der ihn zuerst angelegt hat")
                             .arg(st.st_uid));
    if ((st.st_mode & 022) != 0)
        return abgelehnt(QString::fromUtf8("ist für andere Benutzer beschreibbar"));
    return ordner;
}

QString infoServerName(const QString& titel, QString* grund)
{
    // Local socket paths hold about 100 bytes; a name that does not fit in
    // the runtime folder is shortened to a hash, and when even that does not
    // fit, the socket goes to a folder of the user's own under /tmp. Never a
    // bare name: Qt would place it in the shared temporary folder, where
    // another user could create it first.
    constexpr int kMaxPfad = 100;
    const QString kurz = QString::fromLatin1(titel.toUtf8().toPercentEncoding(" ")).replace(' ', '_') +
                         QStringLiteral("-") + QString::number(getuid());
    const QString gehasht =
        QStringLiteral("pelagor-") +
        QString::fromLatin1(QCryptographicHash::hash(kurz.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const QString laufzeit = privaterOrdner(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    if (!laufzeit.isEmpty()) {
        for (const QString& name : {kurz, gehasht}) {
            const QString voll = laufzeit + QStringLiteral("/") + name;
            if (QFile::encodeName(voll).size() <= kMaxPfad)
                return voll;
        }
    }
    const QString tmp = privaterOrdner(QStringLiteral("/tmp/pelagor-") + QString::number(getuid()), grund);
    if (tmp.isEmpty())
        return QString();
    return tmp + QStringLiteral("/") + gehasht;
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

InfoServer::InfoServer(QObject* parent) : QObject(parent), rahmenFristMs_(kRahmenFristMs) {}

InfoServer::~InfoServer()
{
    stoppe();
}

bool InfoServer::starte(const QString& titel, Empfaenger empfaenger)
{
    stoppe();
    empfaenger_ = std::move(empfaenger);
    grund_.clear();
    const QString name = infoServerName(titel, &grund_);
    if (name.isEmpty()) {
        grund_ = QString::fromUtf8("kein Ordner für den Socket, den nur dieser Benutzer beschreiben kann: ") + grund_;
        return false;
    }
    grund_.clear();
    // A live message window of that caption keeps its name (listening would
    // replace its socket file).
    if (infoFensterLaeuft(titel)) {
        grund_ = QString::fromUtf8("eine andere laufende Instanz hält es (%1)").arg(name);
        return false;
    }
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
        grund_ = QString::fromUtf8("der Socket %1 lässt sich nicht öffnen (%2)").arg(name, server_->errorString());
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

void InfoServer::neueVerbindung()
{
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* s = server_->nextPendingConnection();
        if (!s) break;
        if (!gleicherBenutzer(s)) {
            ++verworfen_;
            s->abort();
            s->deleteLater();
            continue;
        }
        // At the cap the oldest connection that still waits for its frame
        // makes room: idle connections opened one after another can then
        // never shut out a sender that writes at once.
        wartende_.erase(std::remove_if(wartende_.begin(), wartende_.end(),
                                       [](const QPointer<QLocalSocket>& p) {
                                           return !p || p->property("fertig").toBool();
                                       }),
                        wartende_.end());
        if (int(wartende_.size()) >= kMaxVerbindungen) {
            QPointer<QLocalSocket> alt = wartende_.front();
            wartende_.pop_front();
            if (alt) {
                ++verworfen_;
                alt->setProperty("fertig", true);
                alt->abort();
            }
        }
        wartende_.push_back(s);
        ++offen_;
        connect(s, &QLocalSocket::disconnected, this, [this, s] {
            if (!s->property("fertig").toBool() && s->bytesAvailable() > 0) ++verworfen_;
            s->setProperty("fertig", true);
            --offen_;
            s->deleteLater();
        });
        connect(s, &QLocalSocket::readyRead, this, [this, s] { lesen(s); });
        QPointer<QLocalSocket> ps(s);
        if (rahmenFristMs_ >= 0)
            QTimer::singleShot(rahmenFristMs_, this, [this, ps] { fristAbgelaufen(ps); });
        if (s->bytesAvailable() > 0) lesen(s);
    }
}

void InfoServer::fristAbgelaufen(QLocalSocket* s)
{
    // A frame that came in time while the program was busy (a long redraw)
    // is still waiting in the socket: it is handled, not dropped.
    if (s && !s->property("fertig").toBool() && s->state() == QLocalSocket::ConnectedState) {
        s->waitForReadyRead(0);
        if (s->bytesAvailable() >= kInfoRahmenLaenge) {
            lesen(s);
            return;
        }
    }
    if (s && !s->property("fertig").toBool()) {
        ++verworfen_;
        s->setProperty("fertig", true);
        s->abort();
    }
}

void InfoServer::fristenAblaufen()
{
    const auto alle = wartende_;
    for (const QPointer<QLocalSocket>& p : alle)
        if (p)
            fristAbgelaufen(p);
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
    const QString name = infoServerName(titel);
    if (name.isEmpty()) return false;
    QLocalSocket s;
    s.connectToServer(name);
    const bool ok = s.waitForConnected(500);
    if (ok) s.abort();
    return ok;
}

namespace {
InfoErgebnis schicke(const QString& titel, const InfoNachricht& n, int wartezeitMs, bool warten)
{
    QDeadlineTimer frist(std::max(wartezeitMs, 1));
    const QString name = infoServerName(titel);
    if (name.isEmpty()) return InfoErgebnis::KeinEmpfaenger;
    QLocalSocket s;
    s.connectToServer(name);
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
