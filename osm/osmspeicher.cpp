#include "osm/osmspeicher.h"

#include <algorithm>
#include <cstring>

namespace osm {

namespace {

void oeffne(QFile& f, const QString& pfad)
{
    f.setFileName(pfad);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw OsmDateiFehler("cannot create " + pfad.toStdString());
}

constexpr int CacheBloecke = 2;

} // namespace

// ---------------------------------------------------------------- ids

OsmIdSpeicher::OsmIdSpeicher(int eintragGroesse, int kapazitaet, const QString& datei)
    : groesse_(eintragGroesse), kap_(kapazitaet), blockBytes_(qsizetype(eintragGroesse) * kapazitaet),
      block_(new char[std::size_t(blockBytes_)])
{
    oeffne(datei_, datei);
}

OsmIdSpeicher::~OsmIdSpeicher() = default;

int64_t OsmIdSpeicher::idAn(const char* b, int i) const
{
    int64_t id;
    std::memcpy(&id, b + qsizetype(i) * groesse_, 8);
    return id;
}

void OsmIdSpeicher::leereBlock()
{
    zaehler_ = 0;
    vorbereitet_ = 0;
    memInfo_ = {};
    memIndex_.clear();
    memIndexGueltig_ = false;
}

void OsmIdSpeicher::schreibeBlock(int nr)
{
    if (vorbereitet_ < kap_) {
        std::memset(block_.get() + qsizetype(vorbereitet_) * groesse_, 0xFF,
                    std::size_t(qsizetype(kap_ - vorbereitet_) * groesse_));
        vorbereitet_ = kap_;
    }
    if (!datei_.seek(qint64(nr) * blockBytes_) || datei_.write(block_.get(), blockBytes_) != blockBytes_)
        throw OsmDateiFehler("cannot write " + datei_.fileName().toStdString());
}

void OsmIdSpeicher::commit()
{
    bereit();
    memInfo_.dazu(idAn(block_.get(), zaehler_));
    ++zaehler_;
    memIndexGueltig_ = false;
    if (zaehler_ == kap_) {
        schreibeBlock(gespillt_);
        verzeichnis_.push_back(memInfo_);
        ++gespillt_;
        teilGeschrieben_ = false;
        leereBlock();
    }
}

void OsmIdSpeicher::anhaengen(const char* eintrag)
{
    std::memcpy(block_.get() + qsizetype(zaehler_) * groesse_, eintrag, std::size_t(groesse_));
    if (zaehler_ >= vorbereitet_)
        vorbereitet_ = zaehler_ + 1;
    commit();
}

void OsmIdSpeicher::teilblockSichern()
{
    if (gespillt_ > 0 && !teilGeschrieben_) {
        schreibeBlock(gespillt_);
        teilGeschrieben_ = true;
    }
}

bool OsmIdSpeicher::sucheIn(const char* b, const BlockInfo& info,
                            std::vector<std::pair<int64_t, int>>& index, int64_t id, int& pos)
{
    if (id < info.min || id > info.max || info.anzahl == 0)
        return false;
    if (info.sortiert) {
        int lo = 0, hi = info.anzahl - 1;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            const int64_t v = idAn(b, mid);
            if (v == id) {
                pos = mid;
                return true;
            }
            if (v < id)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        return false;
    }
    if (index.empty()) {
        index.reserve(std::size_t(info.anzahl));
        for (int i = 0; i < info.anzahl; ++i)
            index.emplace_back(idAn(b, i), i);
        // stable: the first of equal ids is found, as a scan would find it
        std::stable_sort(index.begin(), index.end(),
                         [](const auto& a, const auto& c) { return a.first < c.first; });
    }
    auto it = std::lower_bound(index.begin(), index.end(), id,
                               [](const auto& a, int64_t v) { return a.first < v; });
    if (it == index.end() || it->first != id)
        return false;
    pos = it->second;
    return true;
}

const char* OsmIdSpeicher::finde(int64_t id)
{
    int pos = 0;
    if (zaehler_ > 0) {
        if (!memIndexGueltig_) {
            memIndex_.clear();
            memIndexGueltig_ = true;
        }
        if (sucheIn(block_.get(), memInfo_, memIndex_, id, pos))
            return block_.get() + qsizetype(pos) * groesse_;
    }
    for (int nr = 0; nr < gespillt_; ++nr) {
        const BlockInfo& info = verzeichnis_[std::size_t(nr)];
        if (id < info.min || id > info.max)
            continue;
        auto it = std::find_if(cache_.begin(), cache_.end(), [nr](const Geladen& g) { return g.nr == nr; });
        if (it == cache_.end()) {
            Geladen g;
            if (int(cache_.size()) >= CacheBloecke) {
                g.daten = std::move(cache_.back().daten); // the block memory is used again
                cache_.pop_back();
            } else {
                g.daten.reset(new char[std::size_t(blockBytes_)]);
            }
            g.nr = nr;
            if (!datei_.seek(qint64(nr) * blockBytes_) || datei_.read(g.daten.get(), blockBytes_) != blockBytes_)
                throw OsmDateiFehler("cannot read " + datei_.fileName().toStdString());
            cache_.push_front(std::move(g));
            it = cache_.begin();
        } else if (it != cache_.begin()) {
            cache_.splice(cache_.begin(), cache_, it);
            it = cache_.begin();
        }
        if (sucheIn(it->daten.get(), info, it->index, id, pos))
            return it->daten.get() + qsizetype(pos) * groesse_;
    }
    return nullptr;
}

// ---------------------------------------------------------------- refs

OsmRefSpeicher::OsmRefSpeicher(int kapazitaet, const QString& datei)
    : kap_(kapazitaet), block_(new char[std::size_t(kapazitaet) * 8])
{
    oeffne(datei_, datei);
}

OsmRefSpeicher::~OsmRefSpeicher() = default;

void OsmRefSpeicher::schreibeBlock(int nr)
{
    // blocks are written full, or (once a block was spilled) partly filled
    // with zeros after the last reference
    const qsizetype bytes = qsizetype(kap_) * 8;
    std::memset(block_.get() + qsizetype(zaehler_) * 8, 0, std::size_t(bytes - qsizetype(zaehler_) * 8));
    if (!datei_.seek(qint64(nr) * bytes) || datei_.write(block_.get(), bytes) != bytes)
        throw OsmDateiFehler("cannot write " + datei_.fileName().toStdString());
}

void OsmRefSpeicher::anhaengen(int64_t id)
{
    std::memcpy(block_.get() + qsizetype(zaehler_) * 8, &id, 8);
    if (++zaehler_ == kap_) {
        schreibeBlock(gespillt_);
        ++gespillt_;
        teilGeschrieben_ = false;
        zaehler_ = 0;
    }
}

void OsmRefSpeicher::teilblockSichern()
{
    if (gespillt_ > 0 && !teilGeschrieben_) {
        schreibeBlock(gespillt_);
        teilGeschrieben_ = true;
    }
}

bool OsmRefSpeicher::bereich(int64_t von, int64_t bis, std::vector<int64_t>& ids)
{
    ids.clear();
    if (von < 0 || bis < von || bis >= anzahl())
        return false;
    ids.resize(std::size_t(bis - von + 1));
    const qsizetype bytes = qsizetype(kap_) * 8;
    int64_t i = von;
    while (i <= bis) {
        const int64_t nr = i / kap_;
        const int64_t pos = i % kap_;
        const int64_t n = std::min<int64_t>(bis - i + 1, kap_ - pos);
        char* ziel = reinterpret_cast<char*>(ids.data() + (i - von));
        if (nr == gespillt_) {
            std::memcpy(ziel, block_.get() + pos * 8, std::size_t(n * 8));
        } else {
            if (!datei_.seek(nr * bytes + pos * 8) || datei_.read(ziel, n * 8) != n * 8)
                throw OsmDateiFehler("cannot read " + datei_.fileName().toStdString());
        }
        i += n;
    }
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
    if (puffer.isEmpty())
        return;
    if (datei_.write(puffer) != puffer.size())
        throw OsmDateiFehler("cannot write " + datei_.fileName().toStdString());
    stuecke_[std::size_t(nr)].emplace_back(ende_, puffer.size());
    ende_ += puffer.size();
    puffer.resize(0);
}

void OsmStromSpeicher::schreibeStrom(int nr, const QByteArray& rest, QIODevice& ziel)
{
    const auto& stuecke = stuecke_[std::size_t(nr)];
    if (!stuecke.empty()) {
        if (!datei_.flush())
            throw OsmDateiFehler("cannot write " + datei_.fileName().toStdString());
        constexpr qint64 Stueck = 1 << 20;
        std::unique_ptr<char[]> puffer(new char[Stueck]);
        for (const auto& [von, laenge] : stuecke) {
            for (qint64 i = 0; i < laenge; i += Stueck) {
                const qint64 n = std::min(Stueck, laenge - i);
                if (!datei_.seek(von + i) || datei_.read(puffer.get(), n) != n)
                    throw OsmDateiFehler("cannot read " + datei_.fileName().toStdString());
                if (ziel.write(puffer.get(), n) != n)
                    throw OsmDateiFehler("cannot write the geometry files");
            }
        }
        if (!datei_.seek(ende_))
            throw OsmDateiFehler("cannot read " + datei_.fileName().toStdString());
    }
    if (ziel.write(rest) != rest.size())
        throw OsmDateiFehler("cannot write the geometry files");
}

void OsmStromSpeicher::entfernen()
{
    datei_.remove();
}

} // namespace osm
