/*
 * Imports GPX files and position logs into Route.dat and Track.dat, and holds the checks the KML
 * importer shares: the size limit and the message about left-out points. importgpx checks the
 * size, opens both working files, lets the reader append to them and closes them. Only after that
 * does it report how many points the reader skipped. importgpxordner runs importgpx over the
 * folder's GPX files.
 */
#include "project/importgpx.h"

#include "platform/ordner.h"
#include "project/datensaetze.h"
#include "project/gpxleser.h"
#include "project/hinweisform.h"
#include "project/meldung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

using project::SatzAnhaenger;

bool project::importGroesseErlaubt(const QString& path)
{
    const QFileInfo fi(path);
    // A missing path or a directory passes here, and the importer's own isFile check then skips
    // it; a file of exactly ImportMaxGroesse bytes is still allowed.
    if (!fi.isFile() || fi.size() <= ImportMaxGroesse)
        return true;
    // Sizes are whole MiB by a 20-bit shift, so a file of 300.9 MiB is reported as 300 MB against
    // 256.
    dateimeldung(path, QString::fromUtf8("Die Datei ist zu groß für den Import (%1 MB, höchstens %2 MB):\n%3")
                           .arg(fi.size() >> 20)
                           .arg(ImportMaxGroesse >> 20)
                           .arg(QDir::toNativeSeparators(fi.absoluteFilePath())));
    return false;
}

void project::meldeUnmoeglicheLagen(int ausgelassen, const QString& path)
{
    if (ausgelassen <= 0)
        return;
    const QString datei = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // The singular text is used for exactly one point, the plural for two or more.
    const char* text = ausgelassen == 1
                           ? "%1 Punkt mit unmöglicher Position wurde nicht importiert "
                             "(Breite höchstens 90°, Länge höchstens 180°):\n%2"
                           : "%1 Punkte mit unmöglicher Position wurden nicht importiert "
                             "(Breite höchstens 90°, Länge höchstens 180°):\n%2";
    dateimeldung(path, QString::fromUtf8(text).arg(ausgelassen).arg(datei));
}

void importgpx(const QString& path)
{
    if (!project::importGroesseErlaubt(platform::normalisierePfad(path)))
        return;
    project::hinweisZeigen(QStringLiteral("GPX"));
    int ausgelassen = 0;
    {
        SatzAnhaenger route(project::arbeitsdatei(project::RouteDat), TTrackSatz::Groesse);
        SatzAnhaenger track(project::arbeitsdatei(project::TrackDat), TTrackSatz::Groesse);
        QFile quelle(platform::normalisierePfad(path));
        // If either working file or the source fails to open, nothing is read, ausgelassen stays 0
        // and no message appears; both working files are still closed.
        if (route.offen() && track.offen() && QFileInfo(quelle).isFile() && quelle.open(QIODevice::ReadOnly)) {
            // Any extension other than ".GPX" is read as a position log, which fills only the
            // track file.
            if (platform::endungGross(path) == ".GPX")
                ausgelassen = project::leseGpx(quelle, quelle.fileName(), route, track);
            else
                ausgelassen = project::lesePositionslog(quelle, track);
        }
        track.schliesse(true);
        route.schliesse(true);
    }
    project::hinweisVerbergen();
    project::meldeUnmoeglicheLagen(ausgelassen, path);
}

bool importgpxordner(const QString& path)
{
    const QFileInfo fi(platform::normalisierePfad(path));
    QStringList liste;
    const QFileInfoList alle = QDir(fi.absolutePath()).entryInfoList(QDir::Files);
    for (const QFileInfo& f : alle)
        if (platform::endungGross(f.fileName()) == ".GPX")
            liste << f.absoluteFilePath();
    std::sort(liste.begin(), liste.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The loop walks backward through the ascending list, so "a.gpx" and "B.gpx" are imported B
    // first.
    for (qsizetype i = liste.size() - 1; i >= 0; --i)
        importgpx(liste[i]);
    // True when the folder held a GPX file, whatever the single imports did.
    return !liste.isEmpty();
}
