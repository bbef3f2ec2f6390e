#pragma once
// What encconvert does, shared by its two programs: encconvert itself,
// which needs Qt Core alone and starts quickly, and encconvertfenster,
// which shows the import window while it converts (encconvert --window
// hands over to it).
#include "enc/encimport.h"
#include "platform/dateisperre.h"
#include "platform/ordner.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <functional>
#include "tools/aufruf.h"

namespace werkzeug {

inline const char* const EncconvertBenutzung =
    "usage: encconvert [--window] CELL.000|FOLDER|CATALOG.031|LIST.039 CACHEFOLDER\n"
    "  converts S-57 base cells into the chart cache. A folder, or the folder of a catalogue\n"
    "  file CATALOG.031, gives the cells (*.000) that lie in it; cells in its sub-folders are\n"
    "  not converted (name the folder of the cells, ENC_ROOT/CELL/, or a cell list instead)\n";

// `a`: the program's arguments (program name first, --window removed).
// `fensterOeffnen` is called once the chart folder is set, before converting.
inline int encconvert(QStringList a, const std::function<void()>& fensterOeffnen)
{
    if (a.size() != 3 || a[1].startsWith('-') || a[2].startsWith('-')) return falscherAufruf(EncconvertBenutzung);
    const QString quelle = a[1];
    const QString cache = platform::mitSchraegstrich(QDir(a[2]).absolutePath());
    QString grund;
    if (!platform::ordnerAnlegen(cache, &grund)) {
        std::fprintf(stderr, "encconvert: %s\n", qPrintable(platform::cacheOrdnerFehler(cache, grund)));
        return 4;
    }
    platform::ordner().EncOrdner = cache;
    // The cache is this run's until it ends; what killed runs left in it
    // goes first, as at the program's start.
    wartenSagen("encconvert");
    const platform::Dateisperre sperre(cache);
    if (!sperre.gesperrt()) {
        std::fprintf(stderr, "encconvert: %s\n", qPrintable(platform::cacheOrdnerFehler(cache, QString::fromUtf8("die Sperre lässt sich nicht anlegen"))));
        return 4;
    }
    encVerwaisteEntfernen(cache);
    if (fensterOeffnen) fensterOeffnen();

    int rc = 0;
    const int schreibfehlerVorher = platform::schreibfehlerZahl();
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
    // a cell of a folder or list that was refused (damaged, an update)
    if (enc::letzteAbgelehnte() > 0) rc = 3;
    for (const QString& m : enc::letzteMeldungen()) std::printf("notice: %s\n", qPrintable(m));
    // a cache or catalogue that could not be written (a full disk) fails the call
    const QStringList schreibfehler = platform::schreibfehlerSeit(schreibfehlerVorher);
    if (!schreibfehler.isEmpty()) {
        std::fprintf(stderr, "encconvert: %s\n", qPrintable(werkzeug::nichtGeschrieben(schreibfehler.first())));
        rc = 4;
    }
    return rc;
}

} // namespace werkzeug
