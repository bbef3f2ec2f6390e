#include "navigation/quellen.h"

#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/schiffzustand.h"
#include "navigation/ais.h"
#include "navigation/gpxspur.h"
#include "navigation/navanzeige.h"
#include "navigation/naveinstellungen.h"
#include "navigation/navtexte.h"
#include "navigation/neuerfix.h"
#include "navigation/nmeaparser.h"
#include "navigation/simulform.h"
#include "platform/udpbindung.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>

namespace navigation {


QStringList seriellePorts()
{
    QStringList usb, andere;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts()) {
        const QString n = p.portName();
        if (n.startsWith("ttyUSB") || n.startsWith("ttyACM"))
            usb << p.systemLocation();
        else
            andere << p.systemLocation();
    }
    std::sort(usb.begin(), usb.end());
    std::sort(andere.begin(), andere.end());
    return usb + andere;
}

QString comGeraet(int n)
{
    const QString direkt = navEinstellungen().ComGeraet;
    if (!direkt.isEmpty())
        return direkt;
    const QStringList ports = seriellePorts();
    return n >= 1 && n <= ports.size() ? ports[n - 1] : QString();
}

NavQuellen& NavQuellen::instanz()
{
    static NavQuellen* q = new NavQuellen;
    return *q;
}

NavQuellen::NavQuellen() = default;

bool NavQuellen::oeffneSeriell(const QString& geraet)
{
    schliesseSeriell();
    if (geraet.isEmpty())
        return false;
    auto* port = new QSerialPort(this);
    port->setPortName(geraet);
    port->setReadBufferSize(16384);
    if (!port->open(QIODevice::ReadWrite)) {
        delete port;
        return false;
    }
    // 8N1 with CTS output flow control, DTR and RTS raised; devices that do
    // not support a setting (pseudo-terminals) keep running without it.
    port->setBaudRate(qint32(navEinstellungen().Baud));
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setRequestToSend(true);
    port->setDataTerminalReady(true);
    port->setFlowControl(QSerialPort::HardwareControl);
    port->clearError();
    m_port = port;
    return true;
}

void NavQuellen::schliesseSeriell()
{
    if (m_port) {
        m_port->close();
        delete m_port;
    }
}

bool NavQuellen::seriellOffen() const
{
    return m_port && m_port->isOpen();
}

bool NavQuellen::starteUdp(quint16 port, QString* fehler)
{
    stoppeUdp();
    auto* udp = new QUdpSocket(this);
    // held by this program alone: a further program on the port would take a
    // part of the feed
    QString grund;
    if (!platform::bindeUdpFeed(udp, port, &grund)) {
        if (fehler)
            *fehler = "UDP-Port " + QString::number(port) + ": " + grund;
        delete udp;
        return false;
    }
    connect(udp, &QUdpSocket::readyRead, this, &NavQuellen::NavIdUDPServerUDPRead);
    // Datagrams left waiting are picked up on a timer as well: under a flood
    // the socket's announcement of new datagrams can be lost (it announces
    // again only after the last announcement was answered by a read).
    auto* nachlese = new QTimer(udp);
    nachlese->setInterval(100);
    connect(nachlese, &QTimer::timeout, this, [this] {
        if (!m_udpWeiter && m_udp && m_udp->hasPendingDatagrams())
            NavIdUDPServerUDPRead();
    });
    nachlese->start();
    m_udp = udp;
    return true;
}

void NavQuellen::stoppeUdp()
{
    if (m_udp) {
        m_udp->close();
        delete m_udp;
    }
}

bool NavQuellen::udpAktiv() const
{
    return m_udp && m_udp->state() == QAbstractSocket::BoundState;
}

quint16 NavQuellen::udpPort() const
{
    return m_udp ? m_udp->localPort() : 0;
}

void NavQuellen::weiter(QByteArrayView zeile)
{
    ++m_zeilen;
    parsenmea(zeile);
}

void NavQuellen::NavIdUDPServerUDPRead()
{
    // A bounded number of datagrams per turn of the event loop: datagrams
    // that come faster than they can be handled must not keep the window,
    // the timers and the message channel waiting; the rest is read in the
    // next turn (and what the socket cannot hold meanwhile is dropped by it).
    constexpr int MaxJeDurchlauf = 256;
    for (int n = 0; m_udp && m_udp->hasPendingDatagrams(); ++n) {
        if (n == MaxJeDurchlauf) {
            if (!m_udpWeiter) {
                m_udpWeiter = true;
                QTimer::singleShot(0, this, [this] {
                    m_udpWeiter = false;
                    NavIdUDPServerUDPRead();
                });
            }
            return;
        }
        const QNetworkDatagram d = m_udp->receiveDatagram();
        for (const QByteArray& zeile : teileDatagramm(d.data()))
            weiter(zeile);
    }
}

void NavQuellen::pollen(QTimer* timer)
{
    const NavEinstellungen& e = navEinstellungen();
    if (e.Com >= 1 && e.Com <= 99) {
        if (!seriellOffen())
            return;
        if (m_port->error() != QSerialPort::NoError)
            m_port->clearError();
        const QByteArray daten = m_port->read(4096);
        m_sammler.fuettere(daten, [this](QByteArrayView z) { weiter(z); });
    } else if (e.Com == 102) {
        if (e.Navdat.isEmpty() || !QFileInfo::exists(e.Navdat))
            return;
        QFile f(e.Navdat);
        if (!f.open(QIODevice::ReadOnly)) {
            if (timer)
                timer->setInterval(100 + int(QRandomGenerator::global()->bounded(50)));
            return;
        }
        const QByteArray anfang = f.read(4096);
        f.close();
        if (anfang.isEmpty())
            return;
        qsizetype ende = anfang.size();
        for (qsizetype i = 0; i < anfang.size(); ++i)
            if (anfang[i] == '\r' || anfang[i] == '\n') {
                ende = i;
                break;
            }
        weiter(anfang.left(qMin<qsizetype>(ende, 255)));
    }
}

} // namespace navigation

void stopnavigation()
{
    using namespace navigation;
    NavEinstellungen& e = navEinstellungen();
    Schiff.NeuePosition = false;
    Karte.KursOben = 0;
    Karte.Drehwinkel = 0;
    Ebenen.AisEin = 0;
    Ais.AisFolgen = false;
    Ais.AisAuswahlNeu = false;
    Ais.AisAuswahl = -1;
    Ais.AisAuswahlMmsi = -1;

    QTimer* timer = navTimer();
    if (timer)
        timer->stop();
    NavQuellen& q = NavQuellen::instanz();
    q.stoppeUdp();
    q.schliesseSeriell();
    if (e.Com > 0)
        gpxfuss();
    GpxTrackdatei = gpxKeineAufnahme();

    aktiviere("EditNavItem", true);
    aktiviere("EditMOBItem", false);
    aktiviere("ViewKursItem", false);
    for (const char* n : {"MOBToolButton", "LaLoPanel", "KursPanel", "GeschwPanel", "TiefePanel"})
        zeige(n, false);
    setzeText("NavStringEdit", QString());
    setzeText("MagvarEdit", QString());
    TSimulForm::alsQuelle(false); // source 103 is the simulator window
    zeige("KursForm", false);
    zeige("AisForm", false);
    // The timer runs whether or not a source is on (AIS ageing, redraw countdown).
    if (timer)
        timer->start();
}

void startnavigation()
{
    using namespace navigation;
    stopnavigation();
    // what a crash left of a recording, before the next one begins
    gpxAbgebrocheneAbschliessen();
    NavEinstellungen& e = navEinstellungen();
    NavQuellen& q = NavQuellen::instanz();
    q.sammler().beginne("X");
    Schiff.LetzteSekunde = 99;
    if (Schiff.GpsJahr == 0)
        setzeGpsUhrLokal();

    if (e.Com >= 1 && e.Com <= 99) {
        const QString geraet = comGeraet(e.Com);
        if (!q.oeffneSeriell(geraet)) {
            const QString name = geraet.isEmpty() ? "COM" + QString::number(e.Com) : geraet;
            e.Com = 0;
            meldung("COM-Fehler " + name);
        }
    } else if (e.Com == 101) {
        QString fehler;
        if (!q.starteUdp(quint16(e.Udpport & 0xFFFF), &fehler)) {
            meldung(fehler);
            return;
        }
    } else if (e.Com == 103) {
        TSimulForm::alsQuelle(true);
    }

    if (e.Com > 0) {
        aktiviere("EditMOBItem", true);
        aktiviere("ViewKursItem", true);
        zeige("MOBToolButton", true);
        aktiviere("MOBToolButton", true);
        for (const char* n : {"LaLoPanel", "KursPanel", "GeschwPanel"})
            zeige(n, true);
        zielInsKursfenster();
        zeige("KursForm", true);
        // The simulator, shown first, stays in sight beside the course window.
        nichtUeberdecken("SimulForm", "KursForm");
        updateposition();
        gpxkopf();
        // The first handled fix writes a point, whatever its ten-second slot.
        Schiff.GpxSlot = -1;
    }
}
