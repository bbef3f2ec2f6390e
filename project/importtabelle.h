#pragma once
// The importers of the project's data lines, one per kind of source. The
// project's own (pictures, videos, KML, elevation tiles) stand in the table
// from the start; the chart and OSM kernels put their cache loaders in when
// they are registered (they sit on floors above the project and include it).
// Tests put recorders in, and put the table back afterwards.
//
// An importer returns false when its line is to be dropped from the project
// (a picture that could not be placed); one may change the path it was given
// (a video), the line then names the new path.
#include <QString>
#include <functional>

namespace project {

enum class Quellart {
    Osm,        // one OSM file into the OSM cache
    OsmAlle,    // every OSM file of its folder
    Enc,        // one chart cell or catalogue into the chart cache
    EncAlle,    // every chart cell of its folder
    EncListe,   // a cell list (.039/.040)
    Bild,       // a picture with a world file, or a photo
    Bildordner, // every picture of its folder
    Video,
    Kml,
    Hgt,        // an elevation tile
    Hgtordner,  // every elevation tile of its folder
};

using Importer = std::function<bool(QString& pfad)>;

// Puts `f` in the place of the kind's importer.
void registriereImporter(Quellart art, Importer f);
// Runs the kind's importer on `pfad` (which it may change).
bool importiere(Quellart art, QString& pfad);
// The same for a path that stays as it is.
bool importiereDatei(Quellart art, QString pfad);
// The project's own importers again, nothing for the chart and OSM (tests).
void importerZuruecksetzen();

} // namespace project
