#include "platform/udpbindung.h"

#include <QUdpSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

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
        return scheitern(e == EADDRINUSE ? QStringLiteral("Der Port wird schon von einem anderen laufenden Programm "
                                                          "verwendet (etwa einem weiteren Pelagor). Hier wird nichts "
                                                          "von ihm gelesen; die Positionen erhält jenes Programm.")
                                         : QString::fromLocal8Bit(std::strerror(e)),
                         fd);
    }
    if (!socket->setSocketDescriptor(fd, QAbstractSocket::BoundState, QIODevice::ReadWrite))
        return scheitern(socket->errorString(), fd);
    return true;
}

} // namespace platform
