// Chart redraw: every ENC pass of the map redraw over US4MD81M (NOAA,
// Chesapeake Bay) on a 1920 x 1080 picture, detailed category, converted
// once into a fresh cache: at 1:50,000 over the bay, and off Annapolis
// (38.97 N 76.48 W) at 1:20,000 in day and night colours. Prints
// milliseconds per redraw.
#include "enc/encimport.h"
#include "enc/enczeichnen.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/ordner.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Makes one QGuiApplication for the whole run, using the offscreen platform unless QT_QPA_PLATFORM
// is already set; argc and argv are static because Qt keeps references to them for as long as the
// application object lives.
void sicherGui()
{
    if (QCoreApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_encdraw";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

bool zelleBereit(benchmark::State& state)
{
    static bool fertig = false;
    const QString zelle = QStringLiteral(PELAGOR_TESTDATA) + "/s57/US4MD81M/US4MD81M.000";
    if (!QFileInfo::exists(zelle)) {
        state.SkipWithError("shared test data not present");
        return false;
    }
    // Each call still checks that the cell exists and skips the benchmark if it is missing, but
    // only the first call converts it; later calls reuse that cache.
    if (fertig) return true;
    sicherGui();
    // Static, so the cache folder lasts for all three benchmarks and is removed only when the
    // program exits.
    static QTemporaryDir tmp;
    platform::ordner().EncOrdner = tmp.path() + "/Enc_data/";
    QDir().mkpath(platform::ordner().EncOrdner);
    encload(zelle);
    fertig = true;
    return true;
}

void zeichneAnsicht(benchmark::State& state, double lat, double lon, int masstab, bool tag)
{
    if (!zelleBereit(state)) return;
    QImage bild(1920, 1080, QImage::Format_RGB32);
    platform::Canvas c(bild);
    // The extents are inclusive: 1920 x 1080 gives maxima of 1919 and 1079 and a centre at 960,
    // 540.
    Karte.KartenXMax = 1919;
    Karte.KartenYMax = 1079;
    Karte.KartenMitteX = 960;
    Karte.KartenMitteY = 540;
    Karte.Hochwert = lat;
    Karte.Rechtswert = lon;
    Karte.Masstab = masstab;
    Karte.Projektion = 0;
    // Must run after all the view fields above are set.
    setprojektion();
    Einst.S57Cat = 3;
    encsetfarben(tag);
    for (auto _ : state) {
        // Clears the picture to the background colour first, so each redraw starts from the same
        // picture.
        bild.fill(tag ? Qt::white : Qt::black);
        encmakecat();
        encbasiseintrag(c, 3);
        encflaechen3eintrag(c, 3);
        enclinieneintrag(c, 3);
        encpunkteeintrag(c, 3);
        benchmark::DoNotOptimize(bild.constBits());
    }
}

// Scale step 22 is 1:50,000 and step 24 is 1:20,000.
void BM_EncRedrawUS4MD81M(benchmark::State& state) { zeichneAnsicht(state, 38.95, -76.45, 22, true); }
void BM_EncRedrawAnnapolis20000Tag(benchmark::State& state) { zeichneAnsicht(state, 38.97, -76.48, 24, true); }
void BM_EncRedrawAnnapolis20000Nacht(benchmark::State& state) { zeichneAnsicht(state, 38.97, -76.48, 24, false); }

} // namespace

BENCHMARK(BM_EncRedrawUS4MD81M)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EncRedrawAnnapolis20000Tag)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EncRedrawAnnapolis20000Nacht)->Unit(benchmark::kMillisecond)->MinTime(2.0);
