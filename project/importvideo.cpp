/*
 * Places one video as a record in Video.dat, taking its position, start time and name from the
 * companion GPX file when that file holds a waypoint. Without one, and when the track work file
 * exists, it proposes a start time from the file date less the video length, lets the user confirm
 * it in the time dialog, takes the track position at that time and writes a companion GPX. The
 * notice window is hidden before the fine-tuning dialog runs, and `path` always returns the
 * absolute path.
 */
#include "project/importvideo.h"

#include "platform/datumzeit.h"
#include "platform/medien.h"
#include "platform/ordner.h"
#include "project/begleitgpx.h"
#include "project/datensaetze.h"
#include "project/hinweisform.h"

#include <QFile>
#include <QFileInfo>

namespace project {

// A replaceable static hook with platform::videolaenge as its default; when it is set empty,
// videostartzeit treats the length as unknown.
std::function<qint64(const QString&)>& videolaengeDienst()
{
    static std::function<qint64(const QString&)> d = [](const QString& p) { return platform::videolaenge(p); };
    return d;
}

namespace {

// UTF-8 bytes of a text, at most `n`, not cutting a character in two.
QByteArray utf8Hoechstens(const QString& text, qsizetype n)
{
    QByteArray b = text.toUtf8();
    if (b.size() <= n)
        return b;
    qsizetype k = n;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls before a character
    // starts; with "ä" (C3 A4) and n at A4, k moves to C3 and both bytes are dropped.
    while (k > 0 && (uint8_t(b[k]) & 0xC0) == 0x80)
        --k;
    return b.left(k);
}

// The file name without its last four characters (".avi").
QString ohneEndung4(const QString& pfad)
{
    const QString n = QFileInfo(pfad).fileName();
    // The max keeps names shorter than four characters from giving a negative length; they become
    // empty.
    return n.left(std::max<qsizetype>(0, n.size() - 4));
}

} // namespace

} // namespace project

double videostartzeit(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return 0;
    const double d = platform::fromQDateTime(fi.lastModified().toLocalTime());
    const qint64 l = project::videolaengeDienst() ? project::videolaengeDienst()(fi.absoluteFilePath()) : -1;
    // A length of 60000 ms gives 62 s, which is subtracted from the file time as 62/86400 of a
    // day.
    const double s = l >= 0 ? double(l) / 1000.0 + 2.0 : 0.0;
    return d - s / 86400.0;
}

bool importvideo(QString& path)
{
    project::Zeitdialog& z = project::zeitdialog();
    project::hinweisZeigen(QStringLiteral("Video"));
    const QString video = QFileInfo(platform::normalisierePfad(path)).absoluteFilePath();
    bool gefunden = false, dialog = false;
    double start = 0, lat = 0, lon = 0;
    QString name;

    const QString begleit = project::begleitpfad(video);
    if (QFileInfo::exists(begleit)) {
        project::Begleitdaten d;
        if (project::leseBegleitGpx(begleit, d) && d.wegpunkt) {
            gefunden = true;
            lat = d.breite;
            lon = d.laenge;
            start = d.zeit;
            name = d.name;
        }
    } else if (QFileInfo::exists(project::arbeitsdatei(project::TrackDat)) && QFileInfo(video).isFile()) {
        // The video keeps its name and place whatever its extension: the
        // media backend plays it as it is, and the user's file is never moved.
        start = videostartzeit(video);
        double t = 0;
        // start > 1 passes over the 0 of a missing file; the dialog hook writes the confirmed time
        // into t and returns false on cancel.
        if (start > 1 && z.frage && z.frage(start, t)) {
            start = t;
            if (project::gettrackposition(start, lat, lon))
                gefunden = z.savevideogpx ? z.savevideogpx(video) : project::schreibeVideoGpx(video, start, QString());
            dialog = gefunden;
        }
    }
    // Also applies when the companion GPX holds no name.
    if (name.isEmpty())
        name = project::ohneEndung4(video);

    if (gefunden) {
        project::SatzAnhaenger datei(project::arbeitsdatei(project::VideoDat), TObjektSatz::Groesse);
        TObjektSatz s;
        // The count of records already in the file numbers the new one.
        s.Nummer = int32_t(datei.anzahl());
        s.Art = -1;
        s.MaxNenner = 1000000;
        s.Breite = lat;
        s.Laenge = lon;
        s.Zeit = start;
        s.Name = project::utf8Hoechstens(name, 31);
        s.Datei = QFile::encodeName(video);
        // Success now also requires that the file opened and the record was written.
        gefunden = datei.offen() && datei.schreibe(s);
    }
    project::hinweisVerbergen();
    if (dialog && z.feinabstimmen)
        z.feinabstimmen();
    path = video;
    return gefunden;
}
