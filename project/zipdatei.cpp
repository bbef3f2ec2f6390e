#include "project/zipdatei.h"

#include "platform/bytecursor.h"
#include <zlib.h>

namespace project {

ZipErgebnis zipErsterEintrag(const QByteArray& archiv, QByteArray& inhalt, qint64 maxEntpackt)
{
    inhalt.clear();
    // Local file header: method at 8, packed size at 18, name length at 26,
    // extra length at 28; name, extra field and data follow the 30 bytes.
    platform::ByteCursor c(archiv);
    if (!c.seek(8))
        return ZipErgebnis::NichtLesbar;
    const uint16_t methode = c.u16();
    c.seek(18);
    const uint32_t gepackt = c.u32();
    c.seek(26);
    const uint16_t namenlaenge = c.u16();
    const uint16_t extralaenge = c.u16();
    if (c.failed())
        return ZipErgebnis::NichtLesbar;
    if (qint64(gepackt) >= ZipMaxGepackt)
        return ZipErgebnis::ZuGross;
    if (!c.skip(std::size_t(namenlaenge) + extralaenge))
        return ZipErgebnis::NichtLesbar;
    const char* daten = c.view(gepackt);
    if (!daten)
        return ZipErgebnis::NichtLesbar;
    if (methode == 0) {
        if (qint64(gepackt) > maxEntpackt)
            return ZipErgebnis::ZuGross;
        inhalt = QByteArray(daten, qsizetype(gepackt));
        return ZipErgebnis::Ok;
    }
    if (methode != 8)
        return ZipErgebnis::Methode;

    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) // a raw deflate stream
        return ZipErgebnis::Kaputt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(daten));
    z.avail_in = gepackt;
    QByteArray aus;
    char stueck[65536];
    int rc = Z_OK;
    ZipErgebnis ergebnis = ZipErgebnis::Ok;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(stueck);
        z.avail_out = sizeof stueck;
        rc = inflate(&z, Z_NO_FLUSH);
        const qint64 neu = qint64(sizeof stueck) - z.avail_out;
        if (qint64(aus.size()) + neu > maxEntpackt) {
            ergebnis = ZipErgebnis::ZuGross;
            break;
        }
        aus.append(stueck, qsizetype(neu));
        if (rc == Z_STREAM_END)
            break;
        if (rc != Z_OK || (z.avail_in == 0 && neu == 0)) {
            // A stream that ends with its input is taken as it is, as long as
            // zlib found nothing wrong in it.
            if (!(rc == Z_BUF_ERROR && z.avail_in == 0 && !aus.isEmpty()))
                ergebnis = ZipErgebnis::Kaputt;
            break;
        }
    }
    inflateEnd(&z);
    if (ergebnis == ZipErgebnis::Ok)
        inhalt = std::move(aus);
    return ergebnis;
}

} // namespace project
