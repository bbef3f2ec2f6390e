#pragma once
// The converter's working stores: node positions, the node references of
// the ways and the way table. Each keeps one fixed block in memory and
// spills full blocks to its working file in OsmOrdner as single records, so
// memory stays bounded whatever the size of the source. Look-ups use a small
// directory of the spilled blocks (smallest and largest id, sorted or not)
// and binary search within a block, so they stay fast when the blocks live on
// disk; with unique ids they find what a scan from the first block finds.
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

// A store of fixed-size entries that begin with an int64 id.
class OsmIdSpeicher {
public:
    // Entries not yet written hold 0xFF bytes in the working file.
    OsmIdSpeicher(int eintragGroesse, int kapazitaet, const QString& datei);
    ~OsmIdSpeicher();

    int kapazitaet() const { return kap_; }
    int64_t anzahl() const { return int64_t(gespillt_) * kap_ + zaehler_; }
    int gespillt() const { return gespillt_; }

    // The entry being filled (at the current count); `commit` moves on.
    char* aktuell()
    {
        bereit();
        return block_.get() + qsizetype(zaehler_) * groesse_;
    }
    void commit();
    // Appends one entry (copies `groesse` bytes) and commits it.
    void anhaengen(const char* eintrag);
    // Writes the partial block to the file when blocks were spilled (once,
    // when the source moves on to the next kind of element).
    void teilblockSichern();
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
    struct Geladen {
        int nr = -1;
        std::unique_ptr<char[]> daten;
        std::vector<std::pair<int64_t, int>> index; // for unsorted blocks
    };
    int64_t idAn(const char* b, int i) const;
    bool sucheIn(const char* b, const BlockInfo& info, std::vector<std::pair<int64_t, int>>& index,
                 int64_t id, int& pos);
    // Entries are set to 0xFF when first used (or when the block is written),
    // so that untouched parts of the block take no memory.
    void bereit()
    {
        if (zaehler_ >= vorbereitet_) {
            std::memset(block_.get() + qsizetype(zaehler_) * groesse_, 0xFF, std::size_t(groesse_));
            vorbereitet_ = zaehler_ + 1;
        }
    }
    void schreibeBlock(int nr);
    void leereBlock();

    int groesse_;
    int kap_;
    qsizetype blockBytes_;
    std::unique_ptr<char[]> block_;
    int zaehler_ = 0;
    int vorbereitet_ = 0; // entries below this hold their bytes
    int gespillt_ = 0;
    bool teilGeschrieben_ = false; // the partial block is on disk at index gespillt_
    BlockInfo memInfo_;
    std::vector<std::pair<int64_t, int>> memIndex_;
    bool memIndexGueltig_ = false;
    std::vector<BlockInfo> verzeichnis_;
    std::list<Geladen> cache_;
    QFile datei_;
};

// The node references of the ways, addressed by global index.
class OsmRefSpeicher {
public:
    OsmRefSpeicher(int kapazitaet, const QString& datei);
    ~OsmRefSpeicher();
    int64_t anzahl() const { return int64_t(gespillt_) * kap_ + zaehler_; }
    void anhaengen(int64_t id);
    void teilblockSichern();
    // The ids from global index `von` to `bis` (both included); false when
    // the range lies outside what was stored.
    bool bereich(int64_t von, int64_t bis, std::vector<int64_t>& ids);

private:
    void schreibeBlock(int nr);
    int kap_;
    std::unique_ptr<char[]> block_;
    int zaehler_ = 0;
    int gespillt_ = 0;
    bool teilGeschrieben_ = false;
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
