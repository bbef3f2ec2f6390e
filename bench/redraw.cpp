// Full redraws of the map at 1920 x 1080, every layer in the program's
// order, in day and night colours, for three views:
//   - the NOAA chart US4MD81M off Annapolis (38.97 N 76.48 W) at 1:20,000;
//   - the whole of Monaco from OpenStreetMap at 1:30,000 (the XML of the
//     shared monaco.osm.pbf: PELAGOR_MONACO_OSM names it, else it is made
//     with osmium when that is installed);
//   - the tracks, route and waypoints of the sample project at its own view.
// Each view is converted or imported once into a fresh data folder.
#include <benchmark/benchmark.h>

#include "enc/encimport.h"
#include "app/anmeldung.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "osm/osmkonverter.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "project/importgpx.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int kBreite = 1920, kHoehe = 1080;

const QString Testdaten = QStringLiteral(PELAGOR_TESTDATA);

void programm()
{
    static bool fertig = false;
    if (fertig) return;
    fertig = true;
    static QTemporaryDir home(QDir::tempPath() + "/pelagor-bench-XXXXXX");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_redraw";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    platform::initOrdner();
    QDir().mkpath(platform::ordner().Datenordner);
    QDir().mkpath(platform::ordner().EncOrdner);
    QDir().mkpath(platform::ordner().OsmOrdner);
    setzestandardeinstellungen();
    app::subsystemeAnmelden();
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
        if (QProcess::execute(osmium, {"cat", pbf, "-o", xml}) != 0) return false;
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

void neuzeichnen(benchmark::State& state, bool (*bereit)(), double lat, double lon, int masstab, bool tag)
{
    programm();
    if (!bereit()) {
        state.SkipWithError("test data of this view not present");
        return;
    }
    QImage bild(kBreite, kHoehe, QImage::Format_RGB32);
    platform::Canvas c(bild);
    ansicht(lat, lon, masstab, tag);
    for (auto _ : state) {
        zeichnekarte(c);
        benchmark::DoNotOptimize(bild.constBits());
    }
}

// 1:20,000 is step 24, 1:30,000 step 23 of the scale table.
void BM_RedrawChartDay(benchmark::State& s) { neuzeichnen(s, karteBereit, 38.97, -76.48, 24, true); }
void BM_RedrawChartNight(benchmark::State& s) { neuzeichnen(s, karteBereit, 38.97, -76.48, 24, false); }
void BM_RedrawMonacoDay(benchmark::State& s) { neuzeichnen(s, monacoBereit, 43.7384, 7.4246, 23, true); }
void BM_RedrawMonacoNight(benchmark::State& s) { neuzeichnen(s, monacoBereit, 43.7384, 7.4246, 23, false); }
void BM_RedrawSampleDay(benchmark::State& s) { neuzeichnen(s, beispielBereit, 45.54, 14.05, 16, true); }
void BM_RedrawSampleNight(benchmark::State& s) { neuzeichnen(s, beispielBereit, 45.54, 14.05, 16, false); }

} // namespace

BENCHMARK(BM_RedrawChartDay)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawChartNight)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawMonacoDay)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawMonacoNight)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawSampleDay)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawSampleNight)->Unit(benchmark::kMillisecond)->MinTime(2.0);
