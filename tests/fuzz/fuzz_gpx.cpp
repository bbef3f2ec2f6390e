// libFuzzer target: the GPX reader and the position-log reader on any bytes.
// Working files go to a temporary folder and are emptied after each input.
#include "platform/ordner.h"
#include "project/datensaetze.h"
#include "project/gpxleser.h"
#include "project/importgpx.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const bool bereit = [] {
        platform::ordner().Datenordner = dir.path() + "/";
        return true;
    }();
    (void)bereit;
    QByteArray b(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        project::SatzAnhaenger route(dir.filePath("Route.dat"), TTrackSatz::Groesse);
        project::SatzAnhaenger track(dir.filePath("Track.dat"), TTrackSatz::Groesse);
        QBuffer q(&b);
        q.open(QIODevice::ReadOnly);
        project::leseGpx(q, dir.filePath("x.gpx"), route, track);
        QBuffer log(&b);
        log.open(QIODevice::ReadOnly);
        project::lesePositionslog(log, track);
    }
    parsegpxzeit(b.left(40));
    project::zahlVorn(b.left(64));
    for (const QString& n : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(dir.filePath(n));
    return 0;
}
