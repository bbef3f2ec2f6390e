/*
 * Disk-backed working stores, each writing to one file opened with truncation and throwing
 * OsmDateiFehler with a message naming that file whenever a seek, read, write or resize fails.
 * OsmIdSpeicher appends fixed-size entries in blocks of the given capacity behind a 4096-entry
 * write buffer and finds them by id: through per-page first ids in sorted blocks and through a
 * sorted index of up to three loaded blocks otherwise. OsmRefSpeicher appends 64-bit ids and
 * returns inclusive ranges by position. OsmStromSpeicher spills the buffers of numbered streams
 * into one file and later copies each stream out in order. On abschliessen both append stores keep
 * whole blocks plus the partial block marked by teilblockSichern, padded to full size.
 */
#include "osm/osmspeicher.h"

#include <algorithm>
#include <cstring>

namespace osm {

// The message is the full path followed by German text, converted to std::string for the
// exception.
std::string nichtAngelegt(const QString& pfad)
{
    return (pfad + QString::fromUtf8(" kann nicht angelegt werden (Datenträger voll oder nicht beschreibbar)"))
        .toStdString();
}

std::string nichtGeschrieben(const QString& pfad)
{
    return (pfad + QString::fromUtf8(" kann nicht geschrieben werden (Datenträger voll oder nicht beschreibbar)"))
        .toStdString();
}

std::string nichtGelesen(const QString& pfad)
{
    return (pfad + QString::fromUtf8(" kann nicht gelesen werden")).toStdString();
}

namespace {

// Truncating on open makes every store start empty, even when a file of a previous run exists.
void oeffne(QFile& f, const QString& pfad)
{
    f.setFileName(pfad);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
        throw OsmDateiFehler(nichtAngelegt(pfad));
}

// A failed seek or a short write throws, so callers never take a partial write for success.
void schreibeAn(QFile& f, qint64 pos, const char* d, qint64 n)
{
    if (!f.seek(pos) || f.write(d, n) != n)
        throw OsmDateiFehler(nichtGeschrieben(f.fileName()));
}

void liesAn(QFile& f, qint64 pos, char* d, qint64 n)
{
    if (!f.seek(pos) || f.read(d, n) != n)
        throw OsmDateiFehler(nichtGelesen(f.fileName()));
}

// Fills entries [von, bis) of `groesse` bytes with `fuell` in the file.
void fuelle(QFile& f, int64_t von, int64_t bis, int groesse, char fuell)
{
    // Example: entries 10..19 of 8 bytes fill bytes 80..159 in one write; larger ranges go in 64
    // KiB pieces.
    constexpr qint64 Stueck = 64 << 10;
    const QByteArray b(Stueck, fuell);
    for (qint64 p = von * groesse, e = bis * groesse; p < e; p += Stueck)
        schreibeAn(f, p, b.constData(), std::min(Stueck, e - p));
}

void kuerze(QFile& f, qint64 laenge)
{
    if (f.size() != laenge && !f.resize(laenge))
        throw OsmDateiFehler(nichtGeschrieben(f.fileName()));
}

QString dateiname(const QIODevice& d)
{
    // The name is empty when the device is not a file device.
    const auto* f = qobject_cast<const QFileDevice*>(&d);
    return f ? f->fileName() : QString();
}

constexpr int PufferEintraege = 4096; // write buffer
constexpr int SeitenEintraege = 256;  // entries per page
constexpr int Seiten = 256;           // pages in the cache
constexpr int CacheBloecke = 3;       // whole unsorted blocks in the cache (the one being filled and two more)

} // namespace

// ---------------------------------------------------------------- ids

OsmIdSpeicher::OsmIdSpeicher(int eintragGroesse, int kapazitaet, const QString& datei)
    : groesse_(eintragGroesse), kap_(kapazitaet),
      seitenProBlock_((kapazitaet + SeitenEintraege - 1) / SeitenEintraege),
      puffer_(new char[std::size_t(PufferEintraege) * std::size_t(eintragGroesse)]), seiten_(Seiten)
{
    oeffne(datei_, datei);
}

OsmIdSpeicher::~OsmIdSpeicher() = default;

// Writes the entries from geschrieben_ to anzahl_, which all still lie in the buffer, at their
// place in the file; the buffer keeps them, so seite can still read them from memory.
void OsmIdSpeicher::sichern()
{
    if (geschrieben_ < anzahl_) {
        schreibeAn(datei_, geschrieben_ * groesse_, puffer_.get() + (geschrieben_ - puffVon_) * groesse_,
                   (anzahl_ - geschrieben_) * groesse_);
        geschrieben_ = anzahl_;
    }
}

void OsmIdSpeicher::commit()
{
    bereit();
    // The entry committed is the one in slot anzahl_ - puffVon_, filled by the caller beforehand
    // as anhaengen does.
    const int64_t id = idAn(puffer_.get(), int(anzahl_ - puffVon_));
    const int imBlock = int(anzahl_ % kap_);
    // Each page of 256 entries stores the id of its first entry in erste_, at index block *
    // seitenProBlock_ + page; with a capacity of 524,288 a block has 2,048 pages.
    if (imBlock % SeitenEintraege == 0)
        erste_.push_back(id);
    aktInfo_.dazu(id);
    ++anzahl_;
    // A full block's info moves to verzeichnis_, and any partial-block mark is cleared.
    if (imBlock + 1 == kap_) {
        verzeichnis_.push_back(aktInfo_);
        aktInfo_ = {};
        teilGeschrieben_ = false;
    }
    // the entry being filled always has room in the buffer
    if (anzahl_ - puffVon_ == PufferEintraege) {
        // The buffer restarts at anzahl_, so puffVon_ is always a multiple of 4096.
        sichern();
        puffVon_ = anzahl_;
    }
}

void OsmIdSpeicher::anhaengen(const char* eintrag)
{
    std::memcpy(puffer_.get() + (anzahl_ - puffVon_) * groesse_, eintrag, std::size_t(groesse_));
    vorbereitet_ = std::max(vorbereitet_, anzahl_ + 1);
    commit();
}

void OsmIdSpeicher::teilblockSichern()
{
    // Only once a block is full, and only the first call within a block counts: teilAnzahl_ keeps
    // the partial block's count at that call.
    if (anzahl_ >= kap_ && !teilGeschrieben_) {
        teilGeschrieben_ = true;
        teilAnzahl_ = int(anzahl_ % kap_);
    }
}

void OsmIdSpeicher::abschliessen()
{
    sichern();
    const int64_t voll = anzahl_ / kap_;
    if (teilGeschrieben_) {
        // Entries added after the mark are overwritten with 0xFF up to the block's end. Example:
        // capacity 524,288, mark at entry 1,100,000, 1,200,000 entries: entries
        // 1,100,000..1,572,863 become 0xFF and the file holds three blocks. Without a mark the
        // partial block is cut off.
        fuelle(datei_, voll * kap_ + teilAnzahl_, (voll + 1) * kap_, groesse_, char(0xFF));
        kuerze(datei_, (voll + 1) * kap_ * groesse_);
    } else {
        kuerze(datei_, voll * kap_ * groesse_);
    }
}

void OsmIdSpeicher::lies(int64_t index, int anzahl, char* ziel)
{
    // Entries still only in the buffer are written first, so the file read sees them.
    if (index + anzahl > geschrieben_)
        sichern();
    liesAn(datei_, index * groesse_, ziel, qint64(anzahl) * groesse_);
}

// Page `nr` of `block`, which holds `anzahl` entries.
const char* OsmIdSpeicher::seite(int64_t block, int64_t nr, int anzahl)
{
    const int64_t index = block * kap_ + nr * SeitenEintraege;
    // A page at or after the buffer start is returned from the buffer directly, since it may still
    // grow.
    if (index >= puffVon_)
        return puffer_.get() + (index - puffVon_) * groesse_;
    // A cache slot is chosen by key modulo 256 and reloaded when it holds another page or the
    // page's count has changed, as with the page of the block being filled.
    const int64_t schluessel = block * seitenProBlock_ + nr;
    Seite& s = seiten_[std::size_t(schluessel % Seiten)];
    if (s.nr != schluessel || s.anzahl != anzahl) {
        if (!s.daten)
            s.daten.reset(new char[std::size_t(SeitenEintraege) * std::size_t(groesse_)]);
        // The slot is marked empty before reading, so a read that throws leaves no half-read page
        // under the old key.
        s.nr = -1;
        lies(index, anzahl, s.daten.get());
        s.nr = schluessel;
        s.anzahl = anzahl;
    }
    return s.daten.get();
}

const char* OsmIdSpeicher::sucheBlock(int64_t block, const BlockInfo& info, int64_t id)
{
    // The block's min and max rule it out without reading anything.
    if (info.anzahl == 0 || id < info.min || id > info.max)
        return nullptr;
    if (info.sortiert) {
        // the last page whose first id is not above id; the page of the
        // last look-up first, as ways mostly refer to nodes close together
        const auto von = erste_.begin() + block * seitenProBlock_;
        const int64_t seitenZahl = (info.anzahl + SeitenEintraege - 1) / SeitenEintraege;
        const auto bis = von + seitenZahl;
        int64_t nr = -1;
        if (letzteSeite_.first == block && letzteSeite_.second < seitenZahl) {
            const int64_t k = letzteSeite_.second;
            if (von[k] <= id && (k + 1 == seitenZahl || id < von[k + 1]))
                nr = k;
        }
        if (nr < 0) {
            // The block's minimum is its first id, so upper_bound finds at least one page start
            // not above id and nr is at least 0.
            nr = (std::upper_bound(von, bis, id) - von) - 1;
            letzteSeite_ = {block, nr};
        }
        // The last page may be short: with 600 entries, page 2 holds 88.
        const int n = std::min<int>(SeitenEintraege, info.anzahl - int(nr) * SeitenEintraege);
        const char* d = seite(block, nr, n);
        int lo = 0, hi = n - 1;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            const int64_t v = idAn(d, mid);
            if (v == id)
                return d + qsizetype(mid) * groesse_;
            if (v < id)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        return nullptr;
    }
    // geladen_ is kept most recently used first; matching the count too reloads the block being
    // filled once it has grown.
    auto it = std::find_if(geladen_.begin(), geladen_.end(),
                           [&](const Geladen& g) { return g.nr == block && g.anzahl == info.anzahl; });
    if (it == geladen_.end()) {
        Geladen g;
        // With CacheBloecke blocks loaded, the least recently used one is dropped.
        if (int(geladen_.size()) >= CacheBloecke) {
            g.daten = std::move(geladen_.back().daten); // the block memory is used again
            geladen_.pop_back();
        } else {
            g.daten.reset(new char[std::size_t(kap_) * std::size_t(groesse_)]);
        }
        lies(block * kap_, info.anzahl, g.daten.get());
        g.nr = block;
        g.anzahl = info.anzahl;
        g.index.reserve(std::size_t(info.anzahl));
        for (int i = 0; i < info.anzahl; ++i)
            g.index.emplace_back(idAn(g.daten.get(), i), i);
        // stable: the first of equal ids is found, as a scan would find it
        std::stable_sort(g.index.begin(), g.index.end(),
                         [](const auto& a, const auto& c) { return a.first < c.first; });
        geladen_.push_front(std::move(g));
        it = geladen_.begin();
    } else if (it != geladen_.begin()) {
        geladen_.splice(geladen_.begin(), geladen_, it);
        it = geladen_.begin();
    }
    // The index pairs each id with its entry's position in the block, which locates the entry in
    // daten.
    auto p = std::lower_bound(it->index.begin(), it->index.end(), id,
                              [](const auto& a, int64_t v) { return a.first < v; });
    if (p == it->index.end() || p->first != id)
        return nullptr;
    return it->daten.get() + qsizetype(p->second) * groesse_;
}

const char* OsmIdSpeicher::finde(int64_t id)
{
    // the block being filled first, then the full ones in their order
    const int64_t akt = anzahl_ / kap_;
    if (const char* e = sucheBlock(akt, aktInfo_, id))
        return e;
    for (int64_t nr = 0; nr < akt; ++nr)
        if (const char* e = sucheBlock(nr, verzeichnis_[std::size_t(nr)], id))
            return e;
    return nullptr;
}

// ---------------------------------------------------------------- refs

OsmRefSpeicher::OsmRefSpeicher(int kapazitaet, const QString& datei)
    : kap_(kapazitaet), puffer_(new int64_t[PufferEintraege])
{
    oeffne(datei_, datei);
}

OsmRefSpeicher::~OsmRefSpeicher() = default;

void OsmRefSpeicher::sichern()
{
    // Unlike the id store, writing empties the buffer: puffVon_ moves to anzahl_.
    if (puffVon_ < anzahl_) {
        schreibeAn(datei_, puffVon_ * 8, reinterpret_cast<const char*>(puffer_.get()), (anzahl_ - puffVon_) * 8);
        puffVon_ = anzahl_;
    }
}

void OsmRefSpeicher::anhaengen(int64_t id)
{
    puffer_[std::size_t(anzahl_ - puffVon_)] = id;
    ++anzahl_;
    // Completing a block clears the partial-block mark.
    if (anzahl_ % kap_ == 0)
        teilGeschrieben_ = false;
    if (anzahl_ - puffVon_ == PufferEintraege)
        sichern();
}

void OsmRefSpeicher::teilblockSichern()
{
    if (anzahl_ >= kap_ && !teilGeschrieben_) {
        teilGeschrieben_ = true;
        teilAnzahl_ = int(anzahl_ % kap_);
    }
}

void OsmRefSpeicher::abschliessen()
{
    sichern();
    const int64_t voll = anzahl_ / kap_;
    if (teilGeschrieben_) {
        // the rest of the kept partial block holds zeros
        fuelle(datei_, voll * kap_ + teilAnzahl_, (voll + 1) * kap_, 8, '\0');
        kuerze(datei_, (voll + 1) * kap_ * 8);
    } else {
        kuerze(datei_, voll * kap_ * 8);
    }
}

bool OsmRefSpeicher::bereich(int64_t von, int64_t bis, std::vector<int64_t>& ids)
{
    ids.clear();
    // The range is inclusive and must lie within the stored entries; otherwise the result is false
    // and ids stays empty.
    if (von < 0 || bis < von || bis >= anzahl_)
        return false;
    ids.resize(std::size_t(bis - von + 1));
    // what lies before the write buffer is in the file
    const int64_t ausDatei = std::max<int64_t>(0, std::min(bis + 1, puffVon_) - von);
    if (ausDatei > 0)
        liesAn(datei_, von * 8, reinterpret_cast<char*>(ids.data()), ausDatei * 8);
    for (int64_t i = von + ausDatei; i <= bis; ++i)
        ids[std::size_t(i - von)] = puffer_[std::size_t(i - puffVon_)];
    return true;
}

// ---------------------------------------------------------------- streams

OsmStromSpeicher::OsmStromSpeicher(int stroeme, const QString& datei) : stuecke_(std::size_t(stroeme))
{
    oeffne(datei_, datei);
}

OsmStromSpeicher::~OsmStromSpeicher() = default;

void OsmStromSpeicher::auslagern(int nr, QByteArray& puffer)
{
    // An empty buffer records no piece.
    if (puffer.isEmpty())
        return;
    // Appends at the file's current position, which stays at ende_ because schreibeStrom seeks
    // back there after reading.
    if (datei_.write(puffer) != puffer.size())
        throw OsmDateiFehler(nichtGeschrieben(datei_.fileName()));
    stuecke_[std::size_t(nr)].emplace_back(ende_, puffer.size());
    ende_ += puffer.size();
    puffer.resize(0);
}

void OsmStromSpeicher::schreibeStrom(int nr, const QByteArray& rest, QIODevice& ziel)
{
    const auto& stuecke = stuecke_[std::size_t(nr)];
    if (!stuecke.empty()) {
        // Pending writes are flushed before the pieces are read back.
        if (!datei_.flush())
            throw OsmDateiFehler(nichtGeschrieben(datei_.fileName()));
        constexpr qint64 Stueck = 1 << 20;
        std::unique_ptr<char[]> puffer(new char[Stueck]);
        // Pieces go out in the order they were spilled, then the in-memory rest, so the stream's
        // bytes keep their order.
        for (const auto& [von, laenge] : stuecke) {
            for (qint64 i = 0; i < laenge; i += Stueck) {
                const qint64 n = std::min(Stueck, laenge - i);
                if (!datei_.seek(von + i) || datei_.read(puffer.get(), n) != n)
                    throw OsmDateiFehler(nichtGelesen(datei_.fileName()));
                if (ziel.write(puffer.get(), n) != n)
                    throw OsmDateiFehler(nichtGeschrieben(dateiname(ziel)));
            }
        }
        // Restores the position to the end, so the next auslagern appends instead of overwriting a
        // piece.
        if (!datei_.seek(ende_))
            throw OsmDateiFehler(nichtGelesen(datei_.fileName()));
    }
    if (ziel.write(rest) != rest.size())
        throw OsmDateiFehler(nichtGeschrieben(dateiname(ziel)));
}

void OsmStromSpeicher::entfernen()
{
    datei_.remove();
}

} // namespace osm
