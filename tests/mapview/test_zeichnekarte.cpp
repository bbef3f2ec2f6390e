// The full redraw: the order and conditions of the program's layers (their
// painters replaced by recorders), the prologue's resets, the canvas state
// handed to the painters, the epilogue.
#include "app/anmeldung.h"
#include "mapview/dienste.h"
#include "mapview/ebene_anmeldung.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "mapview/zeichnekarte.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "platform/vektorzustand.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include "tests/common/ebenenhilfe.h"

namespace {

// Saves Dienste and the layer registry so they can be restored, draws onto an 800 x 600 image
// through a Canvas, and gathers in ruf the pass names in the order the redraw calls them.
struct RedrawTest : ::testing::Test {
    TDienste gesichert = Dienste;
    testutil::EbenenSicherung ebenen;
    QImage bild{800, 600, QImage::Format_RGB32};
    platform::Canvas c{bild};
    std::vector<std::string> ruf;

    void SetUp() override
    {
        platform::initOrdner();
        setzestandardeinstellungen();
        Karte.KartenXMax = 799;
        Karte.KartenYMax = 599;
        Karte.KartenMitteX = 400;
        Karte.KartenMitteY = 300;
        Karte.Masstab = 12;
        Karte.Hochwert = 54;
        Karte.Rechtswert = 10;
        Karte.KursOben = 0;
        Karte.Exportmodus = 0;
        Einst.S57Cat = 1;
        Einst.Grad = 1;
        Einst.Utmgrid = 1;
        Einst.Hafenwassertiefe = 0;
        Ebenen.OsmVorhanden = 1;
        bild.fill(Qt::gray);
        // The program's layers as the start registers them, each pass
        // under its own condition, its painter replaced by a recorder.
        app::subsystemeAnmelden();
        // Each layer is rebuilt under its own name with its passes and their conditions kept; only
        // each painter becomes a recorder, and setzeAlle swaps in the whole list.
        std::vector<std::shared_ptr<mapview::Ebene>> aufzeichner;
        for (const auto& e : mapview::kartenebenen().alle()) {
            std::vector<mapview::Durchgang> d = e->durchgaenge();
            for (mapview::Durchgang& g : d)
                g.maler = [this, n = g.name](Leinwand&) { ruf.emplace_back(n); };
            aufzeichner.push_back(std::make_shared<mapview::Ebene>(e->name(), std::move(d)));
        }
        mapview::kartenebenen().setzeAlle(aufzeichner);
    }
    void TearDown() override
    {
        // Puts back the globals that these tests change, so that later tests start from defaults.
        Dienste = gesichert;
        setzestandardeinstellungen();
        Objektregister.leeren();
        Karte.Exportmodus = 0;
    }
};

// Splits on spaces and skips empty pieces, so expected strings can be wrapped across literals: "a
// b" yields a at 0..1, an empty piece at 2 that is dropped, then b up to the end.
std::vector<std::string> teile(const std::string& s)
{
    std::vector<std::string> v;
    size_t a = 0;
    while (a < s.size()) {
        size_t b = s.find(' ', a);
        if (b == std::string::npos)
            b = s.size();
        if (b > a)
            v.push_back(s.substr(a, b - a));
        a = b + 1;
    }
    return v;
}

// Each case reruns SetUp before its own changes, so a case never inherits the switches or
// recorders of the one before.
TEST_F(RedrawTest, LayersInTheirOrderUnderTheirConditions)
{
    struct Fall {
        const char* name;
        std::function<void()> einrichten;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"everything on", [] {},
         "symboltimer osmres encres vergissschiff vergissvideosymbol osmclean osmmakecat osmwasser encmakecat "
         "encbasis bilder1 bilder2 bilder3 bilder3 encflaechen3 osmareas gradnetz utm enclinien osmlinien route "
         "tracks spur editroute osmpunkte osmrahmen strom wind encpunkte poi info foto video editpunkt wetter ais "
         "rand"},
        {"harbour depths over the pictures, category 2",
         [] {
             // Against the first case, encbasishafen replaces encbasis and encflaechen1 comes
             // between the two bilder3 passes.
             Einst.Hafenwassertiefe = 1;
             Einst.S57Cat = 2;
             Einst.Grad = 0;
             Einst.Utmgrid = 0;
             Ebenen.OsmVorhanden = 0;
             Ebenen.RahmenEin = 0;
         },
         "symboltimer osmres encres vergissschiff vergissvideosymbol osmclean encmakecat encbasishafen bilder1 "
         "bilder2 bilder3 encflaechen1 bilder3 encflaechen3 enclinien route tracks spur editroute strom wind "
         "encpunkte poi info foto video editpunkt wetter ais"},
        {"course up, soundings only, switches off",
         [] {
             Karte.KursOben = 1;
             Einst.S57Cat = 4;
             Ebenen.OsmVorhanden = 0;
             Ebenen.RouteEin = Ebenen.StromEin = Ebenen.WindEin = Ebenen.PoiEin = Ebenen.InfoEin = 0;
             Ebenen.FotoEin = Ebenen.VideoEin = Ebenen.WetterEin = Ebenen.AisEin = 0;
         },
         // level-3 pictures come once, over the depth areas; no graticule, grid or border
         "symboltimer osmres encres vergissschiff vergissvideosymbol osmclean encmakecat bilder3 tracks spur "
         "editroute osmrahmen enctiefen editpunkt"},
        {"near the pole, no chart category",
         [] {
             // At latitude 83 with category 0 the graticule and border still run, but no chart
             // pass does apart from the makecat/reset steps.
             Karte.Hochwert = 83;
             Einst.S57Cat = 0;
             Einst.Utmgrid = 0;
             Ebenen.OsmVorhanden = 0;
             Ebenen.Bild1Ein = Ebenen.Bild2Ein = 0;
         },
         "symboltimer osmres encres vergissschiff vergissvideosymbol osmclean encmakecat bilder3 gradnetz route "
         "tracks spur editroute osmrahmen strom wind poi info foto video editpunkt wetter ais rand"},
        {"target, measure window and a position source",
         [] {
             Ebenen.OsmVorhanden = 0;
             Einst.S57Cat = 0;
             Einst.Grad = Einst.Utmgrid = 0;
             Ebenen.Bild1Ein = Ebenen.Bild2Ein = Ebenen.Bild3Ein = 0;
             Ebenen.RouteEin = Ebenen.StromEin = Ebenen.WindEin = Ebenen.PoiEin = Ebenen.InfoEin = 0;
             Ebenen.FotoEin = Ebenen.VideoEin = Ebenen.WetterEin = Ebenen.AisEin = 0;
             // the course, measure and video windows open
             testutil::ohneBedingung({"ziel", "mess", "videosymbol"});
             Einst.Com = 101;
             Ebenen.MarkeSichtbar = 1;
         },
         "symboltimer osmres encres vergissschiff vergissvideosymbol osmclean encmakecat tracks spur editroute "
         "osmrahmen editpunkt marke ziel mess schiff videosymbol"},
    };
    for (const Fall& f : faelle) {
        SetUp();
        f.einrichten();
        ruf.clear();
        zeichnekarte(c);
        std::string ist;
        for (const auto& r : ruf)
            ist += r + " ";
        EXPECT_EQ(ruf, teile(f.erwartet)) << f.name << "\n got: " << ist;
    }
}

// The graticule painter leaves the pen in Not mode with width 5 and a 30-point font, and the OSM
// painter leaves it dotted; later painters must still receive copy mode, width 1, and their own
// colours and brush.
TEST_F(RedrawTest, PaintersGetTheirCanvasSetUp)
{
    Farben.ClGrad = platform::clTeal;
    Farben.Vordergrundfarbe = platform::clMaroon;
    Farben.Hintergrundfarbe = platform::clAqua;
    platform::Pen gradStift, randStift;
    platform::BrushStyle gradPinsel{}, randPinsel{};
    platform::TColor schriftFarbe = 0;
    QString schriftName;
    testutil::ersatzebene("Gradnetz", mapview::Platz::Gradnetz, [&](Leinwand& l) {
        // the previous painter left the canvas in any state
        gradStift = l.pen();
        gradPinsel = l.brush().style;
        EXPECT_DOUBLE_EQ(Breitengrenze, 85.1);
        // Gradschritt is asserted during the redraw; at 54° it is twice the table's value for
        // scale 12.
        EXPECT_DOUBLE_EQ(Gradschritt, 2 * Masstabtabelle[12].Gradnetz); // doubled above 50°
        l.pen().mode = platform::PenMode::Not;
        l.pen().width = 5;
        l.font().size = 30;
    });
    testutil::ersatzebene("Rand", mapview::Platz::Kartenrand, [&](Leinwand& l) {
        randStift = l.pen();
        randPinsel = l.brush().style;
        schriftFarbe = l.font().color;
        schriftName = l.font().name;
    });
    testutil::ersatzebene("OSM", mapview::Platz::OsmFlaechen, [](Leinwand& l) { l.pen().style = platform::PenStyle::Dot; });
    zeichnekarte(c);
    // The graticule gets ClGrad, the border gets the foreground colour for its pen, and its font
    // is ClGrad in Arial.
    EXPECT_EQ(gradStift.color, platform::clTeal);
    EXPECT_EQ(gradStift.mode, platform::PenMode::Copy);
    EXPECT_EQ(gradStift.style, platform::PenStyle::Solid);
    EXPECT_EQ(gradPinsel, platform::BrushStyle::Clear);
    EXPECT_EQ(randStift.color, platform::clMaroon);
    EXPECT_EQ(randStift.width, 1);
    EXPECT_EQ(randStift.mode, platform::PenMode::Copy);
    EXPECT_EQ(randPinsel, platform::BrushStyle::Solid);
    EXPECT_EQ(schriftFarbe, platform::clTeal);
    EXPECT_EQ(schriftName, "Arial");

    // Background with a one-pixel black edge.
    EXPECT_EQ(c.pixel(0, 0), platform::clBlack);
    // Only the outermost row and column are black; one pixel in, the background colour shows.
    EXPECT_EQ(c.pixel(799, 599), platform::clBlack);
    EXPECT_EQ(c.pixel(400, 0), platform::clBlack);
    EXPECT_EQ(c.pixel(1, 1), platform::clAqua);
    EXPECT_EQ(c.pixel(798, 598), platform::clAqua);
}

TEST_F(RedrawTest, FullRedrawResetsTheRegistryAndForgetsOverlays)
{
    // These two stale entries must be gone after the redraw: it empties the registry before the
    // painters run.
    Objektregister.registrierePunkt('P', 4, 100, 100, "alt");
    Objektregister.registrierePunkt('P', 5, 200, 200, "alt");
    Maus.ZoomboxAktiv = 1;
    Maus.MessLinieAktiv = 1;
    Maus.MessSchlusslinie = 1;
    Maus.GummibandPunkte.Gezeichnet1 = 1;
    Maus.GummibandPunkte.Gezeichnet2 = 1;
    Maus.TrefferRingX = 40;
    Maus.TrefferRingY = 40;
    Maus.LinksGedrueckt = 1;
    Maus.Videosymbolzahl = 3;
    int vergessen = 0;
    testutil::ersatzebene("Ueberlagerung", mapview::Platz::Vergessen, [&](Leinwand&) { ++vergessen; });
    uint16_t ersteNummer = 0;
    testutil::ersatzebene("Arbeitsdateien", mapview::Platz::Poi, [&](Leinwand&) {
        // Because the registry was emptied first, this point gets number 1.
        ersteNummer = Objektregister.registrierePunkt('P', 9, 300, 300, "neu");
    });

    zeichnekarte(c);

    EXPECT_EQ(vergessen, 1);
    EXPECT_EQ(Maus.ZoomboxAktiv, 0);
    EXPECT_EQ(Maus.MessLinieAktiv, 0);
    EXPECT_EQ(Maus.MessSchlusslinie, 0);
    EXPECT_EQ(Maus.GummibandPunkte.Gezeichnet1, 0);
    EXPECT_EQ(Maus.GummibandPunkte.Gezeichnet2, 0);
    // The hit ring is reset to -99, which places it off the map.
    EXPECT_EQ(Maus.TrefferRingX, -99);
    EXPECT_EQ(Maus.LinksGedrueckt, 0);
    EXPECT_EQ(Maus.Videosymbolzahl, 0);
    EXPECT_EQ(ersteNummer, 1);
    EXPECT_EQ(Objektregister.zelle(100, 100), 0);
    EXPECT_EQ(Objektregister.zelle(300, 300), 1);
    // Afterwards there are only the empty header line and the new line, with the counter one past
    // it at 2.
    ASSERT_EQ(Objektregister.PositListBox.size(), 2);
    EXPECT_EQ(Objektregister.PositListBox[0], "");
    EXPECT_EQ(Objektregister.HintListBox[0], "");
    EXPECT_EQ(Objektregister.HintListBox[1], "neu");
    EXPECT_EQ(Objektregister.Objektzaehler, 2);
}

TEST_F(RedrawTest, ExportDrawsWithoutTouchingTheScreenRegistry)
{
    Objektregister.registrierePunkt('P', 4, 100, 100, "Bildschirm");
    // In export mode 2 painters still run but registration returns 0, the earlier screen entry
    // stays, and the own-ship pass is skipped.
    Karte.Exportmodus = 2;
    uint16_t nummer = 99;
    testutil::ersatzebene("Arbeitsdateien", mapview::Platz::Poi, [&](Leinwand&) {
        nummer = Objektregister.registrierePunkt('P', 9, 300, 300, "Export");
    });
    int schiff = 0;
    testutil::ersatzebene("Eigenes Schiff", mapview::Platz::Schiff, [&](Leinwand&) { ++schiff; });
    zeichnekarte(c);
    EXPECT_EQ(nummer, 0);          // painters register nothing while exporting
    EXPECT_EQ(Objektregister.zelle(100, 100), 1); // hover and click still find the screen's objects
    EXPECT_EQ(Objektregister.HintListBox.size(), 2);
    EXPECT_EQ(schiff, 0);          // no screen overlays on the export picture
}

TEST_F(RedrawTest, UpdateTimerAndCursorDuringTheRedraw)
{
    bool laeuft = true;
    // The timer is mocked so the test can see that it stops during the painters and is restarted
    // only if it was running before.
    Dienste.updateTimerLaeuft = [&] { return laeuft; };
    Dienste.setUpdateTimer = [&](bool an) { laeuft = an; };
    bool timerWaehrend = true, sanduhrWaehrend = false;
    testutil::ersatzebene("Arbeitsdateien", mapview::Platz::Poi, [&](Leinwand&) {
        timerWaehrend = laeuft;
        sanduhrWaehrend = QApplication::overrideCursor() != nullptr;
    });
    zeichnekarte(c);
    EXPECT_FALSE(timerWaehrend); // no re-import in the middle of a redraw
    EXPECT_TRUE(laeuft);         // and back afterwards
    EXPECT_TRUE(sanduhrWaehrend);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A stopped timer stays stopped; the track replay keeps the normal cursor.
    laeuft = false;
    Ebenen.OhneSanduhr = 1;
    zeichnekarte(c);
    EXPECT_FALSE(laeuft);
    EXPECT_FALSE(sanduhrWaehrend);
}

TEST_F(RedrawTest, SmallestScaleShowsTheWorldFromZeroZero)
{
    // At scale 0 the redraw sets the centre to 0, 0, and Gradschritt is the table value undoubled,
    // since the latitude is then 0.
    Karte.Masstab = 0;
    Karte.Hochwert = 54;
    Karte.Rechtswert = 10;
    zeichnekarte(c);
    EXPECT_EQ(Karte.Hochwert, 0);
    EXPECT_EQ(Karte.Rechtswert, 0);
    EXPECT_DOUBLE_EQ(Gradschritt, Masstabtabelle[0].Gradnetz);
}

TEST_F(RedrawTest, SearchMarkIsDrawnAtItsPosition)
{
    // The real layers are registered again on an empty list, so the mark is painted by its own
    // painter.
    mapview::kartenebenen().setzeAlle({});
    mapview::ebenenAnmelden();
    Farben.Hintergrundfarbe = platform::clWhite;
    Ebenen.MarkeSichtbar = 1;
    Ebenen.MarkeHochwert = 54.1;
    Ebenen.MarkeRechtswert = 10.2;
    zeichnekarte(c);
    int32_t x, y;
    // geotopixel gives the pixel where the mark's centre should be; the bars are checked 15 px
    // out, and a pixel off both bars still shows the white background.
    geotopixel(54.1, 10.2, x, y);
    EXPECT_EQ(c.pixel(x + 15, y), platform::clBlack);  // horizontal bar
    EXPECT_EQ(c.pixel(x, y - 15), platform::clBlack);  // vertical bar
    EXPECT_EQ(c.pixel(x + 21, y), platform::clWhite);  // the line leaves out its end pixel
    EXPECT_EQ(c.pixel(x + 5, y + 5), platform::clWhite);
}

#if defined(__x86_64__)
namespace {
// Leaves ones in all of YMM0, as some library code leaves its values
// (written as plain instructions, so the compiler adds no clearing).
void obereHaelftenBelegen() { asm volatile("vcmpps $15, %%ymm0, %%ymm0, %%ymm0" : : : "xmm0"); }
} // namespace

// A layer whose painter leaves the upper vector state in use (a library
// call that returns without clearing it) does not hand that state to the
// next layer, whose scalar code would otherwise run slowly on processors
// that merge the halves.
TEST_F(RedrawTest, ALayerStartsWithTheUpperVectorStateClean)
{
    // vektorzustandBelegt reports negative when unsupported, 1 when the upper state is in use and
    // 0 when it is clear.
    if (platform::vektorzustandBelegt() < 0) GTEST_SKIP() << "the processor does not report the vector state";
    int beimZweiten = -2, nachDemErsten = -2;
    mapview::kartenebenen().setzeAlle({});
    testutil::ersatzebene("erste", mapview::Platz::Linien, [&](Leinwand&) {
        obereHaelftenBelegen();
        nachDemErsten = platform::vektorzustandBelegt();
    });
    testutil::ersatzebene("zweite", mapview::Platz::Tracks, [&](Leinwand&) { beimZweiten = platform::vektorzustandBelegt(); });
    zeichnekarte(c);
    ASSERT_EQ(nachDemErsten, 1) << "the stand-in did not leave the state in use";
    EXPECT_EQ(beimZweiten, 0);
}
#endif

// The table pins the seconds: with weather 300 whether or not AIS is on; AIS alone gives 300 up to
// scale 7, 120 for 8..13, 60 at 15, 30 for 20..25, 10 for 26..32 and 60 for 33..38; neither gives
// 3600.
TEST(Neuzeichnenabstand, CountdownByAisWeatherAndScale)
{
    struct {
        bool ais, wetter;
        int masstab, sekunden;
    } const faelle[] = {
        {true, true, 0, 300},   {true, false, 7, 300},  {true, false, 8, 120}, {true, false, 13, 120},
        {true, false, 15, 60},  {true, false, 20, 30},  {true, false, 25, 30}, {true, false, 26, 10},
        {true, false, 32, 10},  {true, false, 33, 60},  {true, false, 38, 60}, {false, true, 15, 300},
        {false, false, 15, 3600},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(mapview::naechsterNeuzeichnenAbstand(f.ais, f.wetter, f.masstab), f.sekunden)
            << f.ais << f.wetter << " " << f.masstab;
}

} // namespace
