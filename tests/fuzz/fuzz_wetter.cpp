// libFuzzer target: any bytes as a current or wind grid file (header, every
// row, single cells) and as the files of the weather station layer (the
// input split into an index file and a report file of SYNOP or METAR
// records), read the way the layers and the windows read them.
#include "weather/gitterdatei.h"
#include "weather/synop.h"
#include "weather/wetterdateien.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Grid file.
    {
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        weather::TGridDatei g;
        if (g.oeffne(&b)) {
            std::vector<TGridZelle> zeile;
            const int32_t letzte = g.kopf().LetzteZeile;
            for (int64_t r = 0; r <= letzte && g.leseZeile(int32_t(r), zeile); ++r)
                if (zeile.size() != size_t(g.spalten()))
                    __builtin_trap();
            TGridZelle z;
            g.leseZelle(letzte, g.kopf().LetzteSpalte, z);
            g.leseZelle(letzte / 2, g.kopf().LetzteSpalte + 1, z);
            // a row past the last one (the header allows rows up to INT32_MAX)
            g.leseZelle(letzte < INT32_MAX ? letzte + 1 : -1, 0, z);
            weather::gridBreite(g.kopf(), letzte);
            weather::gridLaenge(g.kopf(), g.kopf().LetzteSpalte);
        }
    }

    // Index and report files: the first byte splits the input.
    if (size < 1)
        return 0;
    const qsizetype teil = qsizetype(data[0]) * 8;
    QByteArray idx = bytes.mid(1, teil), wet = bytes.mid(1 + teil);
    QBuffer bi(&idx), bw(&wet);
    bi.open(QIODevice::ReadOnly);
    bw.open(QIODevice::ReadOnly);
    TWetterIndexSatz s;
    for (int64_t i = 0; weather::leseNaechstenIndexSatz(bi, s); ++i) {
        QByteArray satz;
        if (weather::leseSatzAn(bw, i, SynopSatzGroesse, satz)) {
            parsesynop(satz);
            weather::synopHinweis(satz);
        }
        if (weather::leseSatzAn(bw, i, MetarSatzGroesse, satz))
            weather::metarText(satz);
        weather::leseIndexSatzAn(bi, i, s);
    }
    QByteArray satz;
    weather::leseSatzAn(bw, -1, SynopSatzGroesse, satz);
    weather::leseSatzAn(bw, int64_t(1) << 62, SynopSatzGroesse, satz);
    return 0;
}
