// NMEA decoding throughput: every line of the shared receiver logs through
// the serial line assembler and the sentence parser, the logs repeated to
// at least a million sentences per pass.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QList>

#include "mapview/schiffzustand.h"
#include "navigation/nmeaparser.h"
#include "navigation/zeilen.h"

namespace {

constexpr qsizetype MindestSaetze = 1000000;

QList<QByteArray> logZeilen()
{
    QList<QByteArray> s;
    const QDir dir(QStringLiteral(PELAGOR_TESTDATA) + "/nmea/gpsd");
    for (const QString& name : dir.entryList({"*.log"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (QByteArray z : f.readAll().split('\n')) {
            while (z.endsWith('\r'))
                z.chop(1);
            if (z.startsWith('$') || z.startsWith('!'))
                s += z;
        }
    }
    if (s.isEmpty()) // the shared logs are absent: a small mix of our own
        s = {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
             "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
             "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
             "$GPGSV,3,1,10,03,41,050,46,07,60,317,49,08,34,315,45,11,35,148,45*71"};
    return s;
}

// The logs as one byte stream with CR LF line ends, repeated.
QByteArray strom(qsizetype& saetze)
{
    const QList<QByteArray> z = logZeilen();
    QByteArray einmal;
    for (const QByteArray& l : z)
        einmal += l + "\r\n";
    const qsizetype wiederholungen = (MindestSaetze + z.size() - 1) / z.size();
    saetze = wiederholungen * z.size();
    return einmal.repeated(wiederholungen);
}

void BM_NmeaParser(benchmark::State& state)
{
    qsizetype saetze = 0;
    const QByteArray daten = strom(saetze);
    navigation::Zeilensammler sammler;
    int64_t fixe = 0;
    for (auto _ : state) {
        sammler.beginne(QByteArray());
        // 4096-byte reads, as the serial polling takes them.
        for (qsizetype i = 0; i < daten.size(); i += 4096)
            sammler.fuettere(daten.constData() + i, qMin<qsizetype>(4096, daten.size() - i), [&](QByteArrayView z) {
                parsenmea(z);
                fixe += Schiff.NeuePosition;
                Schiff.NeuePosition = false;
            });
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(fixe);
    state.SetItemsProcessed(int64_t(state.iterations()) * saetze);
    state.counters["sentences"] = double(saetze);
    state.counters["sentences_per_s"] =
        benchmark::Counter(double(saetze), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NmeaParser)->Unit(benchmark::kMillisecond);

// The datagram splitter on datagrams of many sentences (AIS feeds).
void BM_NmeaDatagramme(benchmark::State& state)
{
    const QList<QByteArray> z = logZeilen();
    QList<QByteArray> datagramme;
    QByteArray d;
    for (int i = 0; i < z.size(); ++i) {
        d += z[i] + "\r\n";
        if (i % 8 == 7) {
            datagramme << d;
            d.clear();
        }
    }
    int64_t zeilen = 0;
    for (auto _ : state) {
        for (const QByteArray& dg : datagramme)
            for (const QByteArray& l : navigation::teileDatagramm(dg)) {
                parsenmea(l);
                ++zeilen;
            }
    }
    state.SetItemsProcessed(zeilen);
}
BENCHMARK(BM_NmeaDatagramme);

} // namespace
