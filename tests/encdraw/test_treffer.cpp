// The hit grid of drawn point objects, the class names and the depth probe
// on hand-made caches.
#include "enc/enckern.h"
#include "encbild.h"

using namespace encbild;

namespace {

const QByteArray Zelle = "XX3PUNKT";

class Treffer : public EncBildTest {
protected:
    void SetUp() override
    {
        EncBildTest::SetUp();
        schreibe("Catalog.dat", katalogsatz(Zelle, -0.05, -0.1, 0.05, 0.1));
    }
    // Pixel offset from the centre to a position.
    static Punkt an(int x, int y) { return bei(x - 400, y - 300); }
};

TEST_F(Treffer, DrawnObjectsAreStampedListedAndChained)
{
    TEncPunktSatz name = TEncPunktSatz::mitText(EncNamenstueck, "Elbe 1");
    schreibe(Zelle + "/Punkte.dat",
             punkte({name, objekt(17, an(100, 100)),          // record 1..2: a lateral buoy
                     objekt(75, an(100, 100)),                // record 3: a light at the same pixel
                     objekt(90, an(103, 100)),                // record 4: a pile 3 px beside it
                     objekt(129, an(200, 200), 50000),        // scale limit below 1:100,000: skipped
                     objekt(0, an(250, 250)),                 // class 0: not registered
                     TEncPunktSatz::trenner(EncTrenner1),
                     objekt(86, an(300, 300)),                // category 2: 9 x 9
                     TEncPunktSatz::trenner(EncTrenner2),
                     objekt(153, an(400, 400))}));            // category 3: 5 x 5
    encmakecat();
    ASSERT_EQ(enc::zellwahl().Listenende, 0);
    encdrawpunkte(c, 0, 3);

    // the pile overwrote part of the light's square; the light's centre column survives left of it
    EXPECT_EQ(encgetidx(100, 100), 3);
    EXPECT_EQ(encgetidx(94, 100), 2);
    EXPECT_EQ(encgetidx(97, 94), 3);
    EXPECT_EQ(encgethint(94, 100), QStringLiteral("Light"));
    EXPECT_EQ(encgethint(109, 106), QStringLiteral("Pile"));
    EXPECT_EQ(encgethint(200, 200), QString());
    EXPECT_EQ(encgetidx(250, 250), 0);

    int32_t zelle = -1, satz = -1;
    // the light was stamped over the buoy: its chain leads to the buoy
    EXPECT_EQ(encgetsatz(2, zelle, satz), 1);
    EXPECT_EQ(zelle, 0);
    EXPECT_EQ(satz, 3);
    EXPECT_EQ(encgetsatz(1, zelle, satz), 0);
    EXPECT_EQ(satz, 1); // the buoy's group starts with its name piece
    EXPECT_EQ(encgetdatei(0), cache + "XX3PUNKT/Punkte.dat");

    // squares: 13 x 13, 9 x 9 after 30001, 5 x 5 after 30002
    const int n2 = encgetidx(300, 300), n3 = encgetidx(400, 400);
    EXPECT_EQ(encgetsatz(n2, zelle, satz), 0);
    EXPECT_EQ(satz, 7); // the separator in front of it
    EXPECT_EQ(encgetidx(304, 304), n2);
    EXPECT_EQ(encgetidx(305, 300), 0);
    EXPECT_EQ(encgetidx(402, 402), n3);
    EXPECT_EQ(encgetidx(403, 400), 0);
    EXPECT_EQ(enc::treffer().Objektzahl, 6);

    // the next redraw forgets everything
    encmakecat();
    EXPECT_EQ(encgetidx(100, 100), 0);
    EXPECT_EQ(enc::treffer().Objektzahl, 1);
}

TEST_F(Treffer, CategoryOneStopsAtTheFirstSeparator)
{
    schreibe(Zelle + "/Punkte.dat", punkte({objekt(17, an(100, 100)), TEncPunktSatz::trenner(EncTrenner1),
                                            objekt(17, an(300, 300))}));
    encmakecat();
    encdrawpunkte(c, 0, 1);
    EXPECT_NE(encgetidx(100, 100), 0);
    EXPECT_EQ(encgetidx(300, 300), 0);
    EXPECT_EQ(enc::treffer().Objektzahl, 2);
}

TEST_F(Treffer, RegistrationWindowKeepsTheSquareInsideThePicture)
{
    struct Fall {
        int x, y;
        bool registriert;
    } faelle[] = {{5, 100, false}, {6, 100, true}, {793, 100, true}, {794, 100, false},
                  {100, 5, false}, {100, 6, true}, {100, 581, true}, {100, 582, false}};
    for (const Fall& f : faelle) {
        schreibe(Zelle + "/Punkte.dat", punkte({objekt(17, an(f.x, f.y))}));
        encmakecat();
        encdrawpunkte(c, 0, 1);
        EXPECT_EQ(enc::treffer().Objektzahl == 2, f.registriert) << f.x << "," << f.y;
        EXPECT_EQ(encgetidx(f.x, f.y) != 0, f.registriert) << f.x << "," << f.y;
    }
    // x = 6: the square covers columns 0..12
    schreibe(Zelle + "/Punkte.dat", punkte({objekt(17, an(6, 100))}));
    encmakecat();
    encdrawpunkte(c, 0, 1);
    EXPECT_EQ(encgetidx(0, 100), 1);
    EXPECT_EQ(encgetidx(12, 106), 1);
    EXPECT_EQ(encgetidx(13, 100), 0);
}

// A new redraw starts from an empty grid: squares stamped by the redraw
// before are gone, however many there were.
TEST_F(Treffer, NewRedrawLeavesNoHitsOfTheOneBefore)
{
    for (const int anzahl : {3, 9000}) {
        std::vector<TEncPunktSatz> objekte;
        for (int i = 0; i < anzahl; ++i) objekte.push_back(objekt(17, an(20 + (i * 7) % 760, 20 + (i / 108) * 7 % 560)));
        schreibe(Zelle + "/Punkte.dat", punkte(objekte));
        encmakecat();
        encdrawpunkte(c, 0, 1);
        ASSERT_NE(encgetidx(20, 20), 0);
        schreibe(Zelle + "/Punkte.dat", punkte({objekt(17, an(400, 300))}));
        encmakecat();
        encdrawpunkte(c, 0, 1);
        EXPECT_EQ(enc::treffer().Objektzahl, 2);
        EXPECT_EQ(encgetidx(400, 300), 1);
        int uebrig = 0;
        for (int x = 0; x < EncRasterBreite; x += 3)
            for (int y = 0; y < EncRasterHoehe; y += 3) uebrig += encgetidx(x, y) != 0 && std::abs(x - 400) > 4 + 2;
        EXPECT_EQ(uebrig, 0) << anzahl;
        int32_t zelle = -1, satz = -1;
        EXPECT_EQ(encgetsatz(2, zelle, satz), 0) << anzahl; // the list is empty past the counter
        EXPECT_EQ(zelle, 0);
        EXPECT_EQ(satz, 0);
    }
}

TEST_F(Treffer, ExportListsObjectsButStampsNothing)
{
    schreibe(Zelle + "/Punkte.dat", punkte({objekt(17, an(100, 100)), objekt(17, an(100, 100))}));
    encmakecat();
    Karte.Exportmodus = 2;
    encdrawpunkte(c, 0, 1);
    Karte.Exportmodus = 0;
    EXPECT_EQ(encgetidx(100, 100), 0);
    EXPECT_EQ(enc::treffer().Objektzahl, 3);
    int32_t zelle = 0, satz = 0;
    EXPECT_EQ(encgetsatz(2, zelle, satz), 0);
    EXPECT_EQ(satz, 2);
}

TEST_F(Treffer, LetterCellsGetPointsOnlyByTheirSwitch)
{
    const QByteArray c1 = "XXLPUNKT", c2 = "XXAPUNKT";
    schreibe("Catalog.dat", katalogsatz(c1, -0.05, -0.1, 0.05, 0.1) + katalogsatz(c2, -0.05, -0.1, 0.05, 0.1));
    schreibe(c1 + "/Punkte.dat", punkte({objekt(17, an(100, 100))}));
    schreibe(c2 + "/Punkte.dat", punkte({objekt(17, an(200, 200))}));
    ansicht(0, 0, 14); // 1:1,000,000: detail character "P" is always visible
    encsetzellfilter(true, true, false, true, true, true, true);
    encmakecat();
    ASSERT_EQ(enc::zellwahl().Listenende, 1);
    encdrawpunkte(c, 0, 1);
    encdrawpunkte(c, 1, 1);
    EXPECT_EQ(enc::treffer().Objektzahl, 1);
    encsetzellfilter(true, true, true, true, true, true, true);
    encdrawpunkte(c, 0, 1);
    EXPECT_EQ(enc::treffer().Objektzahl, 2);
}

TEST_F(Treffer, ClassNames)
{
    struct Fall {
        int32_t code;
        const char* name;
    } faelle[] = {{0, "unknown 0"},           {-5, "unknown -5"},    {1, "Administration Area"},
                  {42, "Depth area"},          {163, "New object"},   {164, ""},
                  {20484, "ATS route centreline"}, {20517, "Geological layer"}, {20544, "Traffic route"},
                  {302, "Coverage"},           {40119, "Text object for build-up areas"},
                  {40102, "unknown 40102"}};
    for (const Fall& f : faelle) EXPECT_EQ(encgetklasse(f.code), QString::fromLatin1(f.name)) << f.code;
}

class Tiefenprobe : public EncBildTest {
protected:
    void SetUp() override
    {
        EncBildTest::SetUp();
        ansicht(0, 0, 20);
    }
    // A box of the given half size in degrees around (0, 0).
    static std::vector<Punkt> kasten(double h, double lat0 = 0, double lon0 = 0)
    {
        return {{lat0 - h, lon0 - h}, {lat0 - h, lon0 + h}, {lat0 + h, lon0 + h}, {lat0 + h, lon0 - h}};
    }
};

TEST_F(Tiefenprobe, LaterCoveringCellAndLaterAreaWin)
{
    QByteArray grob, fein;
    flaeche(grob, 42, 15, kasten(0.5), 52);
    flaeche(fein, 42, 15, kasten(0.01), 52);
    flaeche(fein, 42, 20, kasten(0.01), 105); // overlaps the first: later in the file
    trenner(fein, EncTrennerBasis);
    flaeche(fein, 42, 81, kasten(0.01), 7);   // category block: not probed
    schreibe("XX3GROB1/Flaechen.dat", grob);
    schreibe("XX4FEIN1/Flaechen.dat", fein);
    schreibe("Catalog.dat", katalogsatz("XX3GROB1", -1, -1, 1, 1) + katalogsatz("XX4FEIN1", -0.01, -0.01, 0.01, 0.01));
    encmaketiefe(0, 0);
    EXPECT_EQ(encgettiefe(), 105);
    // 0.0006 degree is 30 pixels: the fine cell no longer covers the whole probe
    encmaketiefe(0.0095, 0);
    EXPECT_EQ(encgettiefe(), 52);
    EXPECT_EQ(enc::tiefenprobe().Breite, 0.0095);
}

TEST_F(Tiefenprobe, LandOfAThreeAreaFileCellLiesOverTheDepthAreas)
{
    QByteArray f1, f2;
    flaeche(f1, 42, 15, kasten(0.5), 52);
    flaeche(f2, 71, 1, kasten(0.1, 0.3, 0.3));
    schreibe("XX5ZELLE/Flaechen1.dat", f1);
    schreibe("XX5ZELLE/Flaechen2.dat", f2);
    schreibe("Catalog.dat", katalogsatz("XX5ZELLE", -1, -1, 1, 1));
    encmaketiefe(0.3, 0.3);
    EXPECT_EQ(encgettiefe(), 65535);
    encmaketiefe(-0.3, -0.3);
    EXPECT_EQ(encgettiefe(), 52);
}

TEST_F(Tiefenprobe, NoCoveringCellLeavesTheProbeWhite)
{
    QByteArray f;
    flaeche(f, 42, 15, kasten(0.5), 52);
    schreibe("XX3GROB1/Flaechen.dat", f);
    schreibe("Catalog.dat", katalogsatz("XX3GROB1", -1, -1, 1, 1));
    encmaketiefe(5, 5);
    EXPECT_EQ(encgettiefe(), 16777215);
    // a depth area whose scale limit is below the map scale is not probed
    QByteArray g;
    flaeche(g, 42, 15, kasten(0.5), 52, 0, 50000);
    schreibe("XX3GROB1/Flaechen.dat", g);
    encmaketiefe(0, 0);
    EXPECT_EQ(encgettiefe(), 16777215);
    ansicht(0, 0, 22);
    encmaketiefe(0, 0);
    EXPECT_EQ(encgettiefe(), 52);
    // without a catalogue the last picture stays
    QFile::remove(cache + "Catalog.dat");
    encmaketiefe(5, 5);
    EXPECT_EQ(encgettiefe(), 52);
}

} // namespace

#include "enc/encverbindung.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "tests/common/ebenenhilfe.h"

namespace {

TEST_F(Tiefenprobe, MapServicesReachTheChart)
{
    const TDienste gesichert = Dienste;
    const testutil::EbenenSicherung ebenen;
    enc::verbindeZeichnen();
    QByteArray f;
    flaeche(f, 42, 15, kasten(0.5), 52);
    schreibe("XX3GROB1/Flaechen.dat", f);
    schreibe("XX3GROB1/Punkte.dat", punkte({objekt(17, bei(0, 0))}));
    schreibe("Catalog.dat", katalogsatz("XX3GROB1", -1, -1, 1, 1));
    // the depth beside the own ship
    EXPECT_EQ(mapview::kartenebenen().wassertiefe(0, 0), 52.0);
    // the chart's passes through its layer, then hover and click
    mapview::Ebene* karte = testutil::ebene("Seekarte");
    ASSERT_NE(karte, nullptr);
    Einst.S57Cat = 1;
    testutil::durchgang(*karte, "encmakecat", c);
    testutil::durchgang(*karte, "encpunkte", c);
    EXPECT_EQ(karte->treffer(400, 300), 1);
    EXPECT_EQ(karte->hinweis(400, 300), QStringLiteral("Buoy, lateral"));
    Dienste.encsetfarben(false);
    EXPECT_EQ(enc::darstellung().Nachtmodus, 1);
    Dienste = gesichert;
}

} // namespace

namespace {

// The hit list is an object of its own: two lists keep apart, and emptying
// one forgets its stamps and entries.
TEST(EncTrefferliste, KeepsItsOwnStampsAndEntries)
{
    Karte.Exportmodus = 0;
    enc::TEncTreffer a, b;
    EXPECT_EQ(a.registriere(100, 100, 0, 1, 17, 6), 0);
    EXPECT_EQ(a.registriere(100, 100, 0, 3, 75, 6), 1); // stamped over the first
    EXPECT_EQ(b.registriere(300, 300, 2, 5, 90, 2), 0);
    EXPECT_EQ(a.idx(106, 106), 2);
    EXPECT_EQ(a.idx(107, 100), 0);
    EXPECT_EQ(a.idx(300, 300), 0);
    EXPECT_EQ(b.idx(100, 100), 0);
    EXPECT_EQ(b.idx(302, 298), 1);
    EXPECT_EQ(a.objekt(2).vorher, 1);
    EXPECT_EQ(a.objekt(2).klasse, 75);
    EXPECT_EQ(a.Objektzahl, 3);
    a.leeren();
    EXPECT_EQ(a.idx(100, 100), 0);
    EXPECT_EQ(a.objekt(2).klasse, 0);
    EXPECT_EQ(a.Objektzahl, 1);
    EXPECT_EQ(b.idx(300, 300), 1);
}

} // namespace
