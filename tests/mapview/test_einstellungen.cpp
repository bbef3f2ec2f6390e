// Settings: defaults, read rule with clamps, write-back and window clamps.
#include "coords/einheiten.h"
#include "tests/common/testutil.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/schiffzustand.h"
#include "platform/einstellungen.h"
#include "platform/ordner.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QWidget>
#include <QScreen>
#include <QGuiApplication>

namespace {

// Each test gets its own temporary folder for the INI file. SetUp sets up the folders and
// defaults, and TearDown resets the defaults so the global settings do not leak into other tests.
struct EinstellungenTest : ::testing::Test {
    QTemporaryDir dir;
    QString datei() const { return dir.filePath("Pelagor.ini"); }
    void SetUp() override
    {
        platform::initOrdner();
        setzestandardeinstellungen();
    }
    void TearDown() override { setzestandardeinstellungen(); }
    // Writes a raw string straight through QSettings, bypassing the program's writer, so reading
    // can be tested on any text.
    void schreibeRoh(const QString& name, const QString& wert)
    {
        QSettings s(datei(), QSettings::IniFormat);
        s.setValue(name, wert);
        // Flushes to disk before a separate reader opens the same file.
        s.sync();
    }
    void lade()
    {
        platform::Einstellungen reg(datei());
        ladeeinstellungen(reg);
    }
};

TEST_F(EinstellungenTest, MissingFileKeepsEveryDefault)
{
    lade();
    EXPECT_EQ(Karte.Masstab, 5);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.0833333);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, 12.0833333);
    EXPECT_EQ(Karte.Projektion, 0);
    EXPECT_EQ(Einst.Com, 0);
    EXPECT_EQ(Einst.Udpport, 10110);
    EXPECT_EQ(Einst.Baud, 4800u);
    EXPECT_EQ(Einst.PfGeschw, 3);
    EXPECT_EQ(Einst.S57Cat, 1);
    EXPECT_EQ(Einst.GrSymbole, 1);
    EXPECT_EQ(Einst.Grad, 1);
    EXPECT_EQ(Einst.Utmgrid, 0);
    EXPECT_DOUBLE_EQ(Einst.Updatecount, 1.0);
    EXPECT_DOUBLE_EQ(Einst.Hochwertzi, 54.2);
    EXPECT_EQ(Farben.ClRoute, platform::clGreen);
    EXPECT_EQ(Farben.ClEditRoute, platform::clNavy);
    EXPECT_TRUE(Einst.Projekt.endsWith("/Pelagor/Pelagor.txt")) << Einst.Projekt.toStdString();
    EXPECT_TRUE(Einst.Editroute.endsWith("RXXXXX.gpx"));
    EXPECT_EQ(Einst.Haupt.Top, 2);
    EXPECT_EQ(Einst.Haupt.Width, 760);
    EXPECT_EQ(Ebenen.AisEin, 1);
    // The first OSM category starts off and the last (index 159) on.
    EXPECT_EQ(Ebenen.OsmKategorieAn[0], 0);
    EXPECT_EQ(Ebenen.OsmKategorieAn[159], 1);
}

TEST_F(EinstellungenTest, WrittenValuesReadBackExactly)
{
    // The non-ASCII path and the doubles one unit in the last place from round numbers (like
    // -3.0000000000000004) must survive bit for bit.
    Einst.Projekt = "/tmp/Ostsee ä.txt";
    Karte.Masstab = 17;
    Karte.Hochwert = 54.123456789012345;
    Karte.Rechtswert = -3.0000000000000004;
    Karte.Projektion = 2;
    Einst.GrSymbole = 0;
    Einst.Utmgrid = 1;
    Farben.ClGrad = 0x123456;
    Einst.Updatecount = 45678.25;
    Einst.Com = 101;
    Einst.ComGeraet = "/dev/pts/7";
    Einst.Udpport = 2000;
    Einst.PfGeschw = 12;
    Einst.Shiplng = 12.5;
    Einst.Navdat = "/tmp/nav.txt";
    Einheiten = 1;
    Schiff.Hochwertsh = -33.5;
    Einst.Zeitdifferenz = -5;
    {
        platform::Einstellungen reg(datei());
        schreibeeinstellungen(reg);
    }
    // Defaults are restored first, so each checked value must come from the file.
    setzestandardeinstellungen();
    lade();
    EXPECT_EQ(Einst.Projekt, "/tmp/Ostsee ä.txt");
    EXPECT_EQ(Karte.Masstab, 17);
    EXPECT_EQ(Karte.Hochwert, 54.123456789012345);
    EXPECT_EQ(Karte.Rechtswert, -3.0000000000000004);
    EXPECT_EQ(Karte.Projektion, 2);
    EXPECT_EQ(Einst.GrSymbole, 0);
    EXPECT_EQ(Einst.Utmgrid, 1);
    EXPECT_EQ(Farben.ClGrad, 0x123456u);
    EXPECT_EQ(Einst.Updatecount, 45678.25);
    EXPECT_EQ(Einst.Com, 101);
    EXPECT_EQ(Einst.ComGeraet, "/dev/pts/7");
    EXPECT_EQ(Einst.Udpport, 2000);
    EXPECT_EQ(Einst.PfGeschw, 12);
    EXPECT_EQ(Einst.Shiplng, 12.5);
    EXPECT_EQ(Einst.Navdat, "/tmp/nav.txt");
    EXPECT_EQ(Einheiten, 1);
    EXPECT_EQ(Schiff.Hochwertsh, -33.5);
    EXPECT_EQ(Einst.Zeitdifferenz, -5);

    // Stored as locale-free text: dates as ISO 8601, "Seegebiet" = "Projekt",
    // the video player's position is never written.
    QSettings s(datei(), QSettings::IniFormat);
    // The stamp is stored as ISO date-time text with milliseconds; its fraction .25 of a day
    // becomes 06:00.
    EXPECT_EQ(s.value("Updatecount").toString(), "2025-01-21T06:00:00.000");
    EXPECT_TRUE(QDateTime::fromString(s.value("Datum").toString(), Qt::ISODateWithMs).isValid());
    EXPECT_EQ(s.value("Seegebiet").toString(), s.value("Projekt").toString());
    EXPECT_TRUE(s.value("Hochwert").toString().startsWith("54.1234567890123"));
    // ClMStation is written although the test never set it: defaults are written too.
    EXPECT_FALSE(s.contains("ViTop"));
    EXPECT_TRUE(s.contains("ClMStation"));
}

TEST_F(EinstellungenTest, ChangeStampBeyondTheCalendarSurvives)
{
    // The stamp is a sum of file date-times: far beyond year 9999 for a few
    // hundred files; it must come back unchanged, not as a default.
    for (double stempel : {0.0, 1.0, 46000.123456789, 4.6e7 + 0.5}) {
        // Reset to -1 before reading, so a match can only come from the file.
        Einst.Updatecount = stempel;
        {
            platform::Einstellungen reg(datei());
            schreibeeinstellungen(reg);
        }
        Einst.Updatecount = -1;
        lade();
        EXPECT_EQ(Einst.Updatecount, stempel);
    }
}

TEST_F(EinstellungenTest, CorruptOrOutOfRangeValuesFallBack)
{
    struct Fall {
        const char* name;
        const char* wert;
        std::function<double()> lies;
        double erwartet;
    };
    // Examples: Masstab "99" clamps to 38 and "zwölf" falls back to 5; Rechtswert "370" becomes 10
    // (370 - 360); "54,5" with a comma is rejected; Shiplng 0.5 is raised to 2.
    const Fall faelle[] = {
        {"Masstab", "zwölf", [] { return Karte.Masstab; }, 5},
        {"Masstab", "99", [] { return Karte.Masstab; }, 38},
        {"Masstab", "-4", [] { return Karte.Masstab; }, 0},
        {"Projektion", "7", [] { return Karte.Projektion; }, 2},
        {"Com", "-3", [] { return Einst.Com; }, 0},
        {"Com", "5000", [] { return Einst.Com; }, 103},
        {"Udpport", "70000", [] { return Einst.Udpport; }, 65535},
        {"Udpport", "0", [] { return Einst.Udpport; }, 1},
        {"S57Cat", "9", [] { return Einst.S57Cat; }, 4},
        {"GMSUTM", "12", [] { return Einst.GMSUTM; }, 8},
        {"Linienweite", "0", [] { return Einst.Linienweite; }, 1},
        {"PfGeschw", "0", [] { return Einst.PfGeschw; }, 1},
        {"Savedepth", "-20", [] { return Einst.Savedepth; }, 0},
        {"Einheiten", "7", [] { return Einheiten; }, 1},
        {"Hochwert", "nan", [] { return Karte.Hochwert; }, 54.0833333},
        {"Hochwert", "1e308", [] { return Karte.Hochwert; }, 54.0833333},
        {"Hochwert", "54,5", [] { return Karte.Hochwert; }, 54.0833333},
        {"Rechtswert", "370", [] { return Karte.Rechtswert; }, 10},
        {"Rechtswert", "inf", [] { return Karte.Rechtswert; }, 12.0833333},
        {"GrSymbole", "vielleicht", [] { return Einst.GrSymbole; }, 1},
        {"GrSymbole", "0", [] { return Einst.GrSymbole; }, 0},
        {"Utmgrid", "5", [] { return Einst.Utmgrid; }, 1},
        {"ClGrad", "-1", [] { return Farben.ClGrad; }, platform::clGray},
        {"ClGrad", "rot", [] { return Farben.ClGrad; }, platform::clGray},
        {"Updatecount", "31.12.2024 10:00:00", [] { return Einst.Updatecount; }, 1.0},
        {"Baud", "-9600", [] { return Einst.Baud; }, 4800},
        {"Shiplng", "0.5", [] { return Einst.Shiplng; }, 2},
    };
    for (const Fall& f : faelle) {
        // Each case reads a fresh file holding only its own key, over freshly restored defaults.
        QFile::remove(datei());
        setzestandardeinstellungen();
        schreibeRoh(f.name, QString::fromUtf8(f.wert));
        lade();
        EXPECT_DOUBLE_EQ(f.lies(), f.erwartet) << f.name << "=" << f.wert;
    }
}

TEST(Fensterlagen, MainWindowAndToolWindowsAreClampedToTheScreens)
{
    const mapview::Bildschirm b{1920, 1080, 1};
    // Fields are Top, Left, Height, Width. On one 1920×1080 screen the main window gets Top 2,
    // Left 1880, Height 1047 and Width 1880.
    TFensterLage haupt{-500, 99999, 5000, 9000};
    mapview::klemmeHauptfenster(haupt, b);
    EXPECT_EQ(haupt.Top, 2);
    EXPECT_EQ(haupt.Left, 1880);
    EXPECT_EQ(haupt.Height, 1047);
    EXPECT_EQ(haupt.Width, 1880);

    TFensterLage bild{-1, -7, 5000, 700};
    // Other windows only have their corner moved: a negative top or left becomes 10, and the size
    // stays.
    mapview::klemmeFenster(bild, b);
    EXPECT_EQ(bild.Top, 10);
    EXPECT_EQ(bild.Left, 10);
    EXPECT_EQ(bild.Height, 5000); // sizes of the other windows stay
    TFensterLage weit{2000, 3000};
    // With two screens, Left 3000 is inside the doubled width and stays; Top 2000 is pulled to
    // 1047.
    mapview::klemmeFenster(weit, mapview::Bildschirm{1920, 1080, 2});
    EXPECT_EQ(weit.Top, 1047);
    EXPECT_EQ(weit.Left, 3000); // two monitors side by side
}

// A window's place is written and applied as the same rectangle (its own
// area), so it comes back exactly as it was, start after start; a maximised
// window comes back with its normal place; the title bar stays on the screen.
TEST(Fensterlagen, PlacesRoundTripWithoutCreepOrGrowth)
{
    QWidget fenster;
    fenster.setGeometry(60, 70, 500, 400);
    fenster.show();
    const QRect erst = fenster.geometry();
    // Five simulated starts, each reading the place from one window and applying it to a new one.
    // Any offset, such as a frame, would build up and show as a changed geometry.
    for (int start = 0; start < 5; ++start) {
        TFensterLage l;
        mapview::nimmVon(&fenster, l);
        QWidget neu;
        mapview::wendeAn(&neu, l, true);
        neu.show();
        EXPECT_EQ(neu.geometry(), erst) << "start " << start;
        fenster.setGeometry(neu.geometry());
    }
    // The design place (top 2) and a place above the screen: the title bar stays on it.
    QWidget oben;
    // The window's top ends at least 30 px below the top of the available area, and its width is
    // kept up to the screen width.
    mapview::wendeAn(&oben, TFensterLage{2, 2, 550, 760}, true);
    const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(oben.geometry().top(), frei.top() + 30);
    EXPECT_EQ(oben.geometry().width(), std::min(760, frei.width()));
    // Nothing stored: the window is left where the window manager puts it.
    QWidget frisch;
    frisch.resize(300, 200);
    mapview::wendeAn(&frisch, TFensterLage{}, true);
    // An empty place leaves the window unpositioned, so Qt never marks it as moved.
    EXPECT_FALSE(frisch.testAttribute(Qt::WA_Moved));
}

TEST_F(EinstellungenTest, OrderlyEndWritesTheUserSettingsFile)
{
    // Saving must stop navigation exactly once; the counter checks this.
    int gestoppt = 0;
    auto alt = Dienste.stopnavigation;
    Dienste.stopnavigation = [&] { ++gestoppt; };
    Karte.Masstab = 21;
    Einst.Udpport = 4001;
    // Success is an empty message. The file written is the default user settings file, removed at
    // the end of the test.
    EXPECT_EQ(saveeinstellungen(), QString());
    Dienste.stopnavigation = alt;
    EXPECT_EQ(gestoppt, 1);

    setzestandardeinstellungen();
    platform::Einstellungen reg;
    EXPECT_TRUE(QFile::exists(reg.fileName()));
    ladeeinstellungen(reg);
    EXPECT_EQ(Karte.Masstab, 21);
    EXPECT_EQ(Einst.Udpport, 4001);
    QFile::remove(reg.fileName());
}


TEST_F(EinstellungenTest, OrderlyEndOnAFullDiskSaysSoAndKeepsTheOldFile)
{
    Karte.Masstab = 21;
    ASSERT_EQ(saveeinstellungen(), QString());
    // A default-constructed store names the user settings file.
    const QString datei = platform::Einstellungen().fileName();
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray vorher = f.readAll();
    f.close();

    // the disk fills in the middle of the new file, or before any of it
    for (const qint64 platz : {vorher.size() / 2, qint64(1)}) {
        Karte.Masstab = 22;
        QString meldung;
        {
            // The write limit lasts only inside this scope, so the file is reread without it.
            testutil::Dateigrenze voll(platz);
            meldung = saveeinstellungen();
        }
        EXPECT_TRUE(meldung.contains(QString::fromUtf8("Einstellungen konnten nicht gespeichert werden")))
            << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QDir::toNativeSeparators(datei))) << meldung.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), vorher) << platz;
        f.close();
        // and nothing besides it
        EXPECT_EQ(QDir(QFileInfo(datei).path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
                  QFileInfo(datei).fileName().toStdString())
            << platz;
    }
    QFile::remove(datei);
}

} // namespace
