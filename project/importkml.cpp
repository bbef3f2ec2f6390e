/*
 * Imports one KML file into Poi.dat, Route.dat and Track.dat, with the same size limit and
 * left-out point message as the GPX import.
 */
#include "project/importkml.h"

#include "platform/ordner.h"
#include "project/datensaetze.h"
#include "project/importgpx.h"
#include "project/kmlleser.h"
#include "project/hinweisform.h"

#include <QFile>
#include <QFileInfo>

void importkml(const QString& path)
{
    using project::SatzAnhaenger;
    // An oversized file stops here, before any working file is opened.
    if (!project::importGroesseErlaubt(platform::normalisierePfad(path)))
        return;
    project::hinweisZeigen(QStringLiteral("KML"));
    int ausgelassen = 0;
    {
        SatzAnhaenger poi(project::arbeitsdatei(project::PoiDat), TObjektSatz::Groesse);
        SatzAnhaenger route(project::arbeitsdatei(project::RouteDat), TTrackSatz::Groesse);
        SatzAnhaenger track(project::arbeitsdatei(project::TrackDat), TTrackSatz::Groesse);
        QFile quelle(platform::normalisierePfad(path));
        // Nothing is read unless all three working files and the source open; then no message
        // follows.
        if (poi.offen() && route.offen() && track.offen() && QFileInfo(quelle).isFile() &&
            quelle.open(QIODevice::ReadOnly)) {
            ausgelassen = project::leseKml(quelle, poi, route, track);
        }
        // The files are closed inside the block, in reverse order of opening, before the hint is
        // hidden and the message is shown.
        track.schliesse(true);
        route.schliesse(true);
        poi.schliesse(true);
    }
    project::hinweisVerbergen();
    project::meldeUnmoeglicheLagen(ausgelassen, path);
}
