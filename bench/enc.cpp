// S-57 cell conversion: US4MD81M.000 (3.6 MB, NOAA) into a fresh chart cache,
// as the program's import does it (reading, decoding, encoding, writing the
// cache files). Prints milliseconds per conversion.
#include "enc/encimport.h"
#include "platform/ordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_EncConvertUS4MD81M(benchmark::State& state)
{
    const QString zelle = QStringLiteral(PELAGOR_TESTDATA) + "/s57/US4MD81M/US4MD81M.000";
    if (!QFileInfo::exists(zelle)) {
        state.SkipWithError("shared test data not present");
        return;
    }
    QTemporaryDir tmp;
    platform::ordner().EncOrdner = tmp.path() + "/Enc_data/";
    QDir().mkpath(platform::ordner().EncOrdner);
    const QString marke = platform::ordner().EncOrdner + "US4MD81M/Linien.dat";
    int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(marke); // forces the conversion
        state.ResumeTiming();
        if (!encload(zelle)) state.SkipWithError("cell not converted");
        bytes += QFileInfo(zelle).size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_EncConvertUS4MD81M)->Unit(benchmark::kMillisecond)->MinTime(3.0);
