#include "platform/udpbindung.h"

#include "platform/ordner.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

QString benutzername(uint uid)
{
    passwd eintrag {};
    passwd* gefunden = nullptr;
    char puffer[4096];
    if (::getpwuid_r(uid, &eintrag, puffer, sizeof puffer, &gefunden) == 0 && gefunden)
        return QString::fromLocal8Bit(gefunden->pw_name);
    return QString::number(uid);
}

// Who holds a UDP port, as the subject of a sentence; whether more than one.
struct Halter {
    QString text;
    bool mehrere = false;
};

// Who holds the UDP `port`, as far as the system tells: "das Programm
// „socat“ (Prozess 4711)", with the user when it is another one's ("…,
// Benutzer „nobody“"); "ein anderes Programm" (with its user, where that is
// another) when no process that this one may look at holds it.
Halter portHalter(quint16 port)
{
    // The system's table of UDP sockets (IPv4 and IPv6: a socket bound to
    // every IPv6 address holds the IPv4 port too): "sl local_address
    // rem_address st tx:rx tr:when retrnsmt uid timeout inode ...", the
    // port in hex after the address.
    QSet<QByteArray> sockets; // "socket:[INODE]", as a descriptor's link names it
    QSet<uint> benutzer;
    for (const char* tabelle : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile f(QString::fromLatin1(tabelle));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> zeilen = f.readAll().split('\n');
        for (qsizetype i = 1; i < zeilen.size(); ++i) {
            const QList<QByteArray> t = zeilen[i].simplified().split(' ');
            if (t.size() < 10)
                continue;
            const qsizetype doppelpunkt = t[1].lastIndexOf(':');
            bool ok = false, okUid = false, okInode = false;
            const uint p = t[1].mid(doppelpunkt + 1).toUInt(&ok, 16);
            const uint uid = t[7].toUInt(&okUid);
            t[9].toULongLong(&okInode);
            if (doppelpunkt < 0 || !ok || p != port || !okUid || !okInode || t[9] == "0")
                continue;
            sockets.insert("socket:[" + t[9] + "]");
            benutzer.insert(uid);
        }
    }
    // The processes holding one of them: only those whose descriptors this
    // process may look at (its user's, or all for root).
    QMap<QString, QStringList> programme; // name -> process ids
    if (!sockets.isEmpty())
        offeneDeskriptoren([&](const QString& pid, const QByteArray& ziel) {
            if (!sockets.contains(ziel))
                return true;
            QFile comm("/proc/" + pid + "/comm");
            QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
            if (name.isEmpty())
                name = "?";
            programme[name] << pid;
            return false;
        });
    QString zusatz; // the users other than this one
    QStringList fremde;
    for (const uint uid : benutzer)
        if (uid != ::getuid())
            fremde << QString::fromUtf8("„%1“").arg(benutzername(uid));
    fremde.sort();
    if (!fremde.isEmpty())
        zusatz = "Benutzer " + fremde.join(", ");
    if (programme.isEmpty())
        return {zusatz.isEmpty() ? QStringLiteral("ein anderes Programm") : "ein anderes Programm (" + zusatz + ")"};
    QStringList namen, pids;
    for (auto it = programme.cbegin(); it != programme.cend(); ++it) {
        namen << QString::fromUtf8("„%1“").arg(it.key());
        pids << it.value();
    }
    std::sort(pids.begin(), pids.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QString klammer = (pids.size() == 1 ? "Prozess " : "Prozesse ") + pids.join(", ");
    if (!zusatz.isEmpty())
        klammer += ", " + zusatz;
    return {(namen.size() == 1 ? "das Programm " : "die Programme ") + namen.join(", ") + " (" + klammer + ")",
            namen.size() > 1};
}

} // namespace

bool bindeUdpFeed(QUdpSocket* socket, quint16 port, QString* fehler)
{
    auto scheitern = [&](const QString& text, int fd) {
        if (fd >= 0)
            ::close(fd);
        if (fehler)
            *fehler = text;
        return false;
    };
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return scheitern(QString::fromLocal8Bit(std::strerror(errno)), -1);
    // room for a burst: while the window is busy (a redraw, a dialog) a fast
    // feed queues here instead of being dropped (the system caps the size)
    const int puffer = 4 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &puffer, sizeof puffer);
    sockaddr_in adr {};
    adr.sin_family = AF_INET;
    adr.sin_port = htons(port);
    adr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&adr), sizeof adr) != 0) {
        const int e = errno;
        if (e != EADDRINUSE)
            return scheitern(QString::fromLocal8Bit(std::strerror(e)), fd);
        // (looked up while this socket is still open: it holds no port)
        const Halter h = portHalter(port);
        return scheitern(QString::fromUtf8("Der Port wird schon verwendet: ihn %1 %2. Hier wird nichts von ihm gelesen; "
                                           "die Positionen erhält %3.")
                             .arg(h.mehrere ? QStringLiteral("halten") : QString::fromUtf8("hält"), h.text,
                                  h.mehrere ? QStringLiteral("jene Programme") : QStringLiteral("jenes Programm")),
                         fd);
    }
    if (!socket->setSocketDescriptor(fd, QAbstractSocket::BoundState, QIODevice::ReadWrite))
        return scheitern(socket->errorString(), fd);
    return true;
}

} // namespace platform
