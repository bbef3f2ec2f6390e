// The message window's handlers: command dispatch, merged refreshes and the
// position message.
#include "app/aboutbox.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "tests/common/testutil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Pumps all events in 20 ms slices until done() is true or ms milliseconds pass. It returns a last
// call of done(), so a condition that becomes true during the final slice still counts as met.
template <class F>
bool warteBis(F done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Each handler bumps its counter and appends a letter (V, A, I, Z) to folge. One string comparison
// then checks both which handlers ran and their order.
struct Zaehler {
    int vorne = 0, aktualisieren = 0, init = 0, zeichnen = 0;
    std::string folge;
    void an(TAboutBox& b)
    {
        b.vorneAktion = [this] { ++vorne; folge += 'V'; };
        b.aktualisierenAktion = [this] { ++aktualisieren; folge += 'A'; };
        b.initprojektAktion = [this] { ++init; folge += 'I'; };
        b.neuzeichnenAktion = [this] { ++zeichnen; folge += 'Z'; };
    }
};

} // namespace

// Code 99 runs V, 100 runs A, and 101 runs A then I. 102, 0 and -1 run nothing. The last case sets
// bit 32 on top of 100 and still yields "A", so only the low 32 bits choose the command.
TEST(AboutBox, CommandsDispatchOnTheLow32BitsOfTheCode)
{
    // Ready at once, so refreshes run immediately instead of waiting on the "Wartezeit" timer.
    ProgrammBereit = 1;
    struct Case {
        int64_t code;
        const char* folge;
    };
    const Case cases[] = {
        {99, "V"}, {100, "A"}, {101, "AI"}, {102, ""}, {0, ""}, {-1, ""},
        {(int64_t(1) << 32) | 100, "A"}, // high bits of wParam are not part of the code
    };
    for (const Case& k : cases) {
        // A fresh box and counter per case, so no pending refresh from an earlier case leaks into
        // this one.
        TAboutBox b;
        Zaehler z;
        z.an(b);
        b.infobefehl(k.code);
        EXPECT_EQ(z.folge, k.folge) << k.code;
    }
}

TEST(AboutBox, RefreshArrivingDuringARefreshRunsOnceMoreAfterwardsNeverNested)
{
    ProgrammBereit = 1;
    TAboutBox b;
    Zaehler z;
    z.an(b);
    int tiefe = 0, maxTiefe = 0;
    // The first run re-enters infobefehl three times. The tiefe/maxTiefe pair records whether any
    // of those calls starts a nested run.
    b.aktualisierenAktion = [&] {
        ++tiefe;
        maxTiefe = std::max(maxTiefe, tiefe);
        ++z.aktualisieren;
        z.folge += 'A';
        if (z.aktualisieren == 1) {
            // The import lets events through: three more requests arrive.
            b.infobefehl(platform::INFO_AKTUALISIEREN);
            b.infobefehl(platform::INFO_NEULADEN);
            b.infobefehl(platform::INFO_AKTUALISIEREN);
            // The box still reports that a refresh is in progress while the handler runs.
            EXPECT_TRUE(b.aktualisiertGerade());
        }
        --tiefe;
    };
    b.infobefehl(platform::INFO_AKTUALISIEREN);
    EXPECT_EQ(maxTiefe, 1);
    EXPECT_EQ(z.folge, "AAI"); // one more run, re-initialising since a 101 was among them
    EXPECT_FALSE(b.aktualisiertGerade());
    // The merged rerun cleared every pending request, so a new 100 adds a lone A with no I.
    b.infobefehl(platform::INFO_AKTUALISIEREN);
    EXPECT_EQ(z.folge, "AAIA");
}

TEST(AboutBox, PositionCentresTheMapAndShowsTheMarkForOneRedraw)
{
    struct Case {
        int32_t w, l;
        bool angenommen;
        double lat, lon;
    };
    // Coordinates are millionths of a degree: 54500000 gives 54.5. For 190000000, 190 − 360 gives
    // −170. Both 91° and INT32_MIN are refused.
    const Case cases[] = {
        {54500000, 10250000, true, 54.5, 10.25},
        {-33900000, 18400000, true, -33.9, 18.4},
        {85000000, -180000000, true, 85.0, -180.0},
        {0, 190000000, true, 0.0, -170.0},      // direct callers: longitude normalised
        {91000000, 0, false, 0, 0},             // beyond the pole: nothing changes
        {-2147483647 - 1, 0, false, 0, 0},
    };
    for (const Case& k : cases) {
        TAboutBox b;
        Zaehler z;
        z.an(b);
        int markeBeimZeichnen = -1;
        b.neuzeichnenAktion = [&] {
            ++z.zeichnen;
            // The mark must be visible (1) during this single redraw and back to 0 once
            // infoposition returns.
            markeBeimZeichnen = Ebenen.MarkeSichtbar;
        };
        // Sentinel values that a refused position must leave untouched.
        Karte.Hochwert = 1;
        Karte.Rechtswert = 2;
        // No case may change the map scale.
        const int32_t masstab = Karte.Masstab;
        EXPECT_EQ(b.infoposition(k.w, k.l), k.angenommen) << k.w << " " << k.l;
        if (k.angenommen) {
            EXPECT_DOUBLE_EQ(Karte.Hochwert, k.lat);
            EXPECT_DOUBLE_EQ(Karte.Rechtswert, k.lon);
            EXPECT_DOUBLE_EQ(Ebenen.MarkeHochwert, k.lat);
            EXPECT_DOUBLE_EQ(Ebenen.MarkeRechtswert, k.lon);
            EXPECT_EQ(z.zeichnen, 1);
            EXPECT_EQ(markeBeimZeichnen, 1);
        } else {
            EXPECT_EQ(Karte.Hochwert, 1);
            EXPECT_EQ(Karte.Rechtswert, 2);
            EXPECT_EQ(z.zeichnen, 0);
        }
        EXPECT_EQ(Ebenen.MarkeSichtbar, 0);
        EXPECT_EQ(Karte.Masstab, masstab);
    }
}

TEST(AboutBox, RefreshWaitsUntilTheProgramIsReady)
{
    // While not ready, both requests are parked behind the "Wartezeit" timer instead of running.
    ProgrammBereit = 0;
    TAboutBox b;
    Zaehler z;
    z.an(b);
    b.infobefehl(platform::INFO_AKTUALISIEREN);
    b.infobefehl(platform::INFO_NEULADEN);
    auto* wartezeit = b.findChild<QTimer*>("Wartezeit");
    ASSERT_NE(wartezeit, nullptr);
    QSignalSpy abgelaufen(wartezeit, &QTimer::timeout);
    // The wait runs out while the program is still not ready: nothing runs,
    // the refresh waits on.
    ASSERT_TRUE(abgelaufen.wait(30000));
    EXPECT_EQ(z.folge, "");
    // The timer keeps running after a timeout that found the program not ready.
    EXPECT_TRUE(wartezeit->isActive());
    ProgrammBereit = 1;
    ASSERT_TRUE(abgelaufen.wait(30000));
    EXPECT_EQ(z.folge, "AI"); // both requests as one refresh
    EXPECT_FALSE(wartezeit->isActive());
}

TEST(AboutBox, MessagesFromAnotherProcessReachTheHandlers)
{
    ProgrammBereit = 1;
    TAboutBox b;
    Zaehler z;
    z.an(b);
    // The box listens for messages from other processes; on failure the title is printed to help
    // diagnose.
    ASSERT_TRUE(b.infoServer().laeuft()) << b.windowTitle().toStdString();
    EXPECT_EQ(b.windowTitle(), platform::eigenerInfoFensterTitel());
    // Runs the infosend tool addressed by this window's title, with a wait limit plus the message
    // arguments, and returns its exit code. 0x8190 carries a command code, 0x8191 a
    // latitude/longitude pair.
    auto send = [&](const QStringList& args) {
        QProcess p;
        p.start(testutil::tool("infosend"),
                QStringList{"--titel", b.windowTitle(), "--warten", QString::number(testutil::kProzessGrenze)} + args);
        EXPECT_TRUE(p.waitForStarted(testutil::kProzessGrenze));
        // The exit code is read only after the process has finished or the limit has passed.
        warteBis([&] { return p.state() == QProcess::NotRunning; }, testutil::kProzessGrenze);
        return p.exitCode();
    };
    EXPECT_EQ(send({"0x8190", "99"}), 0);
    EXPECT_EQ(z.vorne, 1);
    // A refresh is answered at once and runs right after.
    EXPECT_EQ(send({"0x8190", "101"}), 0);
    // The refresh runs after the sender has its answer, so the test polls instead of checking at
    // once.
    EXPECT_TRUE(warteBis([&] { return z.init == 1; }));
    EXPECT_EQ(z.aktualisieren, 1);
    EXPECT_EQ(send({"0x8191", "54500000", "10250000"}), 0);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.5);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, 10.25);
    EXPECT_EQ(send({"0x8190", "102"}), 2); // unknown code: not handled
}
