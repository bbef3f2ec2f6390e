// Inputs that once froze or exposed the position feed: number fields that the
// leading-number reader looped on, and a UDP port that another socket could share.
#include "navtest.h"

#include "mapview/einstellungen.h"
#include "navigation/navanzeige.h"
#include "navigation/navtexte.h"
#include "navigation/nmeaparser.h"
#include "navigation/quellen.h"
#include "navigation/zeilen.h"
#include "platform/ordner.h"
#include "platform/udpbindung.h"
#include "platform/zahlen.h"
#include "tests/common/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

namespace {

using navigation::Zeilenart;
using navtest::satz;

TEST(Zahlenleser, LeadingNumberEndsOnEveryInput)
{
    const struct {
        const char* text;
        double wert;
    } faelle[] = {
        {" x", 0},       {"  x", 0},     {" ", 0},         {"", 0},        {"\tx", 0},
        {" -", 0},       {" .", 0},      {"x", 0},         {"12.5", 12.5}, {" 12.5kn", 12.5},
        {"022.4x", 22.4}, {"1 x", 1},    {"-3e", -3},      {"1e999", 0},   {"  7  ", 7},
        {"+4.", 4},      {"$1F", 0},     {" \t x 5", 0},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(navigation::zahlVorn(f.text), f.wert) << '"' << f.text << '"';
        EXPECT_EQ(platform::valVorn(QByteArray(f.text)), f.wert) << '"' << f.text << '"';
    }
}

// Every sentence kind whose fields go through the leading-number reader, with
// a blank followed by a letter in each such field. Each used to loop forever.
TEST(Zahlenleser, SentencesWithBlankBeforeLetterAreParsed)
{
    navtest::schiffZuruecksetzen();
    EXPECT_EQ(navigation::parsezeile(satz("GPVTG, x,T,,M,022.4,N,041.5,K")), Zeilenart::Vtg);
    EXPECT_DOUBLE_EQ(Schiff.SchiffGeschw, 22.4);
    EXPECT_EQ(navigation::parsezeile(satz("GPVTG,054.7,T,,M, x,N,041.5,K")), Zeilenart::Vtg);
    EXPECT_EQ(Schiff.SchiffGeschw, 0);
    EXPECT_EQ(navigation::parsezeile(satz("GPRMC,101011,A,5001.000,N,00801.000,E, x, y,010611,,")), Zeilenart::Rmc);
    EXPECT_NEAR(Schiff.Hochwertsh, 50 + 1.0 / 60, 1e-9);
    navigation::parsezeile(satz("GPRMC,101011,A,5001.000,N,00801.000,E,6.0,90.0, x y z,,"));
    navigation::parsezeile(satz("GPGGA, x y z,5000.000,N,00800.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    // fixed-column line with ">" in column 21 and " x" in the time columns
    const QByteArray mob = navtest::spalten(70, {{12, " x"}, {15, " x"}, {18, " x"}, {21, ">"}, {52, " x"}, {58, " x"}});
    EXPECT_EQ(navigation::parsezeile(mob), Zeilenart::Mob);
}

// The datagram of the report, through the datagram splitter as the UDP
// source hands it on, next to garbage: every line is taken, none hangs.
TEST(Zahlenleser, DatagramWithGarbageIsSplitAndParsed)
{
    QByteArray d = "$GPVTG, x,T,,M,022.4,N,041.5,K*12\r\n";
    d += QByteArray("\x00\xff\x01 >>>> x x x,,,\r\n", 19);
    d += satz("GPRMC,101011,A,5001.000,N,00801.000,E,6.0,90.0,010611,,") + "\r\n";
    int n = 0;
    for (const QByteArray& z : navigation::teileDatagramm(d)) {
        parsenmea(z);
        ++n;
    }
    EXPECT_GE(n, 3);
    EXPECT_NEAR(Schiff.Rechtswertsh, 8 + 1.0 / 60, 1e-9);
}

// A socket bound the way other programs bind a shared port (SO_REUSEADDR and
// SO_REUSEPORT, or one of them); true when the bind succeeded.
bool fremdBinden(quint16 port, bool adresse = true, bool port_ = true, uint32_t an = INADDR_LOOPBACK)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int ein = 1;
    if (adresse)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &ein, sizeof ein);
    if (port_)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &ein, sizeof ein);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(an);
    const bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// The feed's port is held by one socket: no second one binds it, with any
// options, of this user or another; once closed it is free again at once.
TEST(UdpFeed, OneSocketHoldsThePort)
{
    QUdpSocket pelagor;
    QString fehler;
    ASSERT_TRUE(platform::bindeUdpFeed(&pelagor, 0, &fehler)) << fehler.toStdString();
    const quint16 port = pelagor.localPort();
    ASSERT_NE(port, 0);

    // a further Pelagor of this user is refused, and told why
    QUdpSocket zweiter;
    EXPECT_FALSE(platform::bindeUdpFeed(&zweiter, port, &fehler));
    EXPECT_TRUE(fehler.contains("anderen laufenden Programm")) << fehler.toStdString();
    EXPECT_NE(zweiter.state(), QAbstractSocket::BoundState);

    // so is any other socket of this user, whatever options it sets
    const struct {
        bool adresse, port;
        uint32_t an;
    } optionen[] = {{true, true, INADDR_LOOPBACK}, {true, false, INADDR_LOOPBACK}, {false, true, INADDR_LOOPBACK},
                    {true, true, INADDR_ANY},      {false, true, INADDR_ANY},     {false, false, INADDR_ANY}};
    for (const auto& o : optionen)
        EXPECT_FALSE(fremdBinden(port, o.adresse, o.port, o.an))
            << "SO_REUSEADDR " << o.adresse << " SO_REUSEPORT " << o.port << " address " << std::hex << o.an;

    // the datagrams reach Pelagor
    QUdpSocket sender;
    sender.writeDatagram("$GPGGA\r\n", QHostAddress::LocalHost, port);
    QElapsedTimer t;
    t.start();
    while (!pelagor.hasPendingDatagrams() && t.elapsed() < testutil::kProzessGrenze)
        pelagor.waitForReadyRead(50);
    EXPECT_TRUE(pelagor.hasPendingDatagrams());

    // closed, the port can be bound again at once
    pelagor.close();
    QUdpSocket wieder;
    EXPECT_TRUE(platform::bindeUdpFeed(&wieder, port, &fehler)) << fehler.toStdString();

    // another user, whatever options it sets, cannot bind the port at all
    if (::getuid() != 0)
        GTEST_SKIP() << "the other-user check needs root to change the user";
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(fremdBinden(port) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another user bound the port, 2: could not change the user";
}

TEST(UdpFeed, PortHeldByAnotherProgramIsReported)
{
    QUdpSocket besetzt;
    ASSERT_TRUE(besetzt.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    QUdpSocket s;
    QString fehler;
    EXPECT_FALSE(platform::bindeUdpFeed(&s, besetzt.localPort(), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_NE(s.state(), QAbstractSocket::BoundState);
}

} // namespace
