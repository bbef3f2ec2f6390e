// libFuzzer target: the readers of the program's own record files on any
// bytes: the working files (waypoint and track records) and the weather
// report files (records, report texts).
#include "project/datensaetze.h"
#include "platform/bytecursor.h"
#include "weather/wetterdateien.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray b(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString pfad = dir.filePath("x.dat");
    {
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(b);
    }
    for (const TObjektSatz& s : project::leseObjektDatei(pfad))
        (void)s.toBytes();
    for (const TTrackSatz& s : project::leseTrackDatei(pfad))
        (void)s.toBytes();
    TObjektSatz o;
    const qint64 n = project::satzzahl(pfad, TObjektSatz::Groesse);
    for (qint64 i : {qint64(-1), qint64(0), n - 1, n, n + 1})
        project::leseObjektSatz(pfad, i, o);

    // weather files: index records and report records of every size used
    using namespace weather;
    {
        QFile f(pfad);
        if (f.open(QIODevice::ReadOnly)) {
            TWetterIndexSatz s;
            for (int i = 0; i < 8 && leseNaechstenIndexSatz(f, s); ++i) {
            }
            leseIndexSatzAn(f, 1, s);
            QByteArray satz;
            for (int groesse : {128, 160, 256})
                for (int64_t i = 0; i < 4 && leseSatzAn(f, i, groesse, satz); ++i) {
                    (void)berichtText(satz, 255);
                    (void)metarText(satz);
                    (void)synopHinweis(satz);
                }
        }
    }
    platform::ByteCursor c(b);
    for (int i = 0; i < 8 && c.remaining() >= 8; ++i)
        (void)leseIndexSatz(c);
    (void)berichtText(b, int(size % 300));
    (void)bisGleichheitszeichen(b);
    (void)metarText(b);
    (void)synopHinweis(b);
    (void)berichtSatz(b, 160);
    return 0;
}
