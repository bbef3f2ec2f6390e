#include "gerfa/weltdatei.h"

#include "gerfa/kantentext.h"
#include "platform/lagepruefung.h"
#include "platform/ordner.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace gerfa {

namespace {

constexpr int kMaxZeile = 255;
// A world file is a few hundred bytes; more than this is never read.
constexpr qint64 kMaxLesen = 64 * 1024;

// Splits into lines at CR LF, LF or CR; at most `anzahl` lines of at most
// kMaxZeile characters each (the rest of a longer line is skipped).
QList<QByteArray> zeilen(const QByteArray& text, int anzahl)
{
    QList<QByteArray> out;
    qsizetype i = 0;
    while (i < text.size() && out.size() < anzahl) {
        qsizetype j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        out.append(text.mid(i, std::min<qsizetype>(j - i, kMaxZeile)));
        if (j < text.size() && text[j] == '\r') {
            ++j;
            if (j < text.size() && text[j] == '\n') ++j;
        } else if (j < text.size()) {
            ++j; // LF
        }
        i = j;
    }
    return out;
}

} // namespace

QByteArray weltdateiText(const Rahmen& r, int breite, int hoehe)
{
    QByteArray t;
    t += formatreal119((r.rechts - r.links) / breite) + "\r\n";
    t += "0.0\r\n";
    t += "0.0\r\n";
    t += formatreal119((r.unten - r.oben) / hoehe) + "\r\n";
    t += formatreal86(r.links) + "\r\n";
    t += formatreal86(r.oben) + "\r\n";
    return t;
}

bool leseWeltdateiText(const QByteArray& text, WeltWerte& w, QString* fehler)
{
    WeltWerte neu;
    const QList<QByteArray> z = zeilen(text, 6);
    double* ziel[6] = {&neu.A, nullptr, nullptr, &neu.E, &neu.C, &neu.F};
    for (int i = 0; i < z.size(); ++i) {
        if (!ziel[i]) continue;
        if (z[i].trimmed().isEmpty()) {
            *ziel[i] = 0; // an empty line reads as 0
            continue;
        }
        if (!platform::endlicheZahlMitEinheit(z[i], *ziel[i])) {
            if (fehler)
                *fehler = QStringLiteral("Zeile %1 enthält keine gültige Zahl: \"%2\"")
                              .arg(i + 1)
                              .arg(QString::fromLatin1(z[i].left(40)));
            return false;
        }
    }
    w = neu;
    return true;
}

bool leseWeltdatei(const QString& pfad, WeltWerte& w, QString* fehler)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        if (fehler) *fehler = QStringLiteral("Die Weltdatei kann nicht gelesen werden: %1").arg(f.errorString());
        return false;
    }
    const QByteArray text = f.read(kMaxLesen);
    if (f.error() != QFileDevice::NoError) {
        if (fehler) *fehler = QStringLiteral("Die Weltdatei kann nicht gelesen werden: %1").arg(f.errorString());
        return false;
    }
    return leseWeltdateiText(text, w, fehler);
}

Rahmen rahmenAus(const WeltWerte& w, int breite, int hoehe)
{
    Rahmen r;
    r.oben = w.F;
    r.links = w.C;
    r.unten = w.F + double(hoehe) * w.E;
    r.rechts = w.C + double(breite) * w.A;
    return r;
}

std::optional<Rahmen> rahmenInFeldern(const Rahmen& r)
{
    if (!platform::weltEckeMoeglich(r.oben, r.links) || !std::isfinite(r.unten) || !std::isfinite(r.rechts))
        return std::nullopt;
    // What the fields would show, checked as the fields check what is typed.
    auto passt = [](const Rahmen& x) {
        return kantentextGueltig(makekantebreite(x.oben), true) && kantentextGueltig(makekantebreite(x.unten), true) &&
               kantentextGueltig(makekantelaenge(x.links), false) && kantentextGueltig(makekantelaenge(x.rechts), false);
    };
    if (passt(r))
        return r;
    // The same meridians 360° away: the copy whose middle lies nearest 0°.
    const double mitte = (r.links + r.rechts) / 2;
    const double versatz = platform::laengeBei(mitte, 0) - mitte;
    Rahmen s = r;
    s.links += versatz;
    s.rechts += versatz;
    if (versatz != 0 && passt(s))
        return s;
    return std::nullopt;
}

QStringList weltdateiNamen(const QString& bildPfad)
{
    const QFileInfo fi(bildPfad);
    const QString endung = fi.suffix();
    const QString e = endung.toUpper();
    QStringList endungen;
    if (e == "BMP")
        endungen = {"bpw", "bmpw"};
    else if (e == "JPG" || e == "JPEG")
        endungen = {"jgw", "jpgw", "jpegw"};
    else if (e == "PNG")
        endungen = {"pgw", "pngw"};
    else if (endung.size() >= 2)
        // Other pictures: the usual first-and-last-letter form (.tif -> .tfw), then extension + "w".
        endungen = {QString(endung.front()) + endung.back() + "w", endung + "w"};
    else if (endung.size() == 1)
        endungen = {endung + "w"};
    // Last the name GDAL gives every picture's world file (-co WORLDFILE=YES).
    endungen << "wld";
    // The stem: the path without ".extension" (a name without extension keeps all of it).
    const QString stamm = endung.isEmpty() ? bildPfad : bildPfad.left(bildPfad.size() - endung.size() - 1);
    QStringList namen;
    for (const QString& x : endungen) {
        const QString n = stamm + "." + x.toLower();
        if (n.compare(bildPfad, Qt::CaseInsensitive) != 0) namen << n;
    }
    return namen;
}

QString findeWeltdatei(const QString& bildPfad)
{
    for (const QString& n : weltdateiNamen(bildPfad)) {
        const QFileInfo fi(n);
        if (fi.exists() && fi.isFile()) return n;
        const QString gefunden = platform::findeOhneGross(fi.absolutePath(), fi.fileName());
        if (!gefunden.isEmpty() && QFileInfo(gefunden).isFile()) return gefunden;
    }
    return {};
}

} // namespace gerfa
