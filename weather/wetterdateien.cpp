/*
 * Converts weather file records to and from bytes and reads them with bounds checks. leseSatzAn
 * and leseIndexSatzAn seek to record i, whereas leseNaechstenIndexSatz reads on from the device's
 * current position, so mixing both on one device moves the walk. The text helpers all start from
 * berichtText, which cuts at the first zero byte and at a size limit, and then cut at "=" or at
 * the " 333 " marker.
 */
#include "weather/wetterdateien.h"

#include "platform/bytecursor.h"
#include "platform/ordner.h"
#include "weather/kalender.h"

#include <QFileInfo>

namespace weather {

QByteArray indexSatzBytes(const TWetterIndexSatz& s)
{
    QByteArray b(WetterIndexSatzGroesse, '\0');
    platform::putI32(b.data(), s.Breite);
    platform::putI32(b.data() + 4, s.Laenge);
    return b;
}

TWetterIndexSatz leseIndexSatz(platform::ByteCursor& c)
{
    TWetterIndexSatz s;
    s.Breite = c.i32();
    s.Laenge = c.i32();
    return s;
}

QByteArray berichtSatz(const QByteArray& text, int groesse)
{
    QByteArray r = text.left(groesse);
    r.resize(groesse, '\0');
    return r;
}

QString wetterdatei(const QString& name) { return platform::ordner().Wetterordner + name; }

QString synopDateiname(int32_t datum, int32_t zeit, const char* endung)
{
    return "Synop_" + QString::fromLatin1(synopZeittext(datum, zeit)) + QString::fromLatin1(endung);
}

bool leseSatzAn(QIODevice& f, int64_t i, int groesse, QByteArray& satz)
{
    // Refusing groesse <= 0 also keeps the division below from dividing by zero. Example: a
    // 300-byte file with groesse 128 holds records 0 and 1 (300 / 128 = 2); i = 2 is refused
    // although 44 bytes remain.
    if (i < 0 || groesse <= 0)
        return false;
    // Records wholly inside the file only (no product that could overflow).
    if (i >= f.size() / groesse || !f.seek(i * groesse))
        return false;
    QByteArray b = f.read(groesse);
    if (b.size() != groesse)
        return false;
    satz = std::move(b);
    return true;
}

bool leseIndexSatzAn(QIODevice& f, int64_t i, TWetterIndexSatz& s)
{
    QByteArray b;
    if (!leseSatzAn(f, i, WetterIndexSatzGroesse, b))
        return false;
    platform::ByteCursor c(b);
    s = leseIndexSatz(c);
    return c.ok();
}

bool leseNaechstenIndexSatz(QIODevice& f, TWetterIndexSatz& s)
{
    const QByteArray b = f.read(WetterIndexSatzGroesse);
    if (b.size() != WetterIndexSatzGroesse)
        return false;
    platform::ByteCursor c(b);
    s = leseIndexSatz(c);
    return c.ok();
}

QByteArray berichtText(const QByteArray& satz, int max)
{
    const qsizetype n = std::min<qsizetype>(satz.size(), max);
    const qsizetype null = satz.left(n).indexOf('\0');
    return satz.left(null < 0 ? n : null);
}

QByteArray bisGleichheitszeichen(const QByteArray& text)
{
    const qsizetype p = text.indexOf('=');
    return p < 0 ? text : text.left(p + 1);
}

QByteArray metarText(const QByteArray& satz)
{
    const QByteArray t = berichtText(satz, MetarSatzGroesse - 1);
    const qsizetype p = t.indexOf('=');
    return p < 0 ? QByteArray() : t.left(p + 1);
}

QByteArray synopHinweis(const QByteArray& satz)
{
    const QByteArray t = berichtText(satz, SynopSatzGroesse);
    const qsizetype gleich = t.indexOf('=');
    const QByteArray bericht = gleich < 0 ? t : t.left(gleich + 1);
    // p > 0 keeps a text that starts with " 333 " from shrinking to a bare "="; "A B 333 C="
    // becomes "A B=".
    const qsizetype p = bericht.indexOf(" 333 ");
    if (p > 0)
        return bericht.left(p) + "=";
    return gleich < 0 ? QByteArray() : bericht;
}

bool metarAktuell(const QString& pfad, const QDateTime& jetzt)
{
    const QFileInfo fi(pfad);
    if (!fi.exists())
        return false;
    // Strictly newer than one hour before jetzt: a file written 59 minutes earlier is drawn, one
    // written exactly 60 minutes earlier is not.
    return fi.lastModified() > jetzt.addSecs(-3600);
}

} // namespace weather
