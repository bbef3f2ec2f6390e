#pragma once
// The OSM converter: turns one .osm or .osmzip file into the cache files in
// OsmOrdner in a single pass (points in three priority blocks, lines and
// areas in 16 draw layers, coastline, attribute texts, highlight geometry,
// catalogue record and category filter).
#include <QString>
#include <array>
#include <cstdint>

namespace osm {

struct OsmKonvertErgebnis {
    bool ok = false;
    QString fehler;          // why it failed (empty when ok)
    QByteArray cachename;    // the name of the source's geometry files (without extension)
    int64_t knoten = 0;      // nodes stored
    int64_t wege = 0;
    int64_t relationen = 0;
    int64_t verworfen = 0;   // nodes and "<nw" positions dropped (coordinates out of range)
    int64_t objekte = 0;     // objects written
    int64_t ringe = 0;       // multipolygon rings built
    int64_t multipolygone = 0;        // multipolygon relations read
    int64_t multipolygoneMitRingen = 0; // ... of which at least one ring was written
    std::array<int64_t, 160> proKategorie{}; // objects per category (as classified)
    // ... of them from nodes [0], ways [1] and relations [2]
    std::array<std::array<int64_t, 160>, 3> proKategorieArt{};
};

// Capacities of the working stores (the cache layout's values; tests use
// smaller ones to exercise the spilling).
struct OsmKapazitaeten {
    int knotenBlock = 524288;
    int refBlock = 262144;
    int wegBlock = 32768;
    int stromBlock = 16384; // bytes of a geometry layer kept before they go to disk
    int64_t zipGrenze = int64_t(256) << 20; // largest inflated .osmzip content (never written to disk)
    qsizetype elementGrenze = qsizetype(64) << 20; // longest element (tag) that is read
};

// Converts `pfad` into the cache in `ordner` (OsmOrdner when empty).
// A source is complete in the cache once its ".osp" file exists; it is
// written last, after the other files of the source.
OsmKonvertErgebnis osmconvert(const QString& pfad, const QString& ordner = {},
                              const OsmKapazitaeten& kap = {});

} // namespace osm
