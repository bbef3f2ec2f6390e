// OSM conversion benchmark: converts the 42 MB XML that
// `osmium cat ../shared/testdata/osm/monaco.osm.pbf -f osm` makes (180,118
// nodes, 27,377 ways, 212 relations) into a fresh cache, and prints
//   osm_convert_seconds=... osm_convert_mb_per_s=... peak_rss_mb=...
// and, in the same run, the time of `osmium cat monaco.osm -f opl -o /dev/null`
// on the same file for comparison. The XML is made once with osmium-tool
// (Debian); without osmium or the shared test data the benchmark is skipped.
#include "osm/osmkonverter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

struct Eingabe {
    QTemporaryDir tmp;
    QString xml;
    QString fehler;
};

Eingabe& eingabe()
{
    static Eingabe e = [] {
        Eingabe e;
        const QString pbf = QStringLiteral(PELAGOR_TESTDATA) + "/osm/monaco.osm.pbf";
        if (!QFileInfo::exists(pbf)) {
            e.fehler = "shared test data not present: " + pbf;
            return e;
        }
        if (QStandardPaths::findExecutable("osmium").isEmpty()) {
            e.fehler = "osmium-tool is needed to make the XML input";
            return e;
        }
        e.xml = e.tmp.path() + "/monaco.osm";
        QProcess p;
        p.start("osmium", {"cat", pbf, "-f", "osm", "-o", e.xml, "-O"});
        if (!p.waitForFinished(300000) || p.exitCode() != 0)
            e.fehler = "osmium cat failed: " + QString::fromLocal8Bit(p.readAllStandardError());
        return e;
    }();
    return e;
}

double peakRssMb(int wer)
{
    rusage r{};
    getrusage(wer, &r);
    return double(r.ru_maxrss) / 1024.0;
}

void BM_OsmKonvertierung(benchmark::State& state)
{
    Eingabe& e = eingabe();
    if (!e.fehler.isEmpty()) {
        state.SkipWithError(e.fehler.toStdString().c_str());
        return;
    }
    const double mb = double(QFileInfo(e.xml).size()) / (1024.0 * 1024.0);
    double sekunden = 0;
    int laeufe = 0;
    osm::OsmKonvertErgebnis erg;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir cache;
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        erg = osm::osmconvert(e.xml, cache.path());
        sekunden += double(t.nsecsElapsed()) / 1e9;
        ++laeufe;
        if (!erg.ok) {
            state.SkipWithError(erg.fehler.toStdString().c_str());
            return;
        }
    }
    const double s = sekunden / laeufe;
    const double rss = peakRssMb(RUSAGE_SELF);
    state.counters["seconds"] = s;
    state.counters["MB_per_s"] = mb / s;
    state.counters["peak_rss_MB"] = rss;
    state.counters["objects"] = double(erg.objekte);
    std::printf("osm_convert_seconds=%.3f osm_convert_mb_per_s=%.1f input_mb=%.1f peak_rss_mb=%.1f objects=%lld\n",
                s, mb / s, mb, rss, (long long)erg.objekte);

    // osmium on the same file, same machine, same run
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start("osmium", {"cat", e.xml, "-f", "opl", "-o", "/dev/null", "-O"});
    if (p.waitForFinished(300000) && p.exitCode() == 0)
        std::printf("osmium_cat_opl_seconds=%.3f osmium_peak_rss_mb=%.1f\n", double(t.nsecsElapsed()) / 1e9,
                    peakRssMb(RUSAGE_CHILDREN));
    std::fflush(stdout);
}

} // namespace

BENCHMARK(BM_OsmKonvertierung)->Unit(benchmark::kMillisecond)->Iterations(3);
