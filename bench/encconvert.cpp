// Chart conversion as a whole process: tools/encconvert on a folder of two
// cells (US4MD81M.000 of the shared test data, GB4GDAL1.000 of tests/data)
// and on US4MD81M.000 alone, each into a fresh cache folder, against GDAL
// converting the same cells to GeoPackage (one `ogr2ogr -f GPKG` per cell,
// fresh output each time). The two are run in turn within one iteration, so
// both see the same load; the counters are medians over the iterations:
//   encconvert_ms, gdal_ms (wall), encconvert_cpu_ms, gdal_cpu_ms (user +
//   system of the processes) and the ratios wall_ratio and cpu_ratio.
// Without ogr2ogr (gdal-bin, for measuring only) or the shared test data the
// benchmark is skipped.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Lauf {
    double wandMs = 0, cpuMs = 0;
    bool ok = false;
};

// Runs one program (output to /dev/null) and waits for it.
Lauf starte(const std::vector<std::string>& argumente)
{
    Lauf l;
    std::vector<char*> argv;
    for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int fehler = posix_spawn(&pid, argv[0], &aktionen, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&aktionen);
    if (fehler != 0) return l;
    int status = 0;
    rusage r{};
    if (wait4(pid, &status, 0, &r) != pid) return l;
    l.wandMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    l.cpuMs = (double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3) + (double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3);
    l.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return l;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void vergleiche(benchmark::State& state, bool ordner)
{
    const QString us = QStringLiteral(PELAGOR_TESTDATA) + "/s57/US4MD81M/US4MD81M.000";
    const QString gb = QStringLiteral(PELAGOR_SOURCE_DIR) + "/tests/data/enc/GB4GDAL1.000";
    const QString ogr = QStandardPaths::findExecutable("ogr2ogr");
    const QString werkzeug = QStringLiteral(PELAGOR_BUILD_DIR) + "/tools/encconvert";
    if (!QFileInfo::exists(us)) return state.SkipWithError("shared test data not present");
    if (ogr.isEmpty()) return state.SkipWithError("ogr2ogr (gdal-bin) is needed for the comparison");
    if (!QFileInfo::exists(werkzeug)) return state.SkipWithError("tools/encconvert not built");

    QTemporaryDir tmp;
    const QString quelle = tmp.path() + "/zellen";
    QDir().mkpath(quelle);
    QStringList zellen{quelle + "/US4MD81M.000"};
    QFile::copy(us, zellen[0]);
    if (ordner) {
        zellen << quelle + "/GB4GDAL1.000";
        QFile::copy(gb, zellen[1]);
    }
    const QString ziel = tmp.path() + "/cache";
    const QString gpkg = tmp.path() + "/aus.gpkg";

    std::vector<double> ew, ec, gw, gc;
    for (auto _ : state) {
        QDir(ziel).removeRecursively();
        const Lauf e = starte({werkzeug.toStdString(), (ordner ? quelle : zellen[0]).toStdString(), ziel.toStdString()});
        Lauf g;
        g.ok = true;
        for (const QString& z : zellen) {
            QFile::remove(gpkg);
            const Lauf l = starte({ogr.toStdString(), "-f", "GPKG", gpkg.toStdString(), z.toStdString()});
            g.wandMs += l.wandMs;
            g.cpuMs += l.cpuMs;
            g.ok = g.ok && l.ok;
        }
        if (!e.ok || !g.ok) return state.SkipWithError(e.ok ? "ogr2ogr failed" : "encconvert failed");
        ew.push_back(e.wandMs);
        ec.push_back(e.cpuMs);
        gw.push_back(g.wandMs);
        gc.push_back(g.cpuMs);
    }
    state.counters["encconvert_ms"] = median(ew);
    state.counters["gdal_ms"] = median(gw);
    state.counters["encconvert_cpu_ms"] = median(ec);
    state.counters["gdal_cpu_ms"] = median(gc);
    state.counters["wall_ratio"] = median(gw) > 0 ? median(ew) / median(gw) : 0;
    state.counters["cpu_ratio"] = median(gc) > 0 ? median(ec) / median(gc) : 0;
}

void BM_EncconvertOrdnerGegenGdal(benchmark::State& state) { vergleiche(state, true); }
void BM_EncconvertZelleGegenGdal(benchmark::State& state) { vergleiche(state, false); }

} // namespace

BENCHMARK(BM_EncconvertOrdnerGegenGdal)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_EncconvertZelleGegenGdal)->Unit(benchmark::kMillisecond)->Iterations(15);
