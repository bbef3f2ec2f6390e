#pragma once
// Scan lines of filled polygons, without a painter.
#include <QPointF>
#include <QRect>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace platform {

// Aliased odd-even fill of one polygon, as the raster painter fills it: the
// vertices are rounded to 1/64 pixel (halves away from zero); an edge covers
// the rows whose pixel centre lies below its upper end and not below its
// lower end; where it crosses a row centre is carried in 1/65536 pixel from
// row to row by a slope cut to that unit, starting from the exact product
// rounded down; a pixel is filled when its centre lies right of one crossing
// of a pair and not right of the other (odd-even pairs in x order).
// A coordinate in 1/64 pixel, halves away from zero; false where it is not
// finite or too far for the fixed-point form.
inline bool fuellFest(double v, std::int64_t& out)
{
    const double d = v * 64;
    if (!(d > -1.0e9 && d < 1.0e9)) return false;
    out = d >= 0.0 ? std::int64_t(d + 0.5) : std::int64_t(d - 0.5);
    return true;
}

// The edges of a polygon (edge i from vertex i - 1 to vertex i, edge 0 from
// the last) in runs of `Lauflaenge`, each with the least and greatest row of
// its vertices in 1/64 pixel: a fill of a band of rows passes over the runs
// beside it, as it would pass over each of their edges.
struct Kantenlaeufe {
    static constexpr int Lauflaenge = 64;
    struct Lauf {
        std::int64_t oben, unten;
        bool gut; // every vertex has the fixed-point form
    };
    std::vector<Lauf> laeufe;
    void berechne(const QPointF* p, int n)
    {
        laeufe.clear();
        for (int a = 0; a < n; a += Lauflaenge) {
            Lauf l{INT64_MAX, INT64_MIN, true};
            for (int i = a - 1, e = std::min(n, a + Lauflaenge); i < e; ++i) {
                const QPointF& q = p[i < 0 ? n - 1 : i];
                std::int64_t x, y;
                if (!fuellFest(q.x(), x) || !fuellFest(q.y(), y)) {
                    l.gut = false;
                    continue;
                }
                l.oben = std::min(l.oben, y);
                l.unten = std::max(l.unten, y);
            }
            laeufe.push_back(l);
        }
    }
};

class Fuellraster {
public:
    // Calls span(y, x1, x2) (inclusive) for the filled runs within `clip`,
    // of the polygon moved by (dx, dy). False, with nothing done, for
    // coordinates that are not finite or too far for the fixed-point form.
    // `laeufe` (of the polygon unmoved, for dx = dy = 0 only) lets it pass
    // over runs of edges beside the rows of the clip.
    template <class F>
    bool fuelle(const QPointF* p, int n, double dx, double dy, const QRect& clip, F&& span,
                const Kantenlaeufe* laeufe = nullptr)
    {
        if (n < 3 || clip.isEmpty()) return true;
        kanten_.clear();
        const auto fest = fuellFest;
        if (dx != 0 || dy != 0) laeufe = nullptr;
        std::int64_t x0, y0;
        if (!fest(p[n - 1].x() + dx, x0) || !fest(p[n - 1].y() + dy, y0)) return false;
        const int oben = clip.top(), unten = clip.bottom(), links = clip.left(), rechts = clip.right();
        // Crossings right of the clip never count for a pixel in it; those
        // left of it count for every pixel of their row, so an edge wholly
        // left of the clip (as the clipped outline's edges along the left
        // side) only turns its rows' parity. The margins of a pixel keep
        // the carried crossings, which drift by far less, on their side.
        const std::int64_t linksFest = (std::int64_t(links) - 1) * 64, rechtsFest = (std::int64_t(rechts) + 2) * 64;
        if (paritaet_.size() < size_t(unten - oben + 2)) paritaet_.assign(size_t(unten - oben + 2), 0);
        int zeileMin = INT_MAX, zeileMax = INT_MIN;
        for (int i = 0; i < n; ++i) {
            if (laeufe && i % Kantenlaeufe::Lauflaenge == 0) {
                const Kantenlaeufe::Lauf& l = laeufe->laeufe[size_t(i / Kantenlaeufe::Lauflaenge)];
                // every edge of the run ends above the first row or begins below the last
                if (l.gut && (((l.unten - 32) >> 6) < oben || ((l.oben + 32) >> 6) > unten)) {
                    const int letzte = std::min(n, i + Kantenlaeufe::Lauflaenge) - 1;
                    fest(p[letzte].x(), x0);
                    fest(p[letzte].y(), y0);
                    i = letzte;
                    continue;
                }
            }
            std::int64_t x1, y1;
            if (!fest(p[i].x() + dx, x1) || !fest(p[i].y() + dy, y1)) {
                for (int y = zeileMin; y <= zeileMax + 1; ++y) paritaet_[size_t(y - oben)] = 0;
                return false;
            }
            std::int64_t ax = x0, ay = y0, bx = x1, by = y1;
            x0 = x1;
            y0 = y1;
            if (ay > by) {
                std::swap(ax, bx);
                std::swap(ay, by);
            }
            const int erste = int(std::max<std::int64_t>(oben, (ay + 32) >> 6));
            const int letzte = int(std::min<std::int64_t>(unten, (by - 32) >> 6));
            if (erste > letzte) continue;
            if (std::min(ax, bx) > rechtsFest) continue;
            zeileMin = std::min(zeileMin, erste);
            zeileMax = std::max(zeileMax, letzte);
            if (std::max(ax, bx) < linksFest) {
                paritaet_[size_t(erste - oben)] ^= 1;
                paritaet_[size_t(letzte + 1 - oben)] ^= 1;
                continue;
            }
            const std::int64_t aFest = 32768 + (ax << 10);
            Kante k{erste, letzte, aFest, 0};
            if (bx != ax) {
                const double steigung = double(bx - ax) / double(by - ay);
                k.schritt = std::int64_t(steigung * 65536.0);
                const std::int64_t abstand = (std::int64_t(erste) << 16) + 32768 - (ay << 10);
                k.x = aFest + ((k.schritt * abstand) >> 16);
            }
            kanten_.push_back(k);
        }
        if (zeileMin > zeileMax) return true;
        // By first row; the order of edges that start on one row does not
        // matter, the crossings of a row are put in x order below.
        if (kanten_.size() > 64) {
            const size_t zeilen = size_t(zeileMax - zeileMin + 1);
            ab_.assign(zeilen + 1, 0);
            for (const Kante& k : kanten_) ++ab_[size_t(k.erste - zeileMin) + 1];
            for (size_t z = 1; z <= zeilen; ++z) ab_[z] += ab_[z - 1];
            sortiert_.resize(kanten_.size());
            for (const Kante& k : kanten_) sortiert_[ab_[size_t(k.erste - zeileMin)]++] = k;
            kanten_.swap(sortiert_);
        } else {
            std::sort(kanten_.begin(), kanten_.end(), [](const Kante& a, const Kante& b) { return a.erste < b.erste; });
        }
        aktiv_.clear();
        size_t naechste = 0;
        bool linksOffen = false; // parity of the crossings left of the clip
        for (int y = zeileMin; y <= zeileMax; ++y) {
            std::uint8_t& wechsel = paritaet_[size_t(y - oben)];
            linksOffen ^= wechsel != 0;
            wechsel = 0;
            while (naechste < kanten_.size() && kanten_[naechste].erste == y) aktiv_.push_back(kanten_[naechste++]);
            // The crossings of this row in x order (they change order only where edges cross).
            for (size_t i = 1; i < aktiv_.size(); ++i) {
                if (aktiv_[i - 1].x <= aktiv_[i].x) continue; // in place: nothing to move
                const Kante k = aktiv_[i];
                size_t j = i;
                do {
                    aktiv_[j] = aktiv_[j - 1];
                    --j;
                } while (j > 0 && aktiv_[j - 1].x > k.x);
                aktiv_[j] = k;
            }
            // A pixel is filled when an odd number of crossings lie left of its centre.
            bool offen = linksOffen;
            std::int64_t von = links;
            for (const Kante& k : aktiv_) {
                const std::int64_t px = k.x >> 16;
                if (offen) {
                    const std::int64_t a = std::max<std::int64_t>(von, links), b = std::min<std::int64_t>(px - 1, rechts);
                    if (a <= b) span(y, int(a), int(b));
                } else {
                    von = px;
                }
                offen = !offen;
            }
            if (offen) {
                const std::int64_t a = std::max<std::int64_t>(von, links);
                if (a <= rechts) span(y, int(a), rechts);
            }
            // On to the next row; each edge is read and written once (an
            // update in place followed by a copy of the whole edge would
            // read back a value just stored).
            size_t bleibt = 0;
            Kante* const a = aktiv_.data();
            for (size_t i = 0, n = aktiv_.size(); i < n; ++i) {
                Kante k = a[i];
                if (k.letzte == y) continue;
                k.x += k.schritt;
                a[bleibt++] = k;
            }
            aktiv_.resize(bleibt);
        }
        paritaet_[size_t(zeileMax + 1 - oben)] = 0;
        return true;
    }

private:
    struct Kante {
        int erste, letzte;     // rows
        std::int64_t x;        // crossing of the current row, 1/65536 pixel, plus half a pixel
        std::int64_t schritt;  // per row
    };
    std::vector<Kante> kanten_, aktiv_, sortiert_;
    std::vector<std::uint32_t> ab_; // counting sort: where the edges of a row begin
    std::vector<std::uint8_t> paritaet_; // per row of the clip: the parity turns here; all 0 between calls
};

} // namespace platform
