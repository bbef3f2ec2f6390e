// libFuzzer target: the OSM converter on any bytes, followed by the cache
// readers on what it wrote. The first byte picks tiny or normal block sizes
// of the working stores, so that the spilling paths are exercised too,
// whether the bytes are read as .osm or inflated as .osmzip, and whether an
// .osm gets the root's end tag after them (a source without it is refused
// before it is read, and the reading is what is to be fuzzed).
#include "osm/osmkonverter.h"
#include "osm/osmsatz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (size == 0)
        return 0;
    // (the block sizes of the real cache would make every run allocate and
    // fill 11 MB; small inputs never spill them anyway)
    osm::OsmKapazitaeten kap;
    kap.knotenBlock = 4096;
    kap.refBlock = 4096;
    kap.wegBlock = 1024;
    if (data[0] & 1) {
        kap.knotenBlock = 3 + (data[0] >> 5);
        kap.refBlock = 2 + ((data[0] >> 2) & 7);
        kap.wegBlock = 2;
    }
    const QString quelle = dir.filePath((data[0] & 2) ? "f.osmzip" : "f.osm");
    {
        QFile f(quelle);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
        if (!(data[0] & 2) && !(data[0] & 4))
            f.write("\n</osm>\n");
    }
    const QString cache = dir.filePath("cache") + "/";
    const osm::OsmKonvertErgebnis e = osm::osmconvert(quelle, cache, kap);
    auto lies = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    if (e.ok) {
        for (const char* x : {".osp", ".osl", ".osa", ".osk"}) {
            const QByteArray g = lies(cache + QString::fromLatin1(e.cachename) + x);
            (void)osm::leseOsmSaetze(g);
            (void)osm::leseOsmObjekte(g);
        }
        const QByteArray attrs = lies(cache + osm::OsmAttrsDatei);
        const QByteArray heli = lies(cache + osm::OsmHeliDatei);
        for (const auto& t : osm::leseAttrAlle(attrs))
            if (t.text.startsWith("li "))
                (void)osm::leseHeliLauf(heli, t.text.mid(3).toLongLong());
        for (const auto& k : osm::leseCatalog(lies(cache + osm::OsmCatalogDatei)))
            (void)osm::leseAttrBlock(attrs, k.Satz);
    }
    // the readers on the raw bytes as well
    const QByteArray roh(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)osm::leseOsmSaetze(roh);
    (void)osm::leseOsmObjekte(roh);
    (void)osm::leseAttrAlle(roh);
    (void)osm::leseCatalog(roh);
    (void)osm::leseHeliLauf(roh, data[0]);
    QDir c(cache);
    for (const QString& f : c.entryList(QDir::Files))
        c.remove(f);
    return 0;
}
