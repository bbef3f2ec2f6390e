// encconvert: converts an S-57 cell, an exchange-set folder or a cell list
// (.039/.040) into a chart cache folder, exactly as the program's import does.
//   encconvert [--window] CELL.000|FOLDER/|LIST.039 CACHEFOLDER
// With --window the import window shows the cell name, the activity picture,
// the folder progress and the Cancel button while it converts.
#include "enc/ecdisform.h"
#include "enc/encimport.h"
#include "platform/ordner.h"

#include <QApplication>
#include <memory>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <string_view>
#include "tools/aufruf.h"

namespace {
const char* const kBenutzung =
    "usage: encconvert [--window] CELL.000|FOLDER|CATALOG.031|LIST.039 CACHEFOLDER\n"
    "  converts S-57 base cells into the chart cache; a folder is searched with its sub-folders\n";
}

int main(int argc, char** argv)
{
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(kBenutzung);
    bool fenster = false;
    for (int i = 1; i < argc; ++i) fenster = fenster || std::string_view(argv[i]) == "--window";
    std::unique_ptr<QCoreApplication> app(fenster ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    QStringList a = app->arguments();
    a.removeAll("--window");
    if (a.size() != 3 || a[1].startsWith('-') || a[2].startsWith('-'))
        return werkzeug::falscherAufruf(kBenutzung);
    const QString quelle = a[1];
    const QString cache = platform::mitSchraegstrich(QDir(a[2]).absolutePath());
    QDir().mkpath(cache);
    platform::ordner().EncOrdner = cache;
    std::unique_ptr<TEcdisForm> form;
    if (fenster) form = std::make_unique<TEcdisForm>(); // (checks the cache date first, as at program start)

    int rc = 0;
    QFileInfo qi(quelle);
    if (qi.isDir() || (qi.isFile() && qi.suffix() == QLatin1String("031"))) {
        // An exchange set's catalogue file stands for its folder.
        if (!qi.isDir()) qi = QFileInfo(qi.absolutePath());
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
