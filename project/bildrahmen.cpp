/*
 * Turns images that have a world file into picture-frame records. weltdateiLesen finds and parses
 * the world file beside an image. bildMitWeltdatei derives the covered area and the scale limits,
 * then appends a TObjektSatz to the working file of the image's layer. bildordnerMitWeltdatei does
 * this for each image of one extension in a folder, coarsest first.
 */
#include "project/bildrahmen.h"

#include "platform/ordner.h"
#include "platform/zahlen.h"
#include "project/datensaetze.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace project {

namespace {

struct Weltendung {
    const char* bild;
    std::initializer_list<const char*> welt;
    int code;
};

// Upper-case image extensions, each with the world-file extensions to try in this order and the
// code weltdateiLesen returns; JPG and JPEG share code 2.
const Weltendung Weltendungen[] = {
    {".BMP", {".bpw", ".bmpw"}, 1},
    {".JPG", {".jgw", ".jpgw", ".jpegw"}, 2},
    {".JPEG", {".jgw", ".jpgw", ".jpegw"}, 2},
    {".PNG", {".pgw", ".pngw"}, 3},
};

bool zahlZeile(const QByteArray& zeile, double& out)
{
    QByteArray z = zeile;
    // Only trailing blanks, tabs and CRs are stripped. val skips leading blanks itself, and any
    // other leftover character makes the line fail.
    while (!z.isEmpty() && (z.endsWith(' ') || z.endsWith('\r') || z.endsWith('\t')))
        z.chop(1);
    if (z.isEmpty())
        return false;
    int code = 0;
    out = platform::val(z, &code);
    return code == 0 && std::isfinite(out);
}

} // namespace

int weltdateiLesen(const QString& bild, Weltdatei& w)
{
    const QFileInfo fi(bild);
    if (!fi.isFile())
        return 0;
    const QString ext = platform::endungGross(bild);
    for (const Weltendung& e : Weltendungen) {
        if (ext != QLatin1String(e.bild))
            continue;
        const QString basis = fi.completeBaseName();
        // The first world file that exists decides: if it cannot be read or parsed, 0 is returned
        // without trying the later extensions.
        for (const char* we : e.welt) {
            const QString pfad = platform::findeOhneGross(fi.absolutePath(), basis + QLatin1String(we));
            if (pfad.isEmpty() || !QFileInfo(pfad).isFile())
                continue;
            QFile f(pfad);
            if (!f.open(QIODevice::ReadOnly))
                return 0;
            QList<QByteArray> zeilen = f.read(4096).split('\n');
            if (zeilen.size() < 6)
                return 0;
            if (!zahlZeile(zeilen[0], w.xgroesse) || !zahlZeile(zeilen[3], w.ygroesse) ||
                !zahlZeile(zeilen[4], w.laenge0) || !zahlZeile(zeilen[5], w.breite0))
                return 0;
            return e.code;
        }
        return 0;
    }
    return 0;
}

int bildebene(const QString& dateiname)
{
    const QString n = dateiname.toUpper();
    if (n.startsWith("DEFAULT"))
        return 1;
    if (n.startsWith("MAP") || n.startsWith("KARTE"))
        return 3;
    return 2;
}

bool bildMitWeltdatei(const QString& bild)
{
    Weltdatei w;
    const int code = weltdateiLesen(bild, w);
    if (code == 0)
        return false;
    QString gezeichnet = QFileInfo(bild).absoluteFilePath();
    QImage img(gezeichnet);
    if (img.isNull() || img.height() <= 0 || img.width() <= 0)
        return false;
    // A BMP (code 1) is used where it lies. Any other image is saved as a 24-bit BMP with the same
    // base name in the data folder, and that copy is what the record names.
    if (code != 1) {
        gezeichnet = platform::ordner().Datenordner + QFileInfo(bild).completeBaseName() + ".bmp";
        QSaveFile ziel(gezeichnet);
        if (!ziel.open(QIODevice::WriteOnly) ||
            !img.convertToFormat(QImage::Format_RGB888).save(&ziel, "BMP") || !ziel.commit())
            return false;
    }
    const int breite = img.width(), hoehe = img.height();
    TObjektSatz s;
    s.Nord = w.breite0;
    s.Laenge = w.laenge0;
    // An x size below 1 is taken as degrees per pixel. Larger sizes are converted with the fixed
    // factor and, for longitude, with the cosine of the reference latitude.
    if (w.xgroesse < 1.0) {
        s.Breite = w.breite0 + hoehe * w.ygroesse;
        s.Ost = w.laenge0 + breite * w.xgroesse;
    } else {
        s.Breite = w.breite0 + hoehe * w.ygroesse / 111120.0;
        s.Ost = w.laenge0 + breite * w.xgroesse / std::cos(w.breite0 * M_PI / 180.0) / 111120.0;
    }
    // Example: reference latitude 50, y size -0.001 and 1000 rows give Breite 49 and hoch 1, so
    // MaxNenner is 4000000 and MinNenner 100000. Both are clamped to the int32 range.
    const double hoch = s.Nord - s.Breite;
    s.MaxNenner = int32_t(std::clamp<long long>(platform::roundEven(hoch * 4000000.0), INT32_MIN, INT32_MAX));
    s.MinNenner =
        int32_t(std::clamp<long long>(platform::roundEven(hoch * 100000000.0 / hoehe), INT32_MIN, INT32_MAX));
    const QString name = QFileInfo(gezeichnet).fileName();
    // The layer comes from the drawn file's name and selects which bildrahmenDat file the record
    // is appended to.
    const int ebene = bildebene(name);
    s.Art = ebene;
    s.Name = QFile::encodeName(name).left(TObjektSatz::NameKap);
    s.Text = QFile::encodeName(gezeichnet).left(TObjektSatz::TextKap);
    s.Datei = QFile::encodeName(gezeichnet);
    SatzAnhaenger a(arbeitsdatei(bildrahmenDat(ebene)), TObjektSatz::Groesse);
    return a.offen() && a.schreibe(s);
}

bool bildordnerMitWeltdatei(const QString& bild)
{
    const QFileInfo fi(bild);
    const QString ext = platform::endungGross(bild);
    if (ext.isEmpty())
        return false;
    // (sort key, path): the key is |y size| as Str(x:12:8), in text order
    std::vector<std::pair<QString, QString>> liste;
    const QFileInfoList alle = QDir(fi.absolutePath()).entryInfoList(QDir::Files);
    for (const QFileInfo& f : alle) {
        if (platform::endungGross(f.fileName()) != ext)
            continue;
        Weltdatei w;
        // The key is |y size| right-aligned in 12 characters, so text order matches numeric order:
        // 0.0005 gives "  0.00050000" and 0.001 gives "  0.00100000". The path, compared
        // case-insensitively, breaks ties.
        if (weltdateiLesen(f.absoluteFilePath(), w) >= 1)
            liste.emplace_back(QString::fromLatin1(platform::strFixed(std::fabs(w.ygroesse), 12, 8)),
                               f.absoluteFilePath());
    }
    std::sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
        const int c = (a.first + a.second).compare(b.first + b.second, Qt::CaseInsensitive);
        return c < 0;
    });
    // The list is walked backwards, so the image with the largest |y size| is appended first. The
    // result says only whether any candidate was found, not whether its record was written.
    for (auto it = liste.rbegin(); it != liste.rend(); ++it)
        bildMitWeltdatei(it->second);
    return !liste.empty();
}

} // namespace project
