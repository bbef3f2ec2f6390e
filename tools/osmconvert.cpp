// Converts OSM files into an OSM cache folder exactly as the program does,
// and prints what was converted as "key value" lines.
//
//   osmconvert [--cache FOLDER] FILE.osm|FILE.osmzip ...
//
// Without --cache the program's own OsmOrdner is used.
#include "osm/osmkategorie.h"
#include "osm/osmkonverter.h"
#include "platform/ordner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include "tools/aufruf.h"

namespace {
const char* const kBenutzung = "usage: osmconvert [--cache FOLDER] FILE.osm|FILE.osmzip ...\n"
                               "  converts OpenStreetMap files into the map cache\n";
}

int main(int argc, char** argv)
{
    // Help is answered before the QCoreApplication is built, so asking for help needs no Qt setup.
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(kBenutzung);
    QCoreApplication app(argc, argv);
    // Waits, and says so, while another process writes a cache, before any conversion starts.
    werkzeug::wartenSagen("osmconvert");
    QStringList args = app.arguments().mid(1);
    QString cache;
    // The option counts only as the very first argument and only with a value after it. For
    // example, "osmconvert --cache" alone leaves args as ["--cache"], which the check below
    // rejects as a usage error.
    if (args.size() >= 2 && args[0] == "--cache") {
        cache = args[1];
        args = args.mid(2);
    }
    // Only the first remaining argument is checked for a leading '-'; later ones are taken as file
    // names.
    if (args.isEmpty() || args.first().startsWith('-'))
        return werkzeug::falscherAufruf(kBenutzung);
    // The program's folders are set up only when no cache folder was named.
    if (cache.isEmpty()) {
        platform::initOrdner();
        cache = platform::ordner().OsmOrdner;
    }
    // A failed file sets the exit code to 1, but the loop goes on with the remaining files.
    int rc = 0;
    for (const QString& f : args) {
        QElapsedTimer t;
        t.start();
        const osm::OsmKonvertErgebnis e = osm::osmconvert(f, cache);
        // The file line comes before the result check, so it is printed for failed files too.
        std::printf("file %s\n", qPrintable(f));
        if (!e.ok) {
            std::fprintf(stderr, "osmconvert: Fehler: %s\n", qPrintable(e.fehler));
            rc = 1;
            continue;
        }
        std::printf("cache %s\n", e.cachename.constData());
        std::printf("seconds %.3f\n", double(t.nsecsElapsed()) / 1e9);
        std::printf("nodes %lld\nways %lld\nrelations %lld\ndropped %lld\n", (long long)e.knoten,
                    (long long)e.wege, (long long)e.relationen, (long long)e.verworfen);
        std::printf("objects %lld\nrings %lld\nmultipolygons %lld\nmultipolygons_with_rings %lld\n",
                    (long long)e.objekte, (long long)e.ringe, (long long)e.multipolygone,
                    (long long)e.multipolygoneMitRingen);
        // Categories 1 to 159 are printed, and only those with a nonzero total; index 0 is never
        // printed. The three per-kind columns are printed as nodes, ways and relations.
        for (int k = 1; k < 160; ++k)
            if (e.proKategorie[std::size_t(k)])
                std::printf("category %d %lld nodes %lld ways %lld relations %lld %s\n", k,
                            (long long)e.proKategorie[std::size_t(k)],
                            (long long)e.proKategorieArt[0][std::size_t(k)],
                            (long long)e.proKategorieArt[1][std::size_t(k)],
                            (long long)e.proKategorieArt[2][std::size_t(k)],
                            qPrintable(osm::osmkategorietext(k)));
    }
    return rc;
}
