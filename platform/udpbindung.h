#pragma once
// Binding the UDP port of a position feed. The port is held by one socket
// alone: neither SO_REUSEPORT nor SO_REUSEADDR is set, so no second socket
// can bind it, whichever user and options it has. With a shared port the
// kernel would split the datagrams between the sockets (by the sender's
// address and port), and each program would record a part of the feed, or
// one of them none of it, without a word. A program that finds the port
// taken says so and reads nothing from it. A program started again binds at
// once: a closed UDP socket leaves nothing behind that holds the port (no
// TIME_WAIT as with TCP), also after a crash.
#include <QString>

class QUdpSocket;

namespace platform {

// Binds `socket` (not yet open) to any IPv4 address and `port`; on failure
// `fehler` (when given) says why in a sentence and the socket stays unbound.
// A port held already is said with its holder, as far as the system tells
// (the program and its process, where this process may look at them; else
// "ein anderes Programm"; the user where it is another one).
bool bindeUdpFeed(QUdpSocket* socket, quint16 port, QString* fehler = nullptr);

} // namespace platform
