// Full redraws of the map at 1920 x 1080, every layer in the program's
// order, in day and night colours, for three views:
//   - the NOAA chart US4MD81M off Annapolis (38.97 N 76.48 W) at 1:20,000;
//   - the whole of Monaco from OpenStreetMap at 1:30,000 (the XML of the
//     shared monaco.osm.pbf: PELAGOR_MONACO_OSM names it, else it is made
//     with osmium when that is installed);
//   - the tracks, route and waypoints of the sample project's GPX files in
//     Slovenia at 1:500,000.
// Each view is converted or imported once into a fresh data folder.
//
// Then the sample project as the program opens it: a copy of samples/ given
// on the command line of the program's own start (every window, the map
// window last, the project's chart, OSM extract and GPX files imported into
// a data folder of its own, the view the project file names: 38.75 N
// 76.42 W, scale step 20), at 1920 x 1080:
//   - a warm full redraw of the map window;
//   - the first redraw after the caches were loaded: every in-memory copy
//     of a cache file is dropped before each one;
//   - one pan step: a left click at the right or left edge of the map picture
//     (the edge cursors), alternately, through the map window's own mouse
//     events, up to the repainted window.
// Chart figures are drawn by helper threads as in the program; for a
// comparison PELAGOR_BENCH_BAENDER="HELPERS,BANDS" sets their number and
// the number of bands ("0,1": all on the drawing thread).
//
// The views of the chart, of Monaco by day and of the sample project run
// three times: on the machine as it is; ".../busy" beside a thread of this
// program's own that keeps every processor busy; ".../2cpu" with the whole
// program (drawing thread and helpers) held on two processors. Each reports
// the processor time of the whole program per redraw ("cpu_ms_process";
// not under the busy load, whose threads it would count).
#include <benchmark/benchmark.h>

#include "bench/programmstart.h"
#include "tests/common/kindprozess.h"
#include "enc/encimport.h"
#include "enc/encvektordatei.h"
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/pelagorform.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "osm/osmkonverter.h"
#include "osm/osmzeichnen.h"
#include "platform/bandzeichnung.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "project/importgpx.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

#ifdef __linux__
#include <dirent.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

const bool baenderGesetzt = [] {
    const QByteArray b = qgetenv("PELAGOR_BENCH_BAENDER");
    const QList<QByteArray> t = b.split(',');
    if (t.size() == 2) platform::setzeBandzeichnung(t[0].toInt(), t[1].toInt());
    return true;
}();

} // namespace

namespace {

constexpr int kBreite = 1920, kHoehe = 1080;

const QString Testdaten = QStringLiteral(PELAGOR_TESTDATA);

void programm()
{
    static bool fertig = false;
    if (fertig) return;
    fertig = true;
    benchProgrammStarten("bench_redraw");
    QDir().mkpath(platform::ordner().Datenordner);
    QDir().mkpath(platform::ordner().EncOrdner);
    QDir().mkpath(platform::ordner().OsmOrdner);
    setzestandardeinstellungen();
    app::subsystemeAnmelden();
}

// The data folders of the first views; the sample project has its own.
platform::Ordner& ersteOrdner()
{
    static platform::Ordner o = platform::ordner();
    return o;
}

// What each view needs in the data folder, prepared once.
bool karteBereit()
{
    static int zustand = 0;
    if (zustand == 0) {
        const QString zelle = Testdaten + "/s57/US4MD81M/US4MD81M.000";
        zustand = QFileInfo::exists(zelle) && encload(zelle) ? 1 : -1;
    }
    return zustand > 0;
}

bool monacoBereit()
{
    static int zustand = 0;
    if (zustand != 0) return zustand > 0;
    zustand = -1;
    QString xml = qEnvironmentVariable("PELAGOR_MONACO_OSM");
    static QTemporaryDir tmp;
    if (xml.isEmpty()) {
        const QString pbf = Testdaten + "/osm/monaco.osm.pbf";
        const QString osmium = QStandardPaths::findExecutable("osmium");
        if (osmium.isEmpty() || !QFileInfo::exists(pbf)) return false;
        xml = tmp.path() + "/monaco.osm";
        if (!testutil::ohneQtAusfuehren(osmium, {"cat", pbf, "-o", xml})) return false;
    }
    if (!QFileInfo::exists(xml)) return false;
    if (!osm::osmconvert(xml, platform::ordner().OsmOrdner).ok) return false;
    // The map is drawn long after a conversion, when the drawing keeps the
    // files it reads; a file changed just now is read again each time.
    QThread::msleep(3100);
    zustand = 1;
    return true;
}

bool beispielBereit()
{
    static int zustand = 0;
    if (zustand == 0) {
        const QString ordner = QStringLiteral(PELAGOR_SOURCE_DIR) + "/samples/";
        zustand = -1;
        for (const char* gpx : {"korita-zbevnica.gpx", "cerknicko-jezero.gpx", "route.gpx"})
            if (QFileInfo::exists(ordner + gpx)) {
                importgpx(ordner + gpx);
                zustand = 1;
            }
    }
    return zustand > 0;
}

// The machine around a benchmark, for as long as it lives.
enum class Umfeld { Ruhig, Last, ZweiKerne };

double prozessSekunden()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class Umgebung {
public:
    explicit Umgebung(Umfeld u) : umfeld_(u)
    {
#ifdef __linux__
        CPU_ZERO(&vorher_);
        sched_getaffinity(0, sizeof vorher_, &vorher_);
        if (u == Umfeld::Last) {
            // a thread for every processor, spinning until the end
            for (int i = 0; i < CPU_COUNT(&vorher_); ++i)
                last_.emplace_back([this] {
                    std::uint64_t n = 0;
                    while (!halt_.load(std::memory_order_relaxed)) benchmark::DoNotOptimize(++n);
                });
            // the load as it lasts, not as it starts: the redraws that follow
            // see it in what the processors did of late
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        } else if (u == Umfeld::ZweiKerne) {
            cpu_set_t zwei;
            CPU_ZERO(&zwei);
            for (int k = 0, n = 0; k < CPU_SETSIZE && n < 2; ++k)
                if (CPU_ISSET(k, &vorher_)) {
                    CPU_SET(k, &zwei);
                    ++n;
                }
            alleFaeden(zwei);
        }
#endif
        start_ = prozessSekunden();
    }
    ~Umgebung()
    {
        halt_.store(true);
        for (std::thread& t : last_) t.join();
#ifdef __linux__
        if (umfeld_ == Umfeld::ZweiKerne) alleFaeden(vorher_);
#endif
    }
    Umgebung(const Umgebung&) = delete;
    Umgebung& operator=(const Umgebung&) = delete;

    // The processor time of the whole program per iteration, as a counter.
    void zaehle(benchmark::State& state) const
    {
        if (umfeld_ == Umfeld::Last || state.iterations() == 0) return;
        state.counters["cpu_ms_process"] = (prozessSekunden() - start_) * 1e3 / double(state.iterations());
    }

private:
#ifdef __linux__
    // Every thread of the program on the processors of `menge` (threads
    // started later take them from the thread that starts them).
    static void alleFaeden(const cpu_set_t& menge)
    {
        DIR* d = opendir("/proc/self/task");
        if (!d) return;
        while (const dirent* t = readdir(d)) {
            const int tid = atoi(t->d_name);
            if (tid > 0) sched_setaffinity(tid, sizeof menge, &menge);
        }
        closedir(d);
    }
    cpu_set_t vorher_;
#endif
    Umfeld umfeld_;
    std::atomic<bool> halt_{false};
    std::vector<std::thread> last_;
    double start_ = 0;
};

void ansicht(double lat, double lon, int masstab, bool tag)
{
    Karte.KartenXMax = kBreite - 1;
    Karte.KartenYMax = kHoehe - 1;
    Karte.KartenMitteX = kBreite / 2;
    Karte.KartenMitteY = kHoehe / 2;
    Karte.Hochwert = lat;
    Karte.Rechtswert = lon;
    Karte.Masstab = masstab;
    Karte.Projektion = 0;
    Einst.S57Cat = 3;
    Einst.Savedepth = 10;
    Einst.GrSymbole = 1;
    Einst.Grad = 1;
    Ebenen.OsmVorhanden = 1;
    for (int i = 1; i < 160; ++i) Ebenen.OsmKategorieAn[i] = 1;
    Dienste.encsetzellfilter(true, true, true, true, true, true, true);
    Dienste.encsetfarben(tag);
    Dienste.encsetlicht(true);
    Dienste.encsettext(true);
    Farben.Hintergrundfarbe = tag ? platform::clWhite : platform::clBlack;
    setprojektion();
}

void neuzeichnen(benchmark::State& state, bool (*bereit)(), double lat, double lon, int masstab, bool tag,
                 Umfeld umfeld = Umfeld::Ruhig)
{
    programm();
    platform::ordner() = ersteOrdner();
    if (!bereit()) {
        state.SkipWithError("test data of this view not present");
        return;
    }
    QImage bild(kBreite, kHoehe, QImage::Format_RGB32);
    platform::Canvas c(bild);
    ansicht(lat, lon, masstab, tag);
    const Umgebung u(umfeld);
    for (auto _ : state) {
        zeichnekarte(c);
        benchmark::DoNotOptimize(bild.constBits());
    }
    u.zaehle(state);
}

// 1:20,000 is step 24, 1:30,000 step 23 of the scale table.
void BM_RedrawChartDay(benchmark::State& s, Umfeld u) { neuzeichnen(s, karteBereit, 38.97, -76.48, 24, true, u); }
void BM_RedrawChartNight(benchmark::State& s) { neuzeichnen(s, karteBereit, 38.97, -76.48, 24, false); }
void BM_RedrawMonacoDay(benchmark::State& s, Umfeld u) { neuzeichnen(s, monacoBereit, 43.7384, 7.4246, 23, true, u); }
void BM_RedrawMonacoNight(benchmark::State& s) { neuzeichnen(s, monacoBereit, 43.7384, 7.4246, 23, false); }
// Monaco from 1:30,000 (step 23) in to 1:2,000 (step 30).
void BM_RedrawMonacoZoom(benchmark::State& s) { neuzeichnen(s, monacoBereit, 43.7384, 7.4246, int(s.range(0)), true); }
void BM_RedrawSampleDay(benchmark::State& s) { neuzeichnen(s, beispielBereit, 45.54, 14.05, 16, true); }
void BM_RedrawSampleNight(benchmark::State& s) { neuzeichnen(s, beispielBereit, 45.54, 14.05, 16, false); }

// The program started with the sample project (a copy of samples/) on its
// command line: XDG_DATA_HOME moves to a folder of its own first, so the
// project's caches and working files stay apart from those of the views
// above. Null when the copy could not be made.
TKartenForm* beispielprojekt()
{
    static int zustand = 0;
    static platform::Ordner ordner;
    if (zustand != 0) {
        if (zustand > 0) platform::ordner() = ordner;
        return zustand > 0 ? KartenForm : nullptr;
    }
    zustand = -1;
    programm();
    ersteOrdner();
    static QTemporaryDir tmp(QDir::tempPath() + "/pelagor-bench-projekt-XXXXXX");
    const QString quelle = QStringLiteral(PELAGOR_SOURCE_DIR) + "/samples/";
    const QString kopie = tmp.path() + "/Beispiel/";
    for (const char* f : {"PelagorBeispiel.txt", "enc/US4MD81M.000", "osm/monaco-port-hercule.osmzip",
                             "chesapeake.gpx", "korita-zbevnica.gpx", "cerknicko-jezero.gpx", "route.gpx"}) {
        QDir().mkpath(QFileInfo(kopie + f).absolutePath());
        if (!QFile::copy(quelle + f, kopie + f)) return nullptr;
    }
    qputenv("XDG_DATA_HOME", (tmp.path() + "/share").toUtf8());
    platform::initOrdner();
    setzestandardeinstellungen();
    // The windows stay for the benchmark's whole run.
    static const std::unique_ptr<app::Formulare> fenster =
        app::erzeugeFormulare({"Pelagor", "/S1920X1080", kopie + "PelagorBeispiel.txt"});
    if (!fenster) return nullptr;
    PelagorForm->resize(1922, 1132);
    PelagorForm->show();
    // the first picture, as the start asks for it
    QCoreApplication::processEvents();
    // The map is drawn long after an opening, when the drawing keeps the
    // files it reads; a file changed just now is read again each time.
    QThread::msleep(3100);
    ordner = platform::ordner();
    zustand = 1;
    return KartenForm;
}

// The map window of the sample project; null, with the benchmark skipped,
// when the project could not be opened.
TKartenForm* beispielkarte(benchmark::State& state)
{
    TKartenForm* karte = beispielprojekt();
    if (!karte) state.SkipWithError("the sample project could not be copied or opened");
    return karte;
}

void BM_RedrawSampleProjectView(benchmark::State& state, Umfeld umfeld)
{
    TKartenForm* karte = beispielkarte(state);
    if (!karte) return;
    // the redraw alone: neuzeichnen() also puts the picture on the window
    // (the pan step below counts that)
    karte->neuzeichnen();
    const Umgebung u(umfeld);
    for (auto _ : state) {
        zeichnekarte(karte->canvas());
        benchmark::DoNotOptimize(karte->KartenImage->Bild.constBits());
    }
    u.zaehle(state);
}

void BM_FirstRedrawSampleProjectView(benchmark::State& state, Umfeld umfeld)
{
    TKartenForm* karte = beispielkarte(state);
    if (!karte) return;
    const Umgebung u(umfeld);
    for (auto _ : state) {
        state.PauseTiming();
        enc::vektordateienVergessen();
        osm::osmdateienVergessen();
        state.ResumeTiming();
        zeichnekarte(karte->canvas());
        benchmark::DoNotOptimize(karte->KartenImage->Bild.constBits());
    }
    u.zaehle(state);
}

void BM_PanStepSampleProjectView(benchmark::State& state, Umfeld umfeld)
{
    TKartenForm* karte = beispielkarte(state);
    if (!karte) return;
    QWidget* bild = karte->KartenImage;
    const int y = Karte.KartenMitteY;
    auto maus = [bild](QEvent::Type art, int x, int y, Qt::MouseButton knopf) {
        QMouseEvent e(art, QPointF(x, y), bild->mapToGlobal(QPointF(x, y)), knopf,
                      art == QEvent::MouseButtonPress ? Qt::MouseButtons(knopf) : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bild, &e);
    };
    karte->neuzeichnen();
    QCoreApplication::processEvents();
    bool rechts = true;
    std::optional<Umgebung> u(std::in_place, umfeld);
    for (auto _ : state) {
        // the edge cursor comes with the mouse move before the click
        state.PauseTiming();
        const int x = rechts ? Karte.KartenXMax - 3 : 3;
        maus(QEvent::MouseMove, x, y, Qt::NoButton);
        state.ResumeTiming();
        maus(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
        // and whatever the input left for the event loop (a paint it asked for)
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(karte->KartenImage->Bild.constBits());
        rechts = !rechts;
    }
    u->zaehle(state);
    u.reset();
    // back to the start view after an odd number of steps, so that every
    // run (and every repetition) pans from the view the program opens with
    if (!rechts) {
        maus(QEvent::MouseMove, 3, y, Qt::NoButton);
        maus(QEvent::MouseButtonPress, 3, y, Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, 3, y, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
}

} // namespace

// the view's benchmark quiet, busy and on two processors
#define UMFELDER(F, ZEIT)                                                                                          \
    BENCHMARK_CAPTURE(F, , Umfeld::Ruhig)->Name(#F)->Unit(benchmark::kMillisecond)->MinTime(ZEIT);             \
    BENCHMARK_CAPTURE(F, busy, Umfeld::Last)->Unit(benchmark::kMillisecond)->MinTime(ZEIT);                   \
    BENCHMARK_CAPTURE(F, 2cpu, Umfeld::ZweiKerne)->Unit(benchmark::kMillisecond)->MinTime(ZEIT)

UMFELDER(BM_RedrawChartDay, 2.0);
BENCHMARK(BM_RedrawChartNight)->Unit(benchmark::kMillisecond)->MinTime(2.0);
UMFELDER(BM_RedrawMonacoDay, 2.0);
BENCHMARK(BM_RedrawMonacoNight)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawMonacoZoom)->DenseRange(23, 30)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawSampleDay)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawSampleNight)->Unit(benchmark::kMillisecond)->MinTime(2.0);
UMFELDER(BM_RedrawSampleProjectView, 2.0);
UMFELDER(BM_FirstRedrawSampleProjectView, 2.0);
UMFELDER(BM_PanStepSampleProjectView, 2.0);
