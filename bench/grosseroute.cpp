// Pans of a view with a route of five million points: the sample project
// (a copy of samples/) with a KML file of 50 line strings of 100,000
// points each around its centre (38.75 N 76.42 W, as scripts/grosse-kml.py
// writes it) added as a further project line, opened as the program opens
// it: the main window at the size it starts with, the project's own view.
// Each iteration is one pan step: a left click at the
// right or left edge of the map picture, alternately, through the map
// window's own mouse events, up to the repainted window; one pan after
// another, as a user pans.
//
// Counters: the processor time of the whole program per pan
// ("cpu_ms_process"), the map picture's size ("map_w", "map_h"), the
// resident memory right after the pans ("rss_mb")
// and once the map has been idle for longer than the helpers keep their
// store ("rss_idle_mb"). PELAGOR_BENCH_BAENDER="HELPERS,BANDS" sets the
// number of helper threads and bands ("0,1": all on the drawing thread).
#include <benchmark/benchmark.h>

#include "bench/programmstart.h"
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/pelagorform.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "platform/bandzeichnung.h"
#include "platform/ordner.h"
#include "project/datensaetze.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

namespace {

const bool baenderGesetzt = [] {
    const QList<QByteArray> t = qgetenv("PELAGOR_BENCH_BAENDER").split(',');
    if (t.size() == 2) platform::setzeBandzeichnung(t[0].toInt(), t[1].toInt());
    return true;
}();

double prozessSekunden()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// resident memory of this process (MB)
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmRSS:")) return zeile.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// 50 line strings of 100,000 points, a random walk around the centre
bool schreibeKml(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QRandomGenerator g(49);
    const double lat0 = 38.75, lon0 = -76.42;
    auto zufall = [&g](double a, double b) { return a + (b - a) * g.generateDouble(); };
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
            "<Document>\n<name>Gross</name>\n");
    QByteArray zeilen;
    for (int i = 0; i < 50; ++i) {
        double lat = lat0 + zufall(-0.3, 0.3), lon = lon0 + zufall(-0.3, 0.3);
        f.write(QByteArray("<Placemark>\n<name>Linie ") + QByteArray::number(i + 1) +
                "</name>\n<LineString>\n<coordinates>\n");
        zeilen.clear();
        for (int k = 0; k < 100000; ++k) {
            lat = std::clamp(lat + zufall(-0.0004, 0.0004), lat0 - 0.6, lat0 + 0.6);
            lon = std::clamp(lon + zufall(-0.0004, 0.0004), lon0 - 0.6, lon0 + 0.6);
            zeilen += QByteArray::number(lon, 'f', 5) + ',' + QByteArray::number(lat, 'f', 5) + ",0\n";
        }
        f.write(zeilen);
        f.write("</coordinates>\n</LineString>\n</Placemark>\n");
    }
    f.write("</Document>\n</kml>\n");
    return f.error() == QFileDevice::NoError;
}

// The program started with the project; null when it could not be made.
TKartenForm* projekt()
{
    static int zustand = 0;
    if (zustand != 0) return zustand > 0 ? KartenForm : nullptr;
    zustand = -1;
    const QString heim = benchProgrammStarten("bench_grosseroute");
    setzestandardeinstellungen();
    app::subsystemeAnmelden();
    const QString quelle = QStringLiteral(PELAGOR_SOURCE_DIR) + "/samples/";
    const QString kopie = heim + "/Beispiel/";
    for (const char* f : {"PelagorBeispiel.txt", "enc/US4MD81M.000", "osm/monaco-port-hercule.osmzip",
                          "chesapeake.gpx", "korita-zbevnica.gpx", "cerknicko-jezero.gpx", "route.gpx"}) {
        QDir().mkpath(QFileInfo(kopie + f).absolutePath());
        if (!QFile::copy(quelle + f, kopie + f)) return nullptr;
    }
    if (!schreibeKml(kopie + "gross.kml")) return nullptr;
    // the KML line after the last data line, before the map settings
    QFile p(kopie + "PelagorBeispiel.txt");
    if (!p.open(QIODevice::ReadOnly)) return nullptr;
    QByteArray text = p.readAll();
    p.close();
    const qsizetype nach = text.indexOf('\n', text.indexOf("Gpx1=route.gpx"));
    if (nach < 0) return nullptr;
    text.insert(nach + 1, "Kml1=gross.kml\r\n");
    if (!p.open(QIODevice::WriteOnly | QIODevice::Truncate) || p.write(text) != text.size()) return nullptr;
    p.close();
    static const std::unique_ptr<app::Formulare> fenster =
        app::erzeugeFormulare({"Pelagor", kopie + "PelagorBeispiel.txt"});
    if (!fenster) return nullptr;
    PelagorForm->show();
    // the opening imports the project's lines as the event loop runs: until
    // the route file holds the five million points (16 bytes or more each)
    // and has stayed as it is for a second
    const QString route = project::arbeitsdatei(project::RouteDat);
    QElapsedTimer t, still;
    t.start();
    still.start();
    qint64 groesse = -1;
    while (t.elapsed() < 600000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const qint64 jetzt = QFileInfo(route).size();
        if (jetzt != groesse) {
            groesse = jetzt;
            still.restart();
        } else if (groesse > 5000000LL * 16 && still.elapsed() > 1000) {
            break;
        }
        QThread::msleep(20);
    }
    if (QFileInfo(route).size() <= 5000000LL * 16) return nullptr;
    // The map is drawn long after an opening, when the drawing keeps the
    // files it reads; a file changed just now is read again each time.
    QThread::msleep(3100);
    zustand = 1;
    return KartenForm;
}

void BM_PanStepLargeRoute(benchmark::State& state)
{
    TKartenForm* karte = projekt();
    if (!karte) {
        state.SkipWithError("the project with the large route could not be made or opened");
        return;
    }
    QWidget* bild = karte->KartenImage;
    const int y = Karte.KartenMitteY;
    auto maus = [bild](QEvent::Type art, int x, int y, Qt::MouseButton knopf) {
        QMouseEvent e(art, QPointF(x, y), bild->mapToGlobal(QPointF(x, y)), knopf,
                      art == QEvent::MouseButtonPress ? Qt::MouseButtons(knopf) : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bild, &e);
    };
    auto schritt = [&](int x) {
        maus(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    };
    karte->neuzeichnen();
    QCoreApplication::processEvents();
    bool rechts = true;
    const double start = prozessSekunden();
    for (auto _ : state) {
        // the edge cursor comes with the mouse move before the click
        state.PauseTiming();
        const int x = rechts ? Karte.KartenXMax - 3 : 3;
        maus(QEvent::MouseMove, x, y, Qt::NoButton);
        state.ResumeTiming();
        schritt(x);
        benchmark::DoNotOptimize(karte->KartenImage->Bild.constBits());
        rechts = !rechts;
    }
    if (state.iterations() > 0) state.counters["cpu_ms_process"] = (prozessSekunden() - start) * 1e3 / double(state.iterations());
    state.counters["rss_mb"] = residentMb();
    state.counters["map_w"] = Karte.KartenXMax + 1;
    state.counters["map_h"] = Karte.KartenYMax + 1;
    // back to the start view after an odd number of steps
    if (!rechts) {
        maus(QEvent::MouseMove, 3, y, Qt::NoButton);
        schritt(3);
    }
    // idle: the event loop runs, nothing is drawn
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 6000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    state.counters["rss_idle_mb"] = residentMb();
}

} // namespace

BENCHMARK(BM_PanStepLargeRoute)->Unit(benchmark::kMillisecond)->Iterations(10);
