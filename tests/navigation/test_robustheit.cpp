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
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>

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
    EXPECT_TRUE(fehler.contains(QString::fromUtf8("ihn hält das Programm"))) << fehler.toStdString();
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

// What binding the feed to `port` says when a process of the user `uid`
// tries it: that process is forked from this one (root) and tells the
// message through a pipe. Empty when it cannot be run.
QString fehlerAlsBenutzer(quint16 port, uid_t uid)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
        return {};
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(rohr[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        QString fehler;
        QUdpSocket s;
        platform::bindeUdpFeed(&s, port, &fehler);
        const QByteArray text = fehler.toUtf8();
        for (qsizetype n = 0; n < text.size();) {
            const ssize_t k = ::write(rohr[1], text.constData() + n, std::size_t(text.size() - n));
            if (k <= 0)
                ::_exit(3);
            n += k;
        }
        ::_exit(0);
    }
    ::close(rohr[1]);
    QByteArray text;
    char puffer[512];
    for (ssize_t k; kind > 0 && (k = ::read(rohr[0], puffer, sizeof puffer)) > 0;)
        text.append(puffer, k);
    ::close(rohr[0]);
    int status = 0;
    if (kind > 0)
        ::waitpid(kind, &status, 0);
    return kind > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(text) : QString();
}

// The holder of a taken port, as far as the system tells: the program and
// its process (another program of this user, this process over IPv4 and
// over IPv6, a program of another user with that user), else "ein anderes
// Programm": a socket that no process holds (one in flight between
// processes), or one of a program of another user as a third user sees it,
// who may not look at that program's descriptors: then with its user.
// The rows of another user need root to make the users; without it they are
// skipped and say so.
TEST(UdpFeed, TheHolderOfAPortTakenIsNamed)
{
    const QString selbst = QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15); // as the system keeps it
    const QString ich = QString::number(::getpid());
    const bool root = ::getuid() == 0;
    const passwd* pw = ::getpwuid(65534);
    const QString niemand = pw ? QString::fromLocal8Bit(pw->pw_name) : QString("65534");
    struct Fall {
        const char* name;
        // takes the port; says what the message names (empty: skipped)
        std::function<QString(quint16)> halten;
        // the user who binds and reads the message; -1: this process
        int schauender = -1;
    };
    std::unique_ptr<QProcess> socat;
    std::unique_ptr<QUdpSocket> eigen;
    pid_t kind = -1;
    int kindRohr = -1, fluegel[2] = {-1, -1};
    const auto aufraeumen = [&] {
        if (socat) {
            socat->kill();
            socat->waitForFinished(testutil::kProzessGrenze);
            socat.reset();
        }
        eigen.reset();
        if (kind > 0) {
            ::close(kindRohr); // the child ends when its pipe closes
            ::waitpid(kind, nullptr, 0);
            kind = -1;
        }
        for (int& f : fluegel)
            if (f >= 0)
                ::close(std::exchange(f, -1));
    };
    // A child of user 65534 binds the port, says so and holds it until its
    // pipe closes. `programm`: the holder's name as root sees it, empty for
    // what a third user sees.
    const auto fremdHalten = [&](quint16 port, const QString& programm) {
        // the child binds, says so and holds the port until its pipe closes
        int rohr[2], antwort[2];
        if (::pipe(rohr) != 0 || ::pipe(antwort) != 0)
            return QString("no pipe");
        kind = ::fork();
        if (kind == 0) {
            ::close(rohr[1]);
            ::close(antwort[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            const char gebunden = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 'j' : 'n';
            if (::write(antwort[1], &gebunden, 1) != 1)
                ::_exit(3);
            char c;
            while (::read(rohr[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(rohr[0]);
        ::close(antwort[1]);
        kindRohr = rohr[1];
        char gebunden = 0;
        const bool gesagt = ::read(antwort[0], &gebunden, 1) == 1;
        ::close(antwort[0]);
        if (!gesagt || gebunden != 'j')
            return QString("the child did not bind the port");
        // root looks at every process; a third user may not look at
        // another's descriptors and learns only the socket's user
        if (programm.isEmpty())
            return QString::fromUtf8("ihn hält ein anderes Programm (Benutzer „%1“).").arg(niemand);
        return QString::fromUtf8("ihn hält das Programm „%1“ (Prozess %2, Benutzer „%3“).")
            .arg(programm)
            .arg(kind)
            .arg(niemand);
    };
    const Fall faelle[] = {
        {"another program of this user",
         [&](quint16 port) {
             // (it says when it has bound the port and reads)
             socat = std::make_unique<QProcess>();
             socat->start("socat", {"-d", "-d", "-u", "UDP-RECV:" + QString::number(port), "/dev/null"});
             QByteArray gesagt;
             QElapsedTimer uhr;
             uhr.start();
             while (!gesagt.contains("starting data transfer loop") && uhr.elapsed() < testutil::kProzessGrenze &&
                    socat->state() != QProcess::NotRunning) {
                 socat->waitForReadyRead(100);
                 gesagt += socat->readAllStandardError();
             }
             if (!gesagt.contains("starting data transfer loop"))
                 return QString("socat did not bind: ") + gesagt;
             return QString::fromUtf8("ihn hält das Programm „socat“ (Prozess %1).").arg(socat->processId());
         }},
        {"this process, IPv4",
         [&](quint16 port) {
             eigen = std::make_unique<QUdpSocket>();
             eigen->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress);
             return QString::fromUtf8("ihn hält das Programm „%1“ (Prozess %2).").arg(selbst, ich);
         }},
        {"this process, IPv6 with IPv4",
         [&](quint16 port) {
             eigen = std::make_unique<QUdpSocket>();
             eigen->bind(QHostAddress::Any, port, QAbstractSocket::DontShareAddress);
             return QString::fromUtf8("ihn hält das Programm „%1“ (Prozess %2).").arg(selbst, ich);
         }},
        {"a program of another user",
         [&](quint16 port) { return root ? fremdHalten(port, selbst) : QString(); }},
        {"a program of another user, seen by a third one",
         [&](quint16 port) { return root ? fremdHalten(port, QString()) : QString(); }, 65533},
        {"a socket held by no process",
         [&](quint16 port) {
             // its only descriptor sent into a local socket and closed here
             if (::socketpair(AF_UNIX, SOCK_DGRAM, 0, fluegel) != 0)
                 return QString("no socket pair");
             const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
             sockaddr_in a {};
             a.sin_family = AF_INET;
             a.sin_port = htons(port);
             ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
             char daten = 'x';
             iovec v {&daten, 1};
             alignas(cmsghdr) char platz[CMSG_SPACE(sizeof(int))] = {};
             msghdr m {};
             m.msg_iov = &v;
             m.msg_iovlen = 1;
             m.msg_control = platz;
             m.msg_controllen = sizeof platz;
             cmsghdr* k = CMSG_FIRSTHDR(&m);
             k->cmsg_level = SOL_SOCKET;
             k->cmsg_type = SCM_RIGHTS;
             k->cmsg_len = CMSG_LEN(sizeof(int));
             std::memcpy(CMSG_DATA(k), &fd, sizeof fd);
             const bool gesendet = ::sendmsg(fluegel[0], &m, 0) == 1;
             ::close(fd);
             return gesendet ? QString::fromUtf8("ihn hält ein anderes Programm.") : QString("not sent");
         }},
    };
    QStringList uebersprungen;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const quint16 port = [] {
            QUdpSocket s;
            return s.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress) ? s.localPort() : quint16(0);
        }();
        ASSERT_NE(port, 0);
        const QString erwartet = f.halten(port);
        if (erwartet.isEmpty()) {
            uebersprungen << f.name;
            aufraeumen();
            continue;
        }
        QString fehler;
        if (f.schauender >= 0) {
            fehler = fehlerAlsBenutzer(port, uid_t(f.schauender));
            EXPECT_FALSE(fehler.isEmpty()) << "the process of user " << f.schauender << " told nothing";
        } else {
            QUdpSocket s;
            EXPECT_FALSE(platform::bindeUdpFeed(&s, port, &fehler));
        }
        EXPECT_TRUE(fehler.startsWith(QString::fromUtf8("Der Port wird schon verwendet: ") + erwartet))
            << fehler.toStdString() << "\nexpected: " << erwartet.toStdString();
        EXPECT_TRUE(fehler.endsWith(QString::fromUtf8("die Positionen erhält jenes Programm."))) << fehler.toStdString();
        aufraeumen();
    }
    if (!uebersprungen.isEmpty())
        GTEST_SKIP() << "needs root to run as other users: " << uebersprungen.join("; ").toStdString();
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
