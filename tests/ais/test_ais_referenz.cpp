// Decodes of real AIS logs compared with the decodes of other decoders
// (gpsd's scaled JSON and libais's JSON), field by field, in table units.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <set>

#include "navigation/nmeaparser.h"
#include "tests/ais/aisbau.h"
#include "tests/common/testutil.h"

namespace {

QList<QByteArray> zeilen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> z;
    for (QByteArray l : f.readAll().split('\n')) {
        while (l.endsWith('\r')) l.chop(1);
        if (!l.isEmpty()) z += l;
    }
    return z;
}

QList<QJsonObject> referenz(const QString& pfad)
{
    QList<QJsonObject> r;
    for (const QByteArray& l : zeilen(pfad)) {
        const QJsonDocument d = QJsonDocument::fromJson(l);
        if (d.isObject()) r += d.object();
    }
    return r;
}

bool unterstuetzt(int typ)
{
    return (typ >= 1 && typ <= 5) || typ == 9 || typ == 18 || typ == 19 || typ == 24;
}

long long ganz(const QJsonValue& v) { return v.toVariant().toLongLong(); }

// gpsd writes unscaled decodes ("scaled":false) in the table's own units:
// positions in 1/10000 minute, speed in 0.1 kn, course in 0.1°, draught in 0.1 m.
bool skaliert = true;
int zehntel(const QJsonValue& v) { return int(std::lround(v.toDouble() * (skaliert ? 10 : 1))); }
double zehntausendstelMinute(const QJsonValue& v) { return v.toDouble() * (skaliert ? 600000 : 1); }

// Texts: the table keeps the decoded characters up to the first "@" with
// the blanks at the end trimmed (letters in lower case, names with capitals
// at word starts).
QByteArray vergleichstext(QByteArray t)
{
    t = t.toLower();
    while (t.endsWith(' ')) t.chop(1);
    return t;
}
QByteArray referenztext(const QJsonValue& v)
{
    // The table's alphabet writes both "@" (0) and "_" (31) as blanks.
    QByteArray t = v.toString().toLatin1().replace('@', ' ').replace('_', ' ').toLower();
    while (t.endsWith(' ')) t.chop(1);
    return t;
}

int32_t masse(const QJsonObject& r)
{
    return int32_t((ganz(r["to_bow"]) << 21) | (ganz(r["to_stern"]) << 12) | (ganz(r["to_port"]) << 6)
                   | ganz(r["to_starboard"]));
}

// The ETA word from "MM-DDTHH:MMZ".
int32_t eta(const QJsonValue& v)
{
    const QString s = v.toString();
    const int m = s.mid(0, 2).toInt(), d = s.mid(3, 2).toInt(), h = s.mid(6, 2).toInt(), n = s.mid(9, 2).toInt();
    return (m << 16) | (d << 11) | (h << 6) | n;
}

// Compares the table entry written by one message with the reference decode.
void vergleiche(const QJsonObject& r, const TAisZiel& z, int typ, int grad, bool sarZehntel)
{
    SCOPED_TRACE(testing::Message() << "type " << typ << " mmsi " << ganz(r["mmsi"]));
    skaliert = !r.contains("scaled") || r["scaled"].toBool();
    EXPECT_EQ(z.Mmsi, ganz(r["mmsi"]));
    auto position = [&] {
        EXPECT_NEAR(z.Lat, zehntausendstelMinute(r["lat"]), grad);
        EXPECT_NEAR(z.Lon, zehntausendstelMinute(r["lon"]), grad);
        EXPECT_EQ(z.Accuracy, r["accuracy"].toBool() ? 1 : 0);
    };
    auto sekunde = [&] {
        EXPECT_EQ(z.TimeStamp, Schiff.GpsStunde * 10000 + Schiff.GpsMinute * 100 + ganz(r["second"]));
    };
    switch (typ) {
    case 1: case 2: case 3: {
        int sog = zehntel(r["speed"]), cog = zehntel(r["course"]), status = int(ganz(r["status"]));
        if (sog > 900) sog = 0;
        if (status == 1 || status == 5 || status == 6) {
            if (sog > 30) status = 15;
            else sog = 0;
        }
        if (sog < 5) sog = cog = 0;
        position();
        EXPECT_EQ(z.NavStatus, status);
        EXPECT_EQ(z.Sog, sog);
        EXPECT_EQ(z.Cog, cog);
        EXPECT_EQ(z.Heading, ganz(r["heading"]));
        sekunde();
        break;
    }
    case 4:
        position();
        EXPECT_EQ(z.NavStatus, 24);
        break;
    case 5:
        EXPECT_EQ(z.Imo, ganz(r["imo"]));
        EXPECT_EQ(vergleichstext(z.CallSign.text()), referenztext(r["callsign"]));
        EXPECT_EQ(vergleichstext(z.ShipName.text()), referenztext(r["shipname"]));
        EXPECT_EQ(vergleichstext(z.Destination.text()), referenztext(r["destination"]));
        EXPECT_EQ(z.ShipType, ganz(r["shiptype"]));
        EXPECT_EQ(z.Dimensions, masse(r));
        EXPECT_EQ(z.Draught, zehntel(r["draught"]));
        if (r.contains("eta")) EXPECT_EQ(z.Eta, eta(r["eta"]));
        break;
    case 9:
        position();
        // The field counts whole knots; libais scales it as tenths.
        EXPECT_EQ(z.Sog, (sarZehntel && skaliert ? zehntel(r["speed"]) : int(std::lround(r["speed"].toDouble()))) * 10);
        EXPECT_EQ(z.Cog, zehntel(r["course"]));
        EXPECT_EQ(z.Altitude, ganz(r["alt"]));
        EXPECT_EQ(z.NavStatus, 29);
        sekunde();
        break;
    case 18: case 19: {
        const int sog = zehntel(r["speed"]);
        position();
        EXPECT_EQ(z.Sog, sog);
        EXPECT_EQ(z.Cog, sog < 5 ? 0 : zehntel(r["course"]));
        EXPECT_EQ(z.Heading, ganz(r["heading"]));
        EXPECT_EQ(z.NavStatus, typ + 20);
        sekunde();
        if (typ == 19) {
            EXPECT_EQ(vergleichstext(z.ShipName.text()), referenztext(r["shipname"]));
            EXPECT_EQ(z.ShipType, ganz(r["shiptype"]));
            EXPECT_EQ(z.Dimensions, masse(r));
            EXPECT_EQ(z.Epfd, ganz(r["epfd"]));
        }
        break;
    }
    case 24:
        if (r.contains("shipname")) EXPECT_EQ(vergleichstext(z.ShipName.text()), referenztext(r["shipname"]));
        if (r.contains("shiptype")) {
            EXPECT_EQ(z.ShipType, ganz(r["shiptype"]));
            EXPECT_EQ(vergleichstext(z.CallSign.text()), referenztext(r["callsign"]));
            EXPECT_EQ(z.Dimensions, masse(r));
        }
        break;
    }
}

// Feeds a log line by line and compares every decoded message with the next
// reference decode of the same type and MMSI. Returns how many reference
// decodes of the supported types were matched and how many there are.
std::pair<int, int> pruefeLog(const QString& log, const QString& json, int grad, bool sarZehntel)
{
    aistest::frisch();
    const QList<QJsonObject> ref = referenz(json);
    // Static reports complete only targets already in the table: give every
    // MMSI of the log an entry first.
    int gesamt = 0;
    std::set<long long> mmsis;
    for (const auto& r : ref) {
        if (!unterstuetzt(int(ganz(r["type"])))) continue;
        ++gesamt;
        mmsis.insert(ganz(r["mmsi"]));
    }
    std::size_t k = 0;
    for (long long m : mmsis) Ais.AisZiele[k++].Mmsi = int32_t(m);

    int cursor = 0, getroffen = 0;
    const mapview::Abonnements abonnements;
    mapview::abonniere<mapview::Meldung::AisDecodiert>("test", [&](const ais::Meldung& m) {
        if (m.eigen) return;
        for (int i = cursor; i < ref.size(); ++i) {
            const QJsonObject& r = ref[i];
            if (ganz(r["type"]) != m.typ || ganz(r["mmsi"]) != m.mmsi) continue;
            ASSERT_GE(m.slot, 0);
            const TAisZiel& z = Ais.AisZiele[std::size_t(m.slot)];
            // gpsd reports both parts of a type 24 in one decode after the
            // second part; libais one decode per part.
            const bool spaeter = m.typ == 24 && m.teil == 0 && r.contains("shiptype");
            QJsonObject rr = r;
            if (m.typ == 24 && m.teil == 0) rr.remove("shiptype");
            if (m.typ == 24 && m.teil == 1) rr.remove("shipname");
            vergleiche(rr, z, m.typ, grad, sarZehntel);
            if (!spaeter) {
                cursor = i + 1;
                ++getroffen;
            }
            return;
        }
        // gpsd reports a type 24 part only together with its other part.
        if (m.typ == 24) return;
        ADD_FAILURE() << "decoded type " << m.typ << " mmsi " << m.mmsi << " has no reference decode";
    });
    for (const QByteArray& l : zeilen(log))
        if (l.startsWith('!')) parseais(l);
    return {getroffen, gesamt};
}

} // namespace

TEST(AisReferenz, GpsdSampleLog)
{
    REQUIRE_TESTDATA("ais/gpsd/sample.aivdm");
    const auto [getroffen, gesamt] = pruefeLog(testutil::testdata("ais/gpsd/sample.aivdm"),
                                                testutil::testdata("ais/gpsd/sample.aivdm.js.chk"), 1, false);
    EXPECT_EQ(getroffen, gesamt);
    EXPECT_GT(gesamt, 20);
    aistest::frisch();
}

TEST(AisReferenz, LibaisTypeExamples)
{
    REQUIRE_TESTDATA("ais/libais/typeexamples.nmea");
    // libais gives positions as 32-bit floats: a few units of 1/10000 minute.
    const auto [getroffen, gesamt] = pruefeLog(testutil::testdata("ais/libais/typeexamples.nmea"),
                                                testutil::testdata("ais/libais/typeexamples.json"), 6, true);
    EXPECT_EQ(getroffen, gesamt);
    EXPECT_GE(gesamt, 6);
    aistest::frisch();
}

TEST(AisReferenz, LogToolPrintsChangedEntries)
{
    REQUIRE_TESTDATA("nmea/gpsd/ait250.log");
    QProcess p;
    p.start(testutil::tool("navlog"), {testutil::testdata("nmea/gpsd/ait250.log")});
    ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
    const QList<QByteArray> aus = p.readAllStandardOutput().split('\n');
    int ais = 0, eigen = 0;
    for (const QByteArray& l : aus) {
        ais += l.startsWith("ais line=");
        eigen += l.startsWith("fix ") && l.contains("kind=AIS");
    }
    EXPECT_GT(ais, 10);
    EXPECT_GT(eigen, 5); // own-ship fixes from !AIVDO
    // A class A report: the entry in table units, as the line changed it.
    EXPECT_TRUE(aus.contains("ais line=16 slot=0 mmsi=258774000 status=0 rot=12 sog=124 acc=0 lat=31492809 "
                             "lon=2656698 cog=3030 hdg=310 ts=194903 ttl=600 imo=0 type=0 dim=0,0,0,0 "
                             "eta=0-0T0:0 draught=0 epfd=0 alt=0 call=\"\" name=\"\" dest=\"\""));
}

TEST(AisReferenz, GpsdLiveCaptures)
{
    // Live captures with gpsd's unscaled decodes interleaved with the sentences.
    for (const char* log : {"ais/gpsd/ais-raw-messages.log", "ais/gpsd/ais-18-27.log"}) {
        REQUIRE_TESTDATA(log);
        SCOPED_TRACE(log);
        const auto [getroffen, gesamt] = pruefeLog(testutil::testdata(log), testutil::testdata(QString(log) + ".chk"), 0, false);
        EXPECT_EQ(getroffen, gesamt);
        EXPECT_GT(gesamt, 5);
    }
    aistest::frisch();
}

// Lines that carry a tag block before the sentence ("\s:...*hh\!AIVDM...")
// are none of the lines the parser takes: they change nothing. The same
// sentences without their tag block decode as libais decodes them.
TEST(AisReferenz, LibaisTagBlockLines)
{
    REQUIRE_TESTDATA("ais/libais/tagblock.nmea");
    const QList<QByteArray> log = zeilen(testutil::testdata("ais/libais/tagblock.nmea"));
    ASSERT_FALSE(log.isEmpty());

    aistest::frisch();
    int gemeldet = 0;
    const mapview::Abonnements abonnements;
    mapview::abonniere<mapview::Meldung::AisDecodiert>("test", [&](const ais::Meldung&) { ++gemeldet; });
    for (const QByteArray& l : log) {
        ASSERT_TRUE(l.startsWith('\\'));
        EXPECT_EQ(navigation::parsezeile(l), navigation::Zeilenart::Nichts) << l.constData();
    }
    EXPECT_EQ(gemeldet, 0);
    for (const TAisZiel& z : Ais.AisZiele)
        ASSERT_EQ(z.Mmsi, 0);

    QTemporaryDir tmp;
    QFile ohne(tmp.filePath("ohne.nmea"));
    ASSERT_TRUE(ohne.open(QIODevice::WriteOnly));
    for (const QByteArray& l : log)
        ohne.write(l.mid(l.indexOf('!')) + "\n");
    ohne.close();
    // libais's 32-bit floats step by 9 units of 1/10000 minute beyond 128°
    const auto [getroffen, gesamt] =
        pruefeLog(ohne.fileName(), testutil::testdata("ais/libais/tagblock.json"), 10, true);
    EXPECT_EQ(getroffen, gesamt);
    EXPECT_EQ(gesamt, 4); // three position reports and one static report in two parts
    aistest::frisch();
}

// gpsd's log of six-bit texts: names, call signs and destinations of every
// character class, with and without "@" padding, as gpsd decodes them.
TEST(AisReferenz, GpsdSixbitTexts)
{
    const char* log = "ais/gpsd/ais_unpack_sixbit.log";
    REQUIRE_TESTDATA(log);
    const auto [getroffen, gesamt] =
        pruefeLog(testutil::testdata(log), testutil::testdata(QString(log) + ".chk"), 0, false);
    EXPECT_EQ(getroffen, gesamt);
    EXPECT_GE(gesamt, 9); // seven static reports of type 5, two of type 19, one of type 24
    aistest::frisch();
}
