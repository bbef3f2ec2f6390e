// Figures drawn by helper threads in bands of rows are the figures drawn
// on one thread, pixel for pixel.
#include "platform/bandzeichnung.h"
#include "platform/canvas.h"
#include "rauschbild.h"
#include "tests/common/testutil.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPaintEngine>
#include <QRandomGenerator>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#ifdef __linux__
#include <dirent.h>
#include <sched.h>
#endif

using namespace platform;

namespace {

// Puts the thread settings back at the end of a test.
struct Einstellung {
    Einstellung(int helfer, int baender) { setzeBandzeichnung(helfer, baender); }
    ~Einstellung() { setzeBandzeichnung(-1, -1); }
};

// A random sequence of drawing calls as the map's painters make them:
// polygons and polylines of every pen and brush, now and then with a clip,
// a line that carries the pen pattern on, a text, a pixel read.
void zeichneFolge(Canvas& c, quint32 seed, int anzahl, std::vector<TColor>& gelesen)
{
    QRandomGenerator g(seed);
    auto zahl = [&](int lo, int hi) { return lo + int(g.bounded(quint32(hi - lo + 1))); };
    QImage muster(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) muster.setPixel(x, y, 0xFF000000u | (g.generate() & 0xFFFFFFu));
    const int w = c.width(), h = c.height();
    auto punkt = [&] {
        if (g.bounded(40u) == 0) return QPoint(zahl(-100000, 100000), zahl(-100000, 100000)); // far off
        return QPoint(zahl(-60, w + 60), zahl(-60, h + 60));
    };
    for (int i = 0; i < anzahl; ++i) {
        Pen& p = c.pen();
        p.color = g.generate() & 0xFFFFFFu;
        static constexpr int breiten[] = {1, 1, 1, 1, 2, 3, 4, 7};
        p.width = breiten[g.bounded(8u)];
        static constexpr PenStyle stile[] = {PenStyle::Solid, PenStyle::Solid, PenStyle::Dash, PenStyle::Dot,
                                             PenStyle::DashDot, PenStyle::Clear};
        p.style = stile[g.bounded(6u)];
        static constexpr PenMode modi[] = {PenMode::Copy, PenMode::Copy, PenMode::Copy, PenMode::Xor, PenMode::Not};
        p.mode = modi[g.bounded(5u)];
        Brush& b = c.brush();
        b.color = g.generate() & 0xFFFFFFu;
        const int stil = zahl(0, 6);
        if (stil == 6) b.setBitmap(muster);
        else {
            static constexpr BrushStyle pinsel[] = {BrushStyle::Solid, BrushStyle::Solid, BrushStyle::Clear,
                                                    BrushStyle::DiagCross, BrushStyle::BDiagonal, BrushStyle::Cross};
            b.style = pinsel[stil];
        }
        if (g.bounded(6u) == 0) {
            const int l = zahl(-20, w / 2), o = zahl(-20, h / 2);
            c.setClipRect(Rect(l, o, l + zahl(1, w), o + zahl(1, h)));
        } else if (g.bounded(6u) == 0) {
            c.clearClip();
        }
        QVector<QPoint> pts;
        const int art = zahl(0, 29);
        const int n = art < 8 ? zahl(3, 40) : art < 16 ? zahl(1, 30) : 4;
        // mostly small figures near each other, some across the picture
        const bool klein = g.bounded(3u) != 0;
        QPoint mitte = punkt();
        for (int k = 0; k < n; ++k)
            pts << (klein ? mitte + QPoint(zahl(-25, 25), zahl(-25, 25)) : punkt());
        // and some as long as a coastline: a walk down through the bands,
        // each stretch of it within a few of them
        if (art < 8 && g.bounded(4u) == 0) {
            pts.clear();
            QPoint q(zahl(0, w), zahl(-40, h / 2));
            for (int k = zahl(200, 700); k > 0; --k) pts << (q += QPoint(zahl(-5, 5), zahl(-4, 5)));
        }
        if (art < 8) {
            c.polygon(pts);
        } else if (art < 16) {
            c.polyline(pts);
        } else if (art == 16) {
            c.lineTo(pts[0].x(), pts[0].y()); // the pattern goes on from the last figure
        } else if (art == 17) {
            c.textOut(pts[0].x(), pts[0].y(), QStringLiteral("Tonne 12"));
        } else if (art == 18) {
            gelesen.push_back(c.pixel(pts[0].x(), pts[0].y()));
        } else if (art == 19) {
            c.rectangle(pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y());
        } else if (art == 20) {
            c.ellipse(pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y());
        } else if (art == 21) {
            const int k = zahl(0, 2);
            if (k == 0) c.arc(pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y(), pts[2].x(), pts[2].y(), pts[3].x(), pts[3].y());
            else if (k == 1) c.pie(pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y(), pts[2].x(), pts[2].y(), pts[3].x(), pts[3].y());
            else c.chord(pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y(), pts[2].x(), pts[2].y(), pts[3].x(), pts[3].y());
        } else if (art == 22) {
            c.fillRect(Rect(pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y()));
        } else if (art == 23) {
            c.frameRect(Rect(pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y()));
        } else if (art == 24) {
            c.setPixel(pts[0].x(), pts[0].y(), g.generate() & 0xFFFFFFu);
        } else if (art == 25) {
            // a symbol with its transparent colour and low alpha
            QImage sym(zahl(1, 30), zahl(1, 30), g.bounded(2u) ? QImage::Format_ARGB32 : QImage::Format_RGB888);
            for (int y = 0; y < sym.height(); ++y)
                for (int x = 0; x < sym.width(); ++x)
                    sym.setPixel(x, y, g.bounded(4u) == 0 ? clTransparentDefault : g.generate());
            const int k = zahl(0, 2);
            if (k == 0) c.draw(pts[0].x(), pts[0].y(), sym);
            else if (k == 1) c.drawTransparent(pts[0].x(), pts[0].y(), sym);
            else c.stretchDraw(Rect(pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y()), sym, g.bounded(2u));
        } else if (art == 26) {
            // a part of the picture copied within it
            c.copyRect(Rect(pts[0].x(), pts[0].y(), pts[0].x() + 40, pts[0].y() + 30), c,
                       Rect(pts[1].x(), pts[1].y(), pts[1].x() + 40, pts[1].y() + 30));
        } else if (art == 27) {
            gelesen.push_back(c.hasColourBetween(0, 0x7FFFFF) ? 1 : 0);
        } else if (art == 28) {
            Font& f = c.font();
            f.size = zahl(6, 14);
            f.orientation = g.bounded(4u) == 0 ? zahl(-900, 900) : 0;
            f.color = g.generate() & 0xFFFFFFu;
            c.textOut(pts[0].x(), pts[0].y(), QStringLiteral("Fahrwasser %1").arg(i));
        } else {
            c.moveTo(pts[0].x(), pts[0].y());
            c.lineTo(pts[1].x(), pts[1].y());
        }
    }
}

} // namespace

TEST(Bandzeichnung, BandsDrawThePictureOfOneThread)
{
    struct Fall {
        int helfer, baender;
    };
    // bands of a few rows to bands of half the picture; no helper at all
    const Fall faelle[] = {{3, 8}, {2, 37}, {1, 2}, {3, 1}, {0, 4}};
    for (const Fall& f : faelle) {
        const Einstellung e(f.helfer, f.baender);
        for (quint32 runde = 1; runde <= 40; ++runde) {
            SCOPED_TRACE(testing::Message() << "helpers " << f.helfer << ", bands " << f.baender << ", round " << runde);
            QImage eins = rauschbild(240, 190, runde), viele = eins;
            std::vector<TColor> gelesenEins, gelesenViele;
            {
                Canvas c(eins);
                zeichneFolge(c, runde * 7919u, 60, gelesenEins);
            }
            {
                Canvas c(viele);
                const Bandzeichnung bz(c);
                zeichneFolge(c, runde * 7919u, 60, gelesenViele);
            }
            ASSERT_EQ(gelesenEins, gelesenViele);
            int abweichend = 0, erste = -1;
            for (int y = 0; y < eins.height(); ++y)
                for (int x = 0; x < eins.width(); ++x)
                    if (eins.pixel(x, y) != viele.pixel(x, y)) {
                        if (erste < 0) erste = y * 1000 + x;
                        ++abweichend;
                    }
            ASSERT_EQ(abweichend, 0) << "first at row " << erste / 1000 << ", column " << erste % 1000;
        }
    }
}

TEST(Bandzeichnung, WhatReadsOrWritesThePictureWaitsForTheBands)
{
    const Einstellung e(3, 6);
    QImage bild(400, 300, QImage::Format_RGB32);
    bild.fill(Qt::white);
    Canvas c(bild);
    const Bandzeichnung bz(c);
    for (int runde = 0; runde < 50; ++runde) {
        c.brush().style = BrushStyle::Solid;
        c.brush().color = runde % 2 ? clRed : clBlue;
        c.pen().style = PenStyle::Clear;
        c.polygon({{0, 0}, {400, 0}, {400, 300}, {0, 300}});
        // read back through each way in: every band must have drawn the figure
        const QRgb erwartet = toQRgb(c.brush().color) | 0xFF000000u;
        ASSERT_EQ(c.pixel(5, 295), fromQRgb(erwartet));
        ASSERT_EQ(c.image().pixel(399, 299), erwartet);
        ASSERT_TRUE(c.hasColourBetween(c.brush().color, c.brush().color));
    }
}

// Work shared out among the helpers while they draw: every part runs
// once, several at the same time, and the call returns when all have run;
// an exception of a part comes out of the call after the others ran, and
// the next round runs whole. Without helpers the parts run in order here.
TEST(Bandzeichnung, SharedWorkRunsEveryPartOnce)
{
    const Einstellung e(3, 4);
    QImage bild(200, 100, QImage::Format_RGB32);
    bild.fill(Qt::white);
    Canvas c(bild);
    c.brush().color = clRed;
    {
        const Bandzeichnung bz(c);
        EXPECT_EQ(Bandzeichnung::faeden(c), 4);
        for (int runde = 0; runde < 200; ++runde) {
            const int teile = 1 + runde % 37;
            std::vector<std::atomic<int>> gelaufen(static_cast<size_t>(teile));
            std::atomic<int> zugleich{0}, hoechstens{0};
            c.polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}); // bands to draw meanwhile
            Bandzeichnung::gemeinsam(c, teile, [&](int i) {
                const int jetzt = ++zugleich;
                int h = hoechstens.load();
                while (jetzt > h && !hoechstens.compare_exchange_weak(h, jetzt)) {
                }
                const auto ende = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
                while (std::chrono::steady_clock::now() < ende) {
                }
                ++gelaufen[size_t(i)];
                --zugleich;
            });
            for (int i = 0; i < teile; ++i) ASSERT_EQ(gelaufen[size_t(i)].load(), 1) << "round " << runde << ", part " << i;
        }
        // The helpers take parts: four parts that each wait until all four
        // run end only when four threads run them at once (the wait ends
        // anyway after a minute, to fail rather than hang).
        {
            std::mutex m;
            std::condition_variable cv;
            int da = 0;
            bool alle = true;
            std::set<std::thread::id> faeden;
            Bandzeichnung::gemeinsam(c, 4, [&](int) {
                std::unique_lock<std::mutex> l(m);
                faeden.insert(std::this_thread::get_id());
                if (++da == 4) cv.notify_all();
                if (!cv.wait_for(l, std::chrono::minutes(1), [&] { return da == 4; })) alle = false;
            });
            EXPECT_TRUE(alle) << "only " << da << " of the four parts ran at once";
            EXPECT_EQ(faeden.size(), 4u);
        }
        std::atomic<int> gelaufen{0};
        EXPECT_THROW(Bandzeichnung::gemeinsam(c, 12,
                                              [&](int i) {
                                                  ++gelaufen;
                                                  if (i == 5) throw std::runtime_error("part 5");
                                              }),
                     std::runtime_error);
        EXPECT_EQ(gelaufen.load(), 12);
        gelaufen = 0;
        Bandzeichnung::gemeinsam(c, 12, [&](int) { ++gelaufen; });
        EXPECT_EQ(gelaufen.load(), 12);
    }
    // no Bandzeichnung: in order, on this thread
    std::vector<int> folge;
    Bandzeichnung::gemeinsam(c, 5, [&](int i) { folge.push_back(i); });
    EXPECT_EQ(folge, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Bandzeichnung::faeden(c), 1);
    EXPECT_EQ(bild.pixel(100, 50), toQRgb(clRed) | 0xFF000000u); // the bands were drawn
}

// The picture put on a device through a painter by the helpers is the one
// drawImage puts there: at the painter's place, within the device and the
// clip the paint event gives (the system clip), also on a device with alpha
// (a window's). Where the helpers can't do
// it as drawImage would (another format, a scale, a painter's own clip, a
// Bandzeichnung drawing on the canvas), nothing is drawn and it says so.
TEST(Bandzeichnung, PictureGoesOnTheDeviceAsDrawImagePutsIt)
{
    const Einstellung e(3, 4);
    QImage bild = rauschbild(300, 200, 7);
    Canvas c(bild);
    struct Fall {
        const char* name;
        QPoint versatz;
        QRegion systemClip;
        QImage::Format format;
        bool skaliert, eigenerClip, zeigt;
    };
    const QRegion zwei = QRegion(10, 10, 100, 50) + QRegion(150, 120, 200, 150);
    const Fall faelle[] = {
        {"shifted", {17, 5}, {}, QImage::Format_RGB32, false, false, true},
        {"partly outside", {-30, 150}, {}, QImage::Format_RGB32, false, false, true},
        {"beyond the right edge", {250, -10}, {}, QImage::Format_RGB32, false, false, true},
        {"system clip of two rectangles", {17, 5}, zwei, QImage::Format_RGB32, false, false, true},
        {"on a device with alpha", {-5, 3}, zwei, QImage::Format_ARGB32_Premultiplied, false, false, true},
        {"another format", {0, 0}, {}, QImage::Format_RGB16, false, false, false},
        {"scaled", {0, 0}, {}, QImage::Format_RGB32, true, false, false},
        {"clipped by the painter", {0, 0}, {}, QImage::Format_RGB32, false, true, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto male = [&](bool helfer) {
            QImage ziel = rauschbild(400, 300, 11).convertToFormat(f.format);
            if (!f.systemClip.isEmpty()) ziel.paintEngine()->setSystemClip(f.systemClip);
            bool gezeigt = false;
            {
                QPainter p(&ziel);
                p.translate(f.versatz);
                if (f.skaliert) p.scale(2, 2);
                if (f.eigenerClip) p.setClipRect(0, 0, 50, 50);
                gezeigt = helfer && Bandzeichnung::zeige(c, p);
                if (!helfer) p.drawImage(0, 0, bild);
            }
            if (!f.systemClip.isEmpty()) ziel.paintEngine()->setSystemClip(QRegion());
            return std::make_pair(gezeigt, ziel);
        };
        const auto [gezeigt, ziel] = male(true);
        EXPECT_EQ(gezeigt, f.zeigt);
        if (f.zeigt) EXPECT_EQ(ziel, male(false).second);
        else EXPECT_EQ(ziel, rauschbild(400, 300, 11).convertToFormat(f.format)); // untouched
    }
    // not while a Bandzeichnung draws on the canvas (the picture is not whole)
    QImage ziel(400, 300, QImage::Format_RGB32);
    const Bandzeichnung bz(c);
    QPainter p(&ziel);
    EXPECT_FALSE(Bandzeichnung::zeige(c, p));
}

// As many helpers as the processors the process may use allow: its
// affinity mask and its control group's quota; the helpers are not tied to
// processors of their own.
TEST(Bandzeichnung, HelpersFollowTheProcessorsTheProcessMayUse)
{
    struct Quote {
        int maske;
        long long quote, periode;
        int erwartet;
    };
    for (const Quote& q : std::initializer_list<Quote>{
             {8, 0, 100000, 8},       // no quota
             {8, -1, 100000, 8},      // v1: none
             {8, 200000, 100000, 2},  // two processors' time
             {8, 150000, 100000, 1},  // only whole processors
             {8, 50000, 100000, 1},   // less than one: one all the same
             {2, 400000, 100000, 2},  // the mask allows fewer
             {0, 0, 0, 1},
         })
        EXPECT_EQ(erlaubteProzessoren(q.maske, q.quote, q.periode), q.erwartet) << q.maske << " " << q.quote << "/" << q.periode;

    struct CpuMax {
        const char* text;
        bool ok;
        long long quote, periode;
    };
    for (const CpuMax& m : std::initializer_list<CpuMax>{
             {"max 100000\n", true, 0, 100000},
             {"200000 100000\n", true, 200000, 100000},
             {"", false, 0, 0},
             {"max", false, 0, 0},
             {"abc 100000", false, 0, 0},
             {"100000 0", false, 0, 0},
             {"-5 100000", false, 0, 0},
         }) {
        long long q = -7, p = -7;
        EXPECT_EQ(leseCpuMax(m.text, q, p), m.ok) << m.text;
        if (m.ok) {
            EXPECT_EQ(std::make_pair(q, p), std::make_pair(m.quote, m.periode)) << m.text;
        }
    }

    for (const auto& [prozessoren, helfer] : std::initializer_list<std::pair<int, int>>{
             {1, 0}, {2, 1}, {3, 2}, {4, 3}, {6, 3}, {7, 4}, {8, 5}, {64, 5}})
        EXPECT_EQ(helferFuer(prozessoren), helfer) << prozessoren << " processors";

    // helpers only for processors nobody queues for
    struct Frei {
        double leerlauf, lauf, warten;
        int erwartet;
    };
    for (const Frei& f : std::initializer_list<Frei>{
             {7.0, 0.0, 0.0, 5},  // quiet: all of them
             {6.6, 2.5, 0.1, 5},  // quiet while they draw
             {0.0, 0.0, 0.0, 0},  // every processor busy
             {0.2, 2.0, 3.5, 0},  // they wait longer than they run
             {1.8, 0.0, 0.0, 2},
             {1.6, 0.0, 0.0, 1},
             {3.0, 2.0, 0.5, 4},
         })
        EXPECT_EQ(freieProzessoren(f.leerlauf, f.lauf, f.warten, 5), f.erwartet)
            << f.leerlauf << " idle, " << f.lauf << " running, " << f.warten << " queued";

#ifdef __linux__
    // The drawing thread held on two processors: one helper, allowed both.
    cpu_set_t vorher;
    ASSERT_EQ(sched_getaffinity(0, sizeof vorher, &vorher), 0);
    if (CPU_COUNT(&vorher) < 4) GTEST_SKIP() << "fewer than four processors";
    if (nutzbareProzessoren() < CPU_COUNT(&vorher)) GTEST_SKIP() << "a quota allows fewer processors than the mask";
    const Einstellung e(-1, -1);
    QImage bild(64, 64, QImage::Format_RGB32);
    Canvas c(bild);
    std::vector<int> erlaubt;
    for (int k = 0; k < CPU_SETSIZE && erlaubt.size() < 2; ++k)
        if (CPU_ISSET(k, &vorher)) erlaubt.push_back(k);
    cpu_set_t zwei;
    CPU_ZERO(&zwei);
    for (const int k : erlaubt) CPU_SET(k, &zwei);
    ASSERT_EQ(sched_setaffinity(0, sizeof zwei, &zwei), 0);
    int faeden = 0;
    std::vector<std::string> helfer;
    {
        const Bandzeichnung bz(c);
        faeden = Bandzeichnung::faeden(c);
        c.rectangle(0, 0, 64, 64);
        DIR* d = opendir("/proc/self/task");
        ASSERT_NE(d, nullptr);
        while (const dirent* t = readdir(d)) {
            const std::string pfad = std::string("/proc/self/task/") + t->d_name;
            std::string name;
            std::getline(std::ifstream(pfad + "/comm"), name);
            if (name != "Bandzeichner") continue;
            std::ifstream status(pfad + "/status");
            for (std::string zeile; std::getline(status, zeile);)
                if (zeile.rfind("Cpus_allowed_list:", 0) == 0) helfer.push_back(zeile.substr(zeile.find_last_of(" \t") + 1));
        }
        closedir(d);
    }
    sched_setaffinity(0, sizeof vorher, &vorher);
    EXPECT_EQ(faeden, 2);
    const std::string liste =
        std::to_string(erlaubt[0]) + (erlaubt[1] == erlaubt[0] + 1 ? "-" : ",") + std::to_string(erlaubt[1]);
    EXPECT_EQ(helfer, std::vector<std::string>{liste});
    // all processors again: more helpers
    const int alle = nutzbareProzessoren();
    {
        const Bandzeichnung bz(c);
        EXPECT_EQ(Bandzeichnung::faeden(c), helferFuer(alle) + 1);
    }
#endif
}

// What a band's drawing throws, on a helper or on the drawing thread, comes
// out where the drawing ends (or where the picture is read), not out of the
// program; the next drawing is whole.
TEST(Bandzeichnung, WhatDrawingABandThrowsReachesTheCaller)
{
    static std::atomic<int> wurf{0};      // 1: the next figure drawn throws; 2: a helper's next
    static std::thread::id zeichner;
    static std::atomic<int> geworfen{0};
    setzeBandprobe([] {
        const int w = wurf.load();
        if (w == 0 || (w == 2 && std::this_thread::get_id() == zeichner)) return;
        if (wurf.exchange(0) == 0) return;
        ++geworfen;
        throw std::runtime_error("band");
    });
    zeichner = std::this_thread::get_id();
    const Einstellung e(3, 4);
    QImage bild(300, 200, QImage::Format_RGB32);
    Canvas c(bild);
    auto figuren = [&c](TColor farbe) {
        c.brush().color = farbe;
        for (int i = 0; i < 400; ++i) c.rectangle(i % 300, 0, i % 300 + 20, 200);
        c.rectangle(0, 0, 300, 200);
    };
    for (const bool lesen : {false, true})
        for (const int w : {1, 2}) {
            bild.fill(Qt::white);
            geworfen = 0;
            bool gefangen = false;
            try {
                const Bandzeichnung bz(c);
                figuren(clBlack);
                wurf = w;
                figuren(clRed);
                if (lesen) (void)c.pixel(5, 5);
            } catch (const std::runtime_error& f) {
                gefangen = std::string(f.what()) == "band";
            }
            wurf = 0;
            EXPECT_EQ(gefangen, geworfen.load() == 1) << (lesen ? "read, " : "") << "case " << w;
            {
                const Bandzeichnung bz(c);
                figuren(clBlue);
            }
            EXPECT_EQ(bild.pixel(150, 100), toQRgb(clBlue) | 0xFF000000u);
        }
    setzeBandprobe(nullptr);
}

// A drawing of hundreds of thousands of figures (a long route seen whole)
// leaves behind no more than an ordinary one keeps once the map is idle:
// the blocks that held its figures serve the drawings that follow it and
// go when none has begun for a while. Every drawing, with the store kept
// or built afresh, is the picture of one thread.
TEST(Bandzeichnung, AHugeDrawingKeepsNoMemoryAfterwards)
{
    const Einstellung e(2, 3);
    struct Ruhe {
        ~Ruhe() { setzeSpeicherruhe(std::chrono::milliseconds(-1)); }
    } ruhe;
    const auto zeichne = [](Canvas& c, int anzahl) {
        QRandomGenerator g(49);
        c.pen().width = 2;
        c.moveTo(0, 0);
        for (int i = 0; i < anzahl; ++i) c.lineTo(int(g.bounded(320)), int(g.bounded(200)));
    };
    const auto einzeln = [&](int anzahl) {
        QImage bild(320, 200, QImage::Format_RGB32);
        bild.fill(Qt::white);
        Canvas c(bild);
        zeichne(c, anzahl);
        return bild;
    };
    const auto geteilt = [&](int anzahl) {
        QImage bild(320, 200, QImage::Format_RGB32);
        bild.fill(Qt::white);
        Canvas c(bild);
        {
            const Bandzeichnung bz(c);
            zeichne(c, anzahl);
            EXPECT_GT(Bandzeichnung::faeden(c), 1);
        }
        return bild;
    };
    const QImage gross = einzeln(300000), klein = einzeln(500);
    const std::size_t gewoehnlich = 64 * 1024;
    const auto holtZurueck = [&] {
        const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Bandzeichner::instanz().gehalteneFiguren() > gewoehnlich && std::chrono::steady_clock::now() < ende)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Bandzeichner::instanz().gehalteneFiguren();
    };
    // Drawings that follow each other keep the store for the next one,
    // whatever its size; once the map is idle it goes back, also after a
    // small drawing that followed a huge one.
    setzeSpeicherruhe(std::chrono::seconds(30));
    EXPECT_EQ(geteilt(300000), gross);
    EXPECT_GT(Bandzeichner::instanz().gehalteneFiguren(), gewoehnlich) << "kept for the next drawing";
    EXPECT_EQ(geteilt(300000), gross) << "drawn with the store kept";
    EXPECT_EQ(geteilt(500), klein);
    EXPECT_GT(Bandzeichner::instanz().gehalteneFiguren(), gewoehnlich) << "kept for the next drawing";
    setzeSpeicherruhe(std::chrono::milliseconds(20));
    EXPECT_LE(holtZurueck(), gewoehnlich) << "given back once idle";
    // and a huge drawing after that builds its store afresh
    EXPECT_EQ(geteilt(300000), gross) << "drawn after the store went back";
    EXPECT_LE(holtZurueck(), gewoehnlich) << "given back once idle";
}

namespace {
// The give-back's probe: says that it frees the store, then lets it go on
// once a drawing has been made meanwhile (or the bound has passed).
struct Rueckgabe {
    std::mutex m;
    std::condition_variable ruf;
    bool frei = false;       // the give-back frees what it took out
    bool gezeichnet = false; // a drawing was made meanwhile
    bool abgewartet = false; // the give-back saw it before going on
    bool fertig = false;     // and went on
} rueckgabe;

void rueckgabeProbe()
{
    Rueckgabe& r = rueckgabe;
    std::unique_lock l(r.m);
    if (r.frei) return; // one give-back looked at
    r.frei = true;
    r.ruf.notify_all();
    r.abgewartet = r.ruf.wait_for(l, std::chrono::milliseconds(testutil::kProzessGrenze), [&] { return r.gezeichnet; });
    r.fertig = true;
    r.ruf.notify_all();
}
} // namespace

// The store goes back beside the map: a drawing that begins while the
// give-back frees what it held neither waits for it nor meets what goes.
TEST(Bandzeichnung, ADrawingBeginsWhileTheStoreGoesBack)
{
    const Einstellung e(2, 3);
    struct Aufraeumen {
        ~Aufraeumen()
        {
            setzeRueckgabeprobe(nullptr);
            setzeSpeicherruhe(std::chrono::milliseconds(-1));
        }
    } aufraeumen;
    const auto zeichne = [](int anzahl, bool geteilt) {
        QImage bild(320, 200, QImage::Format_RGB32);
        bild.fill(Qt::white);
        Canvas c(bild);
        const auto figuren = [&] {
            QRandomGenerator g(53);
            c.pen().width = 2;
            c.moveTo(0, 0);
            for (int i = 0; i < anzahl; ++i) c.lineTo(int(g.bounded(320)), int(g.bounded(200)));
        };
        if (geteilt) {
            const Bandzeichnung bz(c);
            figuren();
        } else {
            figuren();
        }
        return bild;
    };
    const QImage klein = zeichne(500, false);
    setzeSpeicherruhe(std::chrono::seconds(30));
    zeichne(200000, true); // fills the store beyond an ordinary drawing's
    Rueckgabe& r = rueckgabe;
    setzeRueckgabeprobe(&rueckgabeProbe);
    setzeSpeicherruhe(std::chrono::milliseconds(1));
    const auto grenze = std::chrono::milliseconds(testutil::kProzessGrenze);
    {
        std::unique_lock l(r.m);
        ASSERT_TRUE(r.ruf.wait_for(l, grenze, [&] { return r.frei; })) << "the store did not go back";
    }
    // the give-back frees now, and waits for this drawing
    EXPECT_EQ(zeichne(500, true), klein);
    std::unique_lock l(r.m);
    r.gezeichnet = true;
    r.ruf.notify_all();
    ASSERT_TRUE(r.ruf.wait_for(l, grenze, [&] { return r.fertig; }));
    EXPECT_TRUE(r.abgewartet) << "the drawing waited for the give-back";
}
