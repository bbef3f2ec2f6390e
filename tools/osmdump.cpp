// Prints the records of an OSM cache folder as text.
//
//   osmdump FOLDER [catalog|attrs|heli|filter|geo]   (default: everything)
//   osmdump FILE.osp|.osl|.osa|.osk                    (one geometry file)
//
// Geometry records: "K category subtype satz maxscale", "N text", "Z text",
// "R text", "P lat lon", "E role", "O", "SW lat lon", "NE lat lon"
// (coordinates in 1e-7 degree). Attribute texts: "record: text".
#include "osm/osmsatz.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include "tools/aufruf.h"

namespace {

// Gives an empty array when the file cannot be opened, so a missing cache file leads to empty
// output for that part instead of an error.
QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Prints one line per record in the formats listed at the top. Types without a case are printed as
// "? <number>".
void geo(const QString& pfad)
{
    for (const osm::TOsmSatz& s : osm::leseOsmSaetze(lies(pfad))) {
        switch (s.Typ) {
        case osm::Kopf:
            std::printf("K %u %u %d %d\n", s.Kategorie, s.Subtyp, s.Satz, s.MaxMasstab);
            break;
        case osm::NameTeil: std::printf("N %s\n", s.Text.constData()); break;
        case osm::ZusatztextTeil: std::printf("Z %s\n", s.Text.constData()); break;
        case osm::RefTeil: std::printf("R %s\n", s.Text.constData()); break;
        case osm::Punkt: std::printf("P %d %d\n", s.Breite, s.Laenge); break;
        case osm::Ringende: std::printf("E %d\n", s.Rolle); break;
        case osm::Objektende: std::printf("O\n"); break;
        case osm::GrenzeSW: std::printf("SW %d %d\n", s.Breite, s.Laenge); break;
        case osm::GrenzeNO: std::printf("NE %d %d\n", s.Breite, s.Laenge); break;
        default: std::printf("? %d\n", s.Typ); break;
        }
    }
}

} // namespace

namespace {
const char* const kBenutzung = "usage: osmdump FOLDER [catalog|attrs|heli|filter|geo] | osmdump FILE.osp\n"
                               "  prints the converted OpenStreetMap data of a map cache\n";
}

int main(int argc, char** argv)
{
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(kBenutzung);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The first argument must exist, either as a geometry file or as a cache folder.
    if (args.isEmpty() || args.first().startsWith('-') || !QFileInfo::exists(args.first()))
        return werkzeug::falscherAufruf(kBenutzung);
    const QFileInfo fi(args[0]);
    // Any file is read as a single geometry file, whatever its ending.
    if (fi.isFile()) {
        geo(fi.absoluteFilePath());
        return 0;
    }
    // Ends with a slash so that the cache's file names can be appended directly.
    const QString ordner = fi.absoluteFilePath() + "/";
    // With no second argument this is empty and every section is printed. An unknown word prints
    // nothing and still returns 0.
    const QString was = args.value(1);
    // Read once here, because the catalog and geo sections both use it.
    const auto katalog = osm::leseCatalog(lies(ordner + osm::OsmCatalogDatei));
    // The scale range is printed as MasstabMax..MasstabMin, in that order.
    if (was.isEmpty() || was == "catalog")
        for (const auto& k : katalog)
            std::printf("catalog %s satz %d lat %d..%d lon %d..%d scale %d..%d\n", k.Name.constData(), k.Satz,
                        k.MinBreite, k.MaxBreite, k.MinLaenge, k.MaxLaenge, k.MasstabMax, k.MasstabMin);
    if (was.isEmpty() || was == "filter") {
        const QByteArray f = lies(ordner + osm::OsmFilterDatei);
        std::printf("filter");
        // Prints the index of each nonzero byte of the filter file, for example " 3 7" when only
        // bytes 3 and 7 are set.
        for (int i = 0; i < f.size(); ++i)
            if (f[i])
                std::printf(" %d", i);
        std::printf("\n");
    }
    if (was.isEmpty() || was == "attrs")
        for (const auto& t : osm::leseAttrAlle(lies(ordner + osm::OsmAttrsDatei)))
            std::printf("%lld: %s\n", (long long)t.satz, t.text.constData());
    if (was.isEmpty() || was == "heli") {
        const QByteArray h = lies(ordner + osm::OsmHeliDatei);
        // Counts 4 bytes per record, and integer division drops any remainder: a 10-byte file
        // prints 2.
        std::printf("heli records %lld\n", (long long)(h.size() / 4));
    }
    if (was.isEmpty() || was == "geo") {
        for (const auto& k : katalog) {
            // Drops the catalog name's last ending, so "x.osp" becomes "x". A name without a dot
            // has lastIndexOf -1, and left(-1) keeps the whole name.
            const QString basis = ordner + QFile::decodeName(k.Name.left(k.Name.lastIndexOf('.')));
            // For each geometry ending in turn, prints a "== name.ending" header, then that file's
            // records.
            for (const char* e : osm::Geometrieendungen) {
                std::printf("== %s%s\n", QFile::encodeName(QFileInfo(basis).fileName()).constData(), e);
                geo(basis + e);
            }
        }
    }
    return 0;
}
