// The map window driven by Qt events: command line, start files, hover,
// pick, zoom box, edge cursors, keys, wheel, dropped files, settings across
// two starts.
#include "app/pelagorform.h"
#include "mapview/meldungen.h"
#include "mapview/ansicht.h"
#include "mapview/dienste.h"
#include "tests/common/ebenenhilfe.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/canvas.h"
#include "platform/einstellungen.h"
#include "platform/ordner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QTest>
#include <functional>
#include <cmath>
#include <cstring>
#include <string>
#include <gtest/gtest.h>

namespace {

const QStringList kStart{"/S800X600", "/HW54.5", "/RW10.25", "/MS12"};

struct KartenFormTest : ::testing::Test {
    TDienste gesichert = Dienste;
    testutil::EbenenSicherung ebenen;
    testutil::AnzeigenSicherung anzeigen;
    mapview::Abonnements abonnements;

    void SetUp() override
    {
        platform::initOrdner();
        QFile::remove(platform::einstellungsDatei());
        neueFenster();
    }
    void TearDown() override
    {
        loescheFenster();
        Dienste = gesichert;
        setzestandardeinstellungen();
        Objektregister.leeren();
        QFile::remove(platform::einstellungsDatei());
    }
    void neueFenster()
    {
        PelagorForm = new TPelagorForm;
        KartenForm = new TKartenForm;
        PelagorForm->setCentralWidget(KartenForm);
    }
    void loescheFenster()
    {
        ProgrammBereit = 0;
        delete PelagorForm;
        PelagorForm = nullptr;
        KartenForm = nullptr;
    }
    void erzeuge(const QStringList& p = kStart)
    {
        KartenForm->Parameter = p;
        KartenForm->ParameterGesetzt = true;
        KartenForm->FormCreate();
        KartenForm->neuzeichnen();
    }
    TKartenForm& k() { return *KartenForm; }
    platform::TColor pixel(int x, int y) { return k().canvas().pixel(x, y); }

    void maus(QEvent::Type typ, int x, int y, Qt::MouseButton knopf = Qt::NoButton,
              Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        Qt::MouseButtons gehalten = knopf;
        if (typ == QEvent::MouseButtonRelease)
            gehalten = Qt::NoButton;
        QMouseEvent e(typ, QPointF(x, y), QPointF(x, y), knopf, gehalten, mod);
        QApplication::sendEvent(k().KartenImage, &e);
    }
    void ziehe(int x, int y, Qt::MouseButton knopf = Qt::LeftButton, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, knopf, mod);
        QApplication::sendEvent(k().KartenImage, &e);
    }
    void klick(int x, int y, Qt::MouseButton knopf = Qt::LeftButton, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        maus(QEvent::MouseButtonPress, x, y, knopf, mod);
        maus(QEvent::MouseButtonRelease, x, y, knopf, mod);
    }
    void taste(int t, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QKeyEvent ab(QEvent::KeyPress, t, mod);
        QApplication::sendEvent(&k(), &ab);
        QKeyEvent auf(QEvent::KeyRelease, t, mod);
        QApplication::sendEvent(&k(), &auf);
    }
    void rad(int delta)
    {
        QWheelEvent e(QPointF(400, 300), QPointF(400, 300), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&k(), &e);
    }
};

TEST_F(KartenFormTest, CommandLineSetsSizeAndViewOverTheStoredSettings)
{
    {
        platform::Einstellungen reg;
        reg.writeInteger("Masstab", 3);
        reg.writeFloat("Hochwert", 10.0);
        reg.writeFloat("Rechtswert", 20.0);
        reg.sync();
    }
    erzeuge();
    EXPECT_EQ(Karte.Masstab, 12);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.5);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, 10.25);
    EXPECT_EQ(k().KartenImage->Bild.size(), QSize(800, 600));
    EXPECT_EQ(Karte.KartenXMax, 799);
    EXPECT_EQ(Karte.KartenYMax, 599);
    EXPECT_EQ(Karte.KartenMitteX, 400);
    EXPECT_EQ(Karte.KartenMitteY, 300);
    double lat, lon;
    pixeltogeo(400, 300, lat, lon);
    EXPECT_NEAR(lat, 54.5, 1e-3);
    EXPECT_NEAR(lon, 10.25, 1e-3);
    EXPECT_EQ(ProgrammBereit, 1);
    EXPECT_EQ(k().NavTimer->Tag, 120); // AIS on at step 12
    EXPECT_EQ(mapview::statusText(0), "");
}

TEST_F(KartenFormTest, PictureSizeIsClamped)
{
    struct {
        QStringList p;
        QSize groesse;
    } const faelle[] = {
        {{"/s2000x2000"}, {1921, 1081}},
        {{"/S100X100"}, {640, 480}},
        {{"/S1024X768", "/HW", "/RWabc", "/MS99"}, {1024, 768}},
    };
    for (const auto& f : faelle) {
        loescheFenster();
        neueFenster();
        erzeuge(f.p);
        EXPECT_EQ(k().KartenImage->Bild.size(), f.groesse) << f.p.join(' ').toStdString();
        EXPECT_EQ(Karte.KartenXMax, f.groesse.width() - 1);
    }
    EXPECT_EQ(Karte.Masstab, 38);
}

TEST_F(KartenFormTest, FirstPictureFillsTheMapAreaTheWindowIsShownWith)
{
    // The main window is shown and resized while the first redraw is still
    // pending: the picture must take the map area's size, with the chosen
    // place in its centre.
    KartenForm->Parameter = {"/HW54.5", "/RW10.25", "/MS12"};
    KartenForm->ParameterGesetzt = true;
    KartenForm->FormCreate();
    PelagorForm->resize(1000, 760);
    PelagorForm->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    ASSERT_GE(k().width(), 640);
    ASSERT_GE(k().height(), 480);
    EXPECT_EQ(k().KartenImage->Bild.size(), k().size());
    EXPECT_EQ(Karte.KartenXMax, k().width() - 1);
    double lat, lon;
    pixeltogeo(Karte.KartenMitteX, Karte.KartenMitteY, lat, lon);
    EXPECT_NEAR(lat, 54.5, 1e-2);
    EXPECT_NEAR(lon, 10.25, 1e-2);
}

TEST(Befehlszeile, ViewParametersAreReadOneByOne)
{
    struct {
        const char* p;
        double hochwert, rechtswert;
        int masstab;
    } const faelle[] = {
        {"/HW54.5", 54.5, 0, 5},     {"/hw-33.25", -33.25, 0, 5}, {"/HW54,5", 1, 0, 5},
        {"/HWnan", 1, 0, 5},         {"/HW1e999", 1, 0, 5},       {"/HW95", 90, 0, 5},
        {"/RW370", 1, 10, 5},        {"/RW-190.5", 1, 169.5, 5},  {"/RWinf", 1, 0, 5},
        {"/MS12", 1, 0, 12},         {"/MS-3", 1, 0, 0},          {"/MS99", 1, 0, 38},
        {"/MS1.5", 1, 0, 5},         {"/MS", 1, 0, 5},
    };
    for (const auto& f : faelle) {
        Karte.Hochwert = 1;
        Karte.Rechtswert = 0;
        Karte.Masstab = 5;
        mapview::leseAnsichtParameter({QString::fromLatin1(f.p)});
        EXPECT_DOUBLE_EQ(Karte.Hochwert, f.hochwert) << f.p;
        EXPECT_DOUBLE_EQ(Karte.Rechtswert, f.rechtswert) << f.p;
        EXPECT_EQ(Karte.Masstab, f.masstab) << f.p;
    }
    int b = 7, h = 7;
    EXPECT_TRUE(mapview::leseGroessenParameter("/S800", b, h)); // no "X": both unchanged
    EXPECT_EQ(b, 7);
    EXPECT_FALSE(mapview::leseGroessenParameter("/HW54", b, h));
}

// A change of the picture's size keeps what fits of the old picture and
// makes the rest white; the picture's canvas draws on the new picture. The
// same when something holds a copy of the picture (the canvas then draws on
// a picture of its own).
TEST(KartenBild, ChangeOfSizeKeepsWhatFitsAndWhitensTheRest)
{
    for (const bool kopieGehalten : {false, true}) {
        mapview::KartenBild bild(nullptr);
        QImage kopie, kopieTief;
        // the colour a picture of `breite` x `hoehe` drawn in step `schritt` has at (x, y)
        auto muster = [](int x, int y, int schritt) { return platform::TColor((x * 7 + y * 13 + schritt * 101) & 0xFFFFFF); };
        auto zeichne = [&](int schritt) {
            for (int y = 0; y < bild.Bild.height(); ++y)
                for (int x = 0; x < bild.Bild.width(); ++x) bild.Canvas->setPixel(x, y, muster(x, y, schritt));
        };
        struct Schritt {
            int breite, hoehe;
        } const schritte[] = {{120, 90}, {70, 60}, {100, 40}, {120, 90}, {50, 95}, {130, 100}};
        bild.Canvas->setPixel(0, 0, platform::clWhite); // the 1 x 1 picture of the start
        int altB = 1, altH = 1;
        for (int i = 0; i < int(std::size(schritte)); ++i) {
            const auto [breite, hoehe] = schritte[i];
            bild.setBildgroesse(breite, hoehe);
            ASSERT_EQ(bild.Bild.size(), QSize(breite, hoehe));
            for (int y = 0; y < hoehe; ++y)
                for (int x = 0; x < breite; ++x) {
                    const platform::TColor soll = i > 0 && x < altB && y < altH ? muster(x, y, i - 1) : platform::clWhite;
                    ASSERT_EQ(platform::fromQRgb(bild.Bild.pixel(x, y)), soll)
                        << "step " << i << " at " << x << "," << y << (kopieGehalten ? " (copy held)" : "");
                }
            // a copy taken before stays as it was
            if (kopieGehalten && i > 0) EXPECT_TRUE(kopie == kopieTief) << "step " << i;
            zeichne(i);
            if (kopieGehalten && i > 0) EXPECT_TRUE(kopie == kopieTief) << "step " << i;
            if (kopieGehalten) {
                kopie = bild.Bild;
                kopieTief = kopie.copy();
            }
            altB = breite;
            altH = hoehe;
        }
    }
}

TEST_F(KartenFormTest, StartWritesThePositionFileAndRunsTheWriteTest)
{
    int test = -1;
    mapview::abonniere<mapview::Meldung::ProjektEingerichtet>("test", [&](const bool& ok) { test = ok; });
    erzeuge();
    QFile f(platform::ordner().Trackordner + "Position.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(67, ' ') + "\r\n");
    EXPECT_EQ(test, 1);
    EXPECT_FALSE(QFile::exists(platform::ordner().Projektordner + "Testdateixxyy.txt"));
    EXPECT_FALSE(mapview::schreibtest("/nonexistent-folder-pelagor/"));
}

// The position timer waits for a position source. Each of the map's own
// cursors is its own drawing, and it points where the click goes: something
// is drawn at its hot spot, and the scroll cursors point at their edge.
TEST_F(KartenFormTest, CursorsPointWhereTheClickGoes)
{
    erzeuge();
    EXPECT_FALSE(k().NavTimer->isActive());
    const struct { int n; int kante; } faelle[] = { // kante: 0 none, else the edge as 1 + direction
        {crZiel, 0}, {crPunkt, 0}, {crRoute, 0}, {crMess, 0},
        {crOben, 1}, {crRechtsOben, 2}, {crRechts, 3}, {crRechtsUnten, 4},
        {crUnten, 5}, {crLinksUnten, 6}, {crLinks, 7}, {crLinksOben, 8}};
    QList<QImage> bilder;
    for (const auto& f : faelle) {
        const QCursor c = mapview::kartenCursor(f.n);
        SCOPED_TRACE(mapview::cursorName(f.n).toStdString());
        ASSERT_EQ(c.shape(), Qt::BitmapCursor);
        const QImage bild = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(bild.isNull());
        for (const QImage& b : bilder)
            EXPECT_NE(bild, b); // no drawing stands for two cursors
        bilder << bild;
        const QPoint h = c.hotSpot();
        ASSERT_TRUE(bild.rect().contains(h));
        bool gezeichnet = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (bild.rect().contains(h + QPoint(dx, dy)) && qAlpha(bild.pixel(h + QPoint(dx, dy))) > 0)
                    gezeichnet = true;
        EXPECT_TRUE(gezeichnet) << h.x() << "," << h.y();
        if (f.kante > 0) {
            const int w = bild.width() - 1, hh = bild.height() - 1;
            const bool oben = f.kante == 1 || f.kante == 2 || f.kante == 8;
            const bool unten = f.kante >= 4 && f.kante <= 6;
            const bool rechts = f.kante >= 2 && f.kante <= 4;
            const bool links = f.kante >= 6;
            EXPECT_EQ(h.y() == 0, oben);
            EXPECT_EQ(h.y() == hh, unten);
            EXPECT_EQ(h.x() == w, rechts);
            EXPECT_EQ(h.x() == 0, links);
        }
    }
}

TEST_F(KartenFormTest, HoverShowsTheObjectTextInTheStatusBar)
{
    erzeuge();
    Objektregister.registrierePunkt('P', 3, 100, 100, "Leuchtturm Friedrichsort");
    maus(QEvent::MouseMove, 103, 98);
    EXPECT_EQ(mapview::statusText(0), "Leuchtturm Friedrichsort");
    EXPECT_FALSE(k().HintLabel->isHidden());
    EXPECT_EQ(k().HintLabel->text(), "Leuchtturm Friedrichsort");
    EXPECT_EQ(k().HintLabel->pos(), QPoint(105, 100));
    EXPECT_EQ(k().kartenCursor(), crCross);
    EXPECT_FALSE(mapview::statusText(1).isEmpty()); // the mouse position

    maus(QEvent::MouseMove, 300, 300);
    EXPECT_EQ(mapview::statusText(0), "");
    EXPECT_TRUE(k().HintLabel->isHidden());

    // Not within 5 pixels of the left/top or 15 of the right/bottom edge.
    Objektregister.registriereObjekt('A', 1, 788, 300, 11, "am Rand");
    maus(QEvent::MouseMove, 784, 300);
    EXPECT_EQ(mapview::statusText(0), "");
    maus(QEvent::MouseMove, 783, 300);
    EXPECT_EQ(mapview::statusText(0), "am Rand");

    // Hover texts off: the status bar only.
    Ebenen.HinweiseEin = 0;
    maus(QEvent::MouseMove, 100, 100);
    EXPECT_EQ(mapview::statusText(0), "Leuchtturm Friedrichsort");
    EXPECT_TRUE(k().HintLabel->isHidden());
}

TEST_F(KartenFormTest, ThumbnailOnlyForLocalPicturesAwayFromTheEdges)
{
    QTemporaryDir dir;
    const QString foto = dir.filePath("hafen.jpg");
    QImage(60, 40, QImage::Format_RGB32).save(foto, "JPG");
    const QString kaputt = dir.filePath("kaputt.jpg");
    {
        QFile f(kaputt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kein Bild");
    }
    const QString skript = dir.filePath("los.bmp.sh");
    {
        QFile f(skript);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    erzeuge();
    Objektregister.registriereObjekt('F', 0, 100, 100, 11, "Hafen > " + foto);
    Objektregister.registriereObjekt('F', 1, 700, 100, 11, "Hafen rechts > " + foto);
    Objektregister.registriereObjekt('F', 2, 200, 200, 11, "Kaputt > " + kaputt);
    Objektregister.registriereObjekt('F', 3, 300, 200, 11, "Web > http://example.org/a.jpg");

    maus(QEvent::MouseMove, 100, 100);
    EXPECT_EQ(mapview::statusText(0), "Hafen");
    EXPECT_FALSE(k().HintPanel->isHidden());
    EXPECT_EQ(k().HintPanelCaption, foto);
    EXPECT_EQ(k().HintPanel->pos(), QPoint(102, 115));

    maus(QEvent::MouseMove, 700, 100); // within 130 pixels of the right edge
    EXPECT_TRUE(k().HintPanel->isHidden());
    EXPECT_FALSE(k().HintLabel->isHidden());
    maus(QEvent::MouseMove, 200, 200); // does not decode
    EXPECT_TRUE(k().HintPanel->isHidden());
    maus(QEvent::MouseMove, 300, 200); // not a local file
    EXPECT_TRUE(k().HintPanel->isHidden());
}

TEST_F(KartenFormTest, EdgeCursorsAndTheirScroll)
{
    erzeuge();
    struct {
        int x, y, cursor;
    } const faelle[] = {
        {400, 3, crOben},    {20, 3, crLinksOben},    {790, 3, crRechtsOben},  {400, 596, crUnten},
        {20, 596, crLinksUnten}, {790, 596, crRechtsUnten}, {3, 300, crLinks}, {3, 30, crLinksOben},
        {3, 560, crLinksUnten},  {796, 300, crRechts}, {796, 40, crRechtsOben}, {400, 300, crCross},
    };
    for (const auto& f : faelle) {
        maus(QEvent::MouseMove, f.x, f.y);
        EXPECT_EQ(k().kartenCursor(), f.cursor) << f.x << "," << f.y;
    }
    maus(QEvent::MouseMove, 400, 3);
    const double schritt = Masstabtabelle[12].Gradnetz * 2.2;
    klick(400, 3);
    EXPECT_NEAR(Karte.Hochwert, 54.5 + schritt, 1e-9);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, 10.25);
}

TEST_F(KartenFormTest, ClickWalksUpToTenStackedObjects)
{
    erzeuge();
    std::vector<int> gezeigt;
    objektanzeigen()['P'] = [&](int32_t k, int32_t, int32_t, int32_t&, int32_t&) { gezeigt.push_back(k); };
    for (int i = 0; i < 11; ++i)
        Objektregister.registrierePunkt('P', i, 300, 300, QStringLiteral("POI %1").arg(i));
    const platform::TColor vorher = pixel(300, 300);
    klick(302, 301);
    EXPECT_EQ(gezeigt, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The highlight circle around the click pixel, its centre pixel set.
    EXPECT_EQ(pixel(302, 301), Farben.ClMStation);
    EXPECT_EQ(pixel(290, 301), Farben.ClMStation);
    EXPECT_EQ(Maus.TrefferRingX, 290);
    // The next press puts the saved 25 × 25 patch back.
    maus(QEvent::MouseButtonPress, 500, 500, Qt::LeftButton);
    EXPECT_EQ(pixel(302, 301), vorher);
    EXPECT_EQ(pixel(290, 301), vorher);
    EXPECT_EQ(Maus.TrefferRingX, -99);
    maus(QEvent::MouseButtonRelease, 500, 500, Qt::LeftButton);
}

TEST_F(KartenFormTest, HighlightFollowsThePixelTheDisplayReturns)
{
    erzeuge();
    int index = -1;
    objektanzeigen()['F'] = [&](int32_t k, int32_t, int32_t, int32_t& x, int32_t& y) {
        index = k;
        x = 410;
        y = 205;
    };
    int gitter[3] = {-1, -1, -1};
    objektanzeigen()['G'] = [&](int32_t j, int32_t s, int32_t r, int32_t&, int32_t&) {
        gitter[0] = j;
        gitter[1] = s;
        gitter[2] = r;
    };
    Objektregister.registriereObjekt('F', 42, 408, 203, 11, "Foto");
    Objektregister.registriereGitter(102, 33, 4, 600, 400, "Strom");
    klick(404, 199);
    EXPECT_EQ(index, 42);
    EXPECT_EQ(pixel(410, 205), Farben.ClMStation);
    EXPECT_EQ(Maus.TrefferRingX, 398);
    klick(600, 400);
    EXPECT_EQ(gitter[0], 102);
    EXPECT_EQ(gitter[1], 33);
    EXPECT_EQ(gitter[2], 4);
}

// A layer that has one object on a square of the picture: it answers hover
// and click there and notes when it is asked to show it.
struct Flaechenebene : mapview::Ebene {
    QRect feld;
    std::vector<std::string>* gezeigt;
    Flaechenebene(const char* name, mapview::Platz platz, QRect f, std::vector<std::string>* g)
        : Ebene(name, {{name, platz, nullptr, [](platform::Canvas&) {}}}), feld(f), gezeigt(g)
    {
    }
    QString hinweis(int32_t x, int32_t y) override
    {
        return feld.contains(x, y) ? QString::fromLatin1(name()) : QString();
    }
    int32_t treffer(int32_t x, int32_t y) override { return feld.contains(x, y) ? 7 : 0; }
    void zeige(int32_t, int32_t&, int32_t&) override { gezeigt->push_back(name()); }
};

// Where two layers overlap, the one drawn over the other answers the hover
// and is the first to show its object on a click: the one whose last pass is
// the higher place, at the same place the one registered later.
TEST_F(KartenFormTest, OverlappingLayersAnswerFromTheTopDown)
{
    erzeuge();
    using mapview::Platz;
    const struct Fall {
        const char* fall;
        Platz erste, zweite; // places of the layer registered first, second
        const char* oben;
    } faelle[] = {
        {"higher place registered second", Platz::Flaechen, Platz::Punkte, "Zweite"},
        {"higher place registered first", Platz::Punkte, Platz::Flaechen, "Erste"},
        {"same place", Platz::Punkte, Platz::Punkte, "Zweite"},
    };
    for (const Fall& f : faelle) {
        std::vector<std::string> gezeigt;
        mapview::kartenebenen().setzeAlle({});
        // The first covers 100..299, the second 200..399 (both ways): they
        // overlap on 200..299.
        mapview::kartenebenen().registriere(
            std::make_shared<Flaechenebene>("Erste", f.erste, QRect(100, 100, 200, 200), &gezeigt));
        mapview::kartenebenen().registriere(
            std::make_shared<Flaechenebene>("Zweite", f.zweite, QRect(200, 200, 200, 200), &gezeigt));
        const std::string unten = std::strcmp(f.oben, "Erste") == 0 ? "Zweite" : "Erste";

        maus(QEvent::MouseMove, 250, 250);
        EXPECT_EQ(mapview::statusText(0).toStdString(), f.oben) << f.fall;
        EXPECT_EQ(k().HintLabel->text().toStdString(), f.oben) << f.fall;
        // Away from the overlap each answers for itself.
        maus(QEvent::MouseMove, 150, 150);
        EXPECT_EQ(mapview::statusText(0).toStdString(), "Erste") << f.fall;
        maus(QEvent::MouseMove, 350, 350);
        EXPECT_EQ(mapview::statusText(0).toStdString(), "Zweite") << f.fall;

        klick(250, 250);
        EXPECT_EQ(gezeigt, (std::vector<std::string>{f.oben, unten})) << f.fall;
        gezeigt.clear();
        klick(150, 150);
        EXPECT_EQ(gezeigt, std::vector<std::string>{"Erste"}) << f.fall;
    }
}

TEST_F(KartenFormTest, ZoomBoxIsDrawnInvertedAndZoomsToTheBox)
{
    erzeuge();
    const platform::TColor grund = pixel(100, 130);
    maus(QEvent::MouseButtonPress, 100, 100, Qt::LeftButton);
    ziehe(150, 160);
    EXPECT_NE(pixel(100, 130), grund); // left edge of the box, inverted
    EXPECT_NE(pixel(149, 130), grund); // right edge (the box leaves out x2)
    ziehe(180, 170);
    EXPECT_EQ(pixel(149, 130), grund); // the old edge is erased exactly
    EXPECT_NE(pixel(179, 130), grund);

    double lat1, lon1, lat2, lon2;
    pixeltogeo(100, 100, lat1, lon1);
    pixeltogeo(180, 170, lat2, lon2);
    maus(QEvent::MouseButtonRelease, 180, 170, Qt::LeftButton);
    EXPECT_GT(Karte.Masstab, 12);
    EXPECT_NEAR(Karte.Hochwert, (lat1 + lat2) / 2, 1e-9);
    EXPECT_NEAR(Karte.Rechtswert, (lon1 + lon2) / 2, 1e-9);
    EXPECT_EQ(Maus.ZoomZurueckMasstab, 12);
    EXPECT_EQ(Maus.ZoomboxAktiv, 0); // the redraw forgot the box
    EXPECT_EQ(pixel(100, 130), platform::clWhite);

    // Dragged to the left: back to the previous view, then one step out.
    maus(QEvent::MouseButtonPress, 300, 300, Qt::LeftButton);
    ziehe(270, 280);
    maus(QEvent::MouseButtonRelease, 270, 280, Qt::LeftButton);
    EXPECT_EQ(Karte.Masstab, 12);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.5);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, 10.25);
    EXPECT_EQ(Maus.ZoomZurueckMasstab, -1);
    maus(QEvent::MouseButtonPress, 300, 300, Qt::LeftButton);
    ziehe(270, 280);
    maus(QEvent::MouseButtonRelease, 270, 280, Qt::LeftButton);
    EXPECT_EQ(Karte.Masstab, 11);
}

TEST_F(KartenFormTest, LowOrCtrlDragsAreNoZoom)
{
    erzeuge();
    std::vector<int> gezeigt;
    objektanzeigen()['P'] = [&](int32_t k, int32_t, int32_t, int32_t&, int32_t&) { gezeigt.push_back(k); };
    Objektregister.registrierePunkt('P', 7, 125, 110, "Ziel");
    // 25 × 10: too low for a box; a click at the release point.
    maus(QEvent::MouseButtonPress, 100, 100, Qt::LeftButton);
    ziehe(125, 110);
    maus(QEvent::MouseButtonRelease, 125, 110, Qt::LeftButton);
    EXPECT_EQ(Karte.Masstab, 12);
    EXPECT_EQ(gezeigt, std::vector<int>{7});
    // With Ctrl a box of at least 20 × 15 does nothing.
    gezeigt.clear();
    maus(QEvent::MouseButtonPress, 100, 90, Qt::LeftButton, Qt::ControlModifier);
    ziehe(125, 110, Qt::LeftButton, Qt::ControlModifier);
    maus(QEvent::MouseButtonRelease, 125, 110, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Karte.Masstab, 12);
    EXPECT_TRUE(gezeigt.empty());
}

TEST_F(KartenFormTest, RightClickCentresAndDoubleClickEndsTheMeasurement)
{
    erzeuge();
    double lat, lon;
    pixeltogeo(200, 150, lat, lon);
    klick(200, 150, Qt::RightButton);
    EXPECT_NEAR(Karte.Hochwert, lat, 1e-9);
    EXPECT_NEAR(Karte.Rechtswert, lon, 1e-9);

    k().setKartenCursor(crMess);
    QMouseEvent dk(QEvent::MouseButtonDblClick, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(k().KartenImage, &dk);
    EXPECT_EQ(k().kartenCursor(), crCross);
}

TEST_F(KartenFormTest, KeysScrollOnlyWithCtrl)
{
    erzeuge();
    const double g = Masstabtabelle[12].Gradnetz;
    struct {
        int taste;
        Qt::KeyboardModifiers mod;
        double dh, dr;
    } const faelle[] = {
        {Qt::Key_Right, Qt::NoModifier, 0, 0},
        {Qt::Key_Right, Qt::ControlModifier, 0, g / 10},
        {Qt::Key_Up, Qt::ControlModifier, g / 10, 0},
        {Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, 0, g * 2.2},
        {Qt::Key_PageDown, Qt::ControlModifier, -g * 2.2, 0},
        {Qt::Key_Home, Qt::ControlModifier, 0, -g * 2.2},
        {Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier, 0, -g * 2.2},
        {Qt::Key_A, Qt::ControlModifier, 0, 0},
    };
    for (const auto& f : faelle) {
        Karte.Hochwert = 54.5;
        Karte.Rechtswert = 10.25;
        taste(f.taste, f.mod);
        EXPECT_NEAR(Karte.Hochwert, 54.5 + f.dh, 1e-9) << f.taste;
        EXPECT_NEAR(Karte.Rechtswert, 10.25 + f.dr, 1e-9) << f.taste;
    }
    // Escape and Enter end a measurement: the keys go out with the cursor.
    int linie = 0, flaeche = 0;
    mapview::abonniere<mapview::Meldung::Kartentaste>("test", [&](const mapview::Tastendruck& t) {
        if (t.cursor == crMess && t.taste == Qt::Key_Escape)
            ++linie;
        else if (t.cursor == crMess && t.taste == Qt::Key_Return)
            ++flaeche;
    });
    k().setKartenCursor(crMess);
    taste(Qt::Key_Escape);
    taste(Qt::Key_Return);
    EXPECT_EQ(linie, 1);
    EXPECT_EQ(flaeche, 1);
}

// Ctrl or Alt pressed on the map and let go over another window (a dialog
// that Ctrl+S or Ctrl+O opened and that was cancelled, the menu of Alt+H
// closed with Escape): the map goes by the keyboard as it is at each later
// key and mouse event, not by the press it saw last.
TEST_F(KartenFormTest, CtrlAndAltLetGoOverAnotherWindowCountAsLetGo)
{
    erzeuge();
    PelagorForm->show();
    QApplication::processEvents();
    QWindow* fenster = PelagorForm->windowHandle();
    ASSERT_NE(fenster, nullptr);
    const double g = Masstabtabelle[12].Gradnetz;
    struct Fall {
        const char* name;
        Qt::Key gehalten;                // pressed on the map, let go over another window
        std::function<void()> danach;    // then, on the map
        int masstab;                     // the scale step afterwards
        double dr;                       // the move east afterwards
    };
    const Fall faelle[] = {
        {"Right after Ctrl", Qt::Key_Control, [&] { QTest::keyClick(fenster, Qt::Key_Right); }, 12, 0},
        {"drag 200 x 150 after Ctrl", Qt::Key_Control,
         [&] {
             QTest::mousePress(k().KartenImage, Qt::LeftButton, {}, QPoint(200, 150));
             QTest::mouseMove(k().KartenImage, QPoint(300, 220));
             QTest::mouseRelease(k().KartenImage, Qt::LeftButton, {}, QPoint(400, 300));
         },
         -1, 0},
        {"Ctrl+Right after Alt", Qt::Key_Alt, [&] { QTest::keyClick(fenster, Qt::Key_Right, Qt::ControlModifier); },
         12, g / 10},
    };
    for (const Fall& f : faelle) {
        Karte.Masstab = 12;
        Karte.Hochwert = 54.5;
        Karte.Rechtswert = 10.25;
        k().neuzeichnen();
        k().FokusPanel->setFocus();
        QTest::keyPress(fenster, f.gehalten);
        {
            QWidget anderes;
            anderes.show();
            QApplication::processEvents();
            QTest::keyRelease(anderes.windowHandle(), f.gehalten);
        }
        k().FokusPanel->setFocus();
        f.danach();
        if (f.masstab < 0)
            EXPECT_GT(Karte.Masstab, 12) << f.name; // the drag zoomed into its box
        else
            EXPECT_EQ(Karte.Masstab, f.masstab) << f.name;
        if (f.masstab >= 0) {
            EXPECT_NEAR(Karte.Rechtswert, 10.25 + f.dr, 1e-9) << f.name;
            EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.5) << f.name;
        }
    }
}

TEST_F(KartenFormTest, WheelZoomsOneStepPerDirectionUntilTheLockEnds)
{
    erzeuge();
    rad(120);
    rad(120);
    rad(120);
    EXPECT_EQ(Karte.Masstab, 13); // one step for three fast notches
    EXPECT_TRUE(k().RollTimer->isActive());
    rad(-120);
    EXPECT_EQ(Karte.Masstab, 12); // the other direction at once
    rad(-120);
    EXPECT_EQ(Karte.Masstab, 12);
    k().RollTimerTimer();
    EXPECT_FALSE(k().RollTimer->isActive());
    rad(-120);
    EXPECT_EQ(Karte.Masstab, 11);
    // A mouse move also ends the lock.
    maus(QEvent::MouseMove, 300, 300);
    rad(-120);
    EXPECT_EQ(Karte.Masstab, 10);
}

// A pan or zoom shows its picture before the input's handler returns: one
// redraw, one paint of the map, and what the window shows of the map then is
// that redraw, pixel for pixel. Nothing paints the map again afterwards.
TEST_F(KartenFormTest, PanAndZoomShowTheirFullRedrawAtOnceWithOnePaint)
{
    // Each redraw gives a picture of its own: a block of its own colour
    // where the start's centre is now.
    int nummer = 0;
    testutil::ersatzebene("Seekarte", mapview::Platz::Grundflaechen, [&](Leinwand& c) {
        ++nummer;
        int32_t x, y;
        geotopixel(54.5, 10.25, x, y);
        c.brush().style = platform::BrushStyle::Solid;
        c.brush().color = platform::TColor(0x3A1F07u * nummer) & 0xFFFFFFu;
        c.rectangle(0, 0, 60, 60);
        c.rectangle(x - 30, y - 30, x + 30, y + 30);
    });
    erzeuge();
    PelagorForm->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    QWidget* bild = k().KartenImage;
    ASSERT_TRUE(bild->isVisible());
    struct Zaehler : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            n += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    bild->installEventFilter(&paints);
    int redraws = 0;
    mapview::abonniere<mapview::Meldung::Neugezeichnet>("test", [&] { ++redraws; });
    auto gezeigt = [&] {
        const QPoint ecke = bild->mapTo(PelagorForm, QPoint(0, 0));
        const QRect sichtbar = bild->visibleRegion().boundingRect();
        const QImage fenster = PelagorForm->windowHandle()->screen()->grabWindow(PelagorForm->winId()).toImage();
        return fenster.copy(sichtbar.translated(ecke)).convertToFormat(QImage::Format_RGB32);
    };
    auto karte = [&] { return k().KartenImage->Bild.copy(bild->visibleRegion().boundingRect()); };

    struct {
        const char* was;
        std::function<void()> eingabe;
    } const faelle[] = {
        {"Ctrl+End", [&] { taste(Qt::Key_End, Qt::ControlModifier); }},
        {"Ctrl+Home", [&] { taste(Qt::Key_Home, Qt::ControlModifier); }},
        {"wheel up", [&] { rad(120); }},
        {"wheel down", [&] { k().RollTimerTimer(); rad(-120); }},
        {"edge click", [&] { maus(QEvent::MouseMove, 796, 300); klick(796, 300); }},
        {"right click", [&] { klick(200, 150, Qt::RightButton); }},
    };
    for (const auto& f : faelle) {
        const QImage vorher = gezeigt();
        paints.n = redraws = 0;
        f.eingabe();
        EXPECT_EQ(redraws, 1) << f.was;
        EXPECT_EQ(paints.n, 1) << f.was;
        const QImage jetzt = gezeigt();
        EXPECT_NE(jetzt, vorher) << f.was;
        EXPECT_EQ(jetzt, karte()) << f.was;
        k().PopupMenu->hide();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(paints.n, 1) << f.was;
        EXPECT_EQ(redraws, 1) << f.was;
    }
    bild->removeEventFilter(&paints);
}

TEST_F(KartenFormTest, DroppedFilesKeepTheirWholePath)
{
    erzeuge();
    QStringList erhalten;
    int neu = 0;
    Dienste.adddateien = [&](const QStringList& l) { erhalten = l; };
    testutil::ersatzebene("Seekarte", mapview::Platz::Grundflaechen, [&](Leinwand&) { ++neu; });
    const QString lang = "/tmp/" + QString(300, 'a') + "/Ostsee Törn.gpx";
    QMimeData daten;
    daten.setUrls({QUrl::fromLocalFile(lang), QUrl("http://example.org/x.gpx"), QUrl::fromLocalFile("/tmp/b.kml")});
    k().dateienAbgelegt(mapview::abgelegtePfade(daten));
    EXPECT_EQ(erhalten, (QStringList{lang, "/tmp/b.kml"}));
    EXPECT_EQ(neu, 1); // redrawn afterwards
}

TEST_F(KartenFormTest, SettingsOfOneRunAreReadAtTheNextStart)
{
    erzeuge({});
    EXPECT_EQ(Karte.Masstab, 5);
    Karte.Masstab = 20;
    Karte.Hochwert = 47.25;
    Einst.Grad = 0;
    Einst.Udpport = 2947;
    saveeinstellungen();
    loescheFenster();
    setzestandardeinstellungen();

    neueFenster();
    erzeuge({});
    EXPECT_EQ(Karte.Masstab, 20);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 47.25);
    EXPECT_EQ(Einst.Grad, 0);
    EXPECT_EQ(Einst.Udpport, 2947);
}

} // namespace
