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

using project::SatzAnhaenger;

bool project::importGroesseErlaubt(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.size() <= ImportMaxGroesse)
        return true;
    meldung(QString::fromUtf8("Die Datei ist zu groß für den Import (%1 MB, höchstens %2 MB):\n%3")
                .arg(fi.size() >> 20)
                .arg(ImportMaxGroesse >> 20)
                .arg(QDir::toNativeSeparators(fi.absoluteFilePath())));
    return false;
}

void importgpx(const QString& path)
{
    if (!project::importGroesseErlaubt(platform::normalisierePfad(path)))
        return;
    project::hinweisZeigen(QStringLiteral("GPX"));
    {
        SatzAnhaenger route(project::arbeitsdatei(project::RouteDat), TTrackSatz::Groesse);
        SatzAnhaenger track(project::arbeitsdatei(project::TrackDat), TTrackSatz::Groesse);
        QFile quelle(platform::normalisierePfad(path));
        if (route.offen() && track.offen() && QFileInfo(quelle).isFile() && quelle.open(QIODevice::ReadOnly)) {
            if (platform::endungGross(path) == ".GPX")
                project::leseGpx(quelle, quelle.fileName(), route, track);
            else
                project::lesePositionslog(quelle, track);
        }
        track.schliesse(true);
        route.schliesse(true);
    }
    project::hinweisVerbergen();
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
    for (qsizetype i = liste.size() - 1; i >= 0; --i)
        importgpx(liste[i]);
    return !liste.isEmpty();
}
