/*
 * Reads and writes XML at the text level. readxmlelement pulls one piece ending in '>' from a
 * device, decodexmltext turns entity-escaped UTF-8 into QString, and xmlkodiert does the reverse
 * for writing. Decoding runs in two passes, xmlentitaeten first and then decodeUtf8Strict; every
 * entity stands for an ASCII byte, so resolving entities first cannot split or join a UTF-8
 * sequence. dokumentende fetches the last bytes before any trailing blanks of a device, and
 * endetMitEndtag tests whether a text ends in a given end tag.
 */
#include "coords/xmldatei.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

void readxmlelement(QIODevice& file, QByteArray& piece, int capacity)
{
    piece.clear();
    if (capacity < 0)
        capacity = 0;
    char c = 0;
    while (file.getChar(&c)) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes below 32, tabs and line breaks included, are dropped. Bytes past capacity
        // are also dropped but still read, so the device always stops just after the '>' or at its
        // end: with capacity 3, "abc<de>" yields "abc" and consumes all seven bytes.
        if (u >= 32 && piece.size() < capacity)
            piece.append(c);
        if (c == '>')
            break;
    }
    // Leading blanks (and anything below them) go; a piece of one character stays.
    qsizetype lead = 0;
    // Control bytes never enter the piece, so only blanks are stripped here.
    while (piece.size() - lead > 1 && static_cast<unsigned char>(piece[lead]) <= 32)
        ++lead;
    if (lead > 0)
        piece.remove(0, lead);
}

namespace {

// Names share no prefix, so at most one entry can match at a given '&'.
struct Entity {
    std::string_view name; // the characters after '&'
    char value;
};

// Entities are compared case-sensitively; "amp;" last only for readability.
constexpr std::array<Entity, 11> kXmlEntities{{
    {"#34;", '"'},
    {"#35;", '#'},
    {"#36;", '$'},
    {"#37;", '%'},
    {"#38;", '&'},
    {"#39;", '\''},
    {"lt;", '<'},
    {"gt;", '>'},
    {"quot;", '"'},
    {"apos;", '\''},
    {"amp;", '&'},
}};

} // namespace

QString decodexmltext(const QByteArray& text)
{
    // Empty input gives a null QString without decoding.
    if (text.isEmpty())
        return QString();
    const QByteArray bytes = coords::xmlentitaeten(text);
    return coords::decodeUtf8Strict(bytes.constData(), bytes.size());
}

namespace coords {

QByteArray xmlentitaeten(const QByteArray& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const std::string_view s(text.constData(), size_t(text.size()));
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '&') {
            const std::string_view rest = s.substr(i + 1);
            bool matched = false;
            // A single pass turns "&amp;lt;" into "&lt;". An unknown reference such as "&#60;" or
            // "&AMP;" is copied byte for byte.
            for (const Entity& e : kXmlEntities) {
                if (rest.substr(0, e.name.size()) == e.name) {
                    bytes.append(e.value);
                    i += 1 + e.name.size();
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        bytes.append(s[i]);
        ++i;
    }
    return bytes;
}

QString decodeUtf8Strict(const char* data, qsizetype len)
{
    QString out;
    // Each input byte gives at most one UTF-16 unit, except four-byte sequences, which give two
    // units for four bytes, so len units are enough.
    out.reserve(len);
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    while (i < len) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out.append(QChar(char16_t(b)));
            ++i;
            continue;
        }
        int need = 0;
        char32_t cp = 0;
        // Allowed range of the second byte (Unicode table 3-7, well-formed UTF-8).
        unsigned char lo = 0x80, hi = 0xBF;
        // E0 and F0 raise the lower bound of the second byte, which shuts out overlong three- and
        // four-byte forms.
        if (b >= 0xC2 && b <= 0xDF) { need = 1; cp = b & 0x1F; }
        else if (b >= 0xE0 && b <= 0xEF) {
            need = 2; cp = b & 0x0F;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3; cp = b & 0x07;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F; // nothing above U+10FFFF
        } else {
            out.append(QChar(char16_t(0xFFFD))); // stray continuation byte, C0, C1, F5..FF
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        int got = 0;
        // Only the second byte uses lo..hi; the third and fourth take the plain 0x80..0xBF range.
        while (got < need && j < len) {
            const unsigned char c = p[j];
            const unsigned char l = (got == 0) ? lo : 0x80;
            const unsigned char h = (got == 0) ? hi : 0xBF;
            if (c < l || c > h)
                break;
            cp = (cp << 6) | (c & 0x3F);
            ++got;
            ++j;
        }
        if (got < need) {
            out.append(QChar(char16_t(0xFFFD)));
            // E2 82 41 gives one U+FFFD for E2 82 and then 'A'. E0 80 gives U+FFFD for E0 alone,
            // since 80 is below A0, and then another for the stray 80. A sequence cut off by the
            // end of the data gives one U+FFFD.
            i = j; // the maximal valid prefix is replaced as one; the breaking byte is read anew
            continue;
        }
        // Only four-byte sequences reach 0x10000 and above; they become a surrogate pair, e.g. F0
        // 9F 98 80 gives U+1F600 as D83D DE00.
        if (cp >= 0x10000) {
            out.append(QChar::highSurrogate(cp));
            out.append(QChar::lowSurrogate(cp));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i = j;
    }
    return out;
}

QByteArray xmlkodiert(const QString& text)
{
    QByteArray aus;
    const QByteArray u = text.toUtf8();
    aus.reserve(u.size());
    // Working on the UTF-8 bytes is enough, because every byte of a multi-byte sequence is 0x80 or
    // above and never matches the ASCII cases. Each entity written here is one that xmlentitaeten
    // reads back.
    for (char c : u) {
        switch (c) {
        case '&': aus += "&amp;"; break;
        case '<': aus += "&lt;"; break;
        case '>': aus += "&gt;"; break;
        case '"': aus += "&quot;"; break;
        case '\'': aus += "&apos;"; break;
        // Each CR and each LF becomes one blank, so a CR LF pair leaves two blanks.
        case '\r':
        case '\n': aus += ' '; break;
        default: aus += c;
        }
    }
    return aus;
}

namespace {
bool leer(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The position after the last byte of `b` that is no blank (0: none).
qsizetype ohneLeerAmEnde(QByteArrayView b)
{
    // "ab \r\n" gives 2; an empty or all-blank view gives 0.
    qsizetype e = b.size();
    while (e > 0 && leer(b[e - 1]))
        --e;
    return e;
}

// `ziel` followed by `stueck`, of which only the last `laenge` bytes are kept.
void anhaengen(QByteArray& ziel, QByteArrayView stueck, qsizetype laenge)
{
    // When the piece alone fills laenge, none of the old contents can remain, so they are
    // replaced; laenge 0 therefore always leaves ziel empty.
    if (stueck.size() >= laenge) {
        ziel = stueck.last(laenge).toByteArray();
        return;
    }
    ziel += stueck;
    if (ziel.size() > laenge)
        ziel.remove(0, ziel.size() - laenge);
}
} // namespace

bool endetMitEndtag(QByteArrayView text, QByteArrayView name)
{
    // Trailing blanks and blanks before '>' are skipped, so "</gpx >\n" with name "gpx" is true.
    // "</ gpx>" is false, since nothing may stand between "</" and the name. endsWith(name) is
    // tested first, so vor is never shorter than name when it is cut.
    const qsizetype e = ohneLeerAmEnde(text);
    if (e == 0 || text[e - 1] != '>')
        return false;
    const QByteArrayView vor = text.first(ohneLeerAmEnde(text.first(e - 1)));
    return vor.endsWith(name) && vor.first(vor.size() - name.size()).endsWith("</");
}

// Returns the last laenge bytes of the content up to its last non-blank byte. The result is empty
// when the content is empty or all blanks, and nullopt when a read or seek fails. Either path
// leaves the device position moved.
std::optional<QByteArray> dokumentende(QIODevice& d, qsizetype laenge)
{
    laenge = std::max<qsizetype>(laenge, 0);
    if (d.isSequential()) {
        // what stands before the blanks read last, and those blanks (only
        // their last `laenge` bytes can reach the result)
        QByteArray schluss, blanks;
        // A sequential device cannot seek, so it is read through in 1 MiB chunks. blanks holds the
        // blanks at the end of what has been read so far, and they join schluss only if a
        // non-blank byte follows.
        QByteArray puffer(1 << 20, Qt::Uninitialized);
        qint64 n;
        while ((n = d.read(puffer.data(), puffer.size())) > 0) {
            const QByteArrayView stueck(puffer.constData(), n);
            const qsizetype e = ohneLeerAmEnde(stueck);
            if (e == 0) {
                anhaengen(blanks, stueck, laenge);
                continue;
            }
            // With laenge 4 and chunks "ab  " and "cd\n", the first chunk leaves schluss "ab" and
            // blanks two spaces. The second appends both, keeping "  cd", and blanks becomes "\n",
            // which never reaches the result.
            anhaengen(schluss, blanks, laenge);
            anhaengen(schluss, stueck.first(e), laenge);
            blanks = stueck.sliced(e).toByteArray();
            if (blanks.size() > laenge)
                blanks.remove(0, blanks.size() - laenge);
        }
        // The loop ends on 0 at the end of the data or on a negative count on error; only an error
        // discards what was gathered.
        if (n < 0)
            return std::nullopt;
        return schluss;
    }
    // backwards from the end, a block at a time, over the blanks
    constexpr qint64 Block = 64 * 1024;
    // ende moves back over blank-only blocks and stops just after the last non-blank byte; on an
    // all-blank device it reaches 0 and an empty array follows.
    qint64 ende = d.size();
    while (ende > 0) {
        const qint64 von = std::max<qint64>(0, ende - Block);
        if (!d.seek(von))
            return std::nullopt;
        const QByteArray b = d.read(ende - von);
        if (b.size() != ende - von)
            return std::nullopt;
        const qsizetype e = ohneLeerAmEnde(b);
        ende = von + e;
        if (e > 0)
            break;
    }
    // Only the last laenge bytes before ende are read again, clamped at the start of the device.
    const qint64 anfang = std::max<qint64>(0, ende - laenge);
    if (!d.seek(anfang))
        return std::nullopt;
    QByteArray schluss = d.read(ende - anfang);
    if (schluss.size() != ende - anfang)
        return std::nullopt;
    return schluss;
}

} // namespace coords
