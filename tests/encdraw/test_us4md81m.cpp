// The NOAA cell US4MD81M (Chesapeake Bay near Annapolis) converted into a
// fresh cache, drawn and probed. The expected depths are GDAL 3.6.2's reading
// of the cell's DEPARE features (DRVAL1 of the area that contains the
// position) and its SOUNDG soundings (tests/data/enc/US4MD81M.soundg.gdal.txt).
#include "enc/enckern.h"
#include "encbild.h"

#include "enc/encimport.h"
#include "mapview/geofenster.h"
#include "platform/bandzeichnung.h"
#include "tests/common/testutil.h"

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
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
    ASSERT_EQ(enc::zellwahl().Listenende, 0);
    EXPECT_EQ(enc::zellwahl().Zellenliste[0], "US4MD81M");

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

// Every buoy, beacon, light, landmark and wreck of GDAL's list that lies in
// the view answers hover and click at its GDAL position: the hint names its
// object class (or the class of another object GDAL places within the
// symbol's reach, drawn over it), and the click finds its record of the cell.
TEST_F(Us4md81m, PointObjectsAreRegisteredForHoverAndClick)
{
    REQUIRE_TESTDATA(Zellpfad);
    const QString json = "s57/expected_gdal/US4MD81M.base_only.gdal.json";
    REQUIRE_TESTDATA(json);
    QFile f(testutil::testdata(json));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray objekte = QJsonDocument::fromJson(f.readAll()).object().value("point_aids").toArray();
    // S-57 object class names of the acronyms GDAL gives as layers
    const std::map<QString, QString> klasse = {
        {"BCNLAT", "Beacon, lateral"}, {"BCNSPP", "Beacon, special purpose/general"},
        {"BOYLAT", "Buoy, lateral"},   {"BOYSPP", "Buoy, special purpose/general"},
        {"BOYSAW", "Buoy, safe water"}, {"LIGHTS", "Light"},
        {"LNDMRK", "Landmark"},        {"WRECKS", "Wreck"},
    };

    blick(38.95, -76.43);
    encmakecat();
    encpunkteeintrag(c, 3);
    struct Ort {
        QPoint p;
        QString klasse;
    };
    std::vector<Ort> orte;
    for (const QJsonValue& v : objekte) {
        const QJsonObject o = v.toObject();
        ASSERT_TRUE(klasse.count(o.value("layer").toString())) << o.value("layer").toString().toStdString();
        orte.push_back({pixel(o.value("lat").toDouble(), o.value("lon").toDouble()), klasse.at(o.value("layer").toString())});
    }
    int imBild = 0, gefunden = 0, eigene = 0;
    for (const Ort& o : orte) {
        if (o.p.x() < 20 || o.p.x() > 980 || o.p.y() < 20 || o.p.y() > 780)
            continue;
        ++imBild;
        const int32_t n = encgetidx(o.p.x(), o.p.y());
        if (n == 0)
            continue;
        ++gefunden;
        int32_t zelle = -1, satz = 0;
        encgetsatz(n, zelle, satz);
        EXPECT_EQ(zelle, 0);
        EXPECT_GE(satz, 1);
        // Daymarks, fog signals, obstructions and the like are not in the
        // list; a hint of a listed class names an object of the list nearby.
        const QString hint = encgethint(o.p.x(), o.p.y());
        bool gelistet = false, nahe = false;
        for (const auto& [kuerzel, name] : klasse)
            gelistet = gelistet || name == hint;
        for (const Ort& a : orte)
            nahe = nahe || (a.klasse == hint && std::abs(a.p.x() - o.p.x()) <= 8 && std::abs(a.p.y() - o.p.y()) <= 8);
        EXPECT_TRUE(nahe || !gelistet) << o.klasse.toStdString() << " at " << o.p.x() << "," << o.p.y()
                                       << " answers " << hint.toStdString();
        eigene += hint == o.klasse;
    }
    ASSERT_GT(imBild, 50);
    EXPECT_EQ(gefunden, imBild);
    // many answer with their own class; the others lie under another
    // symbol at the same place (lights under daymarks and beacons)
    EXPECT_GE(eigene * 3, imBild) << eigene << " of " << imBild;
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
            farbe = kat >= 4 ? enc::darstellung().Farbe1 : tiefe ? rgb(0x808080) : (kat == 2 || kat == 3) ? rgb(0x00FFFF) : enc::darstellung().Farbe1;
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

// kartenbild draws the chart cache of the data folder and names the picture's
// corners on its last line, so that GDAL's positions can be found in it from
// outside: a red and a green light near Annapolis at 1:20,000. Its drawing
// threads end before the program's thread storage (no complaint of Qt's).
TEST(Kartenbild, DrawsTheChartAndNamesItsCorners)
{
    REQUIRE_TESTDATA(encbild::Testzelle);
    QTemporaryDir heim;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", heim.path());
    env.insert("XDG_DATA_HOME", heim.path() + "/share");
    env.insert("XDG_CONFIG_HOME", heim.path() + "/config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    auto lauf = [&](const QString& tool, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(testutil::tool(tool), args);
        EXPECT_TRUE(p.waitForFinished(testutil::kProzessGrenze)) << tool.toStdString();
        const QString fehler = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << fehler.toStdString();
        EXPECT_FALSE(fehler.contains("QThreadStorage")) << tool.toStdString() << fehler.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    lauf("encconvert", {testutil::testdata(encbild::Testzelle), heim.path() + "/share/Halvorix/Pelagor/Enc_data/"});
    const QString png = heim.path() + "/bild.png";
    const QStringList zeilen = lauf("kartenbild", {png, "38.97", "-76.48", "24", "-s", "1600x1000"}).trimmed().split('\n');
    const QRegularExpression muster(
        "^corners N (\\S+) W (\\S+) S (\\S+) E (\\S+) projection 0 mercator scale 1:20000 size 1600x1000$");
    const auto m = muster.match(zeilen.last());
    ASSERT_TRUE(m.hasMatch()) << zeilen.last().toStdString();
    const double n = m.captured(1).toDouble(), w = m.captured(2).toDouble(), sued = m.captured(3).toDouble(),
                 o = m.captured(4).toDouble();
    EXPECT_NEAR((n + sued) / 2, 38.97, 0.001);
    EXPECT_NEAR((w + o) / 2, -76.48, 0.001);
    QImage bild(png);
    ASSERT_EQ(bild.size(), QSize(1600, 1000));
    auto merc = [](double lat) { return std::atanh(std::sin(lat * 3.14159265358979323846 / 180)); };
    auto hat = [&](double lat, double lon, QRgb farbe) {
        const int x = int(std::lround((lon - w) / (o - w) * 1599));
        const int y = int(std::lround((merc(n) - merc(lat)) / (merc(n) - merc(sued)) * 999));
        for (int i = x - 17; i <= x + 17; ++i)
            for (int j = y - 17; j <= y + 17; ++j)
                if (bild.valid(i, j) && (bild.pixel(i, j) & 0xFFFFFF) == farbe) return true;
        return false;
    };
    // GDAL: LIGHTS RCID 547 (green) and 620 (red)
    EXPECT_TRUE(hat(38.9521914, -76.4577228, 0x00FF00));
    EXPECT_TRUE(hat(38.9683847, -76.4577047, 0xFF0000));
    EXPECT_FALSE(hat(38.9500, -76.5200, 0xFF0000)); // on land, far from any light
}

// Objects whose box lies outside the view are not projected at all: the
// picture must be the one drawn when every vertex is projected, for views
// at the cell's edges, at several scales, in both cylindrical projections
// and in day and night colours.
TEST_F(Us4md81m, ViewBoxLeavesThePictureUnchanged)
{
    REQUIRE_TESTDATA(Zellpfad);
    struct Blick {
        double lat, lon;
        int masstab, projektion;
        bool tag;
    };
    const Blick blicke[] = {
        {38.97, -76.48, 24, 0, true},  {38.97, -76.48, 24, 0, false}, {38.95, -76.45, 22, 0, true},
        {38.80, -76.60, 20, 0, true},  {39.10, -76.30, 18, 1, true},  {38.97, -76.48, 26, 2, false},
        {38.90, -76.38, 28, 0, true},
    };
    Einst.S57Cat = 3;
    Einst.Savedepth = 10;
    for (const Blick& b : blicke) {
        ansicht(b.lat, b.lon, b.masstab, 1000, 800);
        Karte.Projektion = b.projektion;
        Karte.FesteBreite = 0.68;
        setprojektion();
        encmakecat();
        encsetfarben(b.tag);
        auto zeichne = [&](bool aus) {
            geofensterAbschalten(aus);
            bild.fill(b.tag ? Qt::white : Qt::black);
            encbasiseintrag(c, 3);
            encflaechen3eintrag(c, 3);
            enclinieneintrag(c, 3);
            encpunkteeintrag(c, 3);
            enctiefeneintrag(c);
            geofensterAbschalten(false);
            return bild.copy();
        };
        const QImage alle = zeichne(true);
        const QImage mitFenster = zeichne(false);
        EXPECT_TRUE(alle == mitFenster) << "view " << b.lat << " " << b.lon << " step " << b.masstab
                                        << " projection " << b.projektion;
    }
}

// The areas and lines of a cell are read and projected in parts by the
// helper threads of a redraw at the same time: the picture, and the pen,
// brush and view the passes leave behind, must be those of one pass over
// each file on one thread, when read afresh and when drawn again from what
// was read. The views reach from the whole cell (every object in view) to
// a corner of it, in both projections that share out the work and one
// that does not.
TEST_F(Us4md81m, PartsReadBesideEachOtherDrawThePictureOfOnePass)
{
    REQUIRE_TESTDATA(Zellpfad);
    struct Blick {
        double lat, lon;
        int masstab, projektion;
    };
    const Blick blicke[] = {{38.90, -76.45, 18, 0}, {38.97, -76.48, 24, 0}, {39.05, -76.35, 22, 0},
                            {38.90, -76.45, 20, 1}};
    Einst.S57Cat = 3;
    Einst.Savedepth = 10;
    encsetfarben(true);
    struct Stand {
        QImage bild;
        platform::Pen stift;
        platform::TColor pinselFarbe;
        platform::BrushStyle pinsel;
        double drehwinkel;
        bool operator==(const Stand& o) const
        {
            return bild == o.bild && stift.color == o.stift.color && stift.width == o.stift.width &&
                   stift.style == o.stift.style && stift.mode == o.stift.mode && pinselFarbe == o.pinselFarbe &&
                   pinsel == o.pinsel && drehwinkel == o.drehwinkel;
        }
    };
    auto zeichne = [&](bool helfer) {
        bild.fill(Qt::white);
        c.pen() = platform::Pen();
        c.brush() = platform::Brush();
        Karte.Drehwinkel = 0.5; // a turn the Mercator projection ends
        {
            platform::setzeBandzeichnung(helfer ? 3 : 0, 4);
            const platform::Bandzeichnung baender(c);
            encbasiseintrag(c, 3);
            enclinieneintrag(c, 3);
        }
        platform::setzeBandzeichnung(-1, -1);
        return Stand{bild.copy(), c.pen(), c.brush().color, c.brush().style, Karte.Drehwinkel};
    };
    for (const Blick& b : blicke) {
        SCOPED_TRACE(testing::Message() << "view " << b.lat << " " << b.lon << " step " << b.masstab << " projection "
                                        << b.projektion);
        ansicht(b.lat, b.lon, b.masstab, 1000, 800);
        Karte.Projektion = b.projektion;
        setprojektion();
        encmakecat();
        enc::vektordateienVergessen();
        const Stand eins = zeichne(false);
        enc::vektordateienVergessen();
        const Stand geteilt = zeichne(true);
        EXPECT_TRUE(geteilt == eins) << "read afresh";
        EXPECT_TRUE(zeichne(true) == eins) << "drawn again";
        EXPECT_TRUE(zeichne(false) == eins) << "drawn again on one thread";
    }
}

} // namespace
