#include "project/importbild.h"

#include "platform/ordner.h"
#include "platform/zahlen.h"
#include "project/datensaetze.h"
#include "project/hinweisform.h"
#include "project/weltdatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace project {

Fotodienste& fotodienste()
{
    static Fotodienste d;
    return d;
}

int bildebene(const QString& dateiname)
{
    const QString n = dateiname.toUpper();
    if (n.startsWith(QLatin1String("DEFAULT")))
        return 1;
    if (n.startsWith(QLatin1String("MAP")) || n.startsWith(QLatin1String("KARTE")))
        return 3;
    return 2;
}

namespace {

constexpr double MeterProGrad = 111120.0; // 60 nautical miles of 1,852 m

int32_t nenner(double x)
{
    if (!std::isfinite(x))
        return 0;
    return int32_t(std::clamp<long long>(platform::roundEven(std::clamp(x, -3e9, 3e9)), INT32_MIN, INT32_MAX));
}

} // namespace

bool rahmensatz(int breite, int hoehe, double xsize, double ysize, double lon0, double lat0,
                const QString& bitmap, TObjektSatz& s)
{
    if (breite <= 0 || hoehe <= 0)
        return false;
    double sued, ost;
    if (xsize < 1.0) {
        sued = lat0 + hoehe * ysize;
        ost = lon0 + breite * xsize;
    } else { // pixel sizes in metres, the corner in degrees
        sued = lat0 + hoehe * ysize / MeterProGrad;
        ost = lon0 + breite * xsize / std::cos(lat0 * M_PI / 180.0) / MeterProGrad;
    }
    if (!std::isfinite(sued) || !std::isfinite(ost) || !std::isfinite(lat0) || !std::isfinite(lon0))
        return false;
    const double hoch = lat0 - sued;
    TObjektSatz r;
    r.Nummer = 0;
    r.Art = bildebene(QFileInfo(bitmap).fileName());
    r.MaxNenner = nenner(hoch * 4000000.0);
    r.MinNenner = nenner(hoch * 100000000.0 / hoehe);
    r.Breite = sued;
    r.Laenge = lon0;
    r.Nord = lat0;
    r.Ost = ost;
    const QByteArray pfad = QFile::encodeName(bitmap);
    r.Name = QFile::encodeName(QFileInfo(bitmap).fileName()).left(TObjektSatz::NameKap);
    r.Text = pfad.left(TObjektSatz::TextKap);
    r.Datei = pfad.left(TObjektSatz::DateiKap);
    s = r;
    return true;
}

namespace {

// A picture without a world file goes to the photo importer. Without one,
// an existing picture keeps its project line (nothing is written): the line
// is the user's, and only a picture that cannot be placed at all drops it.
bool alsFoto(const QString& bild)
{
    const Fotodienste& d = fotodienste();
    if (d.importfoto)
        return d.importfoto(bild);
    return QFileInfo(bild).isFile();
}

// Decodes a PNG or JPEG and writes it as a 24-bit BMP (temporary name, then
// renamed). Returns the picture's size, or an invalid size on failure; an
// existing target is only replaced by a complete file.
QSize alsBitmap(const QString& quelle, const QString& ziel)
{
    QImageReader leser(quelle);
    leser.setAutoTransform(false); // the world file refers to the stored pixels
    leser.setAllocationLimit(1024);
    QImage bild = leser.read();
    if (bild.isNull() || bild.width() <= 0 || bild.height() <= 0)
        return {};
    bild = bild.convertToFormat(QImage::Format_RGB888);
    if (bild.isNull())
        return {};
    QSaveFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly) || !bild.save(&datei, "BMP") || !platform::festschreiben(datei))
        return {};
    return bild.size();
}

// Width and height of a bitmap from its header (the picture layer decodes it
// when it draws).
QSize bitmapGroesse(const QString& pfad)
{
    QImageReader leser(pfad, "BMP");
    const QSize s = leser.size();
    if (!leser.canRead() || !s.isValid() || s.isEmpty())
        return {};
    return s;
}

bool bildEinlesen(const QString& bild)
{
    double xsize = 0, ysize = 0, lon0 = 0, lat0 = 0;
    const int code = readworldfile(bild, xsize, ysize, lon0, lat0);
    if (code == 0)
        return alsFoto(bild);

    const QFileInfo fi(bild);
    QString gezeichnet = fi.absoluteFilePath();
    QSize groesse;
    if (code == 2 || code == 3) {
        hinweisText(fi.fileName());
        gezeichnet = platform::ordner().Datenordner + fi.completeBaseName() + QStringLiteral(".bmp");
        groesse = alsBitmap(fi.absoluteFilePath(), gezeichnet);
    } else {
        groesse = bitmapGroesse(gezeichnet);
    }
    if (!groesse.isValid())
        return false;

    TObjektSatz s;
    if (!rahmensatz(groesse.width(), groesse.height(), xsize, ysize, lon0, lat0, gezeichnet, s))
        return false;
    SatzAnhaenger rahmen(arbeitsdatei(bildrahmenDat(s.Art)), TObjektSatz::Groesse);
    return rahmen.offen() && rahmen.schreibe(s);
}

bool hatFotoposition(const QString& f)
{
    const Fotodienste& d = fotodienste();
    double zeit = 0;
    if (d.readexif && d.readexif(f, zeit))
        return true;
    return d.fotoposition && d.fotoposition(f, zeit);
}

} // namespace

} // namespace project

bool importbild(const QString& path)
{
    project::hinweisZeigen(QStringLiteral("Image"));
    const bool ok = project::bildEinlesen(platform::normalisierePfad(path));
    project::hinweisVerbergen();
    return ok;
}

bool namehat00(const QString& path)
{
    const QByteArray name = QFile::encodeName(QFileInfo(platform::normalisierePfad(path)).fileName());
    const qsizetype l = name.size();
    return l >= 19 && name[l - 6] == '0' && name[l - 5] == '0';
}

bool hatposition(const QString& path)
{
    const QString bild = platform::normalisierePfad(path);
    double xsize, ysize, lon0, lat0;
    if (readworldfile(bild, xsize, ysize, lon0, lat0) >= 1)
        return true;
    return project::hatFotoposition(bild);
}

bool importbildordner(const QString& path)
{
    const QString bild = platform::normalisierePfad(path);
    const bool flag00 = namehat00(bild);
    const QFileInfo fi(bild);
    const QString ext = platform::endungGross(fi.fileName());
    const project::Fotodienste& d = project::fotodienste();

    // (sort key, path): the key is |y pixel size| as 12 characters with 8
    // decimals, photos get "000.00000000". Key and path are kept apart, so a
    // key wider than 12 characters still imports the right file.
    std::vector<std::pair<QString, QString>> liste;
    bool fotosOhneImporter = false;
    const QFileInfoList alle = QDir(fi.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& f : alle) {
        if (platform::endungGross(f.fileName()) != ext)
            continue;
        const QString pfad = f.absoluteFilePath();
        double xsize, ysize, lon0, lat0;
        if (readworldfile(pfad, xsize, ysize, lon0, lat0) >= 1) {
            liste.emplace_back(QString::fromLatin1(platform::strFixed(std::fabs(ysize), 12, 8)), pfad);
            continue;
        }
        if (!d.importfoto) {
            fotosOhneImporter = true;
            continue;
        }
        double zeit = 0;
        const bool foto = flag00 ? namehat00(pfad) && d.readexif && d.readexif(pfad, zeit)
                                 : project::hatFotoposition(pfad);
        if (foto)
            liste.emplace_back(QStringLiteral("000.00000000"), pfad);
    }
    std::stable_sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
        return (a.first + a.second).compare(b.first + b.second, Qt::CaseInsensitive) < 0;
    });
    for (auto it = liste.rbegin(); it != liste.rend(); ++it)
        importbild(it->second);
    // without a photo importer the photos of the folder keep the line
    return !liste.empty() || fotosOhneImporter;
}
