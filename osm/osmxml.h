#pragma once
// A small streaming reader for OSM XML: it hands out the start and end tags
// of the text one by one, whatever the line layout (several elements on one
// line, one element over several lines, lines of any length). Attributes are
// taken by name, in any order, with double or single quotes; their values
// are the bytes as written (entities are not decoded). Comments, processing
// instructions, CDATA sections and DOCTYPE declarations are skipped.
#include <QByteArray>
#include <QIODevice>
#include <array>
#include <cstdint>
#include <string_view>

namespace osm {

struct OsmXmlTag {
    std::string_view name;   // element name
    bool ende = false;       // "</name>"
    bool leer = false;       // "<name .../>" (complete in itself)
    std::string_view attrs;  // the text between the name and ">" or "/>"

    // The attributes, when the reader split them up already (a tag in the
    // plain form: name="value" pairs, nothing else); -1 when not.
    struct Paar {
        std::string_view name, wert;
    };
    static constexpr int MaxPaare = 24;
    int paarZahl = -1;
    std::array<Paar, MaxPaare> paare;

    // The value of attribute `n`; false when the tag has none.
    bool attr(std::string_view n, std::string_view& wert) const
    {
        if (paarZahl < 0)
            return attrSuchen(n, wert);
        for (int i = 0; i < paarZahl; ++i) {
            const std::string_view p = paare[std::size_t(i)].name;
            if (p.size() != n.size())
                continue;
            std::size_t k = 0;
            while (k < n.size() && p[k] == n[k])
                ++k;
            if (k == n.size()) {
                wert = paare[std::size_t(i)].wert;
                return true;
            }
        }
        return false;
    }
    QByteArray attr(std::string_view n) const
    {
        std::string_view w;
        return attr(n, w) ? QByteArray(w.data(), qsizetype(w.size())) : QByteArray();
    }
    bool hat(std::string_view n) const
    {
        std::string_view w;
        return attr(n, w);
    }

private:
    // attr() in a tag whose attributes are not split up
    bool attrSuchen(std::string_view n, std::string_view& wert) const;
};

class OsmXmlLeser {
public:
    // Reads from `dev` in blocks; a single tag may be at most `maxTag` bytes
    // long (a longer one ends the reading with fehler() set).
    explicit OsmXmlLeser(QIODevice* dev, qsizetype maxTag = 64 << 20);
    // From a buffer in memory (the buffer must outlive the reader).
    explicit OsmXmlLeser(const QByteArray& daten);

    // The next tag; false at the end of the text (or on a read error). The
    // views of the tag stay valid until the next call.
    bool naechster(OsmXmlTag& tag);
    bool fehler() const { return fehler_; }
    // Reads the rest of the text: true when only blanks and comments follow
    // (what may stand after the root element's end), false at anything else,
    // also at a comment that is not closed.
    bool nurLeereUndKommentare();
    // false: every tag goes through the general scan and leaves its
    // attributes unsplit (to compare both ways of reading).
    void setZerlegen(bool z) { zerlegen_ = z; }

private:
    bool nachladen();
    QIODevice* dev_ = nullptr;
    QByteArray puffer_;
    qsizetype pos_ = 0;
    qsizetype maxTag_ = 0;
    bool eof_ = false;
    bool fehler_ = false;
    bool zerlegen_ = true;
};

} // namespace osm
