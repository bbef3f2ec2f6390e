#pragma once
// Binding the UDP port of a position feed. The port is shared only with
// programs of the same user (SO_REUSEPORT, which the kernel allows only
// between sockets of one user), never with SO_REUSEADDR: with that, a
// program of another user could bind the same port and take the datagrams
// sent to it. Broadcast datagrams still reach every socket of the group.
#include <QString>

class QUdpSocket;

namespace platform {

// Binds `socket` (not yet open) to any IPv4 address and `port`; on failure
// `fehler` (when given) says why and the socket stays unbound.
bool bindeUdpFeed(QUdpSocket* socket, quint16 port, QString* fehler = nullptr);

} // namespace platform
