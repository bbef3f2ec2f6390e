/*
 * Small helpers for the working-file painters: an inside-the-picture test, a cache of symbol
 * pictures drawn with purple as transparent, path and extension handling for record paths, and
 * text output that leaves brush and pen position as they were.
 */
#include "mapview/ebene_gemeinsam.h"

#include "mapview/kartenzustand.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "platform/ressourcen.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace mapview::ebenen {

bool innen(int32_t x, int32_t y)
{
    // With KartenXMax 800, x counts as inside only for 6 to 794.
    return x > 5 && x < Karte.KartenXMax - 5 && y > 5 && y < Karte.KartenYMax - 5;
}

const QImage& symbol(const QString& name)
{
    // A failed load is kept as a null picture too, so a missing symbol is looked for only once.
    static QHash<QString, QImage> geladen;
    auto it = geladen.find(name);
    if (it == geladen.end())
        it = geladen.insert(name, platform::ladeBild(name));
    return it.value();
}

void zeichneSymbol(platform::Canvas& c, const QString& name, int x, int y)
{
    const QImage& b = symbol(name);
    if (!b.isNull())
        c.drawTransparent(x, y, b, platform::clPurple);
}

QString pfadAusSatz(const QByteArray& bytes)
{
    return platform::normalisierePfad(QFile::decodeName(bytes));
}

QString endung(const QString& pfad)
{
    const int punkt = int(pfad.lastIndexOf('.'));
    const int strich = int(pfad.lastIndexOf('/'));
    // A dot before the last slash belongs to a folder: "/a.b/c" gives no extension.
    if (punkt < 0 || punkt < strich)
        return {};
    return pfad.mid(punkt).toUpper();
}

bool dateiDa(const QString& pfad)
{
    if (pfad.isEmpty())
        return false;
    const QFileInfo fi(pfad);
    return fi.exists() && fi.isFile();
}

void schreibe(platform::Canvas& c, int x, int y, const QString& text)
{
    const platform::BrushStyle alt = c.brush().style;
    const QPoint pos = c.penPos();
    c.brush().style = platform::BrushStyle::Clear;
    c.textOut(x, y, text);
    c.brush().style = alt;
    c.moveTo(pos.x(), pos.y());
}

} // namespace mapview::ebenen
