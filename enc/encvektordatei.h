#pragma once
// The vector files of the chart cache (areas, lines, soundings) as the
// redraw reads them: held in memory between redraws, with the box of every
// object group, so that a redraw neither reads the disk again nor looks at
// the vertices of an object that lies outside the view.
//
// A group is a header record and the vertex and end records that follow it
// up to the next header; its box holds every position of those records. A
// group that is followed by anything but a header or the file's end (a
// separator, a garbled record) is never skipped, so skipping a group can
// only leave out records whose effect ends at the next header.
//
// A file is read again when it is replaced (the conversion renames new
// files over the old ones) or its size or times change; the conversion
// forgets every held file as well. Files are kept up to a total size; the
// least recently used go first. GUI thread only.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "mapview/geofenster.h"

namespace enc {

class Vektordatei {
public:
    struct Gruppe {
        int32_t kopf = 0;  // record number of the header
        int32_t ende = 0;  // first record after the group
        bool ueberspringbar = false; // followed by a header or the file's end
        int32_t latMin = 0, latMax = 0, lonMin = 0, lonMax = 0; // empty when latMin > latMax
    };

    explicit Vektordatei(QByteArray daten);

    int32_t anzahl() const { return anzahl_; }
    const char* satz(int32_t i) const { return daten_.constData() + qsizetype(i) * 16; }
    const std::vector<Gruppe>& gruppen() const { return gruppen_; }
    qsizetype groesse() const { return daten_.size(); }
    // The records a pass reads that stops after the first record of a kind
    // `schwelle` or above (a separator, or a garbled record): up to and with
    // that one, else all.
    int32_t bisTrenner(int32_t schwelle) const;

    // Whether the group can be passed over: the view box cannot meet it.
    static bool ausserhalb(const Gruppe& g, const TGeoFenster& f)
    {
        return g.ueberspringbar && (g.latMin > g.latMax || !f.ueberlappt(g.latMin, g.latMax, g.lonMin, g.lonMax));
    }

private:
    QByteArray daten_;
    int32_t anzahl_ = 0;
    std::vector<Gruppe> gruppen_;
    // the records that are neither header, vertex nor end: number and kind
    std::vector<std::pair<int32_t, int32_t>> andere_;
};

// The file at `pfad` (nullptr when it cannot be read).
std::shared_ptr<const Vektordatei> vektordatei(const QString& pfad);

// Drops every held file (for tests and after the cache was deleted).
void vektordateienVergessen();

} // namespace enc
