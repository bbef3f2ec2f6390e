#pragma once
// Keeping the OSM cache to one set per source file. The cache remembers which
// source file each set of geometry files came from (the sources file). When a
// source is converted again (it changed, or a tool converts it once more),
// its earlier set is taken out before the new one is written: its geometry
// files and catalogue record go, and its records in the shared attribute and
// highlight files are reclaimed. The record numbers that later sets carry
// (the header's `Satz`, the numbers of the "li " lines, the catalogue's
// `Satz`) are moved down by as many records, so every later set stays valid.
// The shared files and the catalogue without the set are put in place first
// (as one set of files, under the mark OsmUmbauDatei), the set's own files
// go after: a run cut off at any point leaves the cache marked, or a set
// that no catalogue record lists (taken out by the next run's cleaning),
// never records of a set that is gone.
//
// All of this runs while the caller holds the cache's lock.
#include <QByteArray>
#include <QString>

namespace osm {

// The sources file: one line per set, "cache name" TAB "absolute path of the
// source", in the order of conversion.
inline const char* OsmQuellenDatei = "Osmquellen.osx";
// Present while sets are being renumbered; found at the start of a
// conversion it means an earlier renumbering was cut off, and the cache,
// whose record numbers can no longer be trusted, is cleared.
inline const char* OsmUmbauDatei = "Osmumbau.osx";

// Takes out every earlier set of the source `pfad` from the cache in
// `ordner` (which ends with "/"). Returns an empty text, or why the cache
// could not be changed (it is then as it was, or cleared when a renumbering
// was cut off).
QString osmAlteFassungEntfernen(const QString& ordner, const QString& pfad);

// The sources file with the set `cachename` of the source `pfad` noted (for
// a conversion that puts it in place with its set; lines of sets whose
// points file is gone are dropped).
QByteArray osmQuellenMit(const QString& ordner, const QByteArray& cachename, const QString& pfad);

// Clears a cache whose renumbering was cut off (see OsmUmbauDatei). The mark
// goes once the rest is gone on the disk; when the folder cannot be synced
// it stays, and the next run clears the cache again.
void osmUmbauAufraeumen(const QString& ordner);
// What runs that were cut off or failed left in the cache, taken out before
// anything of it is taken as converted (the caller holds the lock): a cache
// whose renumbering was cut off is cleared (osmUmbauAufraeumen); the
// geometry files of every set that is not complete (no points file) or not
// in the catalogue (a set whose points file could not be deleted); and the
// temporary and second names of the cache's files that a killed run left,
// as the program's start removes them in its own folders.
void osmResteEntfernen(const QString& ordner);
// Takes out the files of one set (the points file first: without it the set
// counts as unfinished; the others only once that is on the disk, else they
// stay for the next run's cleaning).
void osmSatzEntfernen(const QString& ordner, const QByteArray& cachename);

// The state of the cache before a conversion, so that a conversion that
// fails after taking out the earlier set of its source can put it back: hard
// links (copies where links cannot be made) of the shared files and the
// sets' files in the folder OsmVorherOrdner of the cache. A run killed
// meanwhile leaves the folder behind; the next run removes it.
inline const char* OsmVorherOrdner = "Osmvorher";
// Keeps the state. False when it cannot be kept (nothing is then changed).
bool osmVorherSichern(const QString& ordner);
// Puts the kept files back in place as one set and removes the folder (a
// place that holds the kept file itself stays as it is). A try that changes
// nothing (a rename or a sync failed, and every file went back to the
// folder) is made once more. False when they could not all be put back: the
// cache then stays without the earlier set (its source is converted again),
// or, when not even that could be had, keeps the renumbering's mark
// (OsmUmbauDatei), so that the next run clears it.
bool osmVorherZurueck(const QString& ordner);
// Removes the folder with what it holds.
void osmVorherVerwerfen(const QString& ordner);

} // namespace osm
