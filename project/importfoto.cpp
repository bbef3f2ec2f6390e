/*
 * Places pictures that have no world file and appends them to Foto.dat. fotodiensteAnmelden hands
 * these functions to the picture importer through fotodienste(), so importbild calls back into
 * this file through function objects. importfoto tries the EXIF GPS position first and falls back
 * to fotoposition. That function prefers a companion GPX file and otherwise uses the track at the
 * time the dialog confirms.
 */
#include "project/importfoto.h"

#include "platform/ordner.h"
#include "project/begleitgpx.h"
#include "project/datensaetze.h"
#include "project/exif.h"
#include "project/importbild.h"

#include <QFile>
#include <QFileInfo>

bool fotoposition(const QString& path, double dt, double& lat, double& lon)
{
    // When the companion file exists, it decides alone: a file that does not read, or has no
    // waypoint, gives false without trying the track.
    const QString begleit = project::begleitpfad(path);
    if (QFileInfo::exists(begleit)) {
        project::Begleitdaten d;
        if (!project::leseBegleitGpx(begleit, d) || !d.wegpunkt)
            return false;
        lat = d.breite;
        lon = d.laenge;
        return true;
    }
    if (!QFileInfo::exists(project::arbeitsdatei(project::TrackDat)))
        return false;
    project::Zeitdialog& z = project::zeitdialog();
    double t = 0;
    // There is no position when no question is registered or when frage returns false; t is the
    // capture time as the dialog gives it back.
    if (!z.frage || !z.frage(dt, t))
        return false;
    // la and lo start from the caller's values and are copied back only after the companion file
    // has been written, so a failed write leaves lat and lon unchanged.
    double la = lat, lo = lon;
    if (!project::gettrackposition(t, la, lo))
        return false;
    const bool ok = z.savefotogpx ? z.savefotogpx(begleit) : project::schreibeFotoGpx(begleit, t);
    if (ok) {
        lat = la;
        lon = lo;
    }
    return ok;
}

bool importfoto(const QString& path)
{
    const QString bild = QFileInfo(platform::normalisierePfad(path)).absoluteFilePath();
    double lat = 0, lon = 0, alt = 0, richtung = 0, zeit = 0;
    bool gefunden = readexif(bild, lat, lon, alt, richtung, zeit);
    if (!gefunden)
        gefunden = fotoposition(bild, zeit, lat, lon);
    if (!gefunden)
        return false;
    project::SatzAnhaenger foto(project::arbeitsdatei(project::FotoDat), TObjektSatz::Groesse);
    if (!foto.offen())
        return false;
    TObjektSatz s;
    // The new record's number is the count of records already in the file, so the first photo gets
    // 0.
    s.Nummer = int32_t(foto.anzahl());
    s.Art = 0;
    s.MaxNenner = 1000000000;
    s.Breite = lat;
    s.Laenge = lon;
    s.Ost = richtung;
    s.Hoehe = 0;
    s.Zeit = zeit;
    QByteArray name = QFile::encodeName(QFileInfo(bild).fileName()).left(TObjektSatz::NameKap);
    // Drops the last four bytes of the truncated name, a three-letter extension with its dot
    // ("IMG_0001.jpg" becomes "IMG_0001").
    name.chop(4);
    s.Name = name;
    s.Datei = QFile::encodeName(bild);
    return foto.schreibe(s);
}

namespace project {

void fotodiensteAnmelden()
{
    Fotodienste& d = fotodienste();
    // Each lambda calls the global function; the positions that readexif and fotoposition find are
    // dropped, and only the success flag reaches the picture importer.
    d.importfoto = [](const QString& p) { return ::importfoto(p); };
    d.readexif = [](const QString& p, double& zeit) {
        double lat, lon, alt, richtung;
        return ::readexif(p, lat, lon, alt, richtung, zeit);
    };
    d.fotoposition = [](const QString& p, double zeit) {
        double lat = 0, lon = 0;
        return ::fotoposition(p, zeit, lat, lon);
    };
}

} // namespace project
