// The video player: the fixes it loads from Track.dat, the position at a
// playing time, and a real video played by the media backend with the
// camera symbol moving along the track on the map picture.
#include "kartenumgebung.h"

#include "../common/testutil.h"
#include "editors/videoform.h"
#include "mapview/ebene_anmeldung.h"
#include "mapview/ansichtsteuerung.h"
#include "mapview/ebene_video.h"
#include "platform/datumzeit.h"
#include "project/datensaetze.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using editors::TVideofix;

// Lets events through until `bedingung` holds or `ms` have passed.
template <class F>
bool warte(F bedingung, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

double zeit(int h, int m, double s) { return platform::encodeDateTime(2021, 6, 30, h, m, 0) + s / 86400.0; }

void schreibeTrack(const std::vector<TVideofix>& fixe)
{
    QFile::remove(project::arbeitsdatei(project::TrackDat));
    project::SatzAnhaenger t(project::arbeitsdatei(project::TrackDat), TTrackSatz::Groesse);
    for (const TVideofix& f : fixe) {
        t.schreibe(TTrackSatz::punkt(f.breite, f.laenge, -20000));
        t.schreibe(TTrackSatz::zeitsatz(f.zeit, 0, 0));
    }
    t.schreibe(TTrackSatz::ende());
}

TEST(Videotrack, FixesFromTwoMinutesBeforeTheStart)
{
    platform::initOrdner();
    // 09:57 is too early; a repeated time and a time going back are not taken
    schreibeTrack({{zeit(9, 57, 0), 1, 1}, {zeit(9, 58, 30), 2, 2}, {zeit(10, 0, 0), 3, 3},
                   {zeit(10, 0, 0), 4, 4}, {zeit(9, 59, 0), 5, 5}, {zeit(10, 1, 0), 6, 6}});
    const auto tab = editors::ladevideotrack(zeit(10, 0, 0));
    ASSERT_EQ(tab.size(), 3u);
    EXPECT_EQ(tab[0].breite, 2);
    EXPECT_EQ(tab[1].breite, 3);
    EXPECT_EQ(tab[2].breite, 6);

    // at most 9,999 fixes
    std::vector<TVideofix> viele;
    for (int i = 0; i < 20000; ++i)
        viele.push_back({zeit(10, 0, i), 50 + i * 1e-4, 8});
    schreibeTrack(viele);
    const auto voll = editors::ladevideotrack(zeit(10, 0, 0));
    ASSERT_EQ(voll.size(), 9999u);
    double lat, lon;
    EXPECT_TRUE(editors::videoposition(voll, zeit(10, 0, 9998 + 100), lat, lon));
    EXPECT_DOUBLE_EQ(lat, voll.back().breite);
    EXPECT_FALSE(editors::videoposition(voll, zeit(10, 0, 9998 + 200), lat, lon));

    // a video starting more than two minutes after the last fix: empty
    EXPECT_TRUE(editors::ladevideotrack(zeit(20, 0, 0)).empty());
    QFile::remove(project::arbeitsdatei(project::TrackDat));
    EXPECT_TRUE(editors::ladevideotrack(zeit(10, 0, 0)).empty());
}

TEST(Videotrack, PositionAtAPlayingTime)
{
    const std::vector<TVideofix> fixe = {{zeit(10, 0, 0), 54.0, 10.0}, {zeit(10, 1, 0), 54.6, 10.3}};
    struct Fall {
        const char* was;
        double t;
        bool ok;
        double lat, lon;
    };
    const Fall faelle[] = {
        {"on a fix (within 8.64 ms)", zeit(10, 1, 0.005), true, 54.6, 10.3},
        {"between", zeit(10, 0, 15), true, 54.15, 10.075},
        {"before the first", zeit(9, 59, 0), true, 54.0, 10.0},
        {"long after the last", zeit(10, 4, 0), false, 54.6, 10.3},
    };
    for (const Fall& f : faelle) {
        double lat = 0, lon = 0;
        EXPECT_EQ(editors::videoposition(fixe, f.t, lat, lon), f.ok) << f.was;
        EXPECT_NEAR(lat, f.lat, 1e-7) << f.was;
        EXPECT_NEAR(lon, f.lon, 1e-7) << f.was;
    }
    double lat = 7, lon = 7;
    EXPECT_FALSE(editors::videoposition({}, zeit(10, 0, 0), lat, lon));
    EXPECT_EQ(lat, 7);
}

struct Videospieler : KartenUmgebung {
    TVideoForm* form = nullptr;
    TVideoForm* vorher = nullptr;
    QStringList meldungen;
    const double t0 = zeit(10, 0, 0);
    double gradProPixel = 0;

    void SetUp() override
    {
        KartenUmgebung::SetUp();
        vorher = VideoForm;
        form = new TVideoForm;
        VideoForm = form;
        form->Meldung = [this](const QString& m) { meldungen << m; };
        Videosymbol = TVideoSymbol{};
        // one fix a second along the parallel of the map centre, 100 pixels
        // left of the centre at the start, 30 pixels further each second
        int32_t x0, y0, x1, y1;
        geotopixel(54.5, 10.25, x0, y0);
        geotopixel(54.5, 10.35, x1, y1);
        gradProPixel = 0.1 / double(x1 - x0);
        std::vector<TVideofix> fixe;
        for (int s = -5; s <= 12; ++s)
            fixe.push_back({t0 + s / 86400.0, 54.5, 10.25 + (s * 30 - 100) * gradProPixel});
        schreibeTrack(fixe);
        KartenForm->neuzeichnen();
    }
    void TearDown() override
    {
        delete form;
        VideoForm = vorher;
        QFile::remove(project::arbeitsdatei(project::TrackDat));
        KartenUmgebung::TearDown();
    }
    // Pixel of the track position at playing time `ms`.
    QPoint erwartet(double ms)
    {
        double lat, lon;
        EXPECT_TRUE(editors::videoposition(form->videotrack(), form->startzeit() + ms / 86400000.0, lat, lon));
        int32_t x, y;
        geotopixel(lat, lon, x, y);
        return {x, y};
    }
    // Pixels of the symbol's box that differ from `sauber`.
    static int anders(const QImage& bild, const QImage& sauber, QPoint p)
    {
        int n = 0;
        for (int y = p.y() - 9; y < p.y() + 11; ++y)
            for (int x = p.x() - 11; x < p.x() + 13; ++x)
                n += bild.pixel(x, y) != sauber.pixel(x, y);
        return n;
    }
    // Plays until the position reaches `ms`; false when the backend does not play.
    bool bis(qint64 ms)
    {
        return warte([&] { return form->MediaPlayer->position() >= ms || !meldungen.isEmpty(); }, 40000) &&
               meldungen.isEmpty() && form->spielt();
    }
    // One tick of the video timer at the current playing position; the
    // playing times it may have used are returned.
    std::pair<qint64, qint64> tick()
    {
        const qint64 a = form->MediaPlayer->position() / 100 * 100;
        form->VideoTimerTimer();
        const qint64 b = form->MediaPlayer->position() / 100 * 100;
        return {a, b};
    }
};

TEST_F(Videospieler, CameraSymbolFollowsTheTrackWhilePlaying)
{
    const QImage sauber = KartenForm->KartenImage->Bild.copy();
    form->playvideofile(testutil::fixture("video/fahrt.avi"), t0);
    EXPECT_EQ(form->windowTitle(), QString("fahrt.avi"));
    EXPECT_TRUE(testutil::bedingung("videosymbol")); // the camera symbol is drawn
    if (!bis(1000))
        GTEST_SKIP() << "the media backend does not play MJPEG AVI here: " << meldungen.join(' ').toStdString();
    EXPECT_NEAR((form->endzeit() - t0) * 86400.0, 6.0, 0.3);
    EXPECT_EQ(form->ZeitSLabel->text(), QString("10:00:00"));
    EXPECT_EQ(form->ZeitELabel->text(), QString("10:00:06"));
    form->VideoTimer->stop(); // the ticks below are the test's

    // first playing time: the symbol stands on the track position
    const auto [a1, b1] = tick();
    const QPoint p1(Videosymbol.VideoSymbolX, Videosymbol.VideoSymbolY);
    EXPECT_GE(p1.x(), erwartet(double(a1)).x() - 1);
    EXPECT_LE(p1.x(), erwartet(double(b1)).x() + 1);
    EXPECT_EQ(p1.y(), erwartet(double(a1)).y());
    EXPECT_GT(anders(KartenForm->KartenImage->Bild, sauber, p1), 40) << "no symbol at the first track position";
    EXPECT_FALSE(form->LaLoLabel->text().isEmpty());

    // second playing time, 2.5 s later: 75 pixels further east; the first
    // place shows the map again
    ASSERT_TRUE(bis(a1 + 2500));
    const auto [a2, b2] = tick();
    const QPoint p2(Videosymbol.VideoSymbolX, Videosymbol.VideoSymbolY);
    EXPECT_GE(p2.x(), erwartet(double(a2)).x() - 1);
    EXPECT_LE(p2.x(), erwartet(double(b2)).x() + 1);
    EXPECT_GE(p2.x() - p1.x(), 70);
    EXPECT_GT(anders(KartenForm->KartenImage->Bild, sauber, p2), 40) << "no symbol at the second track position";
    EXPECT_EQ(anders(KartenForm->KartenImage->Bild, sauber, p1), 0) << "the first place was not put back";

    // the time-offset dialog moves the start 2 s earlier: the symbol goes
    // back 60 pixels at the same playing position
    form->MediaPlayer->pause();
    ASSERT_TRUE(warte([&] { return form->pausiert(); }, 60000));
    form->setstartzeit(t0 - 2.0 / 86400.0);
    EXPECT_EQ(form->ZeitSLabel->text(), QString("09:59:58"));
    form->MediaPlayer->play();
    ASSERT_TRUE(warte([&] { return form->spielt(); }, 60000));
    const auto [a3, b3] = tick();
    const QPoint p3(Videosymbol.VideoSymbolX, Videosymbol.VideoSymbolY);
    EXPECT_GE(p3.x(), erwartet(double(a3)).x() - 1);
    EXPECT_LE(p3.x(), erwartet(double(b3)).x() + 1);
    EXPECT_LT(p3.x(), p2.x() - 40);

    // the track window's jump to a clicked time
    form->gotovideo(form->startzeit() + 5.0 / 86400.0);
    EXPECT_NEAR(double(form->MediaPlayer->position()), 5000.0, 300.0);
    form->gotovideo(form->startzeit()); // the start itself does nothing
    EXPECT_GE(form->MediaPlayer->position(), 4500);

    // Stop: idle, no symbol drawn by the redraw, a jump does nothing
    form->StopBitBtn->click();
    EXPECT_FALSE(testutil::bedingung("videosymbol"));
    EXPECT_FALSE(form->TrackBar->isEnabled());
    form->gotovideo(form->startzeit() + 2.0 / 86400.0);
    EXPECT_FALSE(form->spielt());
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Videospieler, MapFollowsWhenTheSymbolLeavesTheMiddle)
{
    const int32_t cx = Karte.KartenMitteX, cy = Karte.KartenMitteY;
    struct Fall {
        int dx, dy;
        bool folgt;
    };
    const Fall faelle[] = {{180, 0, false}, {250, 0, true}, {-250, 0, true}, {0, 140, false}, {0, -160, true}};
    for (const Fall& f : faelle) {
        // a camera standing still dx, dy pixels from the centre
        double lat, lon;
        pixeltogeo(cx + f.dx, cy + f.dy, lat, lon);
        schreibeTrack({{t0 - 60 / 86400.0, lat, lon}, {t0 + 60 / 86400.0, lat, lon}});
        form->playvideofile(testutil::fixture("video/fahrt.avi"), t0);
        if (!bis(300))
            GTEST_SKIP() << "the media backend does not play MJPEG AVI here: " << meldungen.join(' ').toStdString();
        form->VideoTimer->stop();
        // the timer's own ticks so far may have centred already: from here
        const double vorLat = Karte.Hochwert, vorLon = Karte.Rechtswert;
        tick();
        // following centres the map on the camera, else the view stays
        EXPECT_NEAR(Karte.Hochwert, f.folgt ? lat : vorLat, 1e-9) << f.dx << " " << f.dy;
        EXPECT_NEAR(Karte.Rechtswert, f.folgt ? lon : vorLon, 1e-9) << f.dx << " " << f.dy;
        EXPECT_NEAR(VideoHochwert, lat, 1e-9);
        EXPECT_NEAR(VideoRechtswert, lon, 1e-9);
    }
}

TEST_F(Videospieler, H264VideoPlaysToo)
{
    form->playvideofile(testutil::fixture("video/clip.mp4"), t0);
    if (!bis(500))
        GTEST_SKIP() << "the media backend does not play H.264 MP4 here: " << meldungen.join(' ').toStdString();
    EXPECT_NEAR((form->endzeit() - t0) * 86400.0, 6.0, 0.3);
}

TEST_F(Videospieler, UnplayableFileGivesAMessage)
{
    QTemporaryDir tmp;
    const QString kaputt = tmp.filePath("kaputt.avi");
    QFile f(kaputt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF....AVI kein Video");
    f.close();
    form->playvideofile(kaputt, t0);
    ASSERT_TRUE(warte([&] { return !meldungen.isEmpty(); }, 40000))
        << "state " << int(form->MediaPlayer->playbackState()) << " status " << int(form->MediaPlayer->mediaStatus())
        << " error " << int(form->MediaPlayer->error()) << " " << form->MediaPlayer->errorString().toStdString();
    EXPECT_TRUE(meldungen[0].startsWith(QString::fromUtf8("Das Video \"kaputt.avi\" kann nicht abgespielt werden.")))
        << meldungen[0].toStdString();
    EXPECT_EQ(meldungen.size(), 1);
    EXPECT_FALSE(testutil::bedingung("videosymbol"));
}

} // namespace
