/*
 * Turns one elevation tile into a palette bitmap in the data folder and a level-3 frame record. A
 * ZIP is first unpacked beside itself under its name without ".zip", unless that file already
 * exists. The tile is then read up to a size cap, decoded by dtedbild or srtmbild, written by
 * hoehenbmp, and framed over its degree square. importhgtordner gathers a folder's tiles and runs
 * importhgt on each one.
 */
#include "project/importhgt.h"

#include "platform/ordner.h"
#include "project/datensaetze.h"
#include "project/hinweisform.h"
#include "project/meldung.h"
#include "project/zipdatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace project {

bool readzipfile(const QString& zip, const QString& ziel)
{
    QFile f(zip);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The header, the name and extra fields (at most 2 x 64 KiB) and the
    // packed data: nothing beyond that is read.
    const QByteArray archiv = f.read(30 + 2 * 65535 + ZipMaxGepackt);
    f.close();
    QByteArray inhalt;
    const ZipErgebnis e = zipErsterEintrag(archiv, inhalt);
    // Only an entry too large to unpack gets a message; any other failure returns false silently.
    if (e == ZipErgebnis::ZuGross) {
        dateimeldung(zip, QStringLiteral("Die Datei ist zu gross"));
        return false;
    }
    if (e != ZipErgebnis::Ok)
        return false;
    return platform::schreibeSicher(ziel, inhalt);
}

} // namespace project

void importhgt(const QString& path)
{
    using namespace project;
    project::hinweisZeigen(QFileInfo(path).fileName());
    QString ext = platform::endungGross(path);
    QString quelle = path;
    if (ext == ".ZIP") {
        // "N54E008.hgt.zip" becomes "N54E008.hgt", and the extension below is taken from that
        // inner name; when unpacking fails, the open below fails and nothing is drawn.
        quelle = path.chopped(4);
        if (!QFileInfo::exists(quelle))
            readzipfile(path, quelle);
        ext = platform::endungGross(quelle);
    }
    Hoehenbild bild;
    bool gelesen = false;
    QFile f(quelle);
    if ((ext == ".DT1" || ext == ".DT2") && f.open(QIODevice::ReadOnly)) {
        // The cap is 3428 bytes before the lines plus, for each of DtedMaxLinien lines, 12 bytes
        // and two bytes per point; a longer file is cut there.
        const qint64 max = 3428 + qint64(DtedMaxLinien) * (12 + 2 * qint64(DtedMaxPunkte));
        // The fourth character of the extension is the level digit: ".DT1" gives '1'.
        gelesen = dtedbild(f.read(max), ext.at(3).toLatin1(), bild);
    } else if (ext == ".HGT" && f.open(QIODevice::ReadOnly)) {
        // At most one 3601 x 3601 grid of two-byte samples is read.
        gelesen = srtmbild(QFileInfo(quelle).fileName(), f.read(2 * 3601 * 3601), bild);
    }
    f.close();
    // A picture with 100 rows or fewer gets neither bitmap nor frame.
    if (gelesen && bild.h > 100) {
        const QString bildpfad = platform::ordner().Datenordner + bild.bildname;
        if (platform::schreibeSicher(bildpfad, hoehenbmp(bild))) {
            TObjektSatz r;
            r.Nummer = 0;
            r.Art = 3;
            r.MaxNenner = 10000000;
            r.MinNenner = ext == ".DT2" ? 20000 : 50000;
            r.Breite = bild.breite;
            r.Laenge = bild.laenge;
            // The frame spans one degree north and one degree east of the tile's south-west
            // corner.
            r.Nord = bild.breite + 1;
            r.Ost = bild.laenge + 1;
            r.Name = QFile::encodeName(QFileInfo(path).fileName()).left(TObjektSatz::NameKap);
            r.Text = QFile::encodeName(path).left(TObjektSatz::TextKap);
            r.Datei = QFile::encodeName(bildpfad).left(TObjektSatz::DateiKap);
            SatzAnhaenger rahmen(arbeitsdatei(bildrahmenDat(3)), TObjektSatz::Groesse);
            rahmen.schreibe(r);
        }
    }
    project::hinweisVerbergen();
}

void importhgtordner(const QString& path)
{
    const QFileInfo fi(path);
    const QDir dir = fi.absoluteDir();
    const auto filter = QDir::Files | QDir::Hidden | QDir::System;
    QStringList liste;
    for (const QString& e : dir.entryList({"*.hgt"}, filter))
        liste << dir.filePath(e);
    for (const QString& e : dir.entryList({"*.hgt.zip"}, filter)) {
        const QString p = dir.filePath(e);
        // A zip whose unpacked tile already lies beside it is left out, so that tile is imported
        // once, through its ".hgt".
        if (!QFileInfo::exists(p.chopped(4)))
            liste << p;
    }
    std::sort(liste.begin(), liste.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Backward over the ascending list, so tiles are imported in descending case-insensitive name
    // order.
    for (qsizetype i = liste.size() - 1; i >= 0; --i)
        importhgt(liste[i]);
}
