// Drawing the OSM cache: visible files, areas, lines, coastline and sea, the
// hit buffer, and damaged cache files.
#include "mapview/einstellungen.h"
#include "mapview/geofenster.h"
#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "osm/osmkonverter.h"
#include "osm/osmsatz.h"
#include "osm/osmsymbole.h"
#include "osm/osmtreffer.h"
#include "osm/osmzeichnen.h"
#include "platform/canvas.h"
#include "platform/dateistempel.h"
#include "platform/ordner.h"
#include "platform/ressourcen.h"
#include "tests/common/testutil.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QImage>
#include <algorithm>
#include <set>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <vector>
#include <gtest/gtest.h>

using platform::TColor;

namespace {

// The OSM layers below the points drawn in the map's order: water, areas,
// lines.
void zeichneOsmFlaechenUndLinien(platform::Canvas& c)
{
    osm::osmclean();
    osm::osmmakecat();
    osm::osmwassereintrag(c);
    osm::osmareaseintrag(c);
    osm::osmlinieneintrag(c);
}

QString osmOrdner()
{
    return platform::ordner().OsmOrdner;
}

QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

// The converted fixture: its catalogue name, converted once per run.
QByteArray fixtureName()
{
    static QByteArray name;
    if (name.isEmpty()) {
        QDir().mkpath(osmOrdner());
        const QString quelle = testutil::fixture("osmdraw/hafen.osm");
        name = osm::osmCachename(quelle) + ".osx";
        if (!QFile::exists(osmOrdner() + QFile::decodeName(osm::osmCachename(quelle)) + ".osp")) {
            const auto e = osm::osmconvert(quelle, osmOrdner());
            EXPECT_TRUE(e.ok) << e.fehler.toStdString();
            EXPECT_EQ(e.cachename + ".osx", name);
        }
    }
    return name;
}

class OsmZeichnen : public ::testing::Test {
protected:
    QImage bild{800, 600, QImage::Format_RGB32};

    void SetUp() override
    {
        fixtureName();
        Karte = TKartenZustand();
        Karte.Hochwert = 43.713;
        Karte.Rechtswert = 7.42;
        Karte.Masstab = 26; // 1:10,000
        Karte.Projektion = 0;
        Karte.KartenXMax = 799;
        Karte.KartenYMax = 599;
        Karte.KartenMitteX = 400;
        Karte.KartenMitteY = 300;
        setprojektion();
        Farben.Hintergrundfarbe = platform::clWhite;
        Ebenen.OsmVorhanden = 1;
        Ebenen.OsmKategorieAn[0] = 0;
        for (int i = 1; i < 160; ++i)
            Ebenen.OsmKategorieAn[i] = 1;
        bild.fill(Qt::white);
    }
    void TearDown() override { osm::osmclean(); }

    // A redraw of the OSM layers in the map's order.
    void zeichneAlles()
    {
        platform::Canvas c(bild);
        zeichneOsmFlaechenUndLinien(c);
    }
    TColor farbe(int x, int y) const { return platform::fromQColor(QColor(bild.pixel(x, y))); }
    QPoint px(double lat, double lon) const
    {
        int32_t x, y;
        geotopixel(lat, lon, x, y);
        return {x, y};
    }
};

TEST_F(OsmZeichnen, VisibleFilesFollowViewAndScale)
{
    struct Fall { double lat, lon; int masstab; bool sichtbar; const char* warum; };
    const Fall faelle[] = {
        {43.71, 7.42, 26, true, "view on the file"},
        {43.71, 7.60, 26, false, "box entirely left of the picture"},
        {50.00, 7.42, 26, false, "far north"},
        {43.71, 7.42, 14, true, "1:1,000,000, the default largest scale"},
        {43.71, 7.42, 13, false, "1:1,500,000 is beyond the default range"},
        {43.71, 7.42, 38, true, "1:100"},
    };
    for (const Fall& f : faelle) {
        Karte.Hochwert = f.lat;
        Karte.Rechtswert = f.lon;
        Karte.Masstab = f.masstab;
        setprojektion();
        osm::osmclean();
        osm::osmmakecat();
        bool da = false;
        for (int i = 0; i < osm::osmdateizahl(); ++i)
            da = da || osm::osmdateiname(i) == fixtureName();
        EXPECT_EQ(da, f.sichtbar) << f.warum;
    }
}

TEST_F(OsmZeichnen, ListHoldsTheFirst1023VisibleFilesInCatalogueOrder)
{
    const QString katalog = osmOrdner() + osm::OsmCatalogDatei;
    const QByteArray alt = lies(katalog);
    QByteArray neu;
    for (int i = 0; i < 1800; ++i) {
        osm::TOsmCatalogSatz k;
        k.Name = "f" + QByteArray::number(i) + ".osx";
        k.Satz = i + 1;
        const bool links = i % 3 == 0; // every third file lies left of the picture
        k.MinBreite = 437000000;
        k.MaxBreite = 437200000;
        k.MinLaenge = links ? 73000000 : 74100000;
        k.MaxLaenge = links ? 73100000 : 74300000;
        neu += osm::schreibeCatalogSatz(k);
    }
    schreibe(katalog, neu);
    osm::osmclean();
    osm::osmmakecat();
    schreibe(katalog, alt);
    ASSERT_EQ(osm::osmdateizahl(), 1023);
    EXPECT_EQ(osm::osmdateiname(0), "f1.osx");
    EXPECT_EQ(osm::osmdateiname(1), "f2.osx");
    EXPECT_EQ(osm::osmdateiname(2), "f4.osx");
    // the 1023rd visible file is number 1533 - 1 ... counted over visible ones only
    int n = 0, letzte = -1;
    for (int i = 0; i < 1800 && n < 1023; ++i)
        if (i % 3 != 0) {
            ++n;
            letzte = i;
        }
    EXPECT_EQ(osm::osmdateiname(1022), "f" + QByteArray::number(letzte) + ".osx");
    EXPECT_EQ(osm::osmdateiecken(5).Satz, 9); // file 8
}

TEST_F(OsmZeichnen, MissingCatalogueLeavesListEmpty)
{
    const QString katalog = osmOrdner() + osm::OsmCatalogDatei;
    const QByteArray alt = lies(katalog);
    QFile::remove(katalog);
    osm::osmclean();
    osm::osmmakecat();
    schreibe(katalog, alt);
    EXPECT_EQ(osm::osmdateizahl(), 0);
}

TEST_F(OsmZeichnen, SeaAreasAndLinesAtTheirPixels)
{
    zeichneAlles();
    // Sea: south of the coastline (43.71) inside the bounds (south edge 43.70).
    const QPoint see = px(43.709, 7.42);
    EXPECT_EQ(farbe(see.x(), see.y()), 0xFF8040u);
    // Land north of it stays background.
    const QPoint land = px(43.7165, 7.4125);
    EXPECT_EQ(farbe(land.x(), land.y()), platform::clWhite);
    // The coastline itself: a 3 px sea-blue line with a 1 px orange-red centre.
    const QPoint kueste = px(43.71, 7.419);
    EXPECT_EQ(farbe(kueste.x(), kueste.y()), 0x0040FFu);
    // Building: filled 0xC9D0D9 with a 0xAAB5C2 outline.
    const QPoint haus = px(43.7165, 7.4175);
    EXPECT_EQ(farbe(haus.x(), haus.y()), 0xC9D0D9u);
    const QPoint hausrand = px(43.7165, 7.4150);
    EXPECT_EQ(farbe(hausrand.x(), hausrand.y()), 0xAAB5C2u);
    // Grass: 0xB0EBCD.
    const QPoint gras = px(43.7165, 7.4255);
    EXPECT_EQ(farbe(gras.x(), gras.y()), 0xB0EBCDu);
    // The road 0x90CEFC, 3 px wide, over its 5 px grey casing.
    const QPoint strasse = px(43.713, 7.419);
    EXPECT_EQ(farbe(strasse.x(), strasse.y()), 0x90CEFCu);
    EXPECT_EQ(farbe(strasse.x(), strasse.y() + 1), 0x90CEFCu);
    EXPECT_EQ(farbe(strasse.x(), strasse.y() + 2), 0x808080u);
    EXPECT_EQ(farbe(strasse.x(), strasse.y() - 4), platform::clWhite);
}

TEST_F(OsmZeichnen, CoastSwitchedOffDrawsNoSea)
{
    Ebenen.OsmKategorieAn[150] = 0;
    zeichneAlles();
    const QPoint see = px(43.709, 7.42);
    EXPECT_EQ(farbe(see.x(), see.y()), platform::clWhite);
}

TEST_F(OsmZeichnen, HitBufferAtDrawnObjects)
{
    zeichneAlles();
    const QPoint strasse = px(43.713, 7.4120);
    EXPECT_GT(osm::osmgetidx(strasse.x(), strasse.y()), 0);
    EXPECT_EQ(osm::osmgethint(strasse.x() + 3, strasse.y() - 3), "Quai Antoine");
    const QPoint haus = px(43.718, 7.4150);
    EXPECT_EQ(osm::osmgethint(haus.x(), haus.y()), "Hafenamt");
    int32_t satz = 0, vorher = -1;
    osm::osmgetsatz(osm::osmgetidx(haus.x(), haus.y()), satz, vorher);
    EXPECT_GT(satz, 0);
    EXPECT_EQ(vorher, 0);
    // The grass area has no name: its second text is the hint.
    const QPoint gras = px(43.715, 7.4280);
    EXPECT_EQ(osm::osmgethint(gras.x(), gras.y()), "Landuse grass");
    // Only the vertices are stamped: halfway along the road nothing is found.
    const QPoint ende = px(43.713, 7.4280);
    EXPECT_EQ(osm::osmgethint(ende.x() - 20, ende.y()), "");

    // During an export nothing is stamped.
    Karte.Exportmodus = 2;
    zeichneAlles();
    EXPECT_EQ(osm::osmgetidx(strasse.x(), strasse.y()), 0);
}


TEST_F(OsmZeichnen, FrameOfAFileShowsItsNameAndHint)
{
    Karte.Hochwert = 43.703; // the south-west corner in view
    setprojektion();
    osm::osmclean();
    osm::osmmakecat();
    ASSERT_GE(osm::osmdateizahl(), 1);
    platform::Canvas c(bild);
    osm::osmrahmeneintrag(c);
    const int n = osm::osmdateizahl() - 1; // the last frame lies on top
    const osm::TOsmEcken e = osm::osmdateiecken(n);
    const QByteArray label = osm::osmdateiname(n).chopped(4);
    // The south-west corner lies inside the picture: its 11 x 11 hit square
    // carries the hint "OSM-" + the name without ".osx".
    ASSERT_GT(e.x[0], 10);
    ASSERT_LT(e.y[0], Karte.KartenYMax - 10);
    EXPECT_EQ(osm::osmgethint(e.x[0] + 4, e.y[0] - 4), "OSM-" + QString::fromLatin1(label));
    EXPECT_EQ(farbe(e.x[0], e.y[0] - 20), Farben.ClGrad); // west edge
}

// The program's own redraw reaches the frame pass: the frame of the converted
// file and its hint appear while the frame switch is on, and not without it.
TEST_F(OsmZeichnen, FullRedrawDrawsTheFrameOfAConvertedFile)
{
    const TDienste gesichert = Dienste;
    const auto einst = Einst;
    const auto farben = Farben;
    osm::verbindeZeichnen();
    Einst.Grad = 0; // the graticule shares the frame's colour
    Einst.Utmgrid = 0;
    Farben.ClGrad = platform::clFuchsia;
    Karte.Hochwert = 43.703; // the south-west corner in view
    setprojektion();
    const QByteArray label = fixtureName().chopped(4);
    auto zeichne = [&] {
        platform::Canvas c(bild);
        zeichnekarte(c);
        for (int i = 0; i < osm::osmdateizahl(); ++i)
            if (osm::osmdateiname(i) == fixtureName())
                return osm::osmdateiecken(i);
        ADD_FAILURE() << "the fixture is not in the visible-file list";
        return osm::TOsmEcken();
    };
    Ebenen.RahmenEin = 1;
    const osm::TOsmEcken e = zeichne();
    ASSERT_GT(e.x[0], 10);
    ASSERT_LT(e.y[0], Karte.KartenYMax - 10);
    // West edge, north of the corner square, and south edge, east of it.
    EXPECT_EQ(farbe(e.x[0], e.y[0] - 20), platform::clFuchsia);
    EXPECT_EQ(farbe(e.x[0] + 20, e.y[0]), platform::clFuchsia);
    EXPECT_EQ(osm::osmgethint(e.x[0] + 4, e.y[0] - 4), "OSM-" + QString::fromLatin1(label));

    Ebenen.RahmenEin = 0;
    zeichne();
    EXPECT_NE(farbe(e.x[0], e.y[0] - 20), platform::clFuchsia);
    EXPECT_NE(osm::osmgethint(e.x[0] + 4, e.y[0] - 4), "OSM-" + QString::fromLatin1(label));
    Ebenen.RahmenEin = 1;
    Dienste = gesichert;
    Einst = einst;
    Farben = farben;
}

// A coastline cut a little short of the file's bounds (as an extract cuts it)
// must not let the sea fill run round its ends onto the land.
TEST_F(OsmZeichnen, SeaDoesNotFloodTheLandPastACoastlineCutShortOfTheBounds)
{
    const QString quelle = testutil::fixture("osmdraw/kueste_kurz.osm");
    const QByteArray name = osm::osmCachename(quelle) + ".osx";
    if (!QFile::exists(osmOrdner() + QFile::decodeName(osm::osmCachename(quelle)) + ".osk"))
        ASSERT_TRUE(osm::osmconvert(quelle, osmOrdner()).ok);
    const TColor meer = 0xFF8040;
    struct Fall { int masstab; double lon; const char* was; };
    // 1:10,000 with the whole box in view, and 1:5,000 at each cut end.
    const Fall faelle[] = {{26, 7.42, "whole box"}, {28, 7.412, "west end"}, {28, 7.428, "east end"}};
    for (const Fall& f : faelle) {
        Karte.Hochwert = 43.80;
        Karte.Rechtswert = f.lon;
        Karte.Masstab = f.masstab;
        setprojektion();
        bild.fill(Qt::white);
        platform::Canvas c(bild);
        osm::osmclean();
        osm::osmmakecat();
        bool da = false;
        for (int i = 0; i < osm::osmdateizahl(); ++i)
            da = da || osm::osmdateiname(i) == name;
        ASSERT_TRUE(da) << f.was;
        osm::osmwassereintrag(c);
        for (double lon : {7.4101, 7.4150, 7.42, 7.4250, 7.4299}) {
            const QPoint land = px(43.8030, lon), see = px(43.7970, lon);
            if (!bild.rect().contains(land))
                continue;
            EXPECT_EQ(farbe(land.x(), land.y()), platform::clWhite) << f.was << ", land at " << lon;
            EXPECT_EQ(farbe(see.x(), see.y()), meer) << f.was << ", sea at " << lon;
        }
    }
}

// A coastline piece whose water side faces the land (a pier or harbour that
// a small scale folds onto itself) does not flood the land: the land's own
// coastline outvotes it.
TEST_F(OsmZeichnen, StrayCoastlineOnTheLandDoesNotFloodIt)
{
    const QString quelle = testutil::fixture("osmdraw/kueste_verkehrt.osm");
    if (!QFile::exists(osmOrdner() + QFile::decodeName(osm::osmCachename(quelle)) + ".osk"))
        ASSERT_TRUE(osm::osmconvert(quelle, osmOrdner()).ok);
    Karte.Hochwert = 43.80;
    Karte.Rechtswert = 7.52;
    setprojektion();
    platform::Canvas c(bild);
    osm::osmclean();
    osm::osmmakecat();
    osm::osmwassereintrag(c);
    for (double lon : {7.512, 7.52, 7.528}) {
        const QPoint land = px(43.8015, lon), hinten = px(43.8040, lon), see = px(43.7970, lon);
        EXPECT_EQ(farbe(land.x(), land.y()), platform::clWhite) << lon;
        EXPECT_EQ(farbe(hinten.x(), hinten.y()), platform::clWhite) << lon;
        EXPECT_EQ(farbe(see.x(), see.y()), TColor(0xFF8040)) << lon;
    }
}

// Only open ends near the bounds are closed: ends joined to another part, a
// closed ring and a gap far inside the box (missing data) stay as they are.
TEST(OsmKuestenSchluss, ClosesOnlyOpenEndsNearTheBounds)
{
    Karte = TKartenZustand();
    Karte.Hochwert = 43.80;
    Karte.Rechtswert = 7.42;
    Karte.Masstab = 26;
    Karte.KartenXMax = 799;
    Karte.KartenYMax = 599;
    Karte.KartenMitteX = 400;
    Karte.KartenMitteY = 300;
    setprojektion();
    const osm::TOsmGrenzen g{true, 437950000, 74100000, 438050000, 74300000};
    using P = osm::TOsmGeoPunkt;
    const P westEnde{438000000, 74103000}, mitte{438005000, 74200000}, ostEnde{438000000, 74297000};
    const P tief{438000000, 74180000};  // 0.008 degree inside: a gap in the data
    const P aussen{438100000, 74200000}; // outside the box
    // Two ways meeting at `mitte`, a lone end deep inside, one outside.
    const auto r = osm::osmkuestenschluesse({westEnde, mitte, mitte, ostEnde, tief, aussen}, g);
    ASSERT_EQ(r.size(), 2u);
    int32_t wx, wy, ox, oy, gx, gy, hx, hy;
    geointtopixel(westEnde.breite, westEnde.laenge, wx, wy);
    geointtopixel(ostEnde.breite, ostEnde.laenge, ox, oy);
    geointtopixel(g.Sued, g.West, gx, gy);
    geointtopixel(g.Nord, g.Ost, hx, hy);
    EXPECT_EQ(r[0].von, QPoint(wx, wy));
    EXPECT_EQ(r[0].bis, QPoint(gx - 2, wy)); // two pixels beyond the west edge
    EXPECT_EQ(r[1].von, QPoint(ox, oy));
    EXPECT_EQ(r[1].bis, QPoint(hx + 2, oy));
}

// Every embassy flag is a picture of its own: no two countries share one.
TEST(OsmFlaggen, EveryCountryHasItsOwnFlag)
{
    QMap<QString, QString> bilder; // picture bytes -> flag name
    int zahl = 0;
    for (int code = 0; code <= 1000; ++code) {
        const osm::TOsmSymbol s = osm::osmsymbol(96, code);
        ASSERT_EQ(s.art, osm::TOsmSymbol::Flagge);
        if (s.name == "FLG_DEFAULT" && code != 1000)
            continue;
        const QImage b = platform::ladeBild(s.name).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(b.isNull()) << s.name.toStdString();
        EXPECT_EQ(b.size(), QSize(15, 9)) << s.name.toStdString();
        const QString schluessel = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(b.constBits()), int(b.sizeInBytes())).toBase64());
        const QString frueher = bilder.value(schluessel);
        EXPECT_TRUE(frueher.isEmpty() || frueher == s.name)
            << s.name.toStdString() << " looks like " << frueher.toStdString();
        if (frueher.isEmpty()) {
            bilder.insert(schluessel, s.name);
            ++zahl;
        }
    }
    EXPECT_EQ(zahl, 166); // 165 countries and regions, and the default flag
}

// --- synthetic geometry files ---------------------------------------------

class OsmSynthetisch : public OsmZeichnen {
protected:
    QByteArray katalogAlt;
    void SetUp() override
    {
        OsmZeichnen::SetUp();
        katalogAlt = lies(osmOrdner() + osm::OsmCatalogDatei);
    }
    void TearDown() override
    {
        schreibe(osmOrdner() + osm::OsmCatalogDatei, katalogAlt);
        OsmZeichnen::TearDown();
    }
    // A catalogue of one file named `name` covering the view.
    void katalog(const QByteArray& name)
    {
        osm::TOsmCatalogSatz k;
        k.Name = name;
        k.Satz = 1;
        k.MinBreite = 437000000;
        k.MaxBreite = 437200000;
        k.MinLaenge = 74100000;
        k.MaxLaenge = 74300000;
        schreibe(osmOrdner() + osm::OsmCatalogDatei, osm::schreibeCatalogSatz(k));
    }
    static void ring(QByteArray& out, std::initializer_list<std::pair<double, double>> punkte)
    {
        for (auto [lat, lon] : punkte)
            osm::putPunkt(out, osm::Punkt, int32_t(lat * 1e7), int32_t(lon * 1e7));
    }
};

TEST_F(OsmSynthetisch, HoleOfMultipolygonShowsTheBackground)
{
    QByteArray osa;
    osm::putKopf(osa, 126, 1, 5, 100000000); // 0xDFDFE0 fill
    ring(osa, {{43.709, 7.415}, {43.709, 7.425}, {43.717, 7.425}, {43.717, 7.415}, {43.709, 7.415}});
    osm::putRingende(osa, 1);
    ring(osa, {{43.711, 7.418}, {43.711, 7.422}, {43.715, 7.422}, {43.715, 7.418}, {43.711, 7.418}});
    osm::putRingende(osa, 2);
    osm::putObjektende(osa);
    schreibe(osmOrdner() + "loch.osa", osa);
    katalog("loch.osx");
    zeichneAlles();
    const QPoint rand = px(43.710, 7.416), mitte = px(43.713, 7.420);
    EXPECT_EQ(farbe(rand.x(), rand.y()), 0xDFDFE0u);
    EXPECT_EQ(farbe(mitte.x(), mitte.y()), platform::clWhite);
}

TEST_F(OsmSynthetisch, ScaleAndCategorySwitchesGateObjects)
{
    struct Fall { int kategorie; int32_t maxMasstab; bool an; bool gezeichnet; const char* warum; };
    const Fall faelle[] = {
        {118, 10001, true, true, "drawn below its largest scale"},
        {118, 10000, true, false, "MaxMasstab equal to the denominator: not drawn"},
        {118, 100000, false, false, "category switched off"},
        {29, 100000, true, true, "category without pen: red"},
    };
    for (const Fall& f : faelle) {
        QByteArray osl;
        osm::putKopf(osl, f.kategorie, 1, 7, f.maxMasstab);
        osm::putTextTeile(osl, osm::NameTeil, "Linie");
        ring(osl, {{43.710, 7.415}, {43.710, 7.425}});
        osm::putObjektende(osl);
        schreibe(osmOrdner() + "gate.osl", osl);
        katalog("gate.osx");
        Ebenen.OsmKategorieAn[f.kategorie] = f.an;
        bild.fill(Qt::white);
        zeichneAlles();
        Ebenen.OsmKategorieAn[f.kategorie] = 1;
        const QPoint p = px(43.710, 7.420);
        EXPECT_EQ(farbe(p.x(), p.y()) == platform::clRed, f.gezeichnet) << f.warum;
        const QPoint v = px(43.710, 7.415);
        EXPECT_EQ(osm::osmgethint(v.x() + 2, v.y() + 2) == "Linie", f.gezeichnet) << f.warum;
    }
}

TEST_F(OsmSynthetisch, PensOfCasingsAndPistes)
{
    // A category 41 track: subtype 0 dotted, subtype 1 a dark line with a white dashed centre.
    const osm::TOsmLinienStift p0 = osm::osmlinienstift(41, 0);
    EXPECT_FALSE(p0.mitErst);
    EXPECT_EQ(p0.stift.style, platform::PenStyle::Dot);
    const osm::TOsmLinienStift p1 = osm::osmlinienstift(41, 1);
    ASSERT_TRUE(p1.mitErst);
    EXPECT_EQ(p1.erst.width, 3);
    EXPECT_EQ(p1.stift.color, platform::clWhite);
    EXPECT_EQ(p1.stift.style, platform::PenStyle::Dash);
    // A piste 213: dotted red.
    const osm::TOsmLinienStift piste = osm::osmlinienstift(59, 213);
    EXPECT_EQ(piste.stift.style, platform::PenStyle::Dot);
    EXPECT_EQ(piste.stift.color, platform::clRed);
    // Casing copies of a primary road are wider than the road.
    EXPECT_EQ(osm::osmlinienstift(3, 1).stift.width, 4);
    EXPECT_EQ(osm::osmlinienstift(3, 51).stift.width, 6);
    EXPECT_EQ(osm::osmlinienstift(3, 101).stift.width, 8);
    // Area table: unknown subtypes of 129 draw nothing, of 130 a grey outline.
    EXPECT_EQ(osm::osmflaechenstil(129, 99).art, osm::TOsmFlaechenStil::Nichts);
    EXPECT_EQ(osm::osmflaechenstil(130, 99).art, osm::TOsmFlaechenStil::Umriss);
    EXPECT_EQ(osm::osmflaechenstil(130, 99).stift.color, 0x808080u);
}

TEST_F(OsmSynthetisch, PatternAreaUsesItsBitmap)
{
    QByteArray osa;
    osm::putKopf(osa, 128, 7, 5, 100000000); // wood pattern
    ring(osa, {{43.709, 7.415}, {43.709, 7.425}, {43.717, 7.425}, {43.717, 7.415}, {43.709, 7.415}});
    osm::putObjektende(osa);
    schreibe(osmOrdner() + "wald.osa", osa);
    katalog("wald.osx");
    zeichneAlles();
    // Inside the area every pixel is the wood bitmap's pixel, the bitmap
    // laid in tiles from the picture's top-left corner.
    const QImage wald = platform::ladeBild("BMWALD");
    ASSERT_FALSE(wald.isNull());
    const QPoint a = px(43.710, 7.416), b = px(43.716, 7.424);
    ASSERT_GT(b.x() - a.x(), 2 * wald.width());
    ASSERT_GT(a.y() - b.y(), 2 * wald.height());
    std::set<TColor> farben;
    int falsch = 0;
    for (int x = a.x(); x < b.x(); ++x)
        for (int y = b.y(); y < a.y(); ++y) {
            const TColor soll = platform::fromQColor(QColor(wald.pixel(x % wald.width(), y % wald.height())));
            farben.insert(farbe(x, y));
            falsch += farbe(x, y) != soll;
        }
    EXPECT_EQ(falsch, 0);
    EXPECT_GE(farben.size(), 2u);
}

TEST_F(OsmSynthetisch, DamagedCacheFilesDrawOnlyTheirSoundObjects)
{
    QImage weiss(bild.size(), bild.format());
    weiss.fill(Qt::white);
    const char* const endungen[] = {".osl", ".osa", ".osk"};

    // Sound records: an object of impossible category, subtype, record and
    // scale (in the coastline file every object is a coastline: drawn in the
    // sea colour; in the line and area files it draws nothing), then a road
    // of 40,000 points across the view.
    QByteArray gut;
    osm::putKopf(gut, 60000, 65535, -1, 2147483647);
    ring(gut, {{43.710, 7.415}, {43.711, 7.425}});
    osm::putRingende(gut, 77);
    QByteArray strasse;
    osm::putKopf(strasse, 3, 1, 1, 100000000);
    for (int i = 0; i < 40000; ++i)
        osm::putPunkt(strasse, osm::Punkt, 437100000 + i, 74150000 + i);
    osm::putObjektende(strasse);
    gut += strasse;
    for (const char* endung : endungen)
        schreibe(osmOrdner() + "gut" + endung, gut);
    katalog("gut.osx");
    zeichneAlles();
    const QImage vorlage = bild.copy();
    const TColor strassenfarbe = osm::osmlinienstift(3, 1).stift.color;
    const QPoint kueste = px(43.7105, 7.4200);
    EXPECT_EQ(farbe(px(43.7120, 7.4170).x(), px(43.7120, 7.4170).y()), strassenfarbe);
    const TColor meer = farbe(kueste.x(), kueste.y());
    EXPECT_NE(meer, platform::clWhite);
    int fremd = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            fremd += farbe(x, y) != platform::clWhite && farbe(x, y) != strassenfarbe && farbe(x, y) != meer;
    EXPECT_EQ(fremd, 0) << "only the road and the coastline are drawn";

    // The same records followed by garbage and a record cut short: the
    // picture is that of the sound records alone.
    QByteArray kaputt = gut;
    QByteArray muell(5000, '\xAB');
    for (int i = 0; i < muell.size(); i += 7)
        muell[i] = char(i);
    kaputt += muell;
    kaputt += QByteArray("\x09\x00\x01", 3); // cut record
    for (const char* endung : endungen)
        schreibe(osmOrdner() + "kaputt" + endung, kaputt);
    katalog("kaputt.osx");
    bild.fill(Qt::white);
    zeichneAlles();
    EXPECT_EQ(bild, vorlage);

    // A name leading out of the cache folder is not followed, though the
    // sound files lie where it leads.
    const QString draussen = QDir::cleanPath(osmOrdner() + "../..") + "/";
    for (const char* endung : endungen)
        schreibe(draussen + "draussen" + endung, strasse);
    katalog("../../draussen.osx");
    bild.fill(Qt::white);
    zeichneAlles();
    EXPECT_EQ(bild, weiss);
    for (const char* endung : endungen)
        QFile::remove(draussen + "draussen" + endung);

    // Empty and missing files draw nothing.
    for (const char* endung : endungen)
        schreibe(osmOrdner() + "leer" + endung, QByteArray());
    katalog("leer.osx");
    bild.fill(Qt::white);
    zeichneAlles();
    katalog("fehlt.osx");
    zeichneAlles();
    EXPECT_EQ(bild, weiss);
    for (const char* name : {"gut", "kaputt", "leer"})
        for (const char* endung : endungen)
            QFile::remove(osmOrdner() + name + endung);
}


// --- points -------------------------------------------------------------------

TEST(OsmSymbole, LookUpByCategoryAndSubtype)
{
    struct Fall { int kategorie, subtyp; osm::TOsmSymbol::Art art; const char* name; bool daneben; };
    using A = osm::TOsmSymbol;
    const Fall faelle[] = {
        {25, 0, A::Symbol, "amenity_default", false},
        {81, 0, A::Symbol, "", false},           // no picture
        {158, 150, A::Symbol, "buoy_yellow", false},
        {158, 151, A::Symbol, "waterway_default", false},
        {158, 180, A::Symbol, "buoy_yellow", false},
        {158, 199, A::Symbol, "buoy_yellow", false},
        {158, 200, A::Symbol, "waterway_default", false},
        {47, 21, A::Symbol, "power_catenary_mast", false},
        {47, 20, A::Symbol, "railway_default", false},
        {96, 49, A::Flagge, "FLG_DEUTSCHLAND", false},
        {96, 101, A::Flagge, "FLG_DEUTSCHLAND_BW", false},
        {96, 999, A::Flagge, "FLG_DEFAULT", false},
        {121, 111, A::Symbol, "tourism_default", true},
        {121, 108, A::Symbol, "tourism_hotel", true},
        {121, 100, A::Symbol, "tourism_default", false},
        {43, 7, A::Symbol, "railway_default", false},
        {16, 1, A::Kreis, "", false},
        {144, 1, A::RefText, "", false},
        {22, 1, A::Dreieck, "", false},
        {159, 1, A::Dreieck, "", false},
    };
    for (const Fall& f : faelle) {
        const osm::TOsmSymbol s = osm::osmsymbol(f.kategorie, f.subtyp);
        EXPECT_EQ(s.art, f.art) << f.kategorie << "/" << f.subtyp;
        EXPECT_EQ(s.name, QString::fromLatin1(f.name)) << f.kategorie << "/" << f.subtyp;
        EXPECT_EQ(s.daneben, f.daneben) << f.kategorie << "/" << f.subtyp;
    }
}

TEST(OsmSymbole, EveryNamedPictureIsAResource)
{
    int fehlend = 0;
    for (int k = 1; k < 160; ++k)
        for (int s = 0; s < 1000; ++s) {
            const osm::TOsmSymbol sym = osm::osmsymbol(k, s);
            if (sym.name.isEmpty())
                continue;
            const QImage b = platform::ladeBild(sym.name);
            if (b.isNull()) {
                ++fehlend;
                ADD_FAILURE() << sym.name.toStdString();
            } else if (sym.art == osm::TOsmSymbol::Symbol) {
                EXPECT_EQ(b.size(), QSize(16, 16)) << sym.name.toStdString();
            }
            if (fehlend > 5)
                return;
        }
}

TEST_F(OsmSynthetisch, PointsDrawnRegisteredAndGated)
{
    auto punkt = [](QByteArray& out, int kat, int sub, int32_t satz, double lat, double lon,
                    const QByteArray& name = {}, const QByteArray& ref = {}, int32_t max = 100000000) {
        osm::putKopf(out, kat, sub, satz, max);
        if (!name.isEmpty())
            osm::putTextTeile(out, osm::NameTeil, name);
        if (!ref.isEmpty())
            osm::putTextTeil(out, osm::RefTeil, ref);
        osm::putPunkt(out, osm::Punkt, int32_t(lat * 1e7), int32_t(lon * 1e7));
    };
    QByteArray osp;
    punkt(osp, 22, 1, 11, 43.712, 7.415, "Dreieck");            // no row: red triangle
    punkt(osp, 91, 8, 12, 43.712, 7.420, "Chez Nous");           // restaurant symbol
    punkt(osp, 118, 1, 13, 43.712, 7.425, "Aus", {}, 10000);     // MaxMasstab = denominator: skipped
    osm::putTextTeile(osp, osm::NameTeil, "Leck");               // pieces after a skipped header
    punkt(osp, 81, 0, 14, 43.714, 7.415);                        // no picture, no text: registered empty
    osm::putPunkt(osp, osm::Punkt, 437140000, 74250000);         // a second point is passed over
    punkt(osp, 16, 1, 15, 43.714, 7.420, {}, "44");              // junction circle with its number
    punkt(osp, 121, 108, 16, 43.716, 7.420, "Hotel");             // hotel beside the point
    schreibe(osmOrdner() + "punkte.osp", osp);
    katalog("punkte.osx");
    platform::Canvas c(bild);
    osm::osmclean();
    osm::osmmakecat();
    osm::osmpunkteeintrag(c);

    const QPoint dreieck = px(43.712, 7.415);
    EXPECT_EQ(farbe(dreieck.x(), dreieck.y() - 6), platform::clRed); // apex
    EXPECT_EQ(osm::osmgethint(dreieck.x(), dreieck.y()), "Dreieck");

    const QPoint rest = px(43.712, 7.420);
    int gezeichnet = 0;
    for (int dx = -7; dx <= 8; ++dx)
        for (int dy = -7; dy <= 8; ++dy)
            gezeichnet += farbe(rest.x() + dx, rest.y() + dy) != platform::clWhite;
    EXPECT_GT(gezeichnet, 50);
    EXPECT_EQ(farbe(rest.x() - 8, rest.y()), platform::clWhite);
    EXPECT_EQ(osm::osmgethint(rest.x(), rest.y()), "Chez Nous");

    const QPoint aus = px(43.712, 7.425);
    EXPECT_EQ(osm::osmgetidx(aus.x(), aus.y()), 0);
    EXPECT_EQ(farbe(aus.x(), aus.y()), platform::clWhite);

    const QPoint leer = px(43.714, 7.415);
    EXPECT_GT(osm::osmgetidx(leer.x(), leer.y()), 0);
    EXPECT_EQ(osm::osmgethint(leer.x(), leer.y()), ""); // "Leck" did not leak in
    const QPoint zweiter = px(43.714, 7.425);
    EXPECT_EQ(osm::osmgetidx(zweiter.x(), zweiter.y()), 0);

    const QPoint kreis = px(43.714, 7.420);
    EXPECT_EQ(farbe(kreis.x(), kreis.y() + 6), 0x8F7AE2u);
    int weiss = 0;
    for (int dx = -5; dx <= 5; ++dx)
        for (int dy = -5; dy <= 5; ++dy)
            weiss += farbe(kreis.x() + dx, kreis.y() + dy) == platform::clWhite;
    EXPECT_GT(weiss, 0); // the white number

    const QPoint hotel = px(43.716, 7.420);
    EXPECT_EQ(farbe(hotel.x() - 3, hotel.y()), platform::clWhite); // not centred on the point
    EXPECT_NE(farbe(hotel.x() + 11, hotel.y()), platform::clWhite); // symbol from x + 8
    int32_t satz, vorher;
    osm::osmgetsatz(osm::osmgetidx(hotel.x(), hotel.y()), satz, vorher);
    EXPECT_EQ(satz, 16);
}

TEST_F(OsmSynthetisch, ClockShowsTheTime)
{
    QByteArray osp;
    osm::putKopf(osp, 99, 3, 1, 100000000);
    osm::putPunkt(osp, osm::Punkt, 437120000, 74200000);
    schreibe(osmOrdner() + "uhr.osp", osp);
    katalog("uhr.osx");
    osm::osmsetzeuhr([] { return QTime(3, 0); });
    platform::Canvas c(bild);
    osm::osmclean();
    osm::osmmakecat();
    osm::osmpunkteeintrag(c);
    osm::osmsetzeuhr(nullptr);
    const QPoint p = px(43.712, 7.420);
    EXPECT_EQ(farbe(p.x() + 3, p.y()), 0xFF0000u);  // hour hand to the right
    EXPECT_EQ(farbe(p.x(), p.y() - 7), 0xFF0000u);  // minute hand up
}

// --- hit buffer -------------------------------------------------------------

TEST_F(OsmZeichnen, LineStampsShrinkOnOccupiedPixels)
{
    osm::osmclean();
    osm::osmlinientreffer(100, 100);
    osm::osmlinientreffer(102, 100);
    osm::osmtreffereintrag(9, "Weg");
    EXPECT_EQ(osm::osmtrefferzelle(95, 100), 1);  // 11 x 11 around the first vertex
    EXPECT_EQ(osm::osmtrefferzelle(94, 100), 0);
    EXPECT_EQ(osm::osmtrefferzelle(105, 105), 1);
    EXPECT_EQ(osm::osmtrefferzelle(108, 100), 0); // second vertex stamped only 5 x 5
    EXPECT_EQ(osm::osmtrefferzaehler(), 2);
}

TEST_F(OsmZeichnen, PointsChainToWhatLayUnderThem)
{
    osm::osmclean();
    osm::osmlinientreffer(200, 150);
    osm::osmtreffereintrag(10, "Strasse");
    osm::osmpunkttreffer(200, 150, 20, "Kiosk");
    osm::osmpunkttreffer(200, 150, 30, "Bank &amp; Post");
    int32_t satz, vorher;
    osm::osmgetsatz(osm::osmgetidx(200, 150), satz, vorher);
    EXPECT_EQ(satz, 30);
    EXPECT_EQ(vorher, 2);
    osm::osmgetsatz(vorher, satz, vorher);
    EXPECT_EQ(satz, 20);
    EXPECT_EQ(vorher, 1);
    EXPECT_EQ(osm::osmgethint(200, 150), "Bank & Post");
}

TEST_F(OsmZeichnen, ReadersAnswerOnlyInsideTheStampableRange)
{
    Karte.KartenXMax = 1920;
    Karte.KartenYMax = 1080;
    osm::osmclean();
    for (int x : {5, 6, 1914, 1915})
        for (int y : {6, 540})
            osm::osmrahmentreffer(x, y);
    osm::osmlinientreffer(14, 540);
    osm::osmtreffereintrag(1, "Rand");
    osm::osmlinientreffer(1906, 540);
    osm::osmtreffereintrag(2, "Rand");
    EXPECT_EQ(osm::osmgetidx(9, 540), 1);
    EXPECT_EQ(osm::osmgetidx(5, 540), 0);
    EXPECT_EQ(osm::osmgethint(5, 540), "");
    EXPECT_EQ(osm::osmgetidx(1911, 540), 2);
    EXPECT_EQ(osm::osmgetidx(1915, 540), 0);
    EXPECT_EQ(osm::osmgethint(1911, 540), "Rand");
}

// The clean-up between redraws empties what the last one stamped, wherever
// it lay (the picture's edges included), and every entry it made.
TEST_F(OsmZeichnen, CleanUpEmptiesEveryStampAndEntry)
{
    Karte.KartenXMax = 1920;
    Karte.KartenYMax = 1080;
    for (int runde = 0; runde < 2; ++runde) {
        osm::osmclean();
        for (int x : {11, 12, 700, 1908, 1909})
            for (int y : {11, 540, 1068}) {
                osm::osmlinientreffer(x, y);
                osm::osmpunkttreffer(x + 1, y, 7, "Punkt");
            }
        osm::osmtreffereintrag(3, "Linie");
        EXPECT_NE(osm::osmtrefferzelle(11, 11), 0);
        EXPECT_NE(osm::osmtrefferzelle(1913, 1072), 0);
    }
    const int32_t zuletzt = osm::osmtrefferzaehler();
    osm::osmclean();
    EXPECT_EQ(osm::osmtrefferzaehler(), 1);
    int belegt = 0;
    for (int x = 0; x < osm::TrefferBreite; ++x)
        for (int y = 0; y < osm::TrefferHoehe; ++y)
            belegt += osm::osmtrefferzelle(x, y) != 0;
    EXPECT_EQ(belegt, 0);
    for (int32_t i = 0; i <= zuletzt; ++i) {
        int32_t satz = -1, vorher = -1;
        osm::osmgetsatz(i, satz, vorher);
        EXPECT_EQ(satz, 0) << i;
        EXPECT_EQ(vorher, 0) << i;
    }
    EXPECT_EQ(osm::osmgethint(700, 540), "");
}

TEST_F(OsmZeichnen, LinesStopAt32767EntriesPointsGoOn)
{
    osm::osmclean();
    for (int i = 1; i < 32768; ++i)
        osm::osmtreffereintrag(i, "x");
    EXPECT_EQ(osm::osmtrefferzaehler(), 32768);
    osm::osmlinientreffer(50, 50);
    osm::osmtreffereintrag(1, "zu viel");
    EXPECT_EQ(osm::osmtrefferzaehler(), 32768);
    EXPECT_EQ(osm::osmgetidx(50, 50), 0);
    osm::osmpunkttreffer(50, 50, 7, "Punkt");
    EXPECT_EQ(osm::osmgetidx(50, 50), 32768);
    EXPECT_EQ(osm::osmgethint(50, 50), "Punkt");
}

namespace {
// A view of the map: centre, scale step and projection, on a picture of
// the given size.
struct OsmBlick {
    double lat, lon;
    int masstab, projektion;
};

void setzeOsmBlick(const OsmBlick& b, int breite, int hoehe)
{
    Karte = TKartenZustand();
    Karte.Hochwert = b.lat;
    Karte.Rechtswert = b.lon;
    Karte.Masstab = b.masstab;
    Karte.Projektion = b.projektion;
    Karte.FesteBreite = 0.76;
    Karte.KartenXMax = breite - 1;
    Karte.KartenYMax = hoehe - 1;
    Karte.KartenMitteX = breite / 2;
    Karte.KartenMitteY = hoehe / 2;
    setprojektion();
}

// The OSM layers drawn on a white picture in the map's order, the file
// frames last when asked for.
void zeichneOsmEbenen(QImage& bild, bool rahmen)
{
    bild.fill(Qt::white);
    platform::Canvas c(bild);
    zeichneOsmFlaechenUndLinien(c);
    osm::osmpunkteeintrag(c);
    if (rahmen)
        osm::osmrahmeneintrag(c);
}
} // namespace

// Parts whose box lies outside the view are not projected at all: every
// layer must be the picture drawn when every vertex is projected, on a real
// extract (the port of Monaco), at views inside it, across its edges and at
// several scales, in both cylindrical projections.
TEST(OsmSichtfenster, ViewBoxLeavesThePictureUnchanged)
{
    const QString quelle = "osm/monaco-port-hercule.osm";
    REQUIRE_TESTDATA(quelle);
    const QString vorher = platform::ordner().OsmOrdner;
    QTemporaryDir tmp;
    platform::ordner().OsmOrdner = tmp.path() + "/Osm_data/";
    QDir().mkpath(platform::ordner().OsmOrdner);
    const auto e = osm::osmconvert(testutil::testdata(quelle), platform::ordner().OsmOrdner);
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    Ebenen.OsmVorhanden = 1;
    for (int i = 1; i < 160; ++i)
        Ebenen.OsmKategorieAn[i] = 1;
    Farben.Hintergrundfarbe = platform::clWhite;
    const OsmBlick blicke[] = {{43.735, 7.422, 26, 0}, {43.733, 7.425, 28, 0}, {43.738, 7.428, 24, 0},
                            {43.731, 7.419, 30, 1}, {43.736, 7.424, 27, 2}};
    QImage bild(900, 700, QImage::Format_RGB32);
    for (const OsmBlick& b : blicke) {
        setzeOsmBlick(b, 900, 700);
        auto zeichne = [&](bool aus) {
            geofensterAbschalten(aus);
            zeichneOsmEbenen(bild, false);
            geofensterAbschalten(false);
            return bild.copy();
        };
        const QImage alle = zeichne(true);
        const QImage mitFenster = zeichne(false);
        EXPECT_TRUE(alle == mitFenster) << "view " << b.lat << " " << b.lon << " step " << b.masstab;
    }
    osm::osmclean();
    platform::ordner().OsmOrdner = vorher;
}

// Everything the hit buffer answers after a redraw, folded into one number:
// every cell of the raster, and for each entry its record, the entry below
// a point and the hint at the first cell that shows it. The cache name in a
// frame's hint carries a code of the source's path and date; given as
// `cachename`, it is folded in as one fixed word.
uint64_t trefferabdruck(const QByteArray& cachename = {})
{
    uint64_t h = 1469598103934665603ull;
    auto mische = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    std::vector<bool> gesehen(osm::TrefferAnzahl, false);
    for (int x = 0; x < osm::TrefferBreite; ++x)
        for (int y = 0; y < osm::TrefferHoehe; ++y) {
            const uint16_t z = osm::osmtrefferzelle(x, y);
            mische(z);
            if (z != 0 && !gesehen[z] && osm::osmgetidx(x, y) == z) {
                gesehen[z] = true;
                QString hinweis = osm::osmgethint(x, y);
                if (!cachename.isEmpty())
                    hinweis.replace(QString::fromUtf8(cachename), QStringLiteral("CACHE"));
                for (QChar ch : hinweis)
                    mische(ch.unicode());
            }
        }
    mische(uint64_t(osm::osmtrefferzaehler()));
    for (int32_t i = 0; i < osm::osmtrefferzaehler(); ++i) {
        int32_t satz, vorher;
        osm::osmgetsatz(i, satz, vorher);
        mische(uint32_t(satz));
        mische(uint32_t(vorher));
    }
    return h;
}

// A converted extract of the harbour of Monaco in a folder of its own, the
// view set to one of several, and the OSM layers drawn as the map does.
class OsmHafenMonaco : public ::testing::Test {
protected:
    QString vorher;
    QTemporaryDir tmp;
    QImage bild{1920, 1080, QImage::Format_RGB32};
    QByteArray cachename;
    using Blick = OsmBlick;
    void SetUp() override
    {
        vorher = platform::ordner().OsmOrdner;
        platform::ordner().OsmOrdner = tmp.path() + "/Osm_data/";
        QDir().mkpath(platform::ordner().OsmOrdner);
        Ebenen.OsmVorhanden = 1;
        for (int i = 1; i < 160; ++i)
            Ebenen.OsmKategorieAn[i] = 1;
        Farben.Hintergrundfarbe = platform::clWhite;
    }
    void TearDown() override
    {
        platform::setzeDateiuhr({});
        osm::osmclean();
        platform::ordner().OsmOrdner = vorher;
    }
    bool umwandeln()
    {
        const auto e = osm::osmconvert(testutil::testdata("osm/monaco-port-hercule.osm"), platform::ordner().OsmOrdner);
        EXPECT_TRUE(e.ok) << e.fehler.toStdString();
        cachename = e.cachename;
        return e.ok;
    }
    void blick(const Blick& b) { setzeOsmBlick(b, bild.width(), bild.height()); }
    void zeichne() { zeichneOsmEbenen(bild, true); }
    static const std::vector<Blick>& blicke()
    {
        static const std::vector<Blick> b = {{43.735, 7.422, 26, 0}, {43.733, 7.425, 28, 0}, {43.738, 7.428, 24, 0},
                                             {43.7345, 7.4215, 31, 0}, {43.731, 7.419, 30, 1},
                                             {43.736, 7.424, 27, 2}, {43.735, 7.423, 21, 0}};
        return b;
    }
};

// Hover and click answer the named nodes of the extract where osmium places
// them: in each view, the hint that carries a node's name (a name no other
// object of the file carries) is stamped around the node's pixel, computed
// here from osmium's position by the projection's formulas, and nowhere
// else; the most detailed views find most of the named nodes they show.
TEST_F(OsmHafenMonaco, HoverFindsNamedNodesAtOsmiumsPositions)
{
    REQUIRE_TESTDATA("osm/monaco-port-hercule.osm");
    ASSERT_TRUE(umwandeln());
    struct Knoten {
        double lat, lon;
        QString name;
    };
    std::vector<Knoten> knoten;
    {
        QFile f(testutil::fixture("osmdraw/monaco_named_nodes.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray& z : f.readAll().split('\n')) {
            const QList<QByteArray> t = z.split(' ');
            if (t.size() >= 4)
                knoten.push_back({t[1].toDouble(), t[2].toDouble(), QString::fromUtf8(z.mid(t[0].size() + t[1].size() + t[2].size() + 3))});
        }
    }
    ASSERT_GT(knoten.size(), 50u);
    const double pi = 3.141592653589793;
    const auto artanh = [](double x) { return 0.5 * std::log((1 + x) / (1 - x)); };
    int geprueft = 0;
    for (const Blick& b : blicke()) {
        if (b.projektion == 2)
            continue;
        SCOPED_TRACE(testing::Message() << "view " << b.lat << " " << b.lon << " step " << b.masstab);
        blick(b);
        zeichne();
        // the projection of the view: Mercator true at the centre latitude,
        // or equirectangular with the cosine of the centre latitude
        const double tabelle = Masstabtabelle[b.masstab].PixelProGrad;
        const double phi = b.lat * pi / 180;
        const auto pixel = [&](double lat, double lon) {
            double x, y;
            if (b.projektion == 0) {
                const double p = b.masstab <= 8 ? tabelle : tabelle * std::cos(phi);
                x = 960 + (lon - b.lon) * p;
                y = 540 - (artanh(std::sin(lat * pi / 180)) - artanh(std::sin(phi))) * 180 / pi * p;
            } else {
                x = 960 + (lon - b.lon) * std::cos(phi) * tabelle;
                y = 540 - (lat - b.lat) * tabelle;
            }
            return QPoint(int(std::nearbyint(x)), int(std::nearbyint(y)));
        };
        // the box of the pixels of each hint
        std::map<QString, QRect> felder;
        std::map<int32_t, QString> hinweise;
        for (int x = 0; x < 1920; ++x)
            for (int y = 0; y < 1080; ++y)
                if (const int32_t n = osm::osmgetidx(x, y)) {
                    auto h = hinweise.find(n);
                    if (h == hinweise.end())
                        h = hinweise.emplace(n, osm::osmgethint(x, y)).first;
                    felder[h->second] |= QRect(x, y, 1, 1);
                }
        int imBild = 0, gefunden = 0;
        for (const Knoten& k : knoten) {
            const QPoint p = pixel(k.lat, k.lon);
            const bool drin = p.x() >= 20 && p.x() < 1900 && p.y() >= 20 && p.y() < 1060;
            imBild += drin;
            const auto f = felder.find(k.name);
            if (f == felder.end())
                continue;
            // the field of the name lies around the node's pixel (partly
            // covered by later symbols, it may not reach the pixel itself)
            const QRect& r = f->second;
            const int abstand = std::max({r.left() - p.x(), p.x() - r.right(), r.top() - p.y(), p.y() - r.bottom(), 0});
            EXPECT_LE(abstand, 12) << k.name.toStdString() << " at " << p.x() << "," << p.y() << " answers in "
                                   << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            EXPECT_LE(std::max(r.width(), r.height()), 40) << k.name.toStdString();
            gefunden += drin && osm::osmgethint(p.x(), p.y()) == k.name;
        }
        if (b.masstab >= 28)
            EXPECT_GE(gefunden * 2, imBild) << gefunden << " of " << imBild;
        geprueft += gefunden;
    }
    EXPECT_GT(geprueft, 40);
}

// Files that have been left alone are kept in memory between redraws; the
// picture and the hit buffer are those of files read anew, and every way a
// file can be replaced or rewritten is seen at the next redraw.
TEST_F(OsmHafenMonaco, KeptFilesDrawAsReadOnesAndFollowEveryRewrite)
{
    REQUIRE_TESTDATA("osm/monaco-port-hercule.osm");
    ASSERT_TRUE(umwandeln());
    const int64_t spaeter = platform::jetztNanosekunden() + 3600LL * 1000000000;
    for (const Blick& b : blicke()) {
        blick(b);
        platform::setzeDateiuhr({}); // just converted: read each time
        zeichne();
        const QImage gelesen = bild.copy();
        const uint64_t trefferGelesen = trefferabdruck();
        platform::setzeDateiuhr([=] { return spaeter; });
        for (int mal = 0; mal < 2; ++mal) { // kept at the first, drawn from memory at the second
            zeichne();
            EXPECT_TRUE(bild == gelesen) << "view " << b.lat << " " << b.lon << " step " << b.masstab;
            EXPECT_EQ(trefferabdruck(), trefferGelesen);
        }
    }

    // A file of one line, red, and the same file with the line moved.
    const QString linien = platform::ordner().OsmOrdner + "wechsel.osl";
    auto datei = [](double lat) {
        QByteArray osl;
        osm::putKopf(osl, 118, 1, 7, 100000000);
        osm::putPunkt(osl, osm::Punkt, int32_t(lat * 1e7), 74150000);
        osm::putPunkt(osl, osm::Punkt, int32_t(lat * 1e7), 74300000);
        osm::putObjektende(osl);
        return osl;
    };
    osm::TOsmCatalogSatz k;
    k.Name = "wechsel.osx";
    k.Satz = 1;
    k.MinBreite = 437000000;
    k.MaxBreite = 437600000;
    k.MinLaenge = 74100000;
    k.MaxLaenge = 74400000;
    schreibe(platform::ordner().OsmOrdner + osm::OsmCatalogDatei, osm::schreibeCatalogSatz(k));
    blick({43.735, 7.422, 26, 0});
    const int64_t jetzt = platform::jetztNanosekunden();
    platform::setzeDateiuhr([=] { return jetzt + 3600LL * 1000000000; });
    auto roteZeile = [&](double lat) {
        int32_t x, y;
        geotopixel(lat, 7.422, x, y);
        return bild.pixel(x, y) == QColor(Qt::red).rgb();
    };
    schreibe(linien, datei(43.734));
    zeichne();
    zeichne();
    EXPECT_TRUE(roteZeile(43.734));

    // Renamed over it, same size and the old modification time: another inode.
    {
        const QString neu = linien + ".neu";
        schreibe(neu, datei(43.736));
        QFile alt(linien);
        ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
        const QDateTime zeit = alt.fileTime(QFileDevice::FileModificationTime);
        alt.close();
        QFile n(neu);
        ASSERT_TRUE(n.open(QIODevice::ReadWrite));
        ASSERT_TRUE(n.setFileTime(zeit, QFileDevice::FileModificationTime));
        n.close();
        ASSERT_EQ(::rename(QFile::encodeName(neu).constData(), QFile::encodeName(linien).constData()), 0);
    }
    zeichne();
    EXPECT_TRUE(roteZeile(43.736));
    EXPECT_FALSE(roteZeile(43.734));

    // Written again in place, same size: a later modification time (set
    // here, as a write within the same tick of the file clock would keep it).
    zeichne();
    {
        const QDateTime vorher = QFileInfo(linien).lastModified();
        schreibe(linien, datei(43.737));
        QFile f(linien);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(vorher.addSecs(1), QFileDevice::FileModificationTime));
    }
    zeichne();
    EXPECT_TRUE(roteZeile(43.737));
    EXPECT_FALSE(roteZeile(43.736));

    // Cut short while kept: the whole records that are left.
    ASSERT_TRUE(QFile::resize(linien, 2 * osm::OsmSatzGroesse + 5));
    zeichne();
    EXPECT_FALSE(roteZeile(43.737));
    // Removed: nothing.
    schreibe(linien, datei(43.734));
    zeichne();
    QFile::remove(linien);
    zeichne();
    EXPECT_FALSE(roteZeile(43.734));
}

// From a kept file the painters leave out objects that cannot draw (out of
// the view, above their scale); an object that carries more than geometry
// (here the bounds that clip what follows) is still read whole, so the
// picture and the hit buffer are those of the file read anew.
TEST_F(OsmSynthetisch, ObjectsLeftOutOfKeptFilesDrawAsFromTheFile)
{
    QByteArray osa;
    osm::putPunkt(osa, osm::GrenzeSW, 437000000, 74100000);
    osm::putPunkt(osa, osm::GrenzeNO, 437300000, 74300000);
    osm::putKopf(osa, 126, 1, 11, 100000000); // out of the view
    ring(osa, {{44.500, 7.415}, {44.500, 7.425}, {44.510, 7.425}, {44.500, 7.415}});
    osm::putObjektende(osa);
    osm::putKopf(osa, 126, 1, 12, 5000); // above its scale
    ring(osa, {{43.709, 7.415}, {43.709, 7.425}, {43.717, 7.425}, {43.709, 7.415}});
    osm::putObjektende(osa);
    osm::putKopf(osa, 126, 1, 13, 5000); // above its scale, with bounds inside
    osm::putPunkt(osa, osm::GrenzeSW, 437100000, 74150000);
    osm::putPunkt(osa, osm::GrenzeNO, 437150000, 74250000);
    osm::putObjektende(osa);
    osm::putKopf(osa, 126, 1, 14, 100000000); // drawn, clipped by those bounds
    ring(osa, {{43.705, 7.410}, {43.705, 7.430}, {43.720, 7.430}, {43.720, 7.410}, {43.705, 7.410}});
    osm::putObjektende(osa);
    schreibe(osmOrdner() + "auslassen.osa", osa);
    QByteArray osl;
    osm::putKopf(osl, 118, 1, 21, 100000000); // out of the view
    osm::putTextTeile(osl, osm::NameTeil, "Fern");
    ring(osl, {{44.600, 7.415}, {44.600, 7.425}});
    osm::putObjektende(osl);
    osm::putKopf(osl, 118, 1, 22, 100000000);
    osm::putTextTeile(osl, osm::NameTeil, "Mole");
    ring(osl, {{43.716, 7.412}, {43.716, 7.428}});
    osm::putObjektende(osl);
    schreibe(osmOrdner() + "auslassen.osl", osl);
    katalog("auslassen.osx");

    platform::setzeDateiuhr({}); // just written: read from the file
    zeichneAlles();
    const QImage gelesen = bild.copy();
    const uint64_t treffer = trefferabdruck();
    const QPoint innen = px(43.7125, 7.420), aussen = px(43.707, 7.412), mole = px(43.716, 7.412);
    EXPECT_EQ(farbe(innen.x(), innen.y()), 0xDFDFE0u);
    EXPECT_EQ(farbe(aussen.x(), aussen.y()), platform::clWhite);
    const int64_t spaeter = platform::jetztNanosekunden() + 3600LL * 1000000000;
    platform::setzeDateiuhr([=] { return spaeter; });
    for (int mal = 0; mal < 2; ++mal) {
        bild.fill(Qt::white);
        zeichneAlles();
        EXPECT_TRUE(bild == gelesen);
        EXPECT_EQ(trefferabdruck(), treffer);
        EXPECT_EQ(osm::osmgethint(mole.x(), mole.y()), "Mole");
    }
    platform::setzeDateiuhr({});
}

} // namespace
