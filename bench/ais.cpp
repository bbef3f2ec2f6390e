// AIS decoding throughput: the sentences of a real log through the AIS
// decoder and the target table, repeated.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QList>

#include "navigation/ais.h"
#include "navigation/nmeaparser.h"
#include "navigation/zeilen.h"

namespace {

QList<QByteArray> aisSaetze()
{
    QList<QByteArray> s;
    const char* logs[] = {"/ais/gpsd/sample.aivdm", "/nmea/gpsd/ait250.log", "/ais/gpsd/ais-raw-messages.log"};
    for (const char* l : logs) {
        QFile f(QStringLiteral(PELAGOR_TESTDATA) + l);
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (QByteArray z : f.readAll().split('\n')) {
            while (z.endsWith('\r')) z.chop(1);
            if (z.startsWith("!AIVDM") || z.startsWith("!AIVDO")) s += z;
        }
    }
    return s;
}

// A synthetic mix when the shared logs are absent: class A, class B, base
// station and a two-part static report.
QList<QByteArray> ersatz()
{
    return {
        "!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A",
        "!AIVDM,1,1,,B,B52K>;h00Fc>jpUlNV@ikwpUoP06,0*4C",
        "!AIVDM,1,1,,A,403OviQuMGCqWrRO9>E6fE700@GO,0*4D",
        "!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C",
        "!AIVDM,2,2,1,A,88888888880,2*25",
    };
}

void BM_AisSaetze(benchmark::State& state)
{
    QList<QByteArray> saetze = aisSaetze();
    if (saetze.isEmpty()) saetze = ersatz();
    for (auto _ : state) {
        for (const QByteArray& s : saetze) parseais(s);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * saetze.size());
    state.counters["sentences_per_s"] =
        benchmark::Counter(double(saetze.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AisSaetze);

// The program's input path: the sentences as one byte stream (CR LF line
// ends) in 4096-byte reads through the serial line assembler, the checksum
// and the sentence parser into the target table.
void BM_AisStrom(benchmark::State& state)
{
    QList<QByteArray> saetze = aisSaetze();
    if (saetze.isEmpty()) saetze = ersatz();
    QByteArray daten;
    for (const QByteArray& s : saetze) daten += s + "\r\n";
    navigation::Zeilensammler sammler;
    int64_t zeilen = 0;
    for (auto _ : state) {
        sammler.beginne(QByteArray());
        for (qsizetype i = 0; i < daten.size(); i += 4096)
            sammler.fuettere(daten.constData() + i, qMin<qsizetype>(4096, daten.size() - i), [&](QByteArrayView z) {
                zeilen += navigation::parsezeile(z) == navigation::Zeilenart::Ais;
            });
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(zeilen);
    state.SetItemsProcessed(int64_t(state.iterations()) * saetze.size());
    state.counters["sentences_per_s"] =
        benchmark::Counter(double(saetze.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AisStrom);

} // namespace
