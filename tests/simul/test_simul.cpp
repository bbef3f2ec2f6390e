// The simulator window: dead reckoning per tick, the step operations and
// their repeat timer, GPX replay, typed positions and the source hand-over.
#include "mapview/einstellungen.h"
#include "mapview/schiffzustand.h"
#include "navigation/gpxspur.h"
#include "navigation/navanzeige.h"
#include "navigation/quellen.h"
#include "navigation/simulform.h"
#include "platform/ordner.h"
#include "tests/common/testutil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QFocusEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Fixture that resets the global settings and ship state and collects every message passed to the
// navigation message function. It also creates a fresh simulator window, which the global
// SimulForm points at while the test runs.
class Simulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Recordings go to the temporary home's track folder.
        platform::initOrdner();
        QDir().mkpath(platform::ordner().Trackordner);
        Einst = TEinstellungen{};
        Schiff = TSchiffZustand{};
        // Messages go into meldungen, so a test can count them and check that they name the file.
        navigation::meldungsfunktion() = [this](const QString& t) { meldungen << t; };
        form = new TSimulForm;
        SimulForm = form;
    }
    void TearDown() override
    {
        form->hide();
        // The source is stopped while SimulForm still points at the window; only then is the
        // pointer cleared and the window deleted.
        stopnavigation();
        SimulForm = nullptr;
        delete form;
        navigation::meldungsfunktion() = nullptr;
        navigation::vergissControls();
    }

    // Course and speed typed into their fields.
    void setze(const char* kurs, const char* geschw)
    {
        form->KursMaskEdit->setText(kurs);
        form->GeschwMaskEdit->setText(geschw);
    }
    // Calls the timer slot directly instead of waiting for it. In dead reckoning each call
    // advances the ship by one second, e.g. 60 calls at 60 kn cover one nautical mile.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            form->SimulTimerTimer();
    }
    // Both read the field text through simulFeldwert, which gives 0 for an emptied field, as the
    // step test checks.
    int kurs() const { return navigation::simulFeldwert(form->KursMaskEdit->text()); }
    int geschw() const { return navigation::simulFeldwert(form->GeschwMaskEdit->text()); }

    // Writes the bytes to a new f1.gpx, f2.gpx, ... in the temporary folder. The QFile closes when
    // it goes out of scope, so the content is on disk before the caller uses the path.
    QString datei(const QByteArray& inhalt)
    {
        const QString pfad = tmp.filePath(QString("f%1.gpx").arg(++nummer));
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
        return pfad;
    }

    TSimulForm* form = nullptr;
    QStringList meldungen;
    QTemporaryDir tmp;
    int nummer = 0;
};

// Press and release are sent straight to the widget, so no focus or visible window is needed.
void taste(QWidget* w, int key)
{
    QKeyEvent ab(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ab);
    QKeyEvent auf(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &auf);
}

// Sends a left-button event at the widget's centre; the buttons state holds the left button only
// for a press, as on a real release.
void maus(QWidget* w, QEvent::Type typ)
{
    const QPointF mitte(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(typ, mitte, w->mapToGlobal(mitte), Qt::LeftButton,
                  typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Degrees of arc covered in `sekunden` at `knoten` (one nautical mile is one
// minute of arc).
double bogen(double knoten, double sekunden)
{
    // Example: 60 kn for 60 s is 60 × 60 / 3600 = 1 nautical mile, which is 1/60 of a degree.
    return knoten * sekunden / 3600.0 / 60.0;
}

TEST_F(Simulator, DeadReckoningCoversTheSpeedsDistanceEachSecond)
{
    struct Fall {
        double breite, laenge;
        const char *kurs, *geschw;
        int ticks;
        double dBreite, dLaenge;
    };
    const double r45 = std::sqrt(0.5);
    // The longitude step grows as 1/cos(latitude), so at ±60° one mile east is two minutes of
    // longitude. Speeds are signed: course 180 at -6 kn for 600 s moves one mile north. At 045,
    // 100 kn for 36 s is one mile, split into √0.5 mile on each axis at the equator.
    const Fall faelle[] = {
        {0, 10, "090", " 60", 60, 0, bogen(60, 60)},                     // one minute of longitude
        {60, 10, "090", " 60", 60, 0, 2 * bogen(60, 60)},                // two at 60° N
        {-60, 10, "270", " 60", 60, 0, -2 * bogen(60, 60)},
        {54, 12, "360", " 12", 300, bogen(12, 300), 0},                  // north is 360
        {54, 12, "180", " -6", 600, bogen(6, 600), 0},                   // astern runs north
        {0, 0, "045", "100", 36, r45 * bogen(100, 36), r45 * bogen(100, 36)},
        {54, 12, "123", "  0", 10, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.kurs) + " " + f.geschw);
        // Each case starts from its own position; course and speed are typed into the fields the
        // tick reads.
        Schiff.Hochwertsh = f.breite;
        Schiff.Rechtswertsh = f.laenge;
        setze(f.kurs, f.geschw);
        ticks(f.ticks);
        EXPECT_NEAR(Schiff.Hochwertsh - f.breite, f.dBreite, 1e-7);
        EXPECT_NEAR(Schiff.Rechtswertsh - f.laenge, f.dLaenge, 1e-6);
        // The course field's degrees are stored in radians, and the speed field as whole knots.
        EXPECT_NEAR(Schiff.SchiffKurs, std::atoi(f.kurs) * M_PI / 180.0, 1e-12);
        EXPECT_EQ(Schiff.SchiffGeschw, std::atoi(f.geschw));
    }
}

TEST_F(Simulator, TickHandsOverAFreshFixWithLocalTimeAndShowsThePosition)
{
    Schiff.GpsJahr = 1999;
    Schiff.Hochwertsh = 54.5;
    Schiff.Rechtswertsh = 9.25;
    setze("360", "  0");
    const QTime vorher = QTime::currentTime();
    // One tick stamps the ship's GPS time from the local clock while keeping its date. It also
    // marks the position as new with freshness 100 and writes the position back into the fields.
    form->SimulTimerTimer();
    const QTime t(Schiff.GpsStunde, Schiff.GpsMinute, Schiff.GpsSekunde);
    // The stamped time must not be later than now and at most one second after the clock read
    // before the tick.
    EXPECT_GE(t.secsTo(QTime::currentTime()), 0);
    EXPECT_LE(vorher.secsTo(t), 1);
    EXPECT_EQ(Schiff.GpsJahr, 1999); // the date is left alone
    EXPECT_TRUE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.PositionFrische, 100);
    EXPECT_EQ(form->BreiteMaskEdit->text(), QString::fromUtf8(" 54°30.000 N"));
    // The longitude as makelaenge writes it: the mask keeps its leading blank.
    EXPECT_EQ(form->LaengeMaskEdit->text(), QString::fromUtf8(" 09°15.000 E"));
}

TEST_F(Simulator, DatelineAndPoles)
{
    // Eastward across 180°: the excess continues from -180.
    Schiff.Hochwertsh = 0;
    Schiff.Rechtswertsh = 179.99;
    // 999 kn for 10 s is 999 × 10 / 3600 / 60 ≈ 0.04625°, so 179.99 reaches 180.03625 and is
    // stored as -179.96375. Turning west for the same time brings it back.
    setze("090", "999");
    ticks(10);
    EXPECT_NEAR(Schiff.Rechtswertsh, 179.99 + bogen(999, 10) - 360.0, 1e-9);
    setze("270", "999");
    ticks(10);
    EXPECT_NEAR(Schiff.Rechtswertsh, 179.99, 1e-9);

    // North across the pole: just short of it, heading south, then moving south.
    Schiff.Hochwertsh = 90.0 - bogen(60, 0.5);
    Schiff.Rechtswertsh = 12;
    setze("360", " 60");
    form->SimulTimerTimer();
    EXPECT_EQ(Schiff.Hochwertsh, 89.999999);
    EXPECT_EQ(form->KursMaskEdit->text().left(3), "180");
    EXPECT_NEAR(Schiff.SchiffKurs, M_PI, 1e-12);
    form->SimulTimerTimer();
    EXPECT_NEAR(Schiff.Hochwertsh, 89.999999 - bogen(60, 1), 1e-9);

    // In the south the stop value is -89.99999 and the course turns to 360.
    Schiff.Hochwertsh = -90.0 + bogen(60, 0.5);
    setze("180", " 60");
    form->SimulTimerTimer();
    EXPECT_EQ(Schiff.Hochwertsh, -89.99999);
    EXPECT_EQ(form->KursMaskEdit->text().left(3), "360");
    form->SimulTimerTimer();
    EXPECT_GT(Schiff.Hochwertsh, -89.99999);

    // A ship put on the pole itself still gets a longitude on the map.
    Schiff.Hochwertsh = 90;
    setze("090", " 60");
    form->SimulTimerTimer();
    EXPECT_TRUE(std::isfinite(Schiff.Rechtswertsh));
    EXPECT_LE(std::fabs(Schiff.Rechtswertsh), 180.0);
}

TEST_F(Simulator, StepOperationsStayInTheirRanges)
{
    struct Fall {
        const char* vorher;
        void (TSimulForm::*op)();
        const char* nachher;
    };
    // Course steps wrap: left of 001 gives 360 and right of 360 gives 001. 000 turned left also
    // gives 360.
    const Fall kurse[] = {
        {"001", &TSimulForm::linksdrehen, "360"}, {"360", &TSimulForm::linksdrehen, "359"},
        {"360", &TSimulForm::rechtsdrehen, "001"}, {"359", &TSimulForm::rechtsdrehen, "360"},
        {"000", &TSimulForm::linksdrehen, "360"}, {"009", &TSimulForm::rechtsdrehen, "010"},
    };
    for (const Fall& f : kurse) {
        form->KursMaskEdit->setText(f.vorher);
        (form->*f.op)();
        EXPECT_EQ(form->KursMaskEdit->text().left(3), f.nachher) << f.vorher;
    }
    // Speed steps stop at 999 and at -9; the field shows three right-aligned characters, e.g. "
    // -1".
    const Fall geschwFaelle[] = {
        {"998", &TSimulForm::schneller, "999"}, {"999", &TSimulForm::schneller, "999"},
        {"  0", &TSimulForm::langsamer, " -1"}, {" -8", &TSimulForm::langsamer, " -9"},
        {" -9", &TSimulForm::langsamer, " -9"}, {" -1", &TSimulForm::schneller, "  0"},
        {" 99", &TSimulForm::schneller, "100"},
    };
    for (const Fall& f : geschwFaelle) {
        form->GeschwMaskEdit->setText(f.vorher);
        (form->*f.op)();
        EXPECT_EQ(form->GeschwMaskEdit->displayText().left(3), f.nachher) << f.vorher;
        // geschw() must agree with the shown text, so each step writes a value that the parser
        // reads back unchanged.
        EXPECT_EQ(geschw(), QByteArray(f.nachher).trimmed().toInt()) << f.vorher;
    }
    // A field emptied by the user reads as 0.
    form->GeschwMaskEdit->clear();
    EXPECT_EQ(geschw(), 0);
    form->KursMaskEdit->clear();
    EXPECT_EQ(kurs(), 0);
}

// Left and right turn by one degree; up and down change the speed by one knot. Two lefts and one
// right end at 99; one up and two downs end at 9. Key A changes nothing, and the field's own text
// is never edited.
TEST_F(Simulator, KeyboardFieldStepsAndNeverChanges)
{
    setze("100", " 10");
    const QString vorher = form->TastenEdit->text();
    taste(form->TastenEdit, Qt::Key_Left);
    taste(form->TastenEdit, Qt::Key_Left);
    taste(form->TastenEdit, Qt::Key_Up);
    taste(form->TastenEdit, Qt::Key_Right);
    taste(form->TastenEdit, Qt::Key_Down);
    taste(form->TastenEdit, Qt::Key_Down);
    taste(form->TastenEdit, Qt::Key_A);
    EXPECT_EQ(kurs(), 99);
    EXPECT_EQ(geschw(), 9);
    EXPECT_EQ(form->TastenEdit->text(), vorher);
}

// Pressing gives one step at once; the first timer shot comes after 500 ms and later ones every
// 100 ms. Held for 2 s, that is 1 + 1 (at 500 ms) + 15 (600 to 2000 ms) = 17 steps, so 100 becomes
// 117 or 83.
TEST_F(Simulator, HeldButtonRepeatsAfterHalfASecondThenTenTimesASecond)
{
    struct Fall {
        QToolButton* TSimulForm::*knopf;
        int kurs, geschw; // after 2 s held, from 100 / 50
    };
    const Fall faelle[] = {
        {&TSimulForm::RechtsToolButton, 117, 50},
        {&TSimulForm::LinksToolButton, 83, 50},
        {&TSimulForm::SchnellToolButton, 100, 67},
        {&TSimulForm::LangsamToolButton, 100, 33},
    };
    for (const Fall& f : faelle) {
        QToolButton* b = form->*f.knopf;
        SCOPED_TRACE(b->objectName().toStdString());
        setze("100", " 50");
        maus(b, QEvent::MouseButtonPress);
        EXPECT_TRUE(form->DrehTimer->isActive());
        EXPECT_EQ(form->DrehTimer->interval(), 500);
        EXPECT_EQ(std::abs(kurs() + geschw() - 150), 1); // one step at once
        // The timer fires whenever its current interval has run out.
        int zeit = 0;
        while (zeit + form->DrehTimer->interval() <= 2000) {
            zeit += form->DrehTimer->interval();
            form->DrehTimerTimer();
        }
        EXPECT_EQ(kurs(), f.kurs);
        EXPECT_EQ(geschw(), f.geschw);
        maus(b, QEvent::MouseButtonRelease);
        EXPECT_FALSE(form->DrehTimer->isActive());
        // Releasing stops the timer and sets the interval back to 500 ms for the next press.
        EXPECT_EQ(form->DrehTimer->interval(), 500);
    }
}

// Each tick moves the ship exactly onto the next track point with speed 0 and takes its course
// from the point. The course field shows whole degrees, so 45.4 becomes "045" and 359.6 becomes
// "360".
TEST_F(Simulator, ReplayWalksTheTrackPointsInOrder)
{
    Schiff.Hochwertsh = 10;
    Schiff.Rechtswertsh = 20;
    setze("200", " 10");
    ASSERT_TRUE(form->starteWiedergabe(testutil::fixture("simul/kurs.gpx")));
    EXPECT_TRUE(meldungen.isEmpty());

    struct Erwartet {
        double breite, laenge, kursGrad;
        const char* kursfeld;
    };
    const Erwartet punkte[] = {
        {54.1, 12.1, 45.4, "045"},
        {54.2, 12.2, 0, "045"}, // no course on the point: 0, the field keeps the last
        {-54.3, -12.3, 0, "045"},
        {54.4, 179.9, 359.6, "360"},
    };
    for (const Erwartet& p : punkte) {
        SCOPED_TRACE(p.breite);
        form->SimulTimerTimer();
        EXPECT_DOUBLE_EQ(Schiff.Hochwertsh, p.breite);
        EXPECT_DOUBLE_EQ(Schiff.Rechtswertsh, p.laenge);
        EXPECT_NEAR(Schiff.SchiffKurs, p.kursGrad * M_PI / 180.0, 1e-12);
        EXPECT_EQ(Schiff.SchiffGeschw, 0);
        EXPECT_TRUE(Schiff.NeuePosition);
        EXPECT_EQ(form->KursMaskEdit->text().left(3), p.kursfeld);
        EXPECT_EQ(form->SimulTimer->interval(), 100); // ten points a second
        // Cleared so that each tick must set it again.
        Schiff.NeuePosition = false;
    }
    // The end of the file: the ship stays, dead reckoning resumes at 1 s.
    EXPECT_TRUE(form->wiedergabe());
    // One tick past the last point ends the replay and sets the interval back to 1000 ms, leaving
    // the ship at the last point.
    form->SimulTimerTimer();
    EXPECT_FALSE(form->wiedergabe());
    EXPECT_EQ(form->SimulTimer->interval(), 1000);
    EXPECT_DOUBLE_EQ(Schiff.Hochwertsh, 54.4);
    setze("360", " 60");
    form->SimulTimerTimer();
    EXPECT_NEAR(Schiff.Hochwertsh, 54.4 + bogen(60, 1), 1e-12);
}

// With a positive speed the interval is 1000 / speed ms, cut to an integer (3 gives 333, 999 gives
// 1); zero and negative speeds give 1000. Each case restarts the replay.
TEST_F(Simulator, ReplayRateFollowsTheSpeedField)
{
    const struct {
        const char* geschw;
        int intervall;
    } faelle[] = {{"  1", 1000}, {"  3", 333}, {"  0", 1000}, {" -5", 1000}, {"999", 1}};
    for (const auto& f : faelle) {
        ASSERT_TRUE(form->starteWiedergabe(testutil::fixture("simul/kurs.gpx")));
        setze("360", f.geschw);
        form->SimulTimerTimer();
        EXPECT_EQ(form->SimulTimer->interval(), f.intervall) << f.geschw;
    }
}

// Each failing file gives exactly one message naming it and leaves no replay running. The
// zero-speed tick after it leaves the ship at 33 / 44.
TEST_F(Simulator, UnreadableFilesGiveAMessageAndNoReplay)
{
    const QByteArray kopf = "<?xml version=\"1.0\"?>\n<gpx>\n<trk><trkseg>\n";
    const struct {
        const char* was;
        QString pfad;
    } faelle[] = {
        {"missing", tmp.filePath("fehlt.gpx")},
        {"folder", tmp.path()},
        {"empty", datei("")},
        {"binary", datei(QByteArray("\x00\x01\xff<tr\x00kpt", 10).repeated(5000))},
        {"waypoints only", datei(kopf + "<wpt lat=\"54.1\" lon=\"12.1\"></wpt>\n</gpx>\n")},
        {"numbers garbled", datei(kopf + "<trkpt lat=\"5x4.1\" lon=\"12.1\">\n</trkpt>\n<trkpt lat=\"54.1\">\n</trkpt>\n")},
        {"out of range", datei(kopf + "<trkpt lat=\"91\" lon=\"12\">\n</trkpt>\n<trkpt lat=\"54\" lon=\"-181\">\n</trkpt>\n")},
        {"unclosed quote", datei(kopf + "<trkpt lat=\"54.1 lon=12.1>\n")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        meldungen.clear();
        Schiff.Hochwertsh = 33;
        Schiff.Rechtswertsh = 44;
        EXPECT_FALSE(form->starteWiedergabe(f.pfad));
        EXPECT_FALSE(form->wiedergabe());
        ASSERT_EQ(meldungen.size(), 1);
        EXPECT_TRUE(meldungen[0].contains(QFileInfo(f.pfad).fileName())) << meldungen[0].toStdString();
        setze("360", "  0");
        form->SimulTimerTimer();
        EXPECT_EQ(Schiff.Hochwertsh, 33);
        EXPECT_EQ(Schiff.Rechtswertsh, 44);
    }
}

TEST_F(Simulator, ABadPointInsideATrackLeavesTheShipAtThePreviousOne)
{
    const QString pfad = datei("<gpx><trk><trkseg>\n"
                               "<trkpt lat=\"54.1\" lon=\"12.1\"></trkpt>\n"
                               "<trkpt lat=\"NaN\" lon=\"12.2\"></trkpt>\n"
                               "<trkpt lat='54.3' lon='12.3'>\n<desc>course=90</desc></trkpt>\n"
                               "<trkpt lat=\"54.4\" lon=\"12.4\">\n<desc>course=</desc></trkpt>\n"
                               "<trkpt lat=\"54.5\" lon=\"12.5\""); // cut off while recording
    ASSERT_TRUE(form->starteWiedergabe(pfad));
    setze("360", "  0");
    // A point with a NaN latitude leaves the ship on the previous point for its tick, and
    // single-quoted attributes are read. "course=90" in desc sets the course field, while an empty
    // "course=" leaves it at 090. A point cut off after its lon attribute still counts, and one
    // more tick ends the replay.
    const double erwartet[][2] = {{54.1, 12.1}, {54.1, 12.1}, {54.3, 12.3}, {54.4, 12.4}, {54.5, 12.5}};
    for (const auto& p : erwartet) {
        form->SimulTimerTimer();
        EXPECT_DOUBLE_EQ(Schiff.Hochwertsh, p[0]);
        EXPECT_DOUBLE_EQ(Schiff.Rechtswertsh, p[1]);
    }
    EXPECT_EQ(form->KursMaskEdit->text().left(3), "090");
    form->SimulTimerTimer();
    EXPECT_FALSE(form->wiedergabe());
}

TEST_F(Simulator, ReplaysWhatTheTrackRecordingWrote)
{
    // gpxkopf opens a recording in GpxTrackdatei; each addgpxpunkt writes the ship's current state
    // as a point, and gpxfuss finishes the file before the replay reads it.
    ASSERT_TRUE(navigation::gpxkopf());
    const QString pfad = GpxTrackdatei;
    const double punkte[][4] = {{54.123456, 12.654321, 10, 5}, {-33.5, -70.25, 250.5, 12}, {0.0000001, 179.9999999, 0, 0}};
    for (const auto& p : punkte) {
        Schiff.Hochwertsh = p[0];
        Schiff.Rechtswertsh = p[1];
        Schiff.SchiffKurs = p[2] * M_PI / 180.0;
        Schiff.SchiffGeschw = p[3];
        addgpxpunkt();
    }
    navigation::gpxfuss();
    ASSERT_TRUE(form->starteWiedergabe(pfad));
    for (const auto& p : punkte) {
        form->SimulTimerTimer();
        // Positions come back within 1e-7°, including a southern and western point and one right
        // next to 180°.
        EXPECT_NEAR(Schiff.Hochwertsh, p[0], 1e-7);
        EXPECT_NEAR(Schiff.Rechtswertsh, p[1], 1e-7);
        if (p[3] > 0.4) // the recording keeps the course of a moving ship only
            EXPECT_NEAR(Schiff.SchiffKurs, p[2] * M_PI / 180.0, 0.001);
    }
    form->SimulTimerTimer();
    EXPECT_FALSE(form->wiedergabe());
}

TEST_F(Simulator, ReplayOfAnotherToolsTrackMatchesItsKmlExport)
{
    REQUIRE_TESTDATA("gpx_kml/gpxpy/cerknicko-jezero.kml");
    // The same track as KML line strings: "lon,lat,ele" rounded to 6 decimals.
    QFile kml(testutil::testdata("gpx_kml/gpxpy/cerknicko-jezero.kml"));
    ASSERT_TRUE(kml.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(kml.readAll());
    QList<std::pair<double, double>> erwartet;
    // The non-greedy groups pick each LineString's coordinate block separately;
    // DotMatchesEverythingOption lets a block span lines.
    QRegularExpression linie("<LineString>.*?<coordinates>(.*?)</coordinates>",
                             QRegularExpression::DotMatchesEverythingOption);
    for (auto it = linie.globalMatch(text); it.hasNext();) {
        for (const QString& t : it.next().captured(1).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
            const QStringList w = t.split(',');
            // KML writes "lon,lat,ele", so the pair is swapped into (latitude, longitude) to match
            // the ship's fields.
            erwartet.append({w[1].toDouble(), w[0].toDouble()});
        }
    }
    ASSERT_EQ(erwartet.size(), 296);

    ASSERT_TRUE(form->starteWiedergabe(testutil::testdata("gpx_kml/gpxpy/cerknicko-jezero.gpx")));
    setze("360", "  0");
    // Up to 400 ticks are run. The loop ends at the tick that ends the replay, and n counts ticks,
    // so it must reach at least the 296 points.
    int n = 0;
    for (; n < 400; ++n) {
        const double b = Schiff.Hochwertsh, l = Schiff.Rechtswertsh;
        form->SimulTimerTimer();
        if (!form->wiedergabe())
            break;
        if (Schiff.Hochwertsh == b && Schiff.Rechtswertsh == l)
            continue; // the lines after the last point
        ASSERT_LT(n, erwartet.size());
        // 6e-7 covers the KML's rounding to six decimals, which is at most 5e-7, with a little to
        // spare.
        EXPECT_NEAR(Schiff.Hochwertsh, erwartet[n].first, 6e-7) << n;
        EXPECT_NEAR(Schiff.Rechtswertsh, erwartet[n].second, 6e-7) << n;
    }
    EXPECT_GE(n, 296);
}

// A typed position is read only when the field loses focus. "S" and "W" give negative degrees,
// e.g. 55°30.000 S is -55.5.
TEST_F(Simulator, TypedPositionTakesEffectWhenTheFieldIsLeft)
{
    Schiff.Hochwertsh = 54;
    Schiff.Rechtswertsh = 12;
    form->BreiteMaskEdit->setText(QString::fromUtf8(" 55°30.000 S"));
    QFocusEvent aus(QEvent::FocusOut);
    QCoreApplication::sendEvent(form->BreiteMaskEdit, &aus);
    EXPECT_DOUBLE_EQ(Schiff.Hochwertsh, -55.5);
    form->LaengeMaskEdit->setText(QString::fromUtf8("123°45.000 W"));
    QCoreApplication::sendEvent(form->LaengeMaskEdit, &aus);
    EXPECT_DOUBLE_EQ(Schiff.Rechtswertsh, -123.75);
    EXPECT_FALSE(form->SimulTimer->isActive()); // a hidden window does not run

    // Values no position can have are not taken.
    form->BreiteMaskEdit->setText(QString::fromUtf8(" 95°00.000 N"));
    QCoreApplication::sendEvent(form->BreiteMaskEdit, &aus);
    form->LaengeMaskEdit->setText(QString::fromUtf8("190°00.000 E"));
    QCoreApplication::sendEvent(form->LaengeMaskEdit, &aus);
    EXPECT_DOUBLE_EQ(Schiff.Hochwertsh, -55.5);
    EXPECT_DOUBLE_EQ(Schiff.Rechtswertsh, -123.75);
    // A rejected latitude puts the previous value back into the field.
    EXPECT_EQ(form->BreiteMaskEdit->text(), QString::fromUtf8(" 55°30.000 S"));

    // The simulation continues from the typed position.
    setze("090", " 60");
    form->SimulTimerTimer();
    // One second east at 60 kn is 1/60 nautical mile, or 1/3600 degree of arc, divided by
    // cos(55.5°) to give the longitude step.
    EXPECT_NEAR(Schiff.Rechtswertsh, -123.75 + bogen(60, 1) / std::cos(55.5 * M_PI / 180.0), 1e-12);
}

TEST_F(Simulator, TheWindowIsTheSource)
{
    // With Einst.Com set like this, startnavigation shows the window and runs dead reckoning at 1
    // s with a track recording open. It is set back to 0 at the end.
    Einst.Com = 103;
    startnavigation();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->SimulTimer->isActive());
    EXPECT_EQ(form->SimulTimer->interval(), 1000);
    EXPECT_TRUE(navigation::gpxOffen());

    // Typing a position pauses the ship; leaving the field moves on.
    QFocusEvent ein(QEvent::FocusIn), aus(QEvent::FocusOut);
    // Focus entering a position field stops the tick, because each tick writes the position back
    // into these fields.
    QCoreApplication::sendEvent(form->BreiteMaskEdit, &ein);
    EXPECT_FALSE(form->SimulTimer->isActive());
    QCoreApplication::sendEvent(form->BreiteMaskEdit, &aus);
    EXPECT_TRUE(form->SimulTimer->isActive());

    // A replay left running does not survive showing the window again.
    ASSERT_TRUE(form->starteWiedergabe(testutil::fixture("simul/kurs.gpx")));
    setze("360", " 10");
    form->SimulTimerTimer();
    // With a replay running at 10 kn, the interval is 100 ms.
    EXPECT_EQ(form->SimulTimer->interval(), 100);

    // Enter walks through the fields to the keyboard field.
    form->activateWindow();
    QApplication::setActiveWindow(form);
    form->BreiteMaskEdit->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form->BreiteMaskEdit);
    EXPECT_FALSE(form->SimulTimer->isActive());
    // Return moves the focus from BreiteMaskEdit through LaengeMaskEdit, KursMaskEdit and
    // GeschwMaskEdit to TastenEdit. Once the focus has left the position fields, the tick runs
    // again.
    for (QLineEdit* naechstes : std::initializer_list<QLineEdit*>{form->LaengeMaskEdit, form->KursMaskEdit, form->GeschwMaskEdit, form->TastenEdit}) {
        taste(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), naechstes);
    }
    EXPECT_TRUE(form->SimulTimer->isActive());

    // Escape does not close it.
    taste(form, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());

    // Closing the window ends the source.
    form->close();
    // Closing the window stops both timers and closes the track recording.
    EXPECT_FALSE(form->SimulTimer->isActive());
    EXPECT_FALSE(form->DrehTimer->isActive());
    EXPECT_FALSE(navigation::gpxOffen());

    startnavigation();
    EXPECT_TRUE(form->isVisible());
    // Starting again shows the window in dead reckoning at 1 s.
    EXPECT_FALSE(form->wiedergabe());
    EXPECT_EQ(form->SimulTimer->interval(), 1000);
    // Stopping the source hides the window.
    stopnavigation();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->SimulTimer->isActive());
    Einst.Com = 0;
}

} // namespace
