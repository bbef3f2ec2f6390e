#pragma once
// The conversion of one S-57 cell into the cache streams: record decoding,
// spatial record tables, feature geometry and the area streams.
#include <QByteArray>
#include <QByteArrayList>
#include <QIODevice>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "enc/encattribute.h"
#include "enc/encimport.h"
#include "enc/encsaetze.h"
#include "enc/iso8211.h"
#include "platform/bytecursor.h"

namespace enc {

// Record id -> value for the records of one kind: a plain array for the
// small ids cells number their records with, a hash table for any others.
template <class T>
class Satztabelle {
public:
    void leeren()
    {
        dicht_.clear();
        da_.clear();
        rest_.clear();
        anzahl_ = 0;
    }
    // The value of an id, made (default) when it is not there yet.
    T& operator[](int32_t id)
    {
        if (id < 0 || id >= Grenze) return rest_[id];
        const auto i = std::size_t(id);
        if (i >= dicht_.size()) {
            const std::size_t n = std::max<std::size_t>({i + 1, 2 * dicht_.size(), 1024});
            dicht_.resize(std::min<std::size_t>(n, Grenze));
            da_.resize(dicht_.size());
        }
        if (!da_[i]) {
            da_[i] = 1;
            ++anzahl_;
        }
        return dicht_[i];
    }
    const T* finde(int32_t id) const
    {
        if (id < 0 || id >= Grenze) {
            auto it = rest_.find(id);
            return it == rest_.end() ? nullptr : &it->second;
        }
        const auto i = std::size_t(id);
        return i < dicht_.size() && da_[i] ? &dicht_[i] : nullptr;
    }
    int size() const { return anzahl_ + int(rest_.size()); }

private:
    static constexpr int32_t Grenze = 1 << 18;
    std::vector<T> dicht_;
    std::vector<uint8_t> da_;
    std::unordered_map<int32_t, T> rest_;
    int anzahl_ = 0;
};

// A byte stream of the conversion, kept in blocks that double in size up to
// 256 KB: appending copies a record once (no block is moved when the stream
// grows) and memory is taken as the stream fills, never far ahead of it. Emptying keeps the
// blocks for the next cell.
class Strom {
public:
    Strom() = default;
    Strom(const Strom&) = delete;
    Strom& operator=(const Strom&) = delete;
    ~Strom()
    {
        for (Block& b : bloecke_) std::free(b.p);
    }

    void anhaengen(const char* p, std::size_t n)
    {
        if (n > std::size_t(grenze_ - ende_)) weiter(n);
        if (n) std::memcpy(ende_, p, n);
        ende_ += n;
    }
    void anhaengen(const TEncVektorSatz& v)
    {
        char b[16];
        platform::putI32(b, v.art);
        platform::putI32(b + 4, v.a);
        platform::putI32(b + 8, v.b);
        platform::putI32(b + 12, v.c);
        anhaengen(b, 16);
    }
    void anhaengen(const TEncPunktSatz& p) { anhaengen(p.b.data(), 32); }
    void anhaengen(const QByteArray& b) { anhaengen(b.constData(), std::size_t(b.size())); }
    void anhaengen(const Strom& s)
    {
        for (std::size_t i = 0; i <= s.aktuell_ && i < s.bloecke_.size(); ++i)
            anhaengen(s.bloecke_[i].p, s.belegt(i));
    }

    bool leer() const { return aktuell_ == 0 && ende_ == (bloecke_.empty() ? nullptr : bloecke_[0].p); }
    void leeren()
    {
        aktuell_ = 0;
        ende_ = bloecke_.empty() ? nullptr : bloecke_[0].p;
        grenze_ = bloecke_.empty() ? nullptr : bloecke_[0].p + bloecke_[0].kapazitaet;
    }
    // The bytes as views of the blocks, not copied: valid while the stream
    // lives unchanged.
    void ansichten(QByteArrayList& l) const
    {
        for (std::size_t i = 0; i <= aktuell_ && i < bloecke_.size(); ++i)
            if (belegt(i) > 0) l << QByteArray::fromRawData(bloecke_[i].p, qsizetype(belegt(i)));
    }

private:
    struct Block {
        char* p = nullptr;
        std::size_t kapazitaet = 0, belegt = 0; // belegt: of the blocks before the current one
    };
    std::size_t belegt(std::size_t i) const
    {
        return i == aktuell_ ? std::size_t(ende_ - bloecke_[i].p) : bloecke_[i].belegt;
    }
    void weiter(std::size_t n)
    {
        std::size_t naechster = 0;
        if (!bloecke_.empty()) {
            bloecke_[aktuell_].belegt = std::size_t(ende_ - bloecke_[aktuell_].p);
            naechster = aktuell_ + 1;
        }
        // the next kept block when it is large enough, else a new one there
        if (naechster >= bloecke_.size() || bloecke_[naechster].kapazitaet < n) {
            const std::size_t vorige = naechster ? bloecke_[naechster - 1].kapazitaet : 0;
            const std::size_t k = std::max({n, std::min<std::size_t>(2 * vorige, 256u << 10), std::size_t(4096)});
            Block b;
            b.p = static_cast<char*>(std::malloc(k));
            if (!b.p) throw std::bad_alloc();
            b.kapazitaet = k;
            bloecke_.insert(bloecke_.begin() + std::ptrdiff_t(naechster), b);
        }
        aktuell_ = naechster;
        ende_ = bloecke_[aktuell_].p;
        grenze_ = ende_ + bloecke_[aktuell_].kapazitaet;
    }

    std::vector<Block> bloecke_;
    std::size_t aktuell_ = 0;
    char* ende_ = nullptr;
    char* grenze_ = nullptr;
};

// Raw cell coordinates to 1e-7 degree and raw soundings to 0.0001 m:
// raw x 10,000,000 / COMF and raw x 10,000 / SOMF, in 64-bit arithmetic,
// rounded (halves away from zero) and kept within int32.
int32_t skaliere(int64_t roh, int64_t zaehler, int64_t faktor);

class EncKonverter {
public:
    struct Ergebnis {
        bool gelesen = false;   // the cell was read (maybe only in part)
        bool abgelehnt = false; // refused: nothing may be written
        QStringList meldungen;
    };

    // Cell name (for the coverage label) and purpose flags are set first.
    void beginne(const QString& zellname);
    // Reads the whole cell.
    Ergebnis lese(QIODevice* dev);
    // Closing passes and the file contents in block order: each file as
    // the streams that follow each other in it (written one after the
    // other, never joined in memory). The parts are views of the
    // converter's streams: valid while it lives and until beginne().
    struct Dateien {
        QByteArrayList punkte, punkte3d, linien, flaechen, flaechen1, flaechen2, flaechen3;
    };
    Dateien abschliessen();
    Katalogwerte katalogwerte(const QString& zellname) const;
    // Whether a coverage feature gave the cell its extent.
    bool abgedeckt() const
    {
        return grenzeMinY_ != 2000000000 && grenzeMaxY_ != -2000000000 && grenzeMinX_ != 2000000000 &&
               grenzeMaxX_ != -2000000000;
    }

    bool dreiFlaechen() const { return dreiFlaechen_; }
    bool buchstabenzweck() const { return buchstabenzweck_; }
    Konvertierungsbericht bericht;

    // Hook for the activity step (before each record and spatial pointer).
    void (*aktivitaet)(void*) = nullptr;
    void* aktivitaetKontext = nullptr;

private:
    struct Pkt { int32_t y, x; };
    struct Tief { int32_t y, x, z; };
    struct Bereich { int32_t erster = 0, anzahl = 0; };
    struct Kante { uint64_t anfang = 0, ende = 0; Bereich punkte; };

    static uint64_t schluessel(int rcnm, int32_t rcid) { return (uint64_t(uint32_t(rcnm)) << 32) | uint32_t(rcid); }

    // decoding
    bool vektorsatz(const Iso8211Satz& s);
    bool merkmalsatz(const Iso8211Satz& s);
    bool datensatzkennung(const Iso8211Satz& s, Ergebnis& e);
    bool parameter(const Iso8211Satz& s, Ergebnis& e);
    bool attributfeld(platform::ByteCursor c);
    bool nationalfeld(platform::ByteCursor c);
    void attributAblegen(int code, const QByteArray& wert);

    // geometry
    // Where the factor divides the numerator (the usual COMF 10,000,000
    // and SOMF 10) the scaling is an exact multiplication.
    int32_t lat(int32_t y) const { return latMal_ ? mal(y, latMal_) : skaliere(y, 10000000, comf_); }
    int32_t tiefe(int32_t z) const { return tiefeMal_ ? mal(z, tiefeMal_) : skaliere(z, 10000, somf_); }
    static int32_t mal(int32_t v, int64_t m) { return int32_t(std::clamp<int64_t>(v * m, INT32_MIN, INT32_MAX)); }
    void faktorenMerken()
    {
        latMal_ = comf_ > 0 && 10000000 % comf_ == 0 ? 10000000 / comf_ : 0;
        tiefeMal_ = somf_ > 0 && 10000 % somf_ == 0 ? 10000 / somf_ : 0;
    }
    bool knotenpunkt(uint64_t key, Pkt& p) const;
    void kantenpunkte(int32_t kanteId, std::vector<Pkt>& aus) const;
    void fspt(int klasse, int prim, int grup, int ornt, int usag, int rcnm, int32_t rcid);
    void polygon(int klasse, int grup, int ornt, int usag, int32_t rcid);
    void punkt(int klasse, int prim, int rcnm, int32_t rcid);
    void linie(int klasse, int prim, int grup, int32_t rcid);
    void beschriftung(int klasse, int prim, int32_t rcid);
    void flaechensatz(int key, const TEncVektorSatz& v);
    void flaecheablegen(int key);
    void enclinie(int kat, const TEncVektorSatz& v);
    void encpunktsatz(int kat);
    void flaechenfuegen(Dateien& d);
    void abdeckung();

    // state of the cell
    QByteArray zellname_;
    bool buchstabenzweck_ = false, dreiFlaechen_ = false;
    int64_t comf_ = 10000000, somf_ = 10;
    int64_t latMal_ = 1, tiefeMal_ = 1000;
    int nall_ = 1;
    int32_t grenzeMinY_, grenzeMaxY_, grenzeMinX_, grenzeMaxX_;
    int band_ = 0;

    std::vector<Pkt> pool_;
    std::vector<Tief> tiefenpool_;
    Satztabelle<int32_t> knoten110_, knoten120_;      // node -> pool index (isolated, connected)
    std::unordered_map<uint64_t, Bereich> tiefen_;     // node -> soundings
    Satztabelle<Kante> kanten_;                       // edge id -> nodes and points

    // feature state
    EncAttributSatz at_;
    int flaechenschluessel_ = 0;
    int32_t polygonwert_ = 0;
    bool ersteKante_ = true, mitLoechern_ = false;
    double sumY_ = 0, sumX_ = 0;
    int zaehl_ = 0;
    Pkt zweiter_{0, 0};

    // streams
    std::array<Strom, 3> P_, L_;
    Strom tiefenstrom_, arbeit_;
    QByteArray gruppe_; // the point records of one object
    // areas by key, the records of the objects one after the other
    std::array<Strom, 85> mitLoch_;
    Strom ohne1_, ohne2bis80_, ohne81_, ohne82_, ohne83_, ohne84_;

    std::vector<Pkt> tmp_;
    struct Raumzeiger { int rcnm; int32_t rcid; int ornt, usag; };
    std::vector<Raumzeiger> zeiger_; // the spatial pointers of the feature
};

} // namespace enc
