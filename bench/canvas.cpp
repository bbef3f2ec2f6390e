// Drawing surface throughput on a full-screen picture (1920 x 1080): the
// primitives a dense map redraw issues most, so that their cost can be read
// apart from the layers'.
#include <benchmark/benchmark.h>

#include "platform/bandzeichnung.h"
#include "platform/canvas.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QVector>

#include <atomic>
#include <chrono>

namespace {

constexpr int kBreite = 1920, kHoehe = 1080;

// Text needs the font database, which needs an application object.
void sicherGui()
{
    if (QCoreApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_canvas";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

QVector<QVector<QPoint>> linienzuege(int anzahl, int punkte, quint32 seed)
{
    QRandomGenerator g(seed);
    QVector<QVector<QPoint>> z;
    for (int i = 0; i < anzahl; ++i) {
        QVector<QPoint> p;
        int x = g.bounded(-200, kBreite + 200), y = g.bounded(-200, kHoehe + 200);
        for (int k = 0; k < punkte; ++k) {
            x += g.bounded(-40, 41);
            y += g.bounded(-40, 41);
            p << QPoint(x, y);
        }
        z << p;
    }
    return z;
}

void Polylinien(benchmark::State& state)
{
    QImage img(kBreite, kHoehe, QImage::Format_RGB32);
    platform::Canvas c(img);
    c.pen().width = int(state.range(0));
    const auto z = linienzuege(1000, 50, 1);
    for (auto _ : state) {
        for (const auto& p : z) c.polyline(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * z.size());
}
BENCHMARK(Polylinien)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void Flaechen(benchmark::State& state)
{
    QImage img(kBreite, kHoehe, QImage::Format_RGB32);
    platform::Canvas c(img);
    c.pen().style = platform::PenStyle::Clear;
    // 0 solid, 1 hatched (through the figure's mask), 2 a tiled pattern
    c.brush().style = state.range(0) == 1 ? platform::BrushStyle::BDiagonal : platform::BrushStyle::Solid;
    if (state.range(0) == 2) {
        QImage kachel(12, 12, QImage::Format_RGB32);
        kachel.fill(QColor(200, 230, 200));
        for (int i = 0; i < 12; i += 4) kachel.setPixel(i, i, qRgb(40, 120, 40));
        c.brush().setBitmap(kachel);
    }
    const auto z = linienzuege(500, 30, 2);
    for (auto _ : state) {
        for (const auto& p : z) c.polygon(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * z.size());
}
BENCHMARK(Flaechen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void Symbole(benchmark::State& state)
{
    QImage img(kBreite, kHoehe, QImage::Format_RGB32);
    platform::Canvas c(img);
    QImage sym(16, 16, QImage::Format_RGB32);
    sym.fill(QColor(128, 0, 128));
    for (int i = 4; i < 12; ++i) sym.setPixel(i, i, qRgb(255, 0, 0));
    QRandomGenerator g(3);
    QVector<QPoint> orte;
    for (int i = 0; i < 5000; ++i) orte << QPoint(g.bounded(kBreite), g.bounded(kHoehe));
    for (auto _ : state) {
        for (const QPoint& p : orte) {
            c.drawTransparent(p.x(), p.y(), sym);
            c.ellipse(p.x() - 5, p.y() - 5, p.x() + 6, p.y() + 6);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * orte.size());
}
BENCHMARK(Symbole)->Unit(benchmark::kMillisecond);

void Texte(benchmark::State& state)
{
    sicherGui();
    QImage img(kBreite, kHoehe, QImage::Format_RGB32);
    platform::Canvas c(img);
    c.brush().style = platform::BrushStyle::Clear;
    c.font().name = "Arial";
    c.font().size = 8;
    QRandomGenerator g(4);
    QVector<QPoint> orte;
    for (int i = 0; i < 2000; ++i) orte << QPoint(g.bounded(kBreite), g.bounded(kHoehe));
    for (auto _ : state) {
        for (const QPoint& p : orte) c.textOut(p.x(), p.y(), "Leuchtfeuer 12");
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * orte.size());
}
BENCHMARK(Texte)->Unit(benchmark::kMillisecond);

// Shapes whose corners lie up to two thousand million pixels away: drawing
// them must cost about what their part inside the picture costs, not what a
// walk along their whole length would.
void FerneKoordinaten(benchmark::State& state)
{
    QImage img(kBreite, kHoehe, QImage::Format_RGB32);
    QImage bild(4, 2, QImage::Format_RGB32);
    bild.fill(Qt::gray);
    platform::Canvas c(img);
    for (auto _ : state) {
        c.pen().width = 1;
        c.brush().style = platform::BrushStyle::Solid;
        c.moveTo(-2000000000, -2000000000);
        c.lineTo(2000000000, 2000000000);
        c.polygon({{-1000000000, -1000000000}, {1500000000, 0}, {0, 1500000000}});
        c.brush().style = platform::BrushStyle::Clear;
        c.ellipse(960 - 900000000, 10, 960 + 900000001, 10 + 1800000001);
        c.pen().width = 5;
        c.moveTo(-900000000, 540);
        c.lineTo(900000000, 540);
        c.stretchDraw(platform::Rect(-1000000000, -1000000000, 1000000000, 1000000000), bild);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FerneKoordinaten)->Unit(benchmark::kMillisecond);

// A redraw of 2,000 lines with the drawing helpers, from its beginning to
// its end: with the helpers' store kept from a drawing of 300,000 lines
// (0), and begun while that store goes back to the system (1: the map was
// idle for the store's rest, then the user pans).
std::atomic<bool> rueckgabeLaeuft{false};

void RedrawWhileTheStoreGoesBack(benchmark::State& state)
{
    sicherGui();
    QImage img(kBreite, kHoehe, QImage::Format_RGB32);
    img.fill(Qt::white);
    platform::Canvas c(img);
    c.pen().width = 2;
    const auto linien = [&](int anzahl, quint32 seed) {
        QRandomGenerator g(seed);
        c.moveTo(0, 0);
        for (int i = 0; i < anzahl; ++i) c.lineTo(int(g.bounded(kBreite)), int(g.bounded(kHoehe)));
    };
    platform::setzeRueckgabeprobe(+[] {
        rueckgabeLaeuft.store(true);
        rueckgabeLaeuft.notify_all();
    });
    const bool zurueck = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::setzeSpeicherruhe(std::chrono::seconds(60));
        {
            const platform::Bandzeichnung b(c);
            linien(300000, 1);
        }
        rueckgabeLaeuft.store(false);
        if (zurueck) {
            platform::setzeSpeicherruhe(std::chrono::milliseconds(0));
            rueckgabeLaeuft.wait(false);
        }
        state.ResumeTiming();
        {
            const platform::Bandzeichnung b(c);
            linien(2000, 2);
        }
        benchmark::ClobberMemory();
    }
    platform::setzeRueckgabeprobe(nullptr);
    platform::setzeSpeicherruhe(std::chrono::milliseconds(-1));
}
BENCHMARK(RedrawWhileTheStoreGoesBack)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
