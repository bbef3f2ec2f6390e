// The ENC object information window: picking drawn objects lists their
// classes and attribute lines, marks the pixel and puts the map back.
#include "../encdraw/encbild.h"

#include "enc/ecdisaform.h"
#include "enc/encattributkatalog.h"
#include "enc/encimport.h"
#include "mapview/dienste.h"
#include "tests/common/testutil.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace encbild;

namespace {

// The same cell name is used for the catalogue entry and for the folder of its point file.
const QByteArray Zelle = "XX3PUNKT";

QStringList zeilen(const QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

class EncInfo : public EncBildTest {
protected:
    void SetUp() override
    {
        EncBildTest::SetUp();
        // One catalogue cell covering a small box around the origin, so each test only needs to
        // write the cell's point file.
        schreibe("Catalog.dat", katalogsatz(Zelle, -0.05, -0.1, 0.05, 0.1));
        // The mark is drawn into the fixture's picture, so tests can compare it pixel by pixel.
        Dienste.markenBild = [this] { return &bild; };
        // The window is global and created once. TearDown hides it and calls encres, so every test
        // starts with no mark on the picture.
        if (!EcdisaForm) EcdisaForm = new TEcdisaForm;
    }
    void TearDown() override
    {
        EcdisaForm->hide();
        encres();
    }
    // Turns picture pixels into offsets from the centre of an 800 by 600 picture; an(400, 300) is
    // the centre itself.
    static Punkt an(int x, int y) { return bei(x - 400, y - 300); }
    static TEncPunktSatz attr(int32_t code, const QByteArray& t) { return TEncPunktSatz::mitText(code, t); }
    void zeichne(const std::vector<TEncPunktSatz>& s)
    {
        // Writes the point file, rebuilds the cell list and draws the points, in that order.
        // encgetidx can only find objects that have been drawn.
        schreibe(Zelle + "/Punkte.dat", punkte(s));
        encmakecat();
        encdrawpunkte(c, 0, 3);
    }
};

TEST_F(EncInfo, ChainedObjectsListClassesAndAttributeTexts)
{
    // Attribute records come before the object they belong to. Two objects share one pixel: a buoy
    // of class 17 and a light of class 75. The expected list shows the light's lines first, then
    // the buoy's.
    zeichne({attr(204, "2"), attr(275, "3,4"), attr(899, "Some name"), objekt(17, an(100, 100)),
             attr(275, "1"), attr(307, "2"), attr(342, "5"), attr(888, "0.5"), objekt(75, an(100, 100))});
    // These start away from the object; encanzeige overwrites them with the pixel of the object it
    // reads.
    int32_t x = 101, y = 102;
    const int32_t n = encgetidx(100, 100);
    ASSERT_GT(n, 0);
    encanzeige(n, x, y);

    EXPECT_TRUE(EcdisaForm->isVisible());
    EXPECT_EQ(EcdisaForm->windowTitle(), "ENC - Objekt");
    EXPECT_EQ(EcdisaForm->TypxLabel->text(), "  Light  Buoy, lateral");
    EXPECT_EQ(zeilen(EcdisaForm->InfoListBox),
              QStringList({"Colour : white", "Light characteristic : flashing", "Signal period : 5 s",
                           "Vertical datum shift parameter : 0.5 m", "Buoy shape : can (cylindrical)",
                           "Colour : red,green", "499   : Some name"}))
        << zeilen(EcdisaForm->InfoListBox).join("|").toStdString();
    // the pixel of the last object listed (the buoy), as the view places it
    EXPECT_EQ(QPoint(x, y), pixel(an(100, 100).lat, an(100, 100).lon));
    EXPECT_TRUE(EcdisaForm->TempListBox->count() == 0);
    EXPECT_FALSE(EcdisaForm->UTMxLabel->isVisible());
    // With the UTM label hidden, the attribute box sits at y 112.
    EXPECT_EQ(EcdisaForm->AttributeGroupBox->y(), 112);
}

TEST_F(EncInfo, SecondObjectOfANamedClassGetsASeparator)
{
    // Two objects of the same class at one pixel: the class is named once in the label, and a
    // separator line stands between their attributes.
    zeichne({attr(204, "1"), objekt(17, an(100, 100)), attr(204, "4"), objekt(17, an(100, 100))});
    int32_t x = 0, y = 0;
    encanzeige(encgetidx(100, 100), x, y);
    EXPECT_EQ(EcdisaForm->TypxLabel->text(), "  Buoy, lateral");
    EXPECT_EQ(zeilen(EcdisaForm->InfoListBox),
              QStringList({"Buoy shape : pillar", "  --  Buoy, lateral  --", "Buoy shape : conical (nun, ogival)"}));
}

TEST_F(EncInfo, MarkIsDrawnAndPutBackExactly)
{
    zeichne({objekt(17, an(100, 100))});
    const QImage vorher = bild;
    int32_t x = 0, y = 0;
    encanzeige(encgetidx(100, 100), x, y);
    // EncMarke holds the top-left corner of the area saved under the mark, 12 pixels up and left
    // of the object pixel.
    EXPECT_EQ(EcdisaForm->EncMarke, QPoint(x - 12, y - 12));
    const platform::TColor rot = Farben.ClMStation;
    EXPECT_EQ(px(x, y), rot);
    EXPECT_EQ(px(x - 9, y), rot); // left edge of the circle
    EXPECT_EQ(px(x + 9, y), rot); // right edge (the box ends at x + 10)
    // The red circle spans x - 9 to x + 9; x + 10 is already outside it.
    EXPECT_NE(px(x + 10, y), rot);
    EXPECT_NE(bild, vorher);

    // encres writes the saved pixels back and resets EncMarke to (-99, -99), so a repeat call has
    // nothing left to restore.
    encres();
    EXPECT_EQ(bild, vorher);
    EXPECT_EQ(EcdisaForm->EncMarke, QPoint(-99, -99));
    encres(); // a second call changes nothing
    EXPECT_EQ(bild, vorher);

    // hiding the window removes the mark too; a new listing replaces the old mark
    encanzeige(encgetidx(100, 100), x, y);
    // A second listing before the first mark is removed must not save the first mark as
    // background. Otherwise hiding would leave a mark behind.
    encanzeige(encgetidx(100, 100), x, y);
    EcdisaForm->hide();
    EXPECT_EQ(bild, vorher);
}

// Whichever way the window goes (Esc, its close box, hidden by the program),
// the map is shown again with the mark put back, not only at its next redraw.
TEST_F(EncInfo, MapIsShownAgainWhenTheWindowGoes)
{
    zeichne({objekt(17, an(100, 100))});
    const QImage vorher = bild;
    // Dienste is shared, so the original callback is saved here and put back at the end.
    const std::function<void()> alt = Dienste.markenBildZeigen;
    std::vector<bool> gezeigt; // for each showing: the picture without the mark?
    // Each time the map is shown, records whether the picture is already free of the mark.
    Dienste.markenBildZeigen = [&] { gezeigt.push_back(bild == vorher); };
    const std::function<void()> wege[] = {
        [] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(EcdisaForm, &esc);
        },
        [] { EcdisaForm->close(); },
        [] { EcdisaForm->hide(); },
    };
    int weg = 0;
    for (const auto& geh : wege) {
        int32_t x = 0, y = 0;
        gezeigt.clear();
        encanzeige(encgetidx(100, 100), x, y);
        ASSERT_TRUE(EcdisaForm->isVisible());
        EXPECT_EQ(gezeigt, std::vector<bool>{false}) << weg; // the mark appears at once
        geh();
        EXPECT_FALSE(EcdisaForm->isVisible()) << weg;
        // Exactly two showings: one with the mark when listing, and one without it once the window
        // goes.
        EXPECT_EQ(gezeigt, (std::vector<bool>{false, true})) << weg;
        ++weg;
    }
    Dienste.markenBildZeigen = alt;
}

TEST_F(EncInfo, MarkAtThePictureEdgeRestoresThePicture)
{
    // At pixel (2, 3) the area saved under the mark reaches beyond the top and left edges, yet
    // restoring it must still give back the exact picture.
    zeichne({objekt(17, an(2, 3))});
    const QImage vorher = bild;
    int32_t x = 0, y = 0;
    encanzeige(encgetidx(2, 3), x, y);
    encres();
    EXPECT_EQ(bild, vorher);
}

TEST_F(EncInfo, BadIndicesAndMissingFilesListNothing)
{
    zeichne({objekt(17, an(100, 100))});
    const QImage vorher = bild;
    // A negative index, one too large, and 300, which encgetidx did not return: each clears the
    // window, leaves x and y untouched and draws no mark.
    for (int32_t i : {-5, 70000, 300}) {
        int32_t x = 50, y = 60;
        encanzeige(i, x, y);
        EXPECT_EQ(EcdisaForm->InfoListBox->count(), 0) << i;
        EXPECT_EQ(EcdisaForm->TypxLabel->text(), QString()) << i;
        EXPECT_EQ(QPoint(x, y), QPoint(50, 60)) << i; // no object record read
        encres();
        EXPECT_EQ(bild, vorher) << i;
    }
    // the cell's file vanished after drawing
    const int32_t n = encgetidx(100, 100);
    // The index still points into the point file, which is now gone, so nothing can be read.
    QFile::remove(cache + Zelle + "/Punkte.dat");
    int32_t x = 7, y = 8;
    encanzeige(n, x, y);
    EXPECT_EQ(EcdisaForm->InfoListBox->count(), 0);
    EXPECT_EQ(QPoint(x, y), QPoint(7, 8));
}

TEST_F(EncInfo, LongFileNamesJoinAndShowTheTextButton)
{
    const QByteArray name = "A_very_long_text_file_name_that_continues.txt";
    schreibe(name, "Line one\r\nLine two\r\n");
    // The file name is split after 27 characters over codes 358 and 158 and joined again into
    // EncTextDatei under the cache folder. The continuation line is indented by 19 spaces.
    zeichne({attr(358, name.left(27)), attr(158, name.mid(27)), attr(99, "more"), objekt(17, an(100, 100))});
    int32_t x = 0, y = 0;
    encanzeige(encgetidx(100, 100), x, y);
    EXPECT_EQ(EcdisaForm->EncTextDatei, cache + QString::fromLatin1(name));
    EXPECT_TRUE(EcdisaForm->TextButton->isVisibleTo(EcdisaForm));
    EXPECT_FALSE(EcdisaForm->BildButton->isVisibleTo(EcdisaForm));
    const QStringList z = zeilen(EcdisaForm->InfoListBox);
    ASSERT_EQ(z.size(), 3);
    EXPECT_EQ(z[1], QString(19, ' ') + QString::fromLatin1(name.mid(27)));
}

// A GDAL-written cell (tests/data/enc): its buoy and light as the window lists them.
TEST_F(EncInfo, GdalWrittenCellBuoyAndLight)
{
    // The cell is imported from the fixture before any view is set.
    ASSERT_TRUE(encload(testutil::fixture("enc/GB4GDAL1.000")));
    bild = QImage(1000, 800, QImage::Format_RGB32);
    bild.fill(Qt::white);
    struct Fall {
        double lat, lon;
        const char* klasse;
        QStringList zeilen;
    } faelle[] = {
        {54.400001, 10.2, "Buoy, lateral",
         {"Buoy shape : can (cylindrical)", "Category of lateral mark : port-hand lateral mark", "Colour : green",
          "Object name : Fixture Buoy 3"}},
        {54.345679, 10.123457, "Light", {"Colour : red", "Light characteristic : flashing", "Object name : Fixture Light"}},
    };
    for (const Fall& f : faelle) {
        // Each case centres a 1000 by 800 view on its object and rebuilds the list and point
        // entries, so the object lies at a known pixel.
        ansicht(f.lat, f.lon, 22, 1000, 800);
        Karte.Projektion = 0;
        setprojektion();
        encmakecat();
        encpunkteeintrag(c, 3);
        const QPoint p = pixel(f.lat, f.lon);
        const int32_t n = encgetidx(p.x(), p.y());
        ASSERT_GT(n, 0) << f.klasse;
        int32_t x = 0, y = 0;
        encanzeige(n, x, y);
        EXPECT_EQ(QPoint(x, y), p) << f.klasse;
        EXPECT_TRUE(EcdisaForm->TypxLabel->text().contains(f.klasse)) << EcdisaForm->TypxLabel->text().toStdString();
        const QStringList z = zeilen(EcdisaForm->InfoListBox);
        for (const QString& erwartet : f.zeilen) EXPECT_TRUE(z.contains(erwartet)) << z.join("|").toStdString();
        // No "unknow" line means every attribute value of the cell has a text.
        EXPECT_TRUE(z.filter("unknow").isEmpty()) << z.join("|").toStdString();
    }
}

// Each field yields its leading integer and the four results are always written. Reading stops at
// the first empty field: "7,,9" gives 7, 0, 0, 0, and ",5" gives all zeros. "$1F" is read as
// hexadecimal 31.
TEST(EncZahlen, LeadingIntegersOfCommaFields)
{
    struct Fall {
        const char* text;
        int32_t z[4];
    } faelle[] = {
        {"3,4", {3, 4, 0, 0}}, {",5", {0, 0, 0, 0}},   {"12.5", {12, 0, 0, 0}}, {"", {0, 0, 0, 0}},
        {"1,2,3,4,5", {1, 2, 3, 4}}, {"7,,9", {7, 0, 0, 0}}, {" -3,abc", {-3, 0, 0, 0}}, {"$1F", {31, 0, 0, 0}},
    };
    for (const Fall& f : faelle) {
        int32_t z[4] = {9, 9, 9, 9};
        enc::leseZahlen(QString::fromLatin1(f.text), z);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(z[i], f.z[i]) << f.text << " field " << i;
    }
}

// The first value of a coded attribute picks the text; a value without an entry in the catalogue
// shows "unknow".
TEST(EncAttributzeile, RulesByAttributeCode)
{
    struct Fall {
        int32_t c;
        const char* t;
        int32_t z1, z2;
        const char* zeile;
    } faelle[] = {
        {4, "3", 3, 0, "Buoy shape : spherical"},
        {4, "9", 9, 0, "Buoy shape : unknow"},
        {4, "602", 602, 0, "Buoy shape : Multiple"},
        {4, "1,602", 1, 602, "Buoy shape : conical (nun, ogival)"}, // special texts only for the first value
        {13, "1,2", 1, 2, "Category of cardinal mark : north cardinal mark"}, // shows one value
        {11, "501,1", 501, 1, "Category of cable : data transmission,power line"},
        {84, "2.5", 2, 0, "Current velocity : 2.5 kn"},
        {117, "361", 361, 0, "Orientation : unknow"},
        {117, "45", 45, 0, "Orientation : 45 \u00B0"},
        {216, "-5", -5, 0, "Gmtdif : GMT -5 h"},
        {216, "2", 2, 0, "Gmtdif : GMT +2 h"},
        {216, "0", 0, 0, "Gmtdif : GMT"},
        {116, "Annapolis", 0, 0, "Object name : Annapolis"},
    };
    for (const Fall& f : faelle) {
        QString bild, text;
        EXPECT_EQ(encattributzeile(f.c, QString::fromLatin1(f.t), f.z1, f.z2, 0, 0, bild, text),
                  QString::fromUtf8(f.zeile))
            << f.c << " " << f.t;
    }
    QString bild = "x", text = "y";
    // Code 120 puts its text into the picture name and leaves the text-file name as it was.
    encattributzeile(120, "pic.jpg", 0, 0, 0, 0, bild, text);
    EXPECT_EQ(bild, "pic.jpg");
    EXPECT_EQ(text, "y");
}

TEST(EncAmlzeile, RulesByRecordCode)
{
    struct Fall {
        int32_t c;
        const char* t;
        const char* zeile;
    } faelle[] = {
        {489, "502,503", "Breaker type : Plunging,Surging"},
        {489, "502,503,501", "Breaker type : Plunging,Surging"}, // shows the first two only
        {489, "502,701", "Breaker type : Plunging"},              // no special text behind a comma
        {489, "601", "Breaker type : Unknown"},
        {489, "704", "Breaker type : Other"},
        {489, "", "Breaker type : unknow"},
        {489, ",502", "Breaker type : unknow"},
        {489, "509,502", "Breaker type : unknow,Plunging"},
        {543, "601", "Lay platform : unknow"}, // no special texts
        {543, "502", "Lay platform : Aircraft"},
        {607, "601,601", "Type of wreck : unknown,unknown"},
        {607, "602", "Type of wreck : Multiple"},
        {549, "505", "Magnetic anomaly detector (MAD) signature : 0: No data available"},
        {554, "501", "Milec density : 0: No data available"},
        {591, "503", "Status of small bottom object : Classified (NON-MILCO)"},
        {718, "503", "Status of Small Bottom Object : Classified (NON-MILCO)"},
        {642, "503", "Self protection (surface) : Good"},
        {491, "501,502,503,504,505", "Burial mechanism : Impact,Scour,Liquefaction,Sandwave migration"},
        {716, "514", "Ice coverage type : Level ice"},
        {520, "120,45", "Debris field : 120 m, 45 \u00B0"},
        {520, "120", "Debris field :  m, 120 \u00B0"},
        {598, "202607141530", "Survey date and time : 20260714 1530"},
        {598, "1530", "Survey date and time : 1530 "},
        {486, "12.5", "Beam of vessel : 12.5 m"},
        {490, "1800", "Density : 1800 kg/m"},
        {533, "3", "Foliar index : 3 cm\u00B2"},
        {484, "19990101", "Abandonment date : 19990101"},
        {498, "3", "498  Category of bedrock : 3"},
        {481, "x", "481   : x"},
        {666, "y", "666  Caveat  : y"},
    };
    for (const Fall& f : faelle) {
        const QString t = QString::fromLatin1(f.t);
        int32_t z[4];
        // The numbers are taken from the text with leseZahlen, as the window does before calling
        // encamlzeile.
        enc::leseZahlen(t, z);
        EXPECT_EQ(encamlzeile(f.c, t, z[0], z[1], z[2], z[3]), QString::fromUtf8(f.zeile)) << f.c << " " << f.t;
    }
    // the catalogue region of the AML and ice texts, first and last
    EXPECT_STREQ(enc::katalogEintrag(234), "Abandonment date");
    EXPECT_STREQ(enc::katalogEintrag(472), "Object Shape");
    EXPECT_STREQ(enc::katalogEintrag(467), "");
    EXPECT_STREQ(enc::katalogEintrag(1578), "Spilling");
    EXPECT_STREQ(enc::katalogEintrag(1780), "0: No data available");
    EXPECT_STREQ(enc::katalogEintrag(2314), "Level ice");
    EXPECT_STREQ(enc::katalogEintrag(2315), "complete");
    // every code has a line, beginning with a name or the code
    for (int32_t c = 481; c <= 729; ++c) EXPECT_FALSE(encamlzeile(c, "1", 1, 0, 0, 0).isEmpty()) << c;
}

TEST_F(EncInfo, AmlRecordsAreDecodedInTheWindow)
{
    // An object of class 20493 at pixel (300, 200), preceded by two AML attribute records.
    auto o = objekt(20493, an(300, 200));
    zeichne({attr(489, "502,503"), attr(520, "120,45"), o});
    int32_t x = 300, y = 200;
    const int32_t n = encgetidx(300, 200);
    ASSERT_GT(n, 0);
    encanzeige(n, x, y);
    const QStringList z = zeilen(EcdisaForm->InfoListBox);
    EXPECT_TRUE(z.contains("Breaker type : Plunging,Surging")) << z.join('|').toStdString();
    EXPECT_TRUE(z.contains(QString::fromUtf8("Debris field : 120 m, 45 \u00B0"))) << z.join('|').toStdString();
}

TEST_F(EncInfo, LayoutGrowsWithTheWindowAndAnUnreadableTextIsReported)
{
    TEcdisaForm& f = *EcdisaForm;
    EXPECT_EQ(f.TypGroupBox->title(), "Object");
    EXPECT_EQ(f.TypxLabel->parentWidget(), f.TypGroupBox);
    EXPECT_EQ(f.PositionGroupBox->geometry().topLeft(), QPoint(8, 48));
    f.show();
    // The window is resized by 200 in each direction. The attribute box keeps its corner and grows
    // by the same amounts, the type box keeps a margin of 8 on each side, and the position box
    // keeps its width.
    f.resize(384, 262);
    const QRect vorher = f.AttributeGroupBox->geometry();
    f.resize(584, 462);
    const QRect nachher = f.AttributeGroupBox->geometry();
    EXPECT_EQ(nachher.topLeft(), vorher.topLeft());
    EXPECT_EQ(nachher.width(), vorher.width() + 200);
    EXPECT_EQ(nachher.height(), vorher.height() + 200);
    EXPECT_EQ(f.TypGroupBox->width(), 584 - 16);
    EXPECT_EQ(f.PositionGroupBox->width(), 201); // anchored left and top only

    QStringList gemeldet;
    // Messages are collected here instead of being shown in a dialog.
    f.meldung = [&](const QString& t) { gemeldet << t; };
    f.EncTextDatei = tmp.path() + "/fehlt.txt";
    f.TextMemo->hide();
    // A missing text file gives one message naming the file and leaves the memo hidden.
    f.TextButtonClick();
    ASSERT_EQ(gemeldet.size(), 1);
    EXPECT_TRUE(gemeldet.front().contains("fehlt.txt"));
    EXPECT_TRUE(f.TextMemo->isHidden());
    // The window is shared, so its size is put back for later tests that check its layout.
    f.resize(384, 262);
}

// The NOAA cell near Annapolis: a picked buoy of the real chart.
class EncInfoZelle : public EncInfo {
protected:
    // The cell is converted once for the whole suite into its own temporary cache and deleted
    // after the last test.
    static QTemporaryDir* ordner;
    static constexpr const char* Zellpfad = encbild::Testzelle;
    static void SetUpTestSuite()
    {
        ordner = encbild::konvertiereInNeuenCache(testutil::testdata(Zellpfad));
    }
    static void TearDownTestSuite()
    {
        delete ordner;
        ordner = nullptr;
    }
};
QTemporaryDir* EncInfoZelle::ordner = nullptr;

TEST_F(EncInfoZelle, PickedBuoyShowsShapeAndColour)
{
    REQUIRE_TESTDATA(Zellpfad);
    // The ENC folder is pointed at the converted data before the catalogue is built.
    platform::ordner().EncOrdner = ordner->path() + "/Enc_data/";
    bild = QImage(1000, 800, QImage::Format_RGB32);
    bild.fill(Qt::white);
    ansicht(38.98, -76.45, 22, 1000, 800);
    Karte.Projektion = 0;
    setprojektion();
    encmakecat();
    encpunkteeintrag(c, 3);
    bool gefunden = false;
    // Scans every second pixel and stops at the first buoy that the window itself names as one.
    for (int y = 0; y < 800 && !gefunden; y += 2)
        for (int x = 0; x < 1000 && !gefunden; x += 2) {
            const int32_t n = encgetidx(x, y);
            // Pixels without an object, or whose hint names something other than a buoy, are
            // passed over without opening the window.
            if (!n || !encgethint(x, y).startsWith("Buoy")) continue;
            int32_t px = x, py = y;
            encanzeige(n, px, py);
            const QStringList z = zeilen(EcdisaForm->InfoListBox);
            if (!EcdisaForm->TypxLabel->text().contains("Buoy")) continue;
            gefunden = true;
            EXPECT_TRUE(z.filter(QRegularExpression("^Buoy shape : [a-z]")).size() >= 1) << z.join("|").toStdString();
            EXPECT_TRUE(z.filter(QRegularExpression("^Colour : (red|green|yellow|black|white)")).size() >= 1)
                << z.join("|").toStdString();
            EXPECT_FALSE(z.filter("unknow").size() == z.size());
            // The returned pixel must lie within 8 pixels of the picked one.
            EXPECT_LE(std::abs(px - x), 8);
            EXPECT_LE(std::abs(py - y), 8);
        }
    EXPECT_TRUE(gefunden);
}

} // namespace
