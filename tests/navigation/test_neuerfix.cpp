// What a new fix causes on the navigation timer: handling at most once per
// GPS second, the course window, the distance alarm, waypoint stepping,
// follow modes and the GPX points.
#include "navtest.h"
#include "tests/common/kartenfenster.h"

#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/meldungen.h"
#include "mapview/objektregister.h"
#include "navigation/ais.h"
#include "navigation/eigenschiff.h"
#include "navigation/gpxspur.h"
#include "navigation/kursform.h"
#include "navigation/navanzeige.h"
#include "navigation/navtexte.h"
#include "navigation/neuerfix.h"
#include "navigation/quellen.h"
#include "platform/ordner.h"
#include "platform/ressourcen.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <gtest/gtest.h>
#include <cmath>
#include <optional>

namespace {

constexpr double Grad = M_PI / 180.0;

class NeuerFix : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::initOrdner();
        Einst = TEinstellungen{};
        navtest::schiffZuruecksetzen();
        Schiff.LetzteSekunde = 99;
        Schiff.ZielEntfernung = 0;
        Karte = TKartenZustand{};
        Karte.Hochwert = 54;
        Karte.Rechtswert = 10;
        Karte.Masstab = 12;
        Karte.KartenXMax = 800;
        Karte.KartenYMax = 600;
        Karte.KartenMitteX = 400;
        Karte.KartenMitteY = 300;
        setprojektion();
        spurLeeren();
        beeps = 0;
        navigation::signaltonfunktion() = [this] { ++beeps; };
        gesichert = Dienste; // the course window enters itself into the service table
        form = new TKursForm;
        form->show();
        navigation::vergissControls();
    }
    void TearDown() override
    {
        delete form;
        Dienste = gesichert;
        navigation::vergissControls();
        navigation::signaltonfunktion() = nullptr;
    }
    template <class T>
    T* ctl(const char* name) { return form->findChild<T*>(name); }

    // A fix as the parser leaves it.
    static void fix(double lat, double lon, double kursGrad, double kn, int sekunde)
    {
        Schiff.Hochwertsh = lat;
        Schiff.Rechtswertsh = lon;
        Schiff.SchiffKurs = kursGrad * Grad;
        Schiff.SchiffGeschw = kn;
        Schiff.GpsStunde = 12;
        Schiff.GpsMinute = 0;
        Schiff.GpsSekunde = int16_t(sekunde);
        Schiff.PositionFrische = 100;
        Schiff.NeuePosition = true;
    }
    static void ziel(double lat, double lon)
    {
        Einst.Hochwertzi = lat;
        Einst.Rechtswertzi = lon;
    }

    // Handles the fix and tells where the follow mode put the map: nothing
    // when its centre stayed, else the new centre as a pixel of the map
    // before the move, counted from the ship.
    std::optional<QPoint> folge()
    {
        const double h = Karte.Hochwert, r = Karte.Rechtswert;
        int32_t sx = 0, sy = 0;
        geotopixel(Schiff.Hochwertsh, Schiff.Rechtswertsh, sx, sy);
        updateposition();
        if (Karte.Hochwert == h && Karte.Rechtswert == r)
            return std::nullopt;
        const TKartenZustand nachher = Karte;
        Karte.Hochwert = h;
        Karte.Rechtswert = r;
        setprojektion();
        int32_t mx = 0, my = 0;
        geotopixel(nachher.Hochwert, nachher.Rechtswert, mx, my);
        Karte = nachher;
        setprojektion();
        return QPoint(mx - sx, my - sy);
    }

    TKursForm* form = nullptr;
    int beeps = 0;
    TDienste gesichert;
};

// Where the follow modes put the centre of the 800 x 600 map, from the ship:
// on it, so that the ship lies 50 px above the bottom edge, or 50 px right
// of the left edge.
const QPoint ImMittelpunkt(0, 0), UntenMitte(0, -250), LinksMitte(350, 0);

TEST_F(NeuerFix, AtMostOneFixPerGpsSecond)
{
    fix(54, 10, 0, 0, 5);
    navigation::navTick(nullptr);
    EXPECT_FALSE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.LetzteSekunde, 5);
    EXPECT_EQ(SpurPos, 1); // the symbol was drawn once

    fix(54.001, 10, 0, 0, 5); // same second: waits
    navigation::navTick(nullptr);
    EXPECT_TRUE(Schiff.NeuePosition);
    EXPECT_EQ(SpurPos, 1);
    EXPECT_EQ(ctl<QLabel>("ZeitLabel")->text(), "12:00:05 Z");

    fix(54.002, 10, 0, 0, 6); // the next second is handled with its own values
    navigation::navTick(nullptr);
    EXPECT_FALSE(Schiff.NeuePosition);
    EXPECT_EQ(SpurPos, 2);
    EXPECT_EQ(SpurPuffer[1].Breite, 54.002);
    EXPECT_EQ(ctl<QLabel>("ZeitLabel")->text(), "12:00:06 Z");

    // The same position again: panels updated, no symbol drawn.
    fix(54.002, 10, 0, 0, 7);
    navigation::navTick(nullptr);
    EXPECT_EQ(SpurPos, 2);
    EXPECT_EQ(ctl<QLabel>("ZeitLabel")->text(), "12:00:07 Z");
    EXPECT_EQ(Schiff.PositionFrische, 99); // one tick since the fix
}

TEST_F(NeuerFix, TimeToTargetDeviationAndAlarm)
{
    ziel(54.5, 10); // due north
    ctl<QCheckBox>("AlarmCheckBox")->setChecked(true);
    ctl<QLineEdit>("AlarmMaskEdit")->setText("0.5 sm");

    // First fix after start: the distance of the previous fix is 0, no time.
    fix(54, 10, 2, 5, 1);
    updateposition();
    EXPECT_EQ(ctl<QLabel>("ZielZeitLabel")->text(), "xx:xx:xx s");
    EXPECT_NEAR(Schiff.ZielEntfernung, 30, 0.2);

    // Approaching at 5 kn, course 2° against bearing 0° (358° vs 2° below).
    fix(54.1, 10, 2, 5, 2);
    updateposition();
    EXPECT_NE(ctl<QLabel>("ZielZeitLabel")->text(), "xx:xx:xx s");
    EXPECT_EQ(ctl<QSlider>("TrackBar")->value(), 2);
    EXPECT_EQ(ctl<QLineEdit>("PfeilEdit")->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(beeps, 0);

    // Inside the alarm distance: one beep per handled fix.
    auto alarmSichtbar = [this] {
        QCheckBox* box = ctl<QCheckBox>("AlarmCheckBox");
        QLabel* entfernung = ctl<QLabel>("ZielEntLabel");
        return box->autoFillBackground() && box->palette().color(QPalette::Window) == QColor(Qt::red) &&
               entfernung->autoFillBackground() && entfernung->palette().color(QPalette::Window) == QColor(Qt::red);
    };
    EXPECT_FALSE(alarmSichtbar());
    fix(54.5 - 0.4 / 60, 10, 358, 5, 3);
    updateposition();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(alarmSichtbar()) << "the alarm shows in the window, not only as a bell";
    EXPECT_EQ(ctl<QSlider>("TrackBar")->value(), -2);
    fix(54.5 - 0.3 / 60, 10, 358, 5, 4);
    updateposition();
    EXPECT_EQ(beeps, 2);

    // Too slow: no time, bar at 0, no alarm.
    fix(54.5 - 0.2 / 60, 10, 358, 0.9, 5);
    updateposition();
    EXPECT_EQ(ctl<QLabel>("ZielZeitLabel")->text(), "xx:xx:xx s");
    EXPECT_EQ(ctl<QSlider>("TrackBar")->value(), 0);
    EXPECT_EQ(ctl<QLineEdit>("PfeilEdit")->palette().color(QPalette::Disabled, QPalette::Base), QColor(128, 128, 128));
    EXPECT_EQ(beeps, 2);
    EXPECT_FALSE(alarmSichtbar());

    // An alarm distance that does not read as a number: no alarm.
    ctl<QLineEdit>("AlarmMaskEdit")->setText("x.5 sm");
    fix(54.5 - 0.1 / 60, 10, 358, 5, 6);
    updateposition();
    EXPECT_EQ(beeps, 2);
}

TEST_F(NeuerFix, BearingAndDistanceToTheMouse)
{
    // The status bar panels the bearing and distance go to.
    QLabel peilung, distanz;
    peilung.setObjectName("StatusPanel2");
    distanz.setObjectName("StatusPanel3");
    peilung.show();
    distanz.show();
    navigation::vergissControls();
    auto panels = [&] { return QStringList{peilung.text(), distanz.text()}; };
    Maus = TMausZustand{};
    Maus.MausHochwert = 55;
    Maus.MausRechtswert = 10;
    fix(54, 10, 0, 0, 1);
    updateposition();
    // due north, one degree: 60 nm
    EXPECT_EQ(panels(), (QStringList{QString("360") + QChar(0xB0), navigation::distanzText(60)}));

    // Bearing and distance from the ship to the mouse by the chart rule:
    // minutes of latitude and of longitude shortened by the cosine of the
    // mean latitude, on a plane.
    const struct {
        double lat, lon;
    } maus[] = {{54.5, 11.0}, {53.25, 9.0}, {54.0, 10.5}, {53.9, 10.0}, {54.2, 9.7}};
    for (const auto& m : maus) {
        Maus.MausHochwert = m.lat;
        Maus.MausRechtswert = m.lon;
        peilung.clear();
        distanz.clear();
        updateposition();
        const double c = std::cos((54 + m.lat) * M_PI / 360);
        const double dn = m.lat - 54, de = (m.lon - 10) * c;
        double b = std::atan2(de, dn);
        if (b <= 0)
            b += 2 * M_PI;
        const double d = std::sqrt(dn * dn + de * de) * 60;
        EXPECT_EQ(panels(), (QStringList{navigation::kursText(b), navigation::distanzText(d)}))
            << m.lat << " " << m.lon;
    }

    // While a zoom box is drawn the panels belong to it.
    peilung.clear();
    distanz.clear();
    Maus.ZoomboxAktiv = 1;
    updateposition();
    EXPECT_EQ(panels(), (QStringList{"", ""}));
    Maus = TMausZustand{};
    navigation::vergissControls();
}

TEST_F(NeuerFix, FollowedAisTargetAndStop)
{
    Kartenfenster karte;
    const int& neuZeichnen = karte.neuZeichnen;
    Ais.AisAuswahl = 3;
    Ais.AisAuswahlMmsi = 211000000;
    Ais.AisZiele[3].Lat = 54 * 600000 + 30000;
    Ais.AisZiele[3].Lon = 11 * 600000;
    Ais.AisFolgen = true;
    Ais.AisAuswahlNeu = true;
    navigation::navTick(nullptr);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.05);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, 11.0);
    EXPECT_EQ(neuZeichnen, 1);
    EXPECT_FALSE(Ais.AisAuswahlNeu);
    navigation::navTick(nullptr); // nothing new: no redraw
    EXPECT_EQ(neuZeichnen, 1);

    Ebenen.AisEin = 1;
    stopnavigation();
    EXPECT_EQ(Ebenen.AisEin, 0);
    EXPECT_FALSE(Ais.AisFolgen);
    EXPECT_EQ(Ais.AisAuswahl, -1);
    EXPECT_EQ(Ais.AisAuswahlMmsi, -1);
    Ais = TAisZustand{};
}

TEST_F(NeuerFix, PeriodicRedrawCountdownAndFreshness)
{
    Kartenfenster karte;
    const int& neuZeichnen = karte.neuZeichnen;
    mapview::Zeitgeber timer;
    timer.setInterval(125);
    timer.Tag = 3; // set by the last redraw
    Schiff.PositionFrische = 5;
    Schiff.LetzteUhrSekunde = -1; // forces the once-a-second pass
    navigation::navTick(&timer);
    EXPECT_EQ(timer.Tag, 2);
    EXPECT_EQ(neuZeichnen, 0);
    EXPECT_TRUE(timer.isActive()); // enabled again after the tick
    EXPECT_EQ(Schiff.PositionFrische, 4);
    Schiff.LetzteUhrSekunde = -1;
    navigation::navTick(&timer);
    EXPECT_EQ(timer.Tag, 1);
    EXPECT_EQ(neuZeichnen, 1);
    Schiff.LetzteUhrSekunde = -1;
    navigation::navTick(&timer);
    EXPECT_EQ(timer.Tag, 0);
    EXPECT_EQ(neuZeichnen, 1);
    timer.stop();
}

TEST_F(NeuerFix, DeviationWrapsAroundNorth)
{
    const struct { double kurs, peilungZiel, abw; } faelle[] = {{358, 2, -4}, {2, 358, 4}, {90, 45, 45}, {10, 100, -45}};
    for (const auto& f : faelle) {
        // The target lies 10 nm away in the given bearing.
        const double lat = 54, lon = 10;
        ziel(lat + std::cos(f.peilungZiel * Grad) * 10 / 60,
             lon + std::sin(f.peilungZiel * Grad) * 10 / 60 / std::cos(lat * Grad));
        Schiff.ZielEntfernung = 100;
        fix(lat, lon, f.kurs, 5, 1);
        updateposition();
        EXPECT_EQ(ctl<QSlider>("TrackBar")->value(), f.abw) << f.kurs << " " << f.peilungZiel;
    }
}

TEST_F(NeuerFix, WaypointStepping)
{
    auto* liste = ctl<QListWidget>("ListBox");
    // Latitude in characters 1-13, longitude in 17-29.
    const QString g(QChar(0xB0));
    liste->clear();
    liste->addItem(" 54" + g + "00.000 N    010" + g + "00.000 E  WP1");
    liste->addItem(" 54" + g + "30.000 N    010" + g + "30.000 E  WP2");
    liste->addItem("Kommentar");
    liste->setCurrentRow(0);
    ctl<QLineEdit>("NeuerkursMaskEdit")->setText("0.20 sm");
    ziel(54, 10);

    fix(54 + 0.1 / 60, 10, 0, 3, 1); // 0.1 nm from the first waypoint: go on to the second
    updateposition();
    EXPECT_EQ(liste->currentRow(), 1);
    EXPECT_NEAR(Einst.Hochwertzi, 54.5, 1e-9);
    EXPECT_NEAR(Einst.Rechtswertzi, 10.5, 1e-9);
    EXPECT_EQ(beeps, 1);

    fix(54.5, 10.5, 0, 3, 2); // at the second: the next entry is no waypoint
    updateposition();
    EXPECT_EQ(liste->currentRow(), -1);
    EXPECT_EQ(beeps, 1);
}

TEST_F(NeuerFix, FollowModes)
{
    // North: recentre on the ship when it is more than 50 px from the centre.
    ctl<QCheckBox>("SchiffnordCheckBox")->setChecked(true);
    fix(54, 10, 0, 5, 1);
    EXPECT_EQ(folge(), std::nullopt);
    int32_t x, y;
    double lat, lon;
    pixeltogeo(400, 300 - 60, lat, lon);
    fix(lat, lon, 0, 5, 2);
    EXPECT_EQ(folge(), ImMittelpunkt);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, lat);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, lon);
    EXPECT_EQ(Schiff.LetzterDrehwinkel, 999);

    // Ahead on a north-up Mercator map at 340°: the ship belongs near the bottom edge.
    ctl<QCheckBox>("SchiffnordCheckBox")->setChecked(false);
    ctl<QCheckBox>("VorausCheckBox")->setChecked(true);
    pixeltogeo(400, 360, lat, lon);
    fix(lat, lon, 340, 5, 3);
    EXPECT_EQ(folge(), UntenMitte);
    pixeltogeo(400, 600 - 50, lat, lon); // inside its box: no recentring
    fix(lat, lon, 340, 5, 4);
    EXPECT_EQ(folge(), std::nullopt);
    fix(lat, lon, 90, 5, 5); // east: left edge
    EXPECT_EQ(folge(), LinksMitte);

    // Ahead, course-up: scale step above 19 and a cosine projection.
    Karte.Masstab = 20;
    Karte.Projektion = 1;
    setprojektion();
    Schiff.LetzterDrehwinkel = 2;
    pixeltogeo(400, 600 - 60, lat, lon); // inside the box at the bottom
    fix(lat, lon, 2, 5, 6);
    EXPECT_EQ(folge(), std::nullopt);
    EXPECT_EQ(Karte.KursOben, 0); // below 4°
    fix(lat, lon, 5, 5, 7); // the course changed by more than 1°
    EXPECT_EQ(folge(), UntenMitte);
    EXPECT_EQ(Karte.KursOben, 1);
    EXPECT_EQ(Schiff.LetzterDrehwinkel, 5);

    // True motion: only near the edges; far outside the map nothing follows.
    ctl<QCheckBox>("VorausCheckBox")->setChecked(false);
    ctl<QCheckBox>("TrueMotionCheckBox")->setChecked(true);
    Karte.Masstab = 12;
    Karte.Projektion = 0;
    setprojektion();
    pixeltogeo(150, 300, lat, lon);
    fix(lat, lon, 0, 5, 8);
    EXPECT_EQ(folge(), std::nullopt);
    pixeltogeo(90, 300, lat, lon);
    fix(lat, lon, 0, 5, 9);
    EXPECT_EQ(folge(), ImMittelpunkt);
    Karte.Masstab = 25;
    setprojektion();
    fix(-60, -170, 0, 5, 10);
    geotopixel(-60, -170, x, y);
    ASSERT_TRUE(std::abs(x) >= 32000 || std::abs(y) >= 32000);
    EXPECT_EQ(folge(), std::nullopt);
}

TEST_F(NeuerFix, GpxPointPerTenSecondSlot)
{
    QDir(platform::ordner().Trackordner).removeRecursively();
    QDir().mkpath(platform::ordner().Trackordner);
    ASSERT_TRUE(navigation::gpxkopf());
    const QString datei = GpxTrackdatei;
    Schiff.GpxSlot = -1;
    auto punkte = [&] {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("<trkpt")) : -1;
    };
    const struct { int sekunde, punkte; } folge[] = {
        {9, 1},  // the first fix of a recording
        {10, 2}, // 12:00:09 then 12:00:10: a new slot
        {15, 2}, {19, 2}, {20, 3},
        {20, 3}, // 60 s later at the same second: same slot, no point
    };
    int i = 0;
    for (const auto& f : folge) {
        fix(54 + i * 0.001, 10, 0, 5, f.sekunde);
        Schiff.GpsMinute = int16_t(i++);
        updateposition();
        EXPECT_EQ(punkte(), f.punkte) << "second " << f.sekunde;
    }
    navigation::gpxfuss();
}

} // namespace

namespace {
TEST(Alarmton, OwnSoundIsBuiltIn)
{
    EXPECT_FALSE(platform::ressourcenPfad("sounds/alarm.wav").isEmpty());
    EXPECT_GT(platform::ladeRessource("sounds/alarm.wav").size(), 1000);
}
} // namespace
