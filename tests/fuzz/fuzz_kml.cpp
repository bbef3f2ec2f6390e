// libFuzzer target: the KML line reader and the world-file reader on any
// bytes. Working files go to a temporary folder and are emptied after each
// input.
#include "platform/ordner.h"
#include "project/datensaetze.h"
#include "project/kmlleser.h"
#include "project/weltdatei.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    // Runs once per process: the data folder points into the temporary folder, and an empty
    // bild.jpg is created there, which the cleanup below never removes.
    static const bool bereit = [] {
        platform::ordner().Datenordner = dir.path() + "/";
        QFile bild(dir.filePath("bild.jpg"));
        bild.open(QIODevice::WriteOnly);
        return true;
    }();
    (void)bereit;
    QByteArray b(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        project::SatzAnhaenger poi(dir.filePath("Poi.dat"), TObjektSatz::Groesse);
        project::SatzAnhaenger route(dir.filePath("Route.dat"), TTrackSatz::Groesse);
        project::SatzAnhaenger track(dir.filePath("Track.dat"), TTrackSatz::Groesse);
        QBuffer q(&b);
        q.open(QIODevice::ReadOnly);
        project::leseKml(q, poi, route, track);
    }
    {
        // The input becomes the world file beside bild.jpg; truncating drops any longer earlier
        // input.
        QFile welt(dir.filePath("bild.jgw"));
        welt.open(QIODevice::WriteOnly | QIODevice::Truncate);
        welt.write(b);
    }
    double x, y, lon, lat;
    readworldfile(dir.filePath("bild.jpg"), x, y, lon, lat);
    // Only the .dat outputs are removed; bild.jpg stays, and bild.jgw is overwritten by the next
    // input.
    for (const QString& n : QDir(dir.path()).entryList({"*.dat"}, QDir::Files))
        QFile::remove(dir.filePath(n));
    return 0;
}
