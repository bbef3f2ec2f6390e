// encconvert: converts an S-57 cell, an exchange-set folder or a cell list
// (.039/.040) into a chart cache folder, exactly as the program's import does.
//   encconvert CELL.000|FOLDER/|LIST.039 CACHEFOLDER
#include "enc/encimport.h"
#include "platform/ordner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3) {
        std::fprintf(stderr, "usage: encconvert CELL.000|FOLDER|LIST.039 CACHEFOLDER\n");
        return 2;
    }
    const QString quelle = a[1];
    const QString cache = platform::mitSchraegstrich(QDir(a[2]).absolutePath());
    QDir().mkpath(cache);
    platform::ordner().EncOrdner = cache;

    int rc = 0;
    QFileInfo qi(quelle);
    if (qi.isDir()) {
        encloadall(platform::mitSchraegstrich(qi.absoluteFilePath()));
        std::printf("folder %s -> %s\n", qPrintable(qi.absoluteFilePath()), qPrintable(cache));
    } else if (quelle.contains(".039") || quelle.contains(".040")) {
        encloadliste(qi.absoluteFilePath());
        std::printf("list %s -> %s\n", qPrintable(qi.absoluteFilePath()), qPrintable(cache));
    } else {
        if (!qi.isFile()) {
            std::fprintf(stderr, "encconvert: %s: no such file\n", qPrintable(quelle));
            return 1;
        }
        const bool konv = encload(qi.absoluteFilePath());
        const auto& b = enc::letzterBericht();
        const auto& k = enc::letzteKatalogwerte();
        std::printf("cell %s converted=%d records=%d skipped=%d features=%d nodes=%d edges=%d comf=%d somf=%d\n",
                    qPrintable(qi.fileName()), konv ? 1 : 0, b.saetze, b.uebersprungen, b.merkmale, b.knoten, b.kanten,
                    b.comf, b.somf);
        if (konv)
            std::printf("catalogue S=%d W=%d N=%d E=%d band=%d\n", k.sued, k.west, k.nord, k.ost, k.band);
        if (b.abgelehnt) rc = 3;
    }
    for (const QString& m : enc::letzteMeldungen()) std::printf("notice: %s\n", qPrintable(m));
    return rc;
}
