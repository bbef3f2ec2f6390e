// The receiver logs of other systems through navlog, compared with gpsd's
// decodes of the same sentences.
#include "tests/common/testutil.h"
#include "navtest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <cmath>
#include <set>

namespace {

struct Fix {
    QString art, zeit;
    double lat = 0, lon = 0, kurs = 0, geschw = 0;
};

QMap<int, Fix> navlog(const QString& log)
{
    QProcess p;
    p.start(testutil::tool("navlog"), {log});
    EXPECT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
    EXPECT_EQ(p.exitCode(), 0);
    QMap<int, Fix> fixe;
    static const QRegularExpression re(
        "^fix line=(\\d+) kind=(\\S+) time=(\\S+) lat=(\\S+) lon=(\\S+) course=(\\S+) speed=(\\S+)$");
    for (const QByteArray& z : p.readAllStandardOutput().split('\n')) {
        const auto m = re.match(QString::fromLatin1(z));
        if (!m.hasMatch())
            continue;
        Fix f{m.captured(2), m.captured(3), m.captured(4).toDouble(), m.captured(5).toDouble(),
              m.captured(6).toDouble(), m.captured(7).toDouble()};
        fixe.insert(m.captured(1).toInt(), f);
    }
    return fixe;
}

QList<QByteArray> zeilen(const QString& pfad)
{
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
    QList<QByteArray> z = f.readAll().split('\n');
    for (QByteArray& l : z)
        l = l.trimmed();
    return z;
}

// gpsd's position reports: time of day in seconds, date, values.
struct Tpv {
    double sekunde = -1;
    QString datum;
    QJsonObject o;
};

QList<Tpv> positionsberichte(const QList<QByteArray>& chk)
{
    QList<Tpv> t;
    for (const QByteArray& z : chk) {
        if (!z.startsWith('{'))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(z).object();
        if (o.value("class").toString() != "TPV" || !o.contains("lat") || !o.contains("time"))
            continue;
        const QString zeit = o.value("time").toString(); // 2011-06-01T13:07:11.000Z
        Tpv p;
        p.datum = zeit.left(10);
        p.sekunde = zeit.mid(11, 2).toInt() * 3600 + zeit.mid(14, 2).toInt() * 60 + zeit.mid(17, 6).toDouble();
        p.o = o;
        t << p;
    }
    return t;
}

// Time of day of a sentence's time field (hhmmss.ss), -1 when none.
double satzSekunde(const QByteArray& satz)
{
    const QByteArray f = satz.split(',').value(1);
    if (f.size() < 6)
        return -1;
    return f.left(2).toInt() * 3600 + f.mid(2, 2).toInt() * 60 + f.mid(4).toDouble();
}

class Referenzlog : public ::testing::TestWithParam<const char*> {};

TEST_P(Referenzlog, FixesMatchGpsd)
{
    const QString rel = QString("nmea/gpsd/") + GetParam();
    REQUIRE_TESTDATA(rel);
    const QString log = testutil::testdata(rel);
    const QMap<int, Fix> fixe = navlog(log);
    const QList<QByteArray> logZeilen = zeilen(log);
    const QList<Tpv> tpvs = positionsberichte(zeilen(log + ".chk"));

    int verglichen = 0, rmcVerglichen = 0;
    std::set<double> getroffen; // times of gpsd's reports a fix was compared with
    for (auto it = fixe.begin(); it != fixe.end(); ++it) {
        const Fix& f = it.value();
        if (f.art != "RMC" && f.art != "GGA")
            continue;
        const QByteArray satz = logZeilen.value(it.key() - 1);
        const double sek = satzSekunde(satz);
        const Tpv* ref = nullptr;
        for (const Tpv& t : tpvs)
            if (std::fabs(t.sekunde - sek) < 0.0005 && (f.art != "RMC" || t.datum == f.zeit.left(10))) {
                ref = &t;
                break;
            }
        if (!ref)
            continue; // gpsd reports no fix for this sentence's time
        getroffen.insert(ref->sekunde);
        const std::string wo = satz.toStdString();
        const QJsonObject& o = ref->o;
        EXPECT_EQ(f.zeit.mid(11, 8), o.value("time").toString().mid(11, 8)) << wo;
        // Minutes count with four decimals: at most 1e-4 minute off.
        EXPECT_NEAR(f.lat, o.value("lat").toDouble(), 1.7e-6) << wo;
        EXPECT_NEAR(f.lon, o.value("lon").toDouble(), 1.7e-6) << wo;
        if (f.art == "RMC") {
            if (o.contains("speed")) {
                const double kn = o.value("speed").toDouble() / (1852.0 / 3600.0);
                EXPECT_NEAR(f.geschw, kn, 0.003) << wo;
            }
            if (f.geschw < 0.5) {
                EXPECT_EQ(f.kurs, 0.0) << wo; // below 0.5 kn the course is 0
            } else if (o.contains("track")) {
                EXPECT_NEAR(f.kurs, o.value("track").toDouble(), 0.006) << wo;
            }
            ++rmcVerglichen;
        }
        ++verglichen;
    }
    // A log whose RMC sentences all report no fix (status V) gives no RMC fix.
    bool gueltigesRmc = false;
    for (const QByteArray& z : logZeilen)
        gueltigesRmc |= z.mid(3, 4) == "RMC," && z.split(',').value(2) == "A";
    if (gueltigesRmc) {
        EXPECT_GT(rmcVerglichen, 0);
    } else {
        for (const Fix& f : fixe)
            EXPECT_NE(f.art, "RMC");
    }
    // Every position gpsd reports at the time of an RMC sentence with a fix
    // (status A) or a GGA sentence with a fix (quality above 0) of the log
    // was compared with one of ours: no fix of the log is left out.
    std::set<double> erwartbar;
    for (const Tpv& t : tpvs) {
        bool satzMitFix = false;
        for (const QByteArray& z : logZeilen) {
            const QList<QByteArray> f = z.split(',');
            const bool fix = (z.mid(3, 4) == "RMC," && f.value(2) == "A") || (z.mid(3, 4) == "GGA," && f.value(6).toInt() > 0);
            satzMitFix |= fix && std::fabs(satzSekunde(z) - t.sekunde) < 0.0005;
        }
        if (satzMitFix && erwartbar.insert(t.sekunde).second)
            EXPECT_TRUE(getroffen.count(t.sekunde)) << "gpsd's fix at " << t.o.value("time").toString().toStdString()
                                                    << " was compared with none of ours";
    }
    if (gueltigesRmc)
        EXPECT_FALSE(erwartbar.empty());
    std::printf("%s: %d fixes compared (%d RMC), %d of gpsd's %d reports at sentences with a fix\n", GetParam(),
                verglichen, rmcVerglichen, int(getroffen.size()), int(erwartbar.size()));
}

// navlog counts input lines as the file has them, whatever ends the
// sentences inside them, takes a last line without its line end, and prints
// a fix whatever values it carries.
TEST(Navlog, LineNumbersAndValuesOfEveryKind)
{
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath("log.nmea");
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage\r" + navtest::satz("GPRMC,101011,A,5001.000,N,00801.000,E,6.0,90.0,010611,,") + "\n\n");
    f.write(QByteArray(3000, 'x') + "\n");
    f.write(navtest::satz("GPRMC,101012,A,5001.000,S,00801.000,W,24e28,1e300,010611,,") + "\r\n");
    f.write(navtest::satz("GPGGA,101013,5002.000,N,00802.000,E,1,08,0.9,545.4,M,46.9,M,,"));
    f.close();
    QProcess p;
    p.start(testutil::tool("navlog"), {pfad});
    ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QList<QByteArray> aus = p.readAllStandardOutput().split('\n');
    ASSERT_EQ(aus.size(), 4) << aus.join('|').constData();
    EXPECT_EQ(aus[0], "fix line=1 kind=RMC time=2011-06-01T10:10:11Z lat=50.0166667 lon=8.0166667 course=90.00 "
                      "speed=6.000");
    EXPECT_TRUE(aus[1].startsWith("fix line=4 kind=RMC time=2011-06-01T10:10:12Z lat=-50.0166667 lon=-8.0166667 "
                                  "course="))
        << aus[1].constData();
    // A speed of 2.4e29 kn and a course of 1e300° cannot be: both are left out.
    EXPECT_TRUE(aus[1].endsWith(" course=0.00 speed=0.000")) << aus[1].constData();
    EXPECT_TRUE(aus[2].startsWith("fix line=5 kind=GGA time=2011-06-01T10:10:13Z lat=50.0333333 lon=8.0333333 course="))
        << aus[2].constData();
    EXPECT_TRUE(aus[3].isEmpty());
}

// navlog reads receiver data with the parser alone: it loads no Qt library,
// which would cost more time than a whole log takes to read.
TEST(Navlog, LoadsNoQtLibrary)
{
    QFile f(testutil::tool("navlog"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("libQt6"));
}

INSTANTIATE_TEST_SUITE_P(Gpsd, Referenzlog,
                         ::testing::Values("saab-r4.log", "GPSmap-76S.log", "ait250.log", "garmin48.log",
                                           "nmea-fuzzy-cases.log", "sirfstarv-nmea.log", "ublox-f9p-hpnmea.log"),
                         [](const auto& info) {
                             QString n = QString(info.param).section('.', 0, 0);
                             return n.replace('-', '_').toStdString();
                         });

} // namespace
