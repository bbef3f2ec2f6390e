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

void schreibeAn(QFile& f, qint64 pos, const QByteArray& b)
{
    if (!f.seek(pos) || f.write(b) != b.size())
        throw OsmDateiFehler("cannot write " + f.fileName().toStdString());
}

constexpr int CacheBloecke = 2;

} // namespace

// ---------------------------------------------------------------- ids

OsmIdSpeicher::OsmIdSpeicher(int eintragGroesse, int kapazitaet, const QString& datei)
    : groesse_(eintragGroesse), kap_(kapazitaet),
      block_(qsizetype(eintragGroesse) * kapazitaet, char(0xFF))
{
    oeffne(datei_, datei);
}

OsmIdSpeicher::~OsmIdSpeicher() = default;

int64_t OsmIdSpeicher::idAn(const QByteArray& b, int i) const
{
    int64_t id;
    std::memcpy(&id, b.constData() + qsizetype(i) * groesse_, 8);
    return id;
}

void OsmIdSpeicher::leereBlock()
{
    block_.fill(char(0xFF));
    zaehler_ = 0;
    memInfo_ = {};
    memIndex_.clear();
    memIndexGueltig_ = false;
}

void OsmIdSpeicher::schreibeBlock(int nr)
{
    schreibeAn(datei_, qint64(nr) * block_.size(), block_);
}

void OsmIdSpeicher::commit()
{
    memInfo_.dazu(idAn(block_, zaehler_));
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
    std::memcpy(aktuell(), eintrag, std::size_t(groesse_));
    commit();
}

void OsmIdSpeicher::teilblockSichern()
{
    if (gespillt_ > 0 && !teilGeschrieben_) {
        schreibeBlock(gespillt_);
        teilGeschrieben_ = true;
    }
}

bool OsmIdSpeicher::sucheIn(const QByteArray& b, const BlockInfo& info,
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

bool OsmIdSpeicher::finde(int64_t id, QByteArray& eintrag)
{
    int pos = 0;
    if (zaehler_ > 0) {
        if (!memIndexGueltig_) {
            memIndex_.clear();
            memIndexGueltig_ = true;
        }
        if (sucheIn(block_, memInfo_, memIndex_, id, pos)) {
            eintrag = block_.mid(qsizetype(pos) * groesse_, groesse_);
            return true;
        }
    }
    for (int nr = 0; nr < gespillt_; ++nr) {
        const BlockInfo& info = verzeichnis_[std::size_t(nr)];
        if (id < info.min || id > info.max)
            continue;
        auto it = std::find_if(cache_.begin(), cache_.end(), [nr](const Geladen& g) { return g.nr == nr; });
        if (it == cache_.end()) {
            if (int(cache_.size()) >= CacheBloecke)
                cache_.pop_back();
            Geladen g;
            g.nr = nr;
            if (!datei_.seek(qint64(nr) * block_.size()))
                throw OsmDateiFehler("cannot read " + datei_.fileName().toStdString());
            g.daten = datei_.read(block_.size());
            if (g.daten.size() != block_.size())
                throw OsmDateiFehler("cannot read " + datei_.fileName().toStdString());
            cache_.push_front(std::move(g));
            it = cache_.begin();
        } else if (it != cache_.begin()) {
            cache_.splice(cache_.begin(), cache_, it);
            it = cache_.begin();
        }
        if (sucheIn(it->daten, info, it->index, id, pos)) {
            eintrag = it->daten.mid(qsizetype(pos) * groesse_, groesse_);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- refs

OsmRefSpeicher::OsmRefSpeicher(int kapazitaet, const QString& datei)
    : kap_(kapazitaet), block_(qsizetype(kapazitaet) * 8, char(0xFF))
{
    oeffne(datei_, datei);
}

OsmRefSpeicher::~OsmRefSpeicher() = default;

void OsmRefSpeicher::schreibeBlock(int nr)
{
    schreibeAn(datei_, qint64(nr) * block_.size(), block_);
}

void OsmRefSpeicher::anhaengen(int64_t id)
{
    std::memcpy(block_.data() + qsizetype(zaehler_) * 8, &id, 8);
    if (++zaehler_ == kap_) {
        schreibeBlock(gespillt_);
        ++gespillt_;
        teilGeschrieben_ = false;
        block_.fill('\0');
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
    int64_t i = von;
    while (i <= bis) {
        const int64_t nr = i / kap_;
        const int64_t pos = i % kap_;
        const int64_t n = std::min<int64_t>(bis - i + 1, kap_ - pos);
        char* ziel = reinterpret_cast<char*>(ids.data() + (i - von));
        if (nr == gespillt_) {
            std::memcpy(ziel, block_.constData() + pos * 8, std::size_t(n * 8));
        } else {
            if (!datei_.seek(nr * block_.size() + pos * 8)
                || datei_.read(ziel, n * 8) != n * 8)
                throw OsmDateiFehler("cannot read " + datei_.fileName().toStdString());
        }
        i += n;
    }
    return true;
}

} // namespace osm
