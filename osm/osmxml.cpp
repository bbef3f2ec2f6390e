#include "osm/osmxml.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace osm {

namespace {

constexpr qsizetype Block = 256 << 10; // small enough to stay in the cache

// Character classes, one table look-up per character.
enum : uint8_t { Leer = 1, Namenzeichen = 2 };

struct Klassen {
    std::array<uint8_t, 256> k{};
    constexpr Klassen()
    {
        for (int c = 0; c < 256; ++c) {
            const bool leer = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            const bool trenner = c == '/' || c == '>' || c == '<' || c == '=' || c == '"' || c == '\'';
            k[std::size_t(c)] = uint8_t((leer ? Leer : 0) | (leer || trenner ? 0 : Namenzeichen));
        }
    }
};
constexpr Klassen Zeichen;

bool istLeer(char c)
{
    return Zeichen.k[uint8_t(c)] & Leer;
}

// Position of `muster` in [von, bis), or -1.
qsizetype finde(const char* d, qsizetype von, qsizetype bis, const char* muster)
{
    const qsizetype m = qsizetype(std::strlen(muster));
    for (qsizetype i = von; i + m <= bis; ++i) {
        const void* p = std::memchr(d + i, muster[0], std::size_t(bis - i));
        if (!p)
            return -1;
        i = static_cast<const char*>(p) - d;
        if (i + m <= bis && std::memcmp(d + i, muster, std::size_t(m)) == 0)
            return i;
    }
    return -1;
}

// A character of an element or attribute name in the plain form.
bool istNamenZeichen(char c)
{
    return Zeichen.k[uint8_t(c)] & Namenzeichen;
}

// The position of `q` in [i, n), or n.
inline qsizetype bisZeichen(const char* d, qsizetype i, qsizetype n, char q)
{
#if defined(__SSE2__)
    // sixteen characters at a time
    const __m128i muster = _mm_set1_epi8(q);
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const unsigned treffer = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, muster)));
        if (treffer)
            return i + __builtin_ctz(treffer);
    }
#endif
    while (i < n && d[i] != q)
        ++i;
    return i;
}

// Reads a start tag in its plain form from `s` (at its '<'): the name, then
// name="value" or name='value' pairs apart from white space, then ">" or
// "/>". False when the tag has any other form or does not end before `n`:
// the general scan then takes it.
bool schnellerTag(const char* d, qsizetype s, qsizetype n, OsmXmlTag& tag, qsizetype& ende)
{
    qsizetype i = s + 1;
    const qsizetype ns = i;
    while (i < n && istNamenZeichen(d[i]))
        ++i;
    if (i == ns || i >= n || !(istLeer(d[i]) || d[i] == '/' || d[i] == '>'))
        return false;
    tag.name = std::string_view(d + ns, std::size_t(i - ns));
    const qsizetype as = i;
    int z = 0;
    for (;;) {
        while (i < n && istLeer(d[i]))
            ++i;
        if (i >= n)
            return false;
        if (d[i] == '>') {
            tag.leer = false;
            tag.attrs = std::string_view(d + as, std::size_t(i - as));
            ende = i;
            break;
        }
        if (d[i] == '/') {
            if (i + 1 >= n || d[i + 1] != '>')
                return false;
            tag.leer = true;
            tag.attrs = std::string_view(d + as, std::size_t(i - as));
            ende = i + 1;
            break;
        }
        const qsizetype an = i;
        while (i < n && istNamenZeichen(d[i]))
            ++i;
        if (i == an || z == OsmXmlTag::MaxPaare)
            return false;
        const std::string_view name(d + an, std::size_t(i - an));
        while (i < n && istLeer(d[i]))
            ++i;
        if (i >= n || d[i] != '=')
            return false;
        ++i;
        while (i < n && istLeer(d[i]))
            ++i;
        if (i >= n || (d[i] != '"' && d[i] != '\''))
            return false;
        const char q = d[i++];
        const qsizetype ve = bisZeichen(d, i, n, q);
        if (ve >= n)
            return false;
        tag.paare[std::size_t(z++)] = {name, std::string_view(d + i, std::size_t(ve - i))};
        i = ve + 1;
    }
    tag.ende = false;
    tag.paarZahl = z;
    return true;
}

} // namespace

bool OsmXmlTag::attrSuchen(std::string_view n, std::string_view& wert) const
{
    const char* p = attrs.data();
    const char* e = p + attrs.size();
    while (p < e) {
        while (p < e && istLeer(*p))
            ++p;
        const char* ns = p;
        while (p < e && *p != '=' && !istLeer(*p) && *p != '/' && *p != '>')
            ++p;
        const std::string_view name(ns, std::size_t(p - ns));
        while (p < e && istLeer(*p))
            ++p;
        if (p >= e || *p != '=') {
            if (name.empty())
                ++p; // a stray character: step over it
            continue;
        }
        ++p;
        while (p < e && istLeer(*p))
            ++p;
        if (p >= e || (*p != '"' && *p != '\''))
            return false; // unquoted value: nothing further is reliable
        const char q = *p++;
        const char* vs = p;
        while (p < e && *p != q)
            ++p;
        if (p >= e)
            return false; // no closing quote
        if (name == n) {
            wert = std::string_view(vs, std::size_t(p - vs));
            return true;
        }
        ++p;
    }
    return false;
}

OsmXmlLeser::OsmXmlLeser(QIODevice* dev, qsizetype maxTag) : dev_(dev), maxTag_(maxTag) {}

OsmXmlLeser::OsmXmlLeser(const QByteArray& daten) : puffer_(daten), eof_(true) {}

bool OsmXmlLeser::nachladen()
{
    if (eof_ || !dev_)
        return false;
    if (pos_ > 0) {
        puffer_.remove(0, pos_);
        pos_ = 0;
    }
    // a file is read in blocks of at most 4 MB; a small file takes no more
    // room than it needs
    qint64 menge = Block;
    if (!dev_->isSequential())
        menge = std::clamp<qint64>(dev_->size() - dev_->pos() + 1, 1, Block);
    const qsizetype alt = puffer_.size();
    puffer_.resize(alt + qsizetype(menge));
    const qint64 n = dev_->read(puffer_.data() + alt, menge);
    if (n <= 0) {
        puffer_.resize(alt);
        eof_ = true;
        if (n < 0)
            fehler_ = true;
        return false;
    }
    puffer_.resize(alt + qsizetype(n));
    return true;
}

bool OsmXmlLeser::naechster(OsmXmlTag& tag)
{
    for (;;) {
        const char* d = puffer_.constData();
        const qsizetype n = puffer_.size();
        const void* lt = pos_ < n ? std::memchr(d + pos_, '<', std::size_t(n - pos_)) : nullptr;
        if (!lt) {
            pos_ = n;
            if (!nachladen())
                return false;
            continue;
        }
        const qsizetype s = static_cast<const char*>(lt) - d;
        pos_ = s;
        // Find the end of the construct that starts at s.
        qsizetype ende = -1;     // index of the last character of the construct
        bool vollstaendig = true;
        if (s + 1 >= n) {
            vollstaendig = false;
        } else if (d[s + 1] == '!') {
            if (n - s < 9 && !eof_) {
                vollstaendig = false;
            } else if (n - s >= 4 && std::memcmp(d + s, "<!--", 4) == 0) {
                const qsizetype e = finde(d, s + 4, n, "-->");
                if (e < 0) vollstaendig = false; else ende = e + 2;
            } else if (n - s >= 9 && std::memcmp(d + s, "<![CDATA[", 9) == 0) {
                const qsizetype e = finde(d, s + 9, n, "]]>");
                if (e < 0) vollstaendig = false; else ende = e + 2;
            } else {
                const void* g = std::memchr(d + s, '>', std::size_t(n - s));
                if (!g) vollstaendig = false; else ende = static_cast<const char*>(g) - d;
            }
            if (vollstaendig) {
                pos_ = ende + 1;
                continue;
            }
        } else if (d[s + 1] == '?') {
            const qsizetype e = finde(d, s + 2, n, "?>");
            if (e < 0) {
                vollstaendig = false;
            } else {
                pos_ = e + 2;
                continue;
            }
        } else if (zerlegen_ && d[s + 1] != '/' && schnellerTag(d, s, n, tag, ende)) {
            pos_ = ende + 1;
            return true;
        } else {
            // A start or end tag: '>' outside quotes ends it.
            char q = 0;
            for (qsizetype i = s + 1; i < n; ++i) {
                const char c = d[i];
                if (q) {
                    if (c == q)
                        q = 0;
                } else if (c == '"' || c == '\'') {
                    q = c;
                } else if (c == '>') {
                    ende = i;
                    break;
                } else if (c == '<' && i > s + 1) {
                    // A '<' outside quotes: the tag was never closed. Treat
                    // what came before as garbage and restart here.
                    ende = -2;
                    pos_ = i;
                    break;
                }
            }
            if (ende == -2)
                continue;
            if (ende < 0)
                vollstaendig = false;
        }
        if (!vollstaendig) {
            if (maxTag_ > 0 && n - s > maxTag_) {
                fehler_ = true;
                return false;
            }
            if (!nachladen())
                return false; // a construct cut off by the end of the text
            continue;
        }
        // Tag from s to ende (d[ende] == '>').
        tag.paarZahl = -1;
        qsizetype i = s + 1;
        tag.ende = false;
        if (d[i] == '/') {
            tag.ende = true;
            ++i;
        }
        const qsizetype ns = i;
        while (i < ende && !istLeer(d[i]) && d[i] != '/')
            ++i;
        tag.name = std::string_view(d + ns, std::size_t(i - ns));
        qsizetype ae = ende;
        tag.leer = false;
        if (!tag.ende && ae > i && d[ae - 1] == '/') {
            tag.leer = true;
            --ae;
        }
        tag.attrs = std::string_view(d + i, std::size_t(ae - i));
        pos_ = ende + 1;
        return true;
    }
}

bool OsmXmlLeser::nurLeereUndKommentare()
{
    for (;;) {
        const char* d = puffer_.constData();
        const qsizetype n = puffer_.size();
        while (pos_ < n && istLeer(d[pos_]))
            ++pos_;
        if (pos_ == n) {
            if (!nachladen())
                return !fehler_;
            continue;
        }
        bool ganz = false;
        if (n - pos_ >= 4) {
            if (std::memcmp(d + pos_, "<!--", 4) != 0)
                return false;
            const qsizetype e = finde(d, pos_ + 4, n, "-->");
            if (e >= 0) {
                pos_ = e + 3;
                ganz = true;
            }
        } else if (std::memcmp(d + pos_, "<!--", std::size_t(n - pos_)) != 0) {
            return false;
        }
        if (ganz)
            continue;
        // a comment (or its start) that goes on beyond what is read
        if (maxTag_ > 0 && n - pos_ > maxTag_) {
            fehler_ = true;
            return false;
        }
        if (!nachladen())
            return false;
    }
}

} // namespace osm
