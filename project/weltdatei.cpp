#include "project/weltdatei.h"

#include "platform/lagepruefung.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <initializer_list>

namespace project {

namespace {

struct Weltendung {
    const char* bild; // upper case, with the point
    std::initializer_list<const char*> welt;
    int code;
};

// ".wld" last: the name GDAL gives the world file of every picture it
// writes (gdal_translate -co WORLDFILE=YES), read when none of the others is
// there.
const Weltendung Weltendungen[] = {
    {".BMP", {".bpw", ".bmpw", ".wld"}, 1},
    {".JPG", {".jgw", ".jpgw", ".jpegw", ".wld"}, 2},
    {".JPEG", {".jgw", ".jpgw", ".jpegw", ".wld"}, 2},
    {".PNG", {".pgw", ".pngw", ".wld"}, 3},
};

const Weltendung* endungZu(const QString& bild)
{
    const QString ext = platform::endungGross(bild);
    for (const Weltendung& e : Weltendungen)
        if (ext == QLatin1String(e.bild))
            return &e;
    return nullptr;
}

// One text line as the run-time reads it: up to CR LF (or LF), at most 255
// characters kept, the rest of a longer line skipped. False at the end.
bool zeileLesen(QFile& f, QByteArray& zeile)
{
    if (f.atEnd())
        return false;
    zeile.clear();
    char c;
    while (f.getChar(&c)) {
        if (c == '\n')
            break;
        if (zeile.size() < 256) // one past the limit marks a cut line
            zeile.append(c);
    }
    if (zeile.endsWith('\r'))
        zeile.chop(1);
    if (zeile.size() > 255)
        zeile.truncate(255);
    return true;
}

// Trailing blanks and control characters removed, then the whole rest must be
// one finite decimal number (platform/lagepruefung.h).
bool zahlAusZeile(QByteArray zeile, double& out)
{
    while (!zeile.isEmpty() && uchar(zeile.back()) <= ' ')
        zeile.chop(1);
    if (zeile.isEmpty())
        return false;
    return platform::endlicheZahl(zeile, out);
}

} // namespace

int weltdateiArt(const QString& bild)
{
    const Weltendung* e = endungZu(bild);
    return e ? e->code : 0;
}

QString weltdateiPfad(const QString& bild)
{
    const Weltendung* e = endungZu(bild);
    if (!e)
        return {};
    const QFileInfo fi(bild);
    // the extension replaces the picture's own: karte.jpeg -> karte.jgw
    const QString basis = fi.completeBaseName();
    for (const char* we : e->welt) {
        const QString pfad = platform::findeOhneGross(fi.absolutePath(), basis + QLatin1String(we));
        if (!pfad.isEmpty() && QFileInfo(pfad).isFile())
            return pfad;
    }
    return {};
}

} // namespace project

int readworldfile(const QString& path, double& xsize, double& ysize, double& lon0, double& lat0)
{
    const QString bild = platform::normalisierePfad(path);
    if (!QFileInfo(bild).isFile())
        return 0;
    const int code = project::weltdateiArt(bild);
    if (code == 0)
        return 0;
    const QString welt = project::weltdateiPfad(bild);
    if (welt.isEmpty())
        return 0;
    QFile f(welt);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    double werte[6] = {};
    QByteArray zeile;
    for (int i = 0; i < 6; ++i) {
        if (!project::zeileLesen(f, zeile))
            return 0;
        if (i == 1 || i == 2)
            continue; // rotation terms
        if (!project::zahlAusZeile(zeile, werte[i]))
            return 0;
    }
    // Pixel sizes of zero (a picture of no extent) or beyond any map (more
    // than 10,000 km), a corner no world file can give (platform/lagepruefung.h:
    // a latitude beyond ±90°, a longitude beyond ±360°): the picture cannot be
    // placed. A corner past the date line (200° for 160° W) is taken as it is.
    auto groesse = [](double v) { return v != 0 && std::fabs(v) <= 1e7; };
    if (!groesse(werte[0]) || !groesse(werte[3]) || !platform::weltEckeMoeglich(werte[5], werte[4]))
        return 0;
    xsize = werte[0];
    ysize = werte[3];
    lon0 = werte[4];
    lat0 = werte[5];
    return code;
}
