/*
 * Encodes and decodes the fixed-size records of the OSM cache: 16-byte geometry records that
 * putLeer appends zeroed and the put functions fill field by field, 256-byte catalogue records,
 * and 32-byte attribute records whose first byte is a length or the continuation mark 32. Readers
 * walk whole records with platform::ByteCursor and drop a trailing partial one. leseOsmObjekte
 * groups geometry records into objects, and leseAttrBlock and leseAttrAlle join continued
 * attribute records into texts. leseBlockanfaenge combines the catalogue with each set's geometry
 * files to mark where attribute blocks begin, the highlight readers follow runs of int32 pairs,
 * and osmBasisname and osmCachename derive a source's file stem.
 */
#include "osm/osmsatz.h"

#include "platform/bytecursor.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace osm {

namespace {

// Appends one zeroed 16-byte record and points p at it; p is only valid until `out` grows again,
// so each put function fills its record before returning. Bytes that no field is written to stay
// zero.
void putLeer(QByteArray& out, char* (&p))
{
    const qsizetype n = out.size();
    out.resize(n + OsmSatzGroesse);
    p = out.data() + n;
    std::memset(p, 0, OsmSatzGroesse);
}

} // namespace

// Layout: kind at 0, bytes 2..3 left zero, category at 4, subtype at 6, Satz at 8 and the scale at
// 12; both leseOsmSatz overloads read the same offsets, and leseBlockanfaenge reads Satz at 8.
void putKopf(QByteArray& out, int kategorie, int subtyp, int32_t satz, int32_t maxMasstab)
{
    char* p;
    putLeer(out, p);
    platform::putI16(p, Kopf);
    platform::putU16(p + 4, uint16_t(kategorie));
    platform::putU16(p + 6, uint16_t(subtyp));
    platform::putI32(p + 8, satz);
    platform::putI32(p + 12, maxMasstab);
}

// putShortString at offset 2 with room for 13 characters puts the length byte at 2 and the
// characters from 3 on, which fills the record exactly.
void putTextTeil(QByteArray& out, int16_t typ, const QByteArray& text)
{
    char* p;
    putLeer(out, p);
    platform::putI16(p, typ);
    platform::putShortString(p + 2, OsmTextTeil, text);
}

// The pieces are simply joined again on reading. Example: a 127-character name gives ten records,
// nine of 13 characters and one of 10; an empty text gives none.
void putTextTeile(QByteArray& out, int16_t typ, const QByteArray& text)
{
    const QByteArray t = text.left(127);
    for (qsizetype i = 0; i < t.size(); i += OsmTextTeil)
        putTextTeil(out, typ, t.mid(i, OsmTextTeil));
}

// Used for points and the two bounds records: latitude at 4, longitude at 8.
void putPunkt(QByteArray& out, int16_t typ, int32_t breite, int32_t laenge)
{
    char* p;
    putLeer(out, p);
    platform::putI16(p, typ);
    platform::putI32(p + 4, breite);
    platform::putI32(p + 8, laenge);
}

// Unlike the other kinds, the role sits at offset 2, directly after the kind.
void putRingende(QByteArray& out, int32_t rolle)
{
    char* p;
    putLeer(out, p);
    platform::putI16(p, Ringende);
    platform::putI32(p + 2, rolle);
}

void putObjektende(QByteArray& out)
{
    char* p;
    putLeer(out, p);
    platform::putI16(p, Objektende);
}

// Decodes only the fields of the record's kind and leaves the rest at their defaults; an unknown
// kind yields just Typ.
TOsmSatz leseOsmSatz(const char* p)
{
    platform::ByteCursor c(p, OsmSatzGroesse);
    TOsmSatz s;
    s.Typ = c.i16();
    switch (s.Typ) {
    case Kopf:
        c.skip(2);
        s.Kategorie = c.u16();
        s.Subtyp = c.u16();
        s.Satz = c.i32();
        s.MaxMasstab = c.i32();
        break;
    case NameTeil:
    case ZusatztextTeil:
    case RefTeil:
        s.Text = platform::getShortString(p + 2, OsmTextTeil);
        break;
    case Punkt:
    case GrenzeSW:
    case GrenzeNO:
        c.skip(2);
        s.Breite = c.i32();
        s.Laenge = c.i32();
        break;
    case Ringende:
        s.Rolle = c.i32();
        break;
    default:
        break;
    }
    return s;
}

// Same offsets as the reader above, copied with memcpy in the machine's byte order; every numeric
// field is reset first, so a record reused across kinds carries nothing over.
void leseOsmSatz(const char* p, TOsmSatz& s)
{
    int16_t typ;
    std::memcpy(&typ, p, 2);
    s.Typ = typ;
    s.Kategorie = s.Subtyp = 0;
    s.Satz = s.MaxMasstab = s.Breite = s.Laenge = s.Rolle = 0;
    switch (typ) {
    case Kopf:
        std::memcpy(&s.Kategorie, p + 4, 2);
        std::memcpy(&s.Subtyp, p + 6, 2);
        std::memcpy(&s.Satz, p + 8, 4);
        std::memcpy(&s.MaxMasstab, p + 12, 4);
        break;
    case NameTeil:
    case ZusatztextTeil:
    case RefTeil: {
        // A length byte above 13 is clamped, so the copy never reads past the 16 bytes.
        const int laenge = std::min<int>(static_cast<unsigned char>(p[2]), OsmTextTeil);
        s.Text.resize(laenge);
        if (laenge > 0)
            std::memcpy(s.Text.data(), p + 3, std::size_t(laenge));
        // Returns early so that the text just filled is not cleared below.
        return;
    }
    case Punkt:
    case GrenzeSW:
    case GrenzeNO:
        std::memcpy(&s.Breite, p + 4, 4);
        std::memcpy(&s.Laenge, p + 8, 4);
        break;
    case Ringende:
        std::memcpy(&s.Rolle, p + 2, 4);
        break;
    default:
        break;
    }
    // Every other kind empties Text with resize(0) so that its memory stays for the next text.
    if (!s.Text.isEmpty())
        s.Text.resize(0);
}

std::vector<TOsmSatz> leseOsmSaetze(const QByteArray& data)
{
    std::vector<TOsmSatz> v;
    platform::ByteCursor c(data);
    v.reserve(std::size_t(data.size() / OsmSatzGroesse));
    while (c.remaining() >= std::size_t(OsmSatzGroesse))
        v.push_back(leseOsmSatz(c.view(OsmSatzGroesse)));
    return v;
}

std::vector<TOsmObjekt> leseOsmObjekte(const QByteArray& data, TOsmGrenzen* grenzen)
{
    std::vector<TOsmObjekt> v;
    bool offen = false;   // an object is being read
    bool gueltig = false; // ... and it is kept
    TOsmGrenzen g;
    platform::ByteCursor c(data);
    while (c.remaining() >= std::size_t(OsmSatzGroesse)) {
        const TOsmSatz s = leseOsmSatz(c.view(OsmSatzGroesse));
        switch (s.Typ) {
        case Kopf:
            // A header with a category outside 1..159 still opens an object, so its following
            // records are skipped until the next header instead of being added to the previous
            // object.
            offen = true;
            gueltig = s.Kategorie >= 1 && s.Kategorie <= 159;
            if (gueltig) {
                v.push_back({});
                v.back().Kopf = s;
            }
            break;
        case Objektende:
            // Records after an Objektende are ignored until the next header.
            offen = false;
            break;
        // Bounds records are taken wherever they stand, inside an object or not; only GrenzeNO
        // sets da, so a lone GrenzeSW leaves it false.
        case GrenzeSW:
            g.Sued = s.Breite;
            g.West = s.Laenge;
            break;
        case GrenzeNO:
            g.Nord = s.Breite;
            g.Ost = s.Laenge;
            g.da = true;
            break;
        default:
            if (!offen || !gueltig)
                break;
            if (s.Typ == NameTeil)
                v.back().Name += s.Text;
            else if (s.Typ == ZusatztextTeil)
                v.back().Zusatztext += s.Text;
            else if (s.Typ == RefTeil)
                v.back().Ref += s.Text;
            else if (s.Typ == Punkt)
                v.back().Punkte.emplace_back(s.Breite, s.Laenge);
            else if (s.Typ == Ringende)
                v.back().Ringenden.emplace_back(int(v.back().Punkte.size()), s.Rolle);
            break;
        }
    }
    if (grenzen)
        *grenzen = g;
    return v;
}

QByteArray schreibeCatalogSatz(const TOsmCatalogSatz& k)
{
    // Layout: the name as a short string of up to 223 characters at 0 (length byte and text fill
    // bytes 0..223), then seven int32 fields at 224..251; bytes 252..255 stay zero. The name is
    // cut to 127 first.
    QByteArray b(OsmCatalogSatzGroesse, '\0');
    char* p = b.data();
    platform::putShortString(p, 223, k.Name.left(127));
    platform::putI32(p + 224, k.Satz);
    platform::putI32(p + 228, k.MinBreite);
    platform::putI32(p + 232, k.MaxBreite);
    platform::putI32(p + 236, k.MinLaenge);
    platform::putI32(p + 240, k.MaxLaenge);
    platform::putI32(p + 244, k.MasstabMin);
    platform::putI32(p + 248, k.MasstabMax);
    return b;
}

std::vector<TOsmCatalogSatz> leseCatalog(const QByteArray& data)
{
    std::vector<TOsmCatalogSatz> v;
    platform::ByteCursor c(data);
    while (c.remaining() >= std::size_t(OsmCatalogSatzGroesse)) {
        const char* p = c.view(OsmCatalogSatzGroesse);
        TOsmCatalogSatz k;
        k.Name = platform::getShortString(p, 223);
        k.Satz = platform::getI32(p + 224);
        k.MinBreite = platform::getI32(p + 228);
        k.MaxBreite = platform::getI32(p + 232);
        k.MinLaenge = platform::getI32(p + 236);
        k.MaxLaenge = platform::getI32(p + 240);
        k.MasstabMin = platform::getI32(p + 244);
        k.MasstabMax = platform::getI32(p + 248);
        v.push_back(k);
    }
    return v;
}

namespace {

// One record: the length byte (32: continued in the next record), then the
// text.
void putAttrSatz(QByteArray& out, std::string_view teil, bool weiter)
{
    const qsizetype n = out.size();
    out.resize(n + OsmAttrSatzGroesse);
    char* rec = out.data() + n;
    std::memset(rec, 0, OsmAttrSatzGroesse);
    // The mark 32 lies above the largest real length of 31, so a reader tells the two apart; a
    // continued record always carries 31 characters.
    rec[0] = char(weiter ? 32 : teil.size());
    if (!teil.empty())
        std::memcpy(rec + 1, teil.data(), teil.size());
}

} // namespace

void putAttrSaetze(QByteArray& out, std::string_view text)
{
    // Example: 70 characters give records of 31 (continued), 31 (continued) and 8; exactly 62 give
    // two, the second final with length 31, because 62 - 31 is not above 31. At the cut of 255 a
    // text takes at most nine records.
    const std::string_view t = text.substr(0, 255);
    for (std::size_t i = 0; i < t.size(); i += OsmAttrTeil)
        putAttrSatz(out, t.substr(i, OsmAttrTeil), t.size() - i > OsmAttrTeil);
}

void putAttrSatzKurz(QByteArray& out, std::string_view text)
{
    // Always writes exactly one record; an empty text gives one of length 0.
    putAttrSatz(out, text.substr(0, OsmAttrTeil), false);
}

QByteArray attrSaetze(const QByteArray& text)
{
    QByteArray out;
    putAttrSaetze(out, std::string_view(text.constData(), std::size_t(text.size())));
    return out;
}

QByteArray attrSatzKurz(const QByteArray& text)
{
    QByteArray out;
    putAttrSatzKurz(out, std::string_view(text.constData(), std::size_t(text.size())));
    return out;
}

namespace {

// One text from record `i` on; `i` moves past its last record.
QByteArray leseText(const QByteArray& data, int64_t& i)
{
    // Only whole records count; a start at or beyond them returns an empty text.
    const int64_t n = data.size() / OsmAttrSatzGroesse;
    QByteArray t;
    while (i < n) {
        const char* p = data.constData() + i * OsmAttrSatzGroesse;
        int len = static_cast<unsigned char>(p[0]);
        ++i;
        if (len == 32) {
            t.append(p + 1, OsmAttrTeil);
            if (t.size() >= 4096) // a run without end: stop, never loop on
                break;
            continue;
        }
        // A length from 33 to 255 is clamped to 31.
        if (len > OsmAttrTeil)
            len = OsmAttrTeil;
        t.append(p + 1, len);
        break;
    }
    return t;
}

} // namespace

QList<QByteArray> leseAttrBlock(const QByteArray& data, int64_t satz, int maxZeilen)
{
    QList<QByteArray> zeilen;
    if (satz < 0)
        return zeilen;
    int64_t i = satz;
    const int64_t n = data.size() / OsmAttrSatzGroesse;
    while (i < n && zeilen.size() < maxZeilen) {
        QByteArray t = leseText(data, i);
        // The block ends at "**"; an empty text (length 0) is kept as an empty line.
        if (t == "**")
            break;
        zeilen.append(t);
    }
    return zeilen;
}

std::vector<AttrText> leseAttrAlle(const QByteArray& data)
{
    std::vector<AttrText> v;
    int64_t i = 0;
    const int64_t n = data.size() / OsmAttrSatzGroesse;
    while (i < n) {
        const int64_t start = i;
        // The "**" marks are listed too, each as a text of its own.
        v.push_back({start, leseText(data, i)});
    }
    return v;
}

std::vector<bool> leseBlockanfaenge(const QString& ordner, int64_t saetze)
{
    // A negative `saetze` gives an empty result, and merke drops any number outside 0..saetze-1.
    std::vector<bool> anfang(std::size_t(std::max<int64_t>(saetze, 0)), false);
    auto merke = [&](int64_t satz) {
        if (satz >= 0 && satz < saetze)
            anfang[std::size_t(satz)] = true;
    };
    QFile kat(ordner + QString::fromLatin1(OsmCatalogDatei));
    // Without a catalogue nothing is marked.
    if (!kat.open(QIODevice::ReadOnly))
        return anfang;
    for (const TOsmCatalogSatz& c : leseCatalog(kat.readAll())) {
        merke(c.Satz);
        const QByteArray stamm = satzname(c.Name);
        // A geometry file of a set that cannot be opened is skipped.
        for (const char* endung : Geometrieendungen) {
            QFile g(ordner + QFile::decodeName(stamm) + QString::fromLatin1(endung));
            if (!g.open(QIODevice::ReadOnly))
                continue;
            QByteArray stueck;
            for (;;) {
                // Pieces of 65,536 records (1 MiB) keep every piece on a record boundary; a piece
                // shorter than one record means the file has ended.
                stueck = g.read(OsmSatzGroesse * 65536);
                if (stueck.size() < OsmSatzGroesse)
                    break;
                for (qsizetype p = 0; p + OsmSatzGroesse <= stueck.size(); p += OsmSatzGroesse) {
                    const char* s = stueck.constData() + p;
                    if (platform::getI16(s) == Kopf)
                        merke(platform::getI32(s + 8));
                }
            }
        }
    }
    return anfang;
}

std::vector<std::pair<int32_t, int32_t>> leseHeliLauf(const QByteArray& data, int64_t satz, int maxPaare)
{
    std::vector<std::pair<int32_t, int32_t>> v;
    if (satz < 0)
        return v;
    platform::ByteCursor c(data);
    // `satz` counts 4-byte units, so the run starts at byte satz * 4; a start past the end yields
    // nothing.
    if (!c.seek(std::size_t(satz) * 4))
        return v;
    // Reads until the pair 0, 0 (not returned), `maxPaare` pairs, or fewer than 8 bytes left.
    while (c.remaining() >= 8 && int(v.size()) < maxPaare) {
        const int32_t a = c.i32();
        const int32_t b = c.i32();
        if (a == 0 && b == 0)
            break;
        v.emplace_back(a, b);
    }
    return v;
}

std::vector<std::pair<int32_t, int32_t>> leseHeliLaufDatei(const QString& pfad, int64_t satz, int maxPaare)
{
    std::vector<std::pair<int32_t, int32_t>> v;
    QFile f(pfad);
    // `satz` equal to size / 4 is accepted and reads nothing.
    if (satz < 0 || !f.open(QIODevice::ReadOnly) || satz > f.size() / 4 || !f.seek(satz * 4))
        return v;
    // in pieces of 4,096 pairs: a way's run is short, an area's may be long
    for (;;) {
        const QByteArray stueck = f.read(int64_t(4096) * 8);
        platform::ByteCursor c(stueck);
        while (c.remaining() >= 8) {
            if (int(v.size()) >= maxPaare)
                return v;
            const int32_t a = c.i32();
            const int32_t b = c.i32();
            if (a == 0 && b == 0)
                return v;
            v.emplace_back(a, b);
        }
        // A piece shorter than 32,768 bytes means the file has ended; a trailing half pair is
        // dropped.
        if (stueck.size() < int64_t(4096) * 8)
            return v;
    }
}

QByteArray osmBasisname(const QString& pfad)
{
    // Example: "bayern.osm" becomes "bayern.osx" and then "bayern", "a.b.osm" gives "a.b", and
    // "karte" gets ".osx" and loses it again.
    QByteArray name = QFile::encodeName(QFileInfo(pfad).fileName()).left(127);
    const qsizetype punkt = name.lastIndexOf('.');
    if (punkt >= 0)
        name = name.left(punkt) + ".osx";
    else
        name += ".osx";
    return name.left(name.lastIndexOf('.'));
}

QByteArray osmCachename(const QString& pfad)
{
    const QFileInfo fi(pfad);
    QByteArray schluessel = QFile::encodeName(fi.absoluteFilePath());
    // The key joins the absolute path, the size and the modification time in milliseconds with
    // '|', so a change to any of them changes the code.
    schluessel += '|' + QByteArray::number(fi.size()) + '|'
        + QByteArray::number(fi.lastModified().toMSecsSinceEpoch());
    // FNV-1a, 32 bits: a short, stable code of the file's identity.
    uint32_t h = 2166136261u;
    for (char ch : schluessel) {
        h ^= uint8_t(ch);
        h *= 16777619u;
    }
    // The hex code is padded to 8 digits and the base name cut to 114, so 114 + '_' + 8 gives at
    // most 123 characters.
    QByteArray code = QByteArray::number(h, 16).rightJustified(8, '0');
    return osmBasisname(pfad).left(114) + '_' + code;
}

} // namespace osm
