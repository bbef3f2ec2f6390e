#include "editors/trackform.h"
#include "editors/videoform.h"
#include "coords/wertetexte.h"
#include "mapview/kartenzustand.h"
#include "mapview/einstellungen.h"
#include "mapview/meldungen.h"
#include "platform/datumzeit.h"
#include "platform/ordner.h"
#include "project/datensaetze.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString spurPfad()
{
    QDir().mkpath(platform::ordner().Datenordner);
    return project::arbeitsdatei(project::TrackDat);
}

void schreibeSpur(const std::vector<TTrackSatz>& saetze)
{
    QFile::remove(spurPfad());
    project::SatzAnhaenger a(spurPfad(), TTrackSatz::Groesse);
    for (const TTrackSatz& s : saetze)
        a.schreibe(s);
    a.schliesse();
}

const double Tag = platform::encodeDate(2024, 6, 3);
double um(int h, int m, int s) { return Tag + platform::encodeTime(h, m, s); }

// Three points of 3 June along the meridian 12°E, 0.1° (6 nm) apart, then a
// point of the next day another 6 nm north.
std::vector<TTrackSatz> dreiPunkte()
{
    return {
        TTrackSatz::textsatz(TTrackSatz::Name, "Hafen"),             // 0
        TTrackSatz::punkt(54.0, 12.0, 12.4),                          // 1
        TTrackSatz::zeitsatz(um(10, 0, 5), 0.0, 5.0),                 // 2
        TTrackSatz::punkt(54.1, 12.0, -20000),                        // 3
        TTrackSatz::zeitsatz(um(11, 0, 0), 0.0, 0.3),                 // 4
        TTrackSatz::punkt(54.2, 12.0, 30.0),                          // 5
        TTrackSatz::zeitsatz(um(12, 0, 0), 0.0, 5.0),                 // 6
        TTrackSatz::punkt(54.3, 12.0, 0),                             // 7
        TTrackSatz::zeitsatz(Tag + 1 + platform::encodeTime(9, 0, 0), 0, 5), // 8
        TTrackSatz::ende(),                                           // 9
    };
}

struct Fenster {
    TTrackForm form;
    QStringList meldungen;
    Fenster()
    {
        form.Meldung = [this](const QString& t) { meldungen << t; };
    }
    QString zeile(int i) const { return form.ListBox->item(i)->text(); }
};

} // namespace

TEST(TrackDistanz, FlatApproximationAndPolarCut)
{
    struct Fall {
        double lat1, lon1, lat2, lon2, nm;
    } faelle[] = {
        {54.0, 12.0, 54.1, 12.0, 6.0},    // along a meridian: 60 nm per degree
        {59.5, 10.0, 60.5, 12.0, 60.0 * std::sqrt(1.0 + 1.0)}, // cos 60° halves the longitude
        {84.9, 0.0, 84.95, 0.0, 3.0},
        {85.0, 0.0, 84.0, 0.0, 0.0},      // a leg touching ±85° counts nothing
        {-84.0, 0.0, -85.0, 0.0, 0.0},
        {0.0, 179.0, 0.0, -179.0, 2 * 60.0}, // across the date line: the shorter way
        {0.0, -179.5, 0.0, 179.5, 60.0},
    };
    for (const Fall& f : faelle)
        EXPECT_NEAR(trackdistanz(f.lat1, f.lon1, f.lat2, f.lon2), f.nm, 1e-6) << f.lat1 << " " << f.lon1;
}

TEST(TrackFenster, ListsTheClickedDayWithStatistics)
{
    schreibeSpur(dreiPunkte());
    Fenster f;
    int32_t x = 10, y = 10;
    f.form.zeichnetrack(3, x, y);
    EXPECT_TRUE(f.meldungen.isEmpty());

    // Three point lines of the day (the next day's point is left out), then the name.
    ASSERT_EQ(f.form.ListBox->count(), 4);
    EXPECT_EQ(f.form.Punktzeilen, 3);
    EXPECT_TRUE(f.zeile(0).startsWith("03.06.2024 10:00:05 "));
    EXPECT_TRUE(f.zeile(0).contains("kn"));        // 5 kn: course and speed shown
    EXPECT_TRUE(f.zeile(0).contains("12."));       // elevation 12.4 m shown
    EXPECT_TRUE(f.zeile(1).startsWith("03.06.2024 11:00:00 "));
    EXPECT_FALSE(f.zeile(1).contains("kn"));       // 0.3 kn: none
    EXPECT_EQ(f.zeile(3), "Name     : Hafen");

    // The clicked point's time selects its line and record.
    EXPECT_EQ(f.form.ListBox->currentRow(), 1);
    EXPECT_EQ(f.form.Gewaehlt, 3);
    int32_t px = 0, py = 0;
    geotopixel(54.1, 12.0, px, py);
    EXPECT_EQ(x, px);
    EXPECT_EQ(y, py);

    // Profile: positions × 10^7, elevation carried over the point without one.
    EXPECT_EQ(f.form.Trackprofil[1].Breite, 541000000);
    EXPECT_EQ(f.form.Trackprofil[0].Hoehe, 12);
    EXPECT_EQ(f.form.Trackprofil[1].Hoehe, 12);
    EXPECT_EQ(f.form.Trackprofil[2].Hoehe, 30);
    EXPECT_EQ(f.form.Profilbasis, 12);

    // Whole file: 6 nm up to the selected point, 12 nm after it (the next
    // day's leg counts too).
    EXPECT_EQ(f.form.Dist1xLabel->text(), QString::fromLatin1(formatdistanz(6.0)).trimmed());
    EXPECT_EQ(f.form.Dist2xLabel->text(), QString::fromLatin1(formatdistanz(12.0)).trimmed());
    EXPECT_EQ(f.form.LengthxLabel->text(), QString::fromLatin1(formatdistanz(18.0)).trimmed());
    EXPECT_TRUE(f.form.StartxLabel->text().startsWith("03.06.2024 10:00:05 "));
    EXPECT_TRUE(f.form.EndexLabel->text().startsWith("04.06.2024 09:00:00 "));
}

TEST(TrackFenster, StretchButtonsLimitTheStatistics)
{
    schreibeSpur(dreiPunkte());
    Fenster f;
    int32_t x = 0, y = 0;
    f.form.zeichnetrack(3, x, y);
    f.form.ListBox->setCurrentRow(0);
    f.form.StartBitBtnClick();
    f.form.ListBox->setCurrentRow(2);
    f.form.EndeBitBtnClick(); // end record 5: the stretch is records 1..4
    EXPECT_EQ(f.form.StreckeAnfang, 1);
    EXPECT_EQ(f.form.StreckeEnde, 5);
    EXPECT_EQ(f.form.LengthxLabel->text(), QString::fromLatin1(formatdistanz(6.0)).trimmed());
    EXPECT_TRUE(f.form.EndexLabel->text().startsWith("03.06.2024 11:00:00 "));

    f.form.ResetBitBtnClick();
    EXPECT_EQ(f.form.StreckeAnfang, -1);
    EXPECT_EQ(f.form.LengthxLabel->text(), QString::fromLatin1(formatdistanz(18.0)).trimmed());
}

TEST(TrackFenster, DamagedOrMissingFileIsHarmless)
{
    Fenster f;
    int32_t x = 7, y = 8;

    QFile::remove(spurPfad());
    f.form.zeichnetrack(1, x, y);
    EXPECT_EQ(f.meldungen.size(), 1);
    EXPECT_EQ(f.form.ListBox->count(), 0);

    // A torn last record and clicks beyond the end: nothing listed, no crash.
    schreibeSpur({TTrackSatz::punkt(54.0, 12.0, 0), TTrackSatz::zeitsatz(um(10, 0, 0), 0, 1)});
    {
        QFile d(spurPfad());
        ASSERT_TRUE(d.open(QIODevice::ReadWrite));
        d.resize(TTrackSatz::Groesse + 17);
    }
    for (int32_t index : {0, 1, 5, 100000, -3}) {
        f.form.zeichnetrack(index, x, y);
        EXPECT_EQ(f.form.ListBox->count(), 0) << index;
        f.form.ListBoxClick();
        f.form.PlayTimerTimer();
        f.form.StartBitBtnClick();
        f.form.EndeBitBtnClick();
    }
    f.form.StopBitBtnClick();
    EXPECT_EQ(f.meldungen.size(), 1);
    EXPECT_EQ(f.form.suchetrackzeile("3x.06.2024 10:00:00"), -1);
    EXPECT_EQ(f.form.suchetrackzeile("31.02.2024 10:00:00"), -1);
    EXPECT_EQ(f.form.suchetrackzeile("Name     : Hafen"), -1);
}

TEST(TrackFenster, ReplayStepsByTheTimerAndKeepsTheCursor)
{
    schreibeSpur(dreiPunkte());
    Fenster f;
    int32_t x = 0, y = 0;
    f.form.zeichnetrack(3, x, y);
    f.form.ListBox->setCurrentRow(0);

    f.form.PlayBitBtnClick();
    EXPECT_EQ(Ebenen.OhneSanduhr, 1);
    EXPECT_TRUE(f.form.PlayTimer->isActive());
    EXPECT_EQ(f.form.PlayTimer->interval(), 1024);
    EXPECT_EQ(f.form.windowTitle(), "Track Play x 10");

    // Each tick selects the next line and moves the map and profile to it;
    // after the last line (the name) it wraps to line 0.
    const int erwartet[] = {1, 2, 3, 0, 1};
    for (int zeile : erwartet) {
        f.form.PlayTimerTimer();
        EXPECT_EQ(f.form.ListBox->currentRow(), zeile);
        EXPECT_TRUE(f.form.PlayTimer->isActive());
    }
    EXPECT_EQ(f.form.Profilspalte, 1);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.1);
    EXPECT_EQ(f.form.Gewaehlt, 3);

    // Speed steps: halve down to 16 ms, double up to 8192 ms.
    for (int i = 0; i < 8; ++i)
        f.form.SchnellerBitBtnClick();
    EXPECT_EQ(f.form.PlayTimer->interval(), 16);
    EXPECT_EQ(f.form.windowTitle(), "Track Play x 640");
    for (int i = 0; i < 12; ++i)
        f.form.LangsamerBitBtnClick();
    EXPECT_EQ(f.form.PlayTimer->interval(), 8192);
    EXPECT_EQ(f.form.windowTitle(), "Track Play x 1");

    f.form.hide();
    f.form.StopBitBtnClick();
    EXPECT_EQ(Ebenen.OhneSanduhr, 0);
    EXPECT_FALSE(f.form.PlayTimer->isActive());
    EXPECT_EQ(f.form.windowTitle(), "Track");
    f.form.PlayBitBtnClick();
    EXPECT_EQ(f.form.PlayTimer->interval(), 1024);
    f.form.StopBitBtnClick();
}

TEST(TrackFenster, VisibleVideoFollowsOnlyTheMapClick)
{
    schreibeSpur(dreiPunkte());
    Fenster f;
    TVideoForm video;
    QList<double> zeiten; // the times the player was sent to
    mapview::abonniere<mapview::Meldung::Videozeit>(&video, [&zeiten](const double& t) { zeiten << t; });
    TVideoForm* vorher = VideoForm;
    VideoForm = &video;

    int32_t x = 0, y = 0;
    f.form.zeichnetrack(3, x, y); // player hidden: nothing
    EXPECT_TRUE(zeiten.isEmpty());
    video.show();
    f.form.zeichnetrack(3, x, y);
    ASSERT_EQ(zeiten.size(), 1);
    EXPECT_DOUBLE_EQ(zeiten[0], um(11, 0, 0));
    f.form.PlayTimerTimer(); // replay steps leave the video alone
    f.form.StopBitBtnClick();
    EXPECT_EQ(zeiten.size(), 1);

    VideoForm = vorher;
}

// A long day: the clicked point's line stands third from the top when the
// window first appears, however far down the list it lies, and again when
// the window is already open.
TEST(TrackFenster, ClickedLineStandsThirdFromTheTopOnFirstShowing)
{
    std::vector<TTrackSatz> saetze;
    for (int i = 0; i < 800; ++i) {
        saetze.push_back(TTrackSatz::punkt(54.0 + i * 0.001, 12.0, 0));
        saetze.push_back(TTrackSatz::zeitsatz(um(8, 0, 0) + i * platform::encodeTime(0, 0, 20), 0, 1));
    }
    saetze.push_back(TTrackSatz::ende());
    schreibeSpur(saetze);

    struct Fall {
        int punkt; // index of the clicked point among the 800
        int zeile; // its line in the list
    } faelle[] = {
        {700, 250}, // reading starts 500 records (250 points) before it
        {200, 200}, // within the first 500 records: read from the start
        {1, 1},     // near the top: the list cannot scroll above line 0
    };
    for (const Fall& fall : faelle) {
        Fenster f; // a window that has never been shown
        int32_t x = 0, y = 0;
        f.form.zeichnetrack(2 * fall.punkt, x, y);
        ASSERT_EQ(f.form.ListBox->currentRow(), fall.zeile) << fall.punkt;
        ASSERT_TRUE(f.form.isVisible());
        QCoreApplication::processEvents();
        const int oben = f.form.ListBox->indexAt(QPoint(4, 2)).row();
        EXPECT_EQ(oben, std::max(0, fall.zeile - 2)) << fall.punkt;

        // The window open: another click scrolls the same way.
        f.form.zeichnetrack(2 * 100, x, y);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.form.ListBox->indexAt(QPoint(4, 2)).row(), 98) << fall.punkt;
    }
}

// The selection moved by key in the shown window does what a click on the
// new line does: statistics split and map centre at the point, nothing for
// line 0's map or the text lines.
TEST(TrackFenster, KeysMoveTheSelectionAsAClickDoes)
{
    schreibeSpur(dreiPunkte());
    Fenster f;
    int32_t x = 0, y = 0;
    f.form.zeichnetrack(3, x, y);
    ASSERT_TRUE(f.form.isVisible());
    ASSERT_EQ(f.form.ListBox->currentRow(), 1);
    f.form.ListBox->setFocus();
    Karte.Hochwert = 0;
    struct Schritt {
        Qt::Key taste;
        int zeile, gewaehlt;
        double hochwert; // the map centre after the key
    } const schritte[] = {
        {Qt::Key_Down, 2, 5, 54.2},
        {Qt::Key_Up, 1, 3, 54.1},
        {Qt::Key_Home, 0, 1, 54.1},     // line 0 leaves the map
        {Qt::Key_PageDown, 3, 1, 54.1}, // the name line: nothing
        {Qt::Key_Up, 2, 5, 54.2},
        {Qt::Key_End, 3, 5, 54.2},
    };
    for (const Schritt& s : schritte) {
        QTest::keyClick(f.form.ListBox, s.taste);
        EXPECT_EQ(f.form.ListBox->currentRow(), s.zeile) << s.taste;
        EXPECT_EQ(f.form.Gewaehlt, s.gewaehlt) << s.taste;
        EXPECT_DOUBLE_EQ(Karte.Hochwert, s.hochwert) << s.taste;
    }
    EXPECT_EQ(f.form.Profilspalte, 2);
    // The replay's steps select by the program: one run per step as before.
    f.form.ListBox->setCurrentRow(0);
    f.form.PlayTimerTimer();
    f.form.StopBitBtnClick();
    EXPECT_EQ(f.form.ListBox->currentRow(), 1);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.1);
}
