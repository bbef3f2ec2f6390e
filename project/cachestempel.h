#pragma once
// Whether opening a project may keep the chart or OSM cache as it is
// instead of clearing it and converting every source again: the cache holds
// exactly what the last opening of the same project left in it, and neither
// the sources nor the program have changed since.
//
// The stamp of a cache names the program file, every source the project
// imports into that cache (path, identity on the file system, size and
// times; for a folder or a cell list the files beside it as well) in the
// project's order, and every file of the cache folder with its identity,
// size and times. Any conversion, deletion or clearing by this or another
// process changes the last part; a changed source the second. The stamp is
// kept in the cache folder itself, so clearing the cache also drops it.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace project {

struct Cachequelle {
    QString pfad;
    bool mitOrdner = false; // a folder import or a cell list: the folder's files count too
};

// The stamp of the cache in `ordner` for the sources `quellen`.
// `stempeldatei` (a file name in `ordner`) and the lock file are not listed.
QByteArray cachestempel(const QString& ordner, const QString& stempeldatei, const QList<Cachequelle>& quellen);

// True when `ordner` + `stempeldatei` holds `stempel`, followed by the note
// kept with it (returned in `notiz`).
bool stempelPasst(const QString& ordner, const QString& stempeldatei, const QByteArray& stempel,
                  QByteArray* notiz = nullptr);
// Keeps `stempel` and a note in `ordner` + `stempeldatei`; an empty stamp
// removes the file.
void stempelSchreiben(const QString& ordner, const QString& stempeldatei, const QByteArray& stempel,
                      const QByteArray& notiz = {});

} // namespace project
