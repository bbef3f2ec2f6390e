// The NOAA cell US4MD81M (Chesapeake Bay near Annapolis) converted into a
// fresh cache, drawn and probed. The expected depths are GDAL 3.6.2's reading
// of the cell's DEPARE features (DRVAL1 of the area that contains the
// position) and its SOUNDG soundings (tests/data/enc/US4MD81M.soundg.gdal.txt).
#include "encbild.h"

#include "enc/encimport.h"
#include "tests/common/testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <map>

using namespace encbild;

namespace {

const char* const Zellpfad = encbild::Testzelle;

class Us4md81m : public EncBildTest {
protected:
    static QTemporaryDir* ordner;

    static void SetUpTestSuite()
    {
        ordner = encbild::konvertiereInNeuenCache(testutil::testdata(Zellpfad));
    }
    static void TearDownTestSuite()
    {
        delete ordner;
        ordner = nullptr;
    }
    void SetUp() override
    {
        EncBildTest::SetUp();
        if (ordner) platform::ordner().EncOrdner = ordner->path() + "/Enc_data/";
        bild = QImage(1000, 800, QImage::Format_RGB32);
        bild.fill(Qt::white);
    }
    // A Mercator view at 1:50,000 centred on the position.
    void blick(double lat, double lon)
    {
        ansicht(lat, lon, 22, 1000, 800);
        Karte.Projektion = 0;
        setprojektion();
    }
};
QTemporaryDir* Us4md81m::ordner = nullptr;

TEST_F(Us4md81m, DepthProbeReadsTheDepthAreaUnderThePosition)
{
    REQUIRE_TESTDATA(Zellpfad);
    blick(38.95, -76.40);
    encmaketiefe(38.95, -76.40); // DEPARE 10.9 .. 18.2 m
    EXPECT_EQ(encgettiefe(), 109);
    encmaketiefe(38.85, -76.45); // DEPARE 9.1 .. 10.9 m
    EXPECT_EQ(encgettiefe(), 91);
    encmaketiefe(38.98, -76.55); // inside LNDARE, 1.6 km from its shore
    EXPECT_EQ(encgettiefe(), 65535);
    encmaketiefe(40.5, -76.40); // north of the cell
    EXPECT_EQ(encgettiefe(), 16777215);
}

TEST_F(Us4md81m, ChartDrawsDepthAreasLandAndSoundings)
{
    REQUIRE_TESTDATA(Zellpfad);
    blick(38.965, -76.475);
    ansicht(38.965, -76.475, 20, 1000, 800); // 1:100,000
    Karte.Projektion = 0;
    setprojektion();
    Einst.S57Cat = 1;
    Einst.Savedepth = 0;
    encmakecat();
    ASSERT_EQ(EncListenende, 0);
    EXPECT_EQ(EncZellenliste[0], "US4MD81M");

    auto zeichne = [&] {
        bild.fill(Qt::white);
        encbasiseintrag(c, 1);
        encflaechen3eintrag(c, 1);
        enclinieneintrag(c, 1);
        encpunkteeintrag(c, 1);
    };
    // 10.9 m: depth class 20
    encsetfarben(true);
    zeichne();
    EXPECT_EQ(px(pixel(38.95, -76.40)), rgb(0xA0E0FF));
    EXPECT_EQ(px(pixel(38.98, -76.55)), rgb(0xFFFFC0)); // land
    encsetfarben(false);
    zeichne();
    EXPECT_EQ(px(pixel(38.95, -76.40)), rgb(0x181818));
    EXPECT_EQ(px(pixel(38.98, -76.55)), rgb(0x303000));
    // two tones around a safety depth of 12 m: 10.9 m is shallow
    Einst.Savedepth = 12;
    encsetfarben(true);
    zeichne();
    EXPECT_EQ(px(pixel(38.95, -76.40)), rgb(0x99FFFF));
    Einst.Savedepth = 10;
    zeichne();
    EXPECT_EQ(px(pixel(38.95, -76.40)), rgb(0xCCFFFF));

    // soundings only (category 4), shown from 1:90,000 on: 12.8 m at 38.9474178 -76.4078689
    blick(38.95, -76.40);
    encmakecat();
    bild.fill(Qt::white);
    enctiefeneintrag(c);
    const QPoint s = pixel(38.9474178, -76.4078689);
    if (qEnvironmentVariableIsSet("ENCDRAW_BILD")) bild.save(qEnvironmentVariable("ENCDRAW_BILD"));
    const int w = c.textWidth("12");
    EXPECT_GT(zaehle(s.x() - 4, s.y() - 6, s.x() - 5 + w, s.y() + 4, rgb(0x808080)), 5);
    EXPECT_GT(zaehle(s.x() + w - 4, s.y() - 1, s.x() + w + 2, s.y() + 10, rgb(0x808080)), 2);
}

TEST_F(Us4md81m, PointObjectsAreRegisteredForHoverAndClick)
{
    REQUIRE_TESTDATA(Zellpfad);
    blick(38.95, -76.43);
    encmakecat();
    encpunkteeintrag(c, 3);
    ASSERT_GT(EncObjektzahl, 10);
    // every listed object is found again at its pixel or under a later one
    int gefunden = 0;
    for (int x = 0; x < 1000; x += 3)
        for (int y = 0; y < 800; y += 3)
            if (int32_t n = encgetidx(x, y)) {
                int32_t zelle = -1, satz = 0;
                encgetsatz(n, zelle, satz);
                EXPECT_EQ(zelle, 0);
                EXPECT_GE(satz, 1);
                EXPECT_FALSE(encgethint(x, y).isEmpty());
                ++gefunden;
            }
    EXPECT_GT(gefunden, 10);
}

// GDAL's own list of the cell's buoys, beacons, lights and wrecks: each one
// inside the view has its symbol in its colour at GDAL's position.
TEST_F(Us4md81m, MarksLightsAndWrecksShowTheirColourAtGdalsPositions)
{
    REQUIRE_TESTDATA(Zellpfad);
    const QString json = "s57/expected_gdal/US4MD81M.base_only.gdal.json";
    REQUIRE_TESTDATA(json);
    QFile f(testutil::testdata(json));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray objekte = QJsonDocument::fromJson(f.readAll()).object().value("point_aids").toArray();
    ASSERT_GT(objekte.size(), 600);

    blick(38.95, -76.43); // 1:50,000
    encsettext(false);
    encsetlicht(true);
    encsetfarben(true);
    encmakecat();
    bild.fill(Qt::white);
    encpunkteeintrag(c, 3);
    if (qEnvironmentVariableIsSet("ENCDRAW_BILD")) bild.save(qEnvironmentVariable("ENCDRAW_BILD"));

    std::map<QString, std::pair<int, int>> zahl; // layer -> (in view, with colour)
    for (const QJsonValue& v : objekte) {
        const QJsonObject o = v.toObject();
        const QString ebene = o.value("layer").toString();
        const QPoint p = pixel(o.value("lat").toDouble(), o.value("lon").toDouble());
        if (p.x() < 20 || p.x() > 980 || p.y() < 25 || p.y() > 780) continue;
        const QJsonArray farben = o.value("COLOUR").toArray();
        int fc = farben.isEmpty() ? 0 : farben.first().toString().toInt();
        platform::TColor farbe;
        int r = 6;
        if (ebene == "LIGHTS") {
            fc = (fc == 0 || fc > 13) ? 13 : (fc == 1 ? 6 : fc);
            farbe = EncFarbtabelle[std::size_t(fc)];
            r = 17;
        } else if (ebene == "WRECKS") {
            const int kat = o.value("CATWRK").toInt();
            const bool tiefe = o.contains("VALSOU") && o.value("VALSOU").toDouble() >= 0.1;
            farbe = kat >= 4 ? EncFarbe1 : tiefe ? rgb(0x808080) : (kat == 2 || kat == 3) ? rgb(0x00FFFF) : EncFarbe1;
            r = 9;
        } else if (ebene == "BOYLAT" || ebene == "BCNLAT" || ebene == "BOYSPP") {
            farbe = EncFarbtabelle[std::size_t(fc >= 0 && fc <= 13 ? fc : 6)];
        } else {
            continue;
        }
        auto& [n, ok] = zahl[ebene];
        ++n;
        if (zaehle(p.x() - r, p.y() - r - 4, p.x() + r, p.y() + r, farbe) > 0) ++ok;
        else ADD_FAILURE() << ebene.toStdString() << " " << o.value("OBJNAM").toString().toStdString() << " at "
                           << p.x() << "," << p.y();
    }
    for (const char* e : {"BCNLAT", "LIGHTS", "WRECKS", "BOYLAT"}) EXPECT_GT(zahl[e].first, 0) << e;
    for (const auto& [e, z] : zahl) std::printf("%s: %d of %d in view with their colour\n", qPrintable(e), z.second, z.first);
}

} // namespace
