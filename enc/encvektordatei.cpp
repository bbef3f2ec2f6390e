/*
 * Loads files of 16-byte vector records into memory and groups them by header record, each group
 * holding its range and the bounding box of its points. Other record kinds are listed separately
 * so bisTrenner can find the first separator at or above a threshold. vektordatei keeps loaded
 * files in a most-recently-used list keyed by path and file stamp, bounded by total size.
 */
#include "enc/encvektordatei.h"

#include "enc/encsaetze.h"

#include "platform/dateistempel.h"

#include <QFile>
#include <algorithm>
#include <list>

namespace enc {

Vektordatei::Vektordatei(QByteArray daten) : daten_(std::move(daten))
{
    const qsizetype n = daten_.size() / 16;
    anzahl_ = int32_t(std::min<qsizetype>(n, INT32_MAX));
    daten_.truncate(qsizetype(anzahl_) * 16); // a torn record at the end is left out
    Gruppe* g = nullptr;
    for (int32_t i = 0; i < anzahl_; ++i) {
        const TEncVektorSatz s = TEncVektorSatz::lesen(satz(i));
        // Corner and end records before the first header belong to no group and are skipped.
        if (s.art == EncEckpunkt || s.art == EncEnde) {
            if (!g) continue;
            g->ende = i + 1;
            g->latMin = std::min(g->latMin, s.a);
            g->latMax = std::max(g->latMax, s.a);
            g->lonMin = std::min(g->lonMin, s.b);
            g->lonMax = std::max(g->lonMax, s.b);
            continue;
        }
        // A group counts as skippable only when a header, or the end of the file, directly follows
        // it.
        if (g) g->ueberspringbar = s.art == EncKopf;
        g = nullptr;
        if (s.art != EncKopf) {
            andere_.emplace_back(i, s.art);
            continue;
        }
        gruppen_.push_back(Gruppe{i, i + 1, false, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN});
        g = &gruppen_.back();
    }
    if (g) g->ueberspringbar = true; // the file ends with it
}

int32_t Vektordatei::bisTrenner(int32_t schwelle) const
{
    for (const auto& [i, art] : andere_)
        if (art >= schwelle) return i + 1;
    return anzahl_;
}

namespace {

struct Eintrag {
    QString pfad;
    platform::Dateistempel stempel;
    std::shared_ptr<const Vektordatei> datei;
};

// Enough for the cells of any view; older files are read again when needed.
constexpr qsizetype Hoechstmenge = 256LL * 1024 * 1024;

std::list<Eintrag>& liste()
{
    static std::list<Eintrag> l; // most recently used first
    return l;
}

} // namespace

std::shared_ptr<const Vektordatei> vektordatei(const QString& pfad)
{
    std::list<Eintrag>& l = liste();
    const platform::Dateistempel st = platform::dateistempel(pfad);
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->pfad != pfad) continue;
        // Reused only when the file exists and its stamp is unchanged; otherwise the entry is
        // dropped and the file read again.
        if (st.vorhanden && it->stempel == st) {
            l.splice(l.begin(), l, it);
            return l.front().datei;
        }
        l.erase(it);
        break;
    }
    if (!st.regulaer) return nullptr;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    auto d = std::make_shared<const Vektordatei>(f.readAll());
    // the state seen before reading: a change while reading is seen next time
    l.push_front(Eintrag{pfad, st, d});
    qsizetype summe = 0;
    // Sizes add up from the newest entry, and older ones past the limit are dropped; the newest
    // stays even if it alone exceeds it. Pointers already handed out keep their data.
    for (auto it = l.begin(); it != l.end();) {
        summe += it->datei->groesse();
        if (summe > Hoechstmenge && it != l.begin()) it = l.erase(it);
        else ++it;
    }
    return d;
}

void vektordateienVergessen() { liste().clear(); }

} // namespace enc
