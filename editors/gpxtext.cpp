/*
 * Helpers that the GPX editors use to write and read back their small GPX files. Output is built
 * as byte arrays: gpxKopf, gpxTexte and xmlText produce the head and escaped text lines, and
 * schreibeGpx wraps the elements between head and closing tag. Reading goes through leseZeilen,
 * which splits a file into short lines; attributWert, leseLatLon and elementText then pick values
 * out of single lines, and xmlLesen decodes them. The readers expect one element per line, the way
 * the writers produce them.
 */
#include "editors/gpxtext.h"

#include "coords/xmldatei.h"
#include "editors/gemeinsam.h"

#include "platform/cp1252.h"
#include "platform/lagepruefung.h"
#include "platform/ordner.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace editors {

const char* const GpxErzeuger = "Pelagor www.halvorix.de";

// Zeros are prepended only while the text is shorter than six characters, so 1234567 stays
// "1234567" and freieDatei names run past six digits after 999999.
QByteArray formatnummer6(long long n)
{
    QByteArray s = QByteArray::number(n);
    while (s.size() < 6)
        s.prepend('0');
    return s;
}

// `ordner` is joined directly with the prefix, so it must already end with a path separator.
QString freieDatei(const QString& ordner, const char* vorsatz, QByteArray* nummer)
{
    // Counts up from 0 and returns the first name that does not exist yet; with 000000 and 000002
    // taken, 000001 is returned.
    for (long long n = 0;; ++n) {
        const QByteArray z = formatnummer6(n);
        const QString kandidat = ordner + QString::fromLatin1(vorsatz) + QString::fromLatin1(z) + ".gpx";
        if (!QFileInfo::exists(kandidat)) {
            if (nummer)
                *nummer = z;
            return kandidat;
        }
    }
}

QByteArray xmlText(const QString& text) { return coords::xmlkodiert(text); }

QString xmlLesen(const QByteArray& text)
{
    // UTF-8 when the bytes are valid UTF-8, else Windows-1252 (older files).
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless decoding keeps no state between calls; hasError then tells whether these bytes
    // were valid UTF-8.
    QString s = utf8.decode(text);
    if (utf8.hasError())
        s = platform::fromCp1252(text);
    // Without an ampersand there is nothing to decode, and the decoded text is returned unchanged.
    if (!s.contains('&'))
        return s;
    QString aus;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            const qsizetype ende = s.indexOf(';', i + 1);
            // Only a semicolon at most ten characters on counts, so entity names have at most nine
            // characters; a lone "&" followed by ordinary text is copied as it is.
            if (ende > i && ende - i <= 10) {
                const QString name = s.mid(i + 1, ende - i - 1);
                QChar ersatz;
                if (name == "amp") ersatz = '&';
                else if (name == "lt") ersatz = '<';
                else if (name == "gt") ersatz = '>';
                else if (name == "quot") ersatz = '"';
                else if (name == "apos") ersatz = '\'';
                else if (name.startsWith('#')) {
                    bool ok = false;
                    const uint code = name.startsWith("#x") || name.startsWith("#X") ? name.mid(2).toUInt(&ok, 16)
                                                                                      : name.mid(1).toUInt(&ok, 10);
                    // Numeric codes from 0xD800 up are not replaced, so surrogates and characters
                    // outside the basic plane stay as literal text; "&#x41;" and "&#65;" both
                    // become "A".
                    if (ok && code > 0 && code < 0xD800)
                        ersatz = QChar(char16_t(code));
                }
                if (!ersatz.isNull()) {
                    aus += ersatz;
                    // Skipping to the semicolon decodes in one pass only: "&amp;lt;" becomes
                    // "&lt;", not "<".
                    i = ende;
                    continue;
                }
            }
        }
        aus += s[i];
    }
    return aus;
}

QByteArray gpxKopf()
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n") +
           "<gpx version=\"1.1\" creator=\"" + GpxErzeuger + "\">\r\n";
}

QByteArray gpxTexte(const QString& name, const QString& cmt, const QString& desc)
{
    QByteArray t;
    if (!name.isEmpty())
        t += "  <name>" + xmlText(name) + "</name>\r\n";
    if (!cmt.isEmpty())
        t += "  <cmt>" + xmlText(cmt) + "</cmt>\r\n";
    if (!desc.isEmpty())
        t += "  <desc>" + xmlText(desc) + "</desc>\r\n";
    return t;
}

bool schreibeGpx(const QString& pfad, const QByteArray& inhalt)
{
    // The closing tag gets no line break after it.
    return platform::schreibeSicher(pfad, gpxKopf() + inhalt + "</gpx>");
}

bool leseZeilen(const QString& pfad, QList<QByteArray>& zeilen)
{
    zeilen.clear();
    QFile f(pfad);
    if (!QFileInfo(pfad).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    // The size check comes after the open, so a file over 16 MiB returns false with the list
    // already cleared.
    if (f.size() > 16 * 1024 * 1024)
        return false;
    const QByteArray alles = f.readAll();
    for (QByteArray z : alles.split('\n')) {
        if (z.endsWith('\r'))
            z.chop(1);
        // Bytes after the first 255 of a line are dropped, so a long element may lose its closing
        // tag.
        zeilen.append(z.left(255));
    }
    // Drops the empty piece that split leaves after a final line break; an empty file still gives
    // one empty line.
    if (!zeilen.isEmpty() && zeilen.back().isEmpty() && alles.endsWith('\n'))
        zeilen.removeLast();
    return true;
}

qsizetype leseLatLon(const QByteArray& zeile, double& lat, double& lon, bool* moeglich)
{
    qsizetype ab = 0;
    // `ab` moves behind the lat value before lon is searched, so lon is found only after lat; a
    // line with lon first yields an empty lon.
    const QByteArray b = attributWert(zeile, "lat=", ab);
    const QByteArray l = attributWert(zeile, "lon=", ab);
    // The values are zeroed first so that lat and lon are 0 whenever lageLesen does not set them.
    lat = lon = 0;
    const bool ok = platform::lageLesen(b, l, lat, lon);
    if (moeglich)
        *moeglich = ok;
    return ab;
}

QByteArray attributWert(const QByteArray& zeile, const char* schluessel, qsizetype& ab)
{
    const QByteArray k(schluessel);
    const qsizetype p = zeile.indexOf(k, ab);
    // When the key is missing, `ab` keeps its value.
    if (p < 0)
        return {};
    // One character after the key is skipped as the opening quote: for lat="54.1" the value starts
    // at 5.
    const qsizetype anfang = p + k.size() + 1; // behind the opening quote
    qsizetype ende = zeile.indexOf('"', anfang);
    if (ende < 0)
        ende = zeile.size();
    // `ab` ends behind the closing quote, clamped to the line's length when no quote closes the
    // value.
    ab = std::min(ende + 1, zeile.size());
    return anfang <= zeile.size() ? zeile.mid(anfang, ende - anfang) : QByteArray();
}

QByteArray elementText(const QByteArray& zeile)
{
    const qsizetype a = zeile.indexOf('>');
    if (a < 0)
        return {};
    const qsizetype e = zeile.indexOf('<', a + 1);
    // For "  <name>Boot</name>" this gives "Boot"; with no "<" after the ">", the rest of the
    // line.
    return e < 0 ? zeile.mid(a + 1) : zeile.mid(a + 1, e - a - 1);
}

} // namespace editors
