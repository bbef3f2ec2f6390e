// A full redraw at 1920 x 1080 of a dense view of the working files: 2,000
// waypoints, a track of 20,000 timed points, a route of 500 points, the
// graticule and the 1 km UTM grid with MGRS labels; and the UTM grid alone.
#include <benchmark/benchmark.h>

#include "bench/programmstart.h"
#include "app/anmeldung.h"
#include "mapview/ebene_utmgitter.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/zeichnekarte.h"
#include "platform/canvas.h"
#include "platform/datumzeit.h"
#include "platform/ordner.h"
#include "project/datensaetze.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr int kBreite = 1920, kHoehe = 1080;

void vorbereiten()
{
    // Every benchmark calls this, but the program start, the settings and the working files are
    // made only once per process.
    static bool fertig = false;
    if (fertig)
        return;
    fertig = true;
    benchProgrammStarten("bench_ebenen");
    QDir().mkpath(platform::ordner().Datenordner);
    setzestandardeinstellungen();
    app::subsystemeAnmelden();

    QRandomGenerator g(7);
    {
        // Each writer lives in its own block, so it ends before the next file is begun.
        project::SatzAnhaenger poi(project::arbeitsdatei(project::PoiDat), TObjektSatz::Groesse);
        for (int i = 0; i < 2000; ++i) {
            TObjektSatz s;
            s.Nummer = i;
            s.MaxNenner = 1000000;
            // bounded(20000) gives 0 to 19999, so the offset spans -0.1 to just under 0.1 degrees
            // of latitude around 54° N; longitude likewise spans about ±0.2 degrees around 12° E,
            // the centre of the view.
            s.Breite = 54.0 + (g.bounded(20000) - 10000) / 100000.0;
            s.Laenge = 12.0 + (g.bounded(40000) - 20000) / 100000.0;
            s.Name = "Punkt " + QByteArray::number(i);
            s.Text = "Beschreibung";
            poi.schreibe(s);
        }
    }
    {
        project::SatzAnhaenger track(project::arbeitsdatei(project::TrackDat), TTrackSatz::Groesse);
        double lat = 53.95, lon = 11.85;
        const double t0 = platform::encodeDateTime(2024, 6, 1, 8, 0, 0);
        for (int i = 0; i < 20000; ++i) {
            // The track drifts north-east: latitude steps run from -95 to 104 millionths and
            // longitude steps from -90 to 109, so on average about +4.5 and +9.5 millionths per
            // point.
            lat += (g.bounded(200) - 95) / 1000000.0;
            lon += (g.bounded(200) - 90) / 1000000.0;
            track.schreibe(TTrackSatz::punkt(lat, lon, 0));
            // Each point is followed by its time record, one second (1/86400 of a day) after the
            // previous one.
            track.schreibe(TTrackSatz::zeitsatz(t0 + i / 86400.0, 1.0, 4.5));
        }
        track.schreibe(TTrackSatz::ende());
    }
    {
        project::SatzAnhaenger route(project::arbeitsdatei(project::RouteDat), TTrackSatz::Groesse);
        for (int i = 0; i < 500; ++i) {
            // Route points step 0.0003° north and 0.0008° east, so point 499 lies near 54.07° N,
            // 12.20° E.
            route.schreibe(TTrackSatz::punkt(53.92 + i * 0.0003, 11.8 + i * 0.0008, 0));
            route.schreibe(TTrackSatz::textsatz(TTrackSatz::Name, "WP" + QByteArray::number(i)));
        }
        route.schreibe(TTrackSatz::ende());
    }
}

void ansicht()
{
    // The view fills the whole picture and is centred on the middle of the data.
    Karte.KartenXMax = kBreite - 1;
    Karte.KartenYMax = kHoehe - 1;
    Karte.KartenMitteX = kBreite / 2;
    Karte.KartenMitteY = kHoehe / 2;
    Karte.Hochwert = 54.0;
    Karte.Rechtswert = 12.0;
    Karte.Masstab = 22; // 1:50,000, 1 km grid with labels
    Karte.Projektion = 0;
    Karte.Exportmodus = 0;
    Einst.Grad = 1;
    Einst.Utmgrid = 1;
    Einst.S57Cat = 0;
    Ebenen.OsmVorhanden = 0;
    Ebenen.Beschriftung1 = 1;
    Ebenen.Beschriftung2 = 1;
    // Called after all view fields are set, so that the projection follows them.
    setprojektion();
}

void VolleNeuzeichnung(benchmark::State& state)
{
    vorbereiten();
    ansicht();
    QImage bild(kBreite, kHoehe, QImage::Format_RGB32);
    platform::Canvas c(bild);
    for (auto _ : state) {
        zeichnekarte(c);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(VolleNeuzeichnung)->Unit(benchmark::kMillisecond);

void UtmGitter(benchmark::State& state)
{
    vorbereiten();
    ansicht();
    // The argument picks the scale case for the grid; after Masstab changes, the projection is set
    // up again.
    Karte.Masstab = int32_t(state.range(0));
    setprojektion();
    QImage bild(kBreite, kHoehe, QImage::Format_RGB32);
    platform::Canvas c(bild);
    for (auto _ : state) {
        zeichneutmgitter(c);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(UtmGitter)->Arg(11)->Arg(16)->Arg(22)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
