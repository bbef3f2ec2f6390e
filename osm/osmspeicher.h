#pragma once
// The converter's working stores: node positions, the node references of
// the ways and the way table. Entries go to the store's working file in
// OsmOrdner as they come, through a small write buffer; the file is laid out
// in blocks of a fixed number of entries. Look-ups use a small directory of
// the blocks (smallest and largest id, sorted or not) and, for sorted blocks,
// the first id of every page of entries, so that only the page that can hold
// an id is read, through a small page cache. Memory thus stays the same
// whatever the size of the source. With unique ids a look-up finds what a
// scan from the first block finds.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstring>
#include <list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace osm {

// A failing file operation of the converter.
struct OsmDateiFehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Its texts for the user (UTF-8).
std::string nichtAngelegt(const QString& pfad);
std::string nichtGeschrieben(const QString& pfad);
std::string nichtGelesen(const QString& pfad);

// A store of fixed-size entries that begin with an int64 id.
class OsmIdSpeicher {
public:
    // Entries not yet written hold 0xFF bytes.
    OsmIdSpeicher(int eintragGroesse, int kapazitaet, const QString& datei);
    ~OsmIdSpeicher();

    int kapazitaet() const { return kap_; }
    int64_t anzahl() const { return anzahl_; }
    int gespillt() const { return int(anzahl_ / kap_); } // full blocks

    // The entry being filled (at the current count); `commit` moves on.
    char* aktuell()
    {
        bereit();
        return puffer_.get() + (anzahl_ - puffVon_) * groesse_;
    }
    void commit();
    // Appends one entry (copies `groesse` bytes) and commits it.
    void anhaengen(const char* eintrag);
    // Keeps the partial block in the working file as it is now, when full
    // blocks were written before (once, when the source moves on to the next
    // kind of element).
    void teilblockSichern();
    // Leaves the working file as it is when only full blocks and the kept
    // partial block are written (at the end of a conversion).
    void abschliessen();
    // The bytes of the entry with this id, valid until the next call; null
    // when there is none.
    const char* finde(int64_t id);

private:
    struct BlockInfo {
        int64_t min = INT64_MAX, max = INT64_MIN;
        bool sortiert = true;
        int64_t letzte = INT64_MIN;
        int anzahl = 0;
        void dazu(int64_t id)
        {
            if (anzahl > 0 && id <= letzte)
                sortiert = false;
            letzte = id;
            if (id < min) min = id;
            if (id > max) max = id;
            ++anzahl;
        }
    };
    // A whole block of unsorted ids with its index.
    struct Geladen {
        int64_t nr = -1;
        int anzahl = 0;
        std::unique_ptr<char[]> daten;
        std::vector<std::pair<int64_t, int>> index;
    };
    struct Seite {
        int64_t nr = -1;
        int anzahl = 0;
        std::unique_ptr<char[]> daten;
    };
    int64_t idAn(const char* b, int i) const
    {
        int64_t id;
        std::memcpy(&id, b + qsizetype(i) * groesse_, 8);
        return id;
    }
    // Entries are set to 0xFF when first used.
    void bereit()
    {
        if (anzahl_ >= vorbereitet_) {
            std::memset(puffer_.get() + (anzahl_ - puffVon_) * groesse_, 0xFF, std::size_t(groesse_));
            vorbereitet_ = anzahl_ + 1;
        }
    }
    void sichern();
    void lies(int64_t index, int anzahl, char* ziel);
    const char* seite(int64_t block, int64_t nr, int anzahl);
    const char* sucheBlock(int64_t block, const BlockInfo& info, int64_t id);

    int groesse_;
    int kap_;
    int seitenProBlock_;
    int64_t anzahl_ = 0;
    std::unique_ptr<char[]> puffer_; // entries from puffVon_ on
    int64_t puffVon_ = 0;
    int64_t vorbereitet_ = 0;
    int64_t geschrieben_ = 0;        // entries in the file
    bool teilGeschrieben_ = false;
    int teilAnzahl_ = 0;
    BlockInfo aktInfo_;              // of the block being filled
    std::vector<BlockInfo> verzeichnis_;
    std::vector<int64_t> erste_;     // the first id of every page
    std::pair<int64_t, int64_t> letzteSeite_{-1, -1}; // block and page of the last look-up
    std::vector<Seite> seiten_;
    std::list<Geladen> geladen_;
    QFile datei_;
};

// The node references of the ways, addressed by global index.
class OsmRefSpeicher {
public:
    OsmRefSpeicher(int kapazitaet, const QString& datei);
    ~OsmRefSpeicher();
    int64_t anzahl() const { return anzahl_; }
    void anhaengen(int64_t id);
    void teilblockSichern();
    void abschliessen();
    // The ids from global index `von` to `bis` (both included); false when
    // the range lies outside what was stored.
    bool bereich(int64_t von, int64_t bis, std::vector<int64_t>& ids);

private:
    void sichern();
    int kap_;
    int64_t anzahl_ = 0;
    std::unique_ptr<int64_t[]> puffer_;
    int64_t puffVon_ = 0;
    bool teilGeschrieben_ = false;
    int teilAnzahl_ = 0;
    QFile datei_;
};

// Byte streams that are built in pieces and written out one after another
// at the end (the layers of a cache file): a stream's bytes gather in its
// buffer, full buffers move to the working file, and `schreibeStrom` writes a
// stream's pieces in their order followed by what is still in its buffer.
class OsmStromSpeicher {
public:
    OsmStromSpeicher(int stroeme, const QString& datei);
    ~OsmStromSpeicher();
    // Appends the buffer's bytes to stream `nr` on disk and empties it
    // (its memory is kept for what follows).
    void auslagern(int nr, QByteArray& puffer);
    // Writes stream `nr` (its pieces on disk, then `rest`) to `ziel`.
    void schreibeStrom(int nr, const QByteArray& rest, QIODevice& ziel);
    // Removes the working file.
    void entfernen();

private:
    QFile datei_;
    qint64 ende_ = 0;
    std::vector<std::vector<std::pair<qint64, qint64>>> stuecke_; // per stream: offset, length
};

} // namespace osm
