#pragma once
// The small reader of ZIP archives that holds packed elevation tiles: it
// extracts the archive's first entry (stored or deflated) and nothing else.
// Every length and size from the archive is checked before use; a deflated
// entry is inflated only up to a fixed limit, so a small archive can never
// fill the disk.
#include <QByteArray>
#include <QString>

namespace project {

enum class ZipErgebnis {
    Ok,
    NichtLesbar,  // missing, unreadable or truncated archive
    ZuGross,      // the entry is 16 MiB or more packed, or unpacks beyond the limit
    Methode,      // neither stored nor deflated
    Kaputt,       // the deflate stream cannot be inflated
};

// Largest packed size of an entry (16 MiB) and largest unpacked size (64 MiB,
// more than any elevation tile: a one-arc-second SRTM tile has 26 MB).
inline constexpr qint64 ZipMaxGepackt = 16777216;
inline constexpr qint64 ZipMaxEntpackt = 64LL * 1024 * 1024;

// The first entry of an archive held in memory; `maxEntpackt` caps the output.
ZipErgebnis zipErsterEintrag(const QByteArray& archiv, QByteArray& inhalt,
                             qint64 maxEntpackt = ZipMaxEntpackt);

// Writes the first entry of the archive `zip` as the file `ziel` (through a
// temporary name; an existing file is replaced only when the entry was read
// whole). Shows "Die Datei ist zu gross" for an entry that is too large.
// True when the file was written.
bool readzipfile(const QString& zip, const QString& ziel);

} // namespace project
