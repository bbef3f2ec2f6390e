/*
 * Writes and parses the 80-byte grid header and the 8-byte cells at fixed offsets. TGridDatei
 * opens a file or a device the caller keeps, checks the header from position 0, and then reads
 * rows or single cells. It finds each one at 80 + row × row length, plus column × 8 for a cell,
 * and checks that the device holds all its bytes before seeking. Until an open succeeds, f_ is
 * null and every read fails.
 */
#include "weather/gitterdatei.h"

#include "platform/bytecursor.h"

#include <cmath>

namespace weather {

QByteArray gridKopfBytes(const TGridKopf& k)
{
    // The offsets written here must match those read by leseGridKopf.
    QByteArray b(GridKopfGroesse, '\0');
    platform::putI32(b.data() + 8, k.Grenzmassstab);
    platform::putI32(b.data() + 16, k.Breite0);
    platform::putI32(b.data() + 20, k.Laenge0);
    platform::putI32(b.data() + 32, k.LetzteZeile);
    platform::putI32(b.data() + 36, k.LetzteSpalte);
    platform::putF64(b.data() + 48, k.Breitenschritt);
    platform::putF64(b.data() + 56, k.Laengenschritt);
    return b;
}

QByteArray gridZelleBytes(const TGridZelle& z)
{
    QByteArray b(GridZellenGroesse, '\0');
    platform::putI32(b.data(), z.Richtung);
    platform::putI32(b.data() + 4, z.Staerke);
    return b;
}

bool leseGridKopf(QIODevice& d, TGridKopf& k)
{
    const QByteArray b = d.read(GridKopfGroesse);
    if (b.size() != GridKopfGroesse)
        return false;
    platform::ByteCursor c(b);
    // The header is parsed into a local copy, so a refused header leaves k unchanged.
    TGridKopf n;
    c.seek(8);
    n.Grenzmassstab = c.i32();
    c.seek(16);
    n.Breite0 = c.i32();
    n.Laenge0 = c.i32();
    c.seek(32);
    n.LetzteZeile = c.i32();
    n.LetzteSpalte = c.i32();
    c.seek(48);
    n.Breitenschritt = c.f64();
    n.Laengenschritt = c.f64();
    // The column limit keeps a row within the 1,024-cell buffer.
    if (!c.ok() || n.LetzteZeile < 0 || n.LetzteSpalte < 0 || n.LetzteSpalte >= GridZeilenpuffer ||
        !std::isfinite(n.Breitenschritt) || !std::isfinite(n.Laengenschritt) ||
        std::fabs(n.Breitenschritt) > 360 || std::fabs(n.Laengenschritt) > 360)
        return false;
    k = n;
    return true;
}

bool TGridDatei::oeffne(const QString& pfad)
{
    // f_ is cleared before the old file is closed, so a failed open leaves no stale device behind.
    f_ = nullptr;
    datei_.close();
    datei_.setFileName(pfad);
    if (!datei_.open(QIODevice::ReadOnly))
        return false;
    // A refused header closes the file again.
    if (!oeffne(&datei_)) {
        datei_.close();
        return false;
    }
    return true;
}

bool TGridDatei::oeffne(QIODevice* geraet)
{
    f_ = nullptr;
    // The header is always read from position 0, whatever the device's current position.
    if (!geraet || !geraet->isReadable() || !geraet->seek(0) || !leseGridKopf(*geraet, kopf_))
        return false;
    f_ = geraet;
    return true;
}

bool TGridDatei::leseZeile(int32_t r, std::vector<TGridZelle>& zeile)
{
    if (!f_ || r < 0 || r > kopf_.LetzteZeile)
        return false;
    // 100 columns give 800 bytes per row, so row 3 starts at 80 + 2400 = 2480.
    const qint64 laenge = qint64(spalten()) * GridZellenGroesse;
    const qint64 ab = GridKopfGroesse + qint64(r) * laenge;
    // The end check keeps a short file from yielding a partial row.
    if (ab + laenge > f_->size() || !f_->seek(ab))
        return false;
    puffer_ = f_->read(laenge);
    if (puffer_.size() != laenge)
        return false;
    platform::ByteCursor c(puffer_);
    zeile.resize(size_t(spalten()));
    for (TGridZelle& z : zeile) {
        z.Richtung = c.i32();
        z.Staerke = c.i32();
    }
    return c.ok();
}

bool TGridDatei::leseZelle(int32_t r, int32_t spalte, TGridZelle& z)
{
    if (!f_ || r < 0 || r > kopf_.LetzteZeile || spalte < 0 || spalte > kopf_.LetzteSpalte)
        return false;
    const qint64 laenge = qint64(spalten()) * GridZellenGroesse;
    // Column 5 of row 3 with 100 columns starts at 2480 + 40 = 2520.
    const qint64 ab = GridKopfGroesse + qint64(r) * laenge + qint64(spalte) * GridZellenGroesse;
    if (ab + GridZellenGroesse > f_->size() || !f_->seek(ab))
        return false;
    const QByteArray b = f_->read(GridZellenGroesse);
    if (b.size() != GridZellenGroesse)
        return false;
    platform::ByteCursor c(b);
    z.Richtung = c.i32();
    z.Staerke = c.i32();
    return true;
}

// Breite0 535000000 is 53.5°; each row adds Breitenschritt, which may be negative.
double gridBreite(const TGridKopf& k, int32_t zeile) { return k.Breite0 / 10000000.0 + zeile * k.Breitenschritt; }
double gridLaenge(const TGridKopf& k, int32_t spalte) { return k.Laenge0 / 10000000.0 + spalte * k.Laengenschritt; }

} // namespace weather
