#pragma once
// The position sources: serial port, UDP listener, position file and the
// simulator. Exactly one runs at a time; `Com` chooses it.
#include "navigation/zeilen.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QSerialPort;
class QUdpSocket;
class QTimer;

// Opens the source named by Com (after stopping the running one), shows the
// navigation controls and starts a GPX recording.
void startnavigation();
// Closes every source and resets the navigation state.
void stopnavigation();

namespace navigation {

// Serial devices in the order of the port numbers 1..99: USB and ACM devices
// first, then the others, each group by name.
QStringList seriellePorts();
// Device of serial port number n (ComGeraet wins when set); empty when none.
QString comGeraet(int n);


class NavQuellen : public QObject {
    Q_OBJECT
public:
    static NavQuellen& instanz();

    // Serial or position-file polling, the first step of every timer tick.
    // `timer` is the navigation timer (its interval changes after a failed
    // open of the position file); may be null.
    void pollen(QTimer* timer);

    bool oeffneSeriell(const QString& geraet);
    void schliesseSeriell();
    bool seriellOffen() const;
    bool starteUdp(quint16 port, QString* fehler);
    void stoppeUdp();
    bool udpAktiv() const;
    quint16 udpPort() const;

    Zeilensammler& sammler() { return m_sammler; }
    // Lines handed to the parser so far (all sources).
    quint64 zeilenGesamt() const { return m_zeilen; }

    // The UDP read handler: every pending datagram, every line of each; a
    // bounded number per turn of the event loop, the rest in the next turns.
    void NavIdUDPServerUDPRead();

private:
    NavQuellen();
    QPointer<QSerialPort> m_port;
    QPointer<QUdpSocket> m_udp;
    Zeilensammler m_sammler;
    quint64 m_zeilen = 0;
    bool m_udpWeiter = false; // the rest of the pending datagrams is read in the next turn
    void weiter(QByteArrayView zeile);
};

} // namespace navigation
