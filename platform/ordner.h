#pragma once
// The program's folders and file-name rules. Folder variables end with "/".
#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {

struct Ordner {
    QString Projektordner;  // documents + "/Pelagor/", later the current project's folder
    QString Benutzerordner; // documents + "/Pelagor/", never changed after start
    QString Trackordner;    // Benutzerordner + "Tracks/"
    QString Datenordner;    // generic data location + "/Halvorix/Pelagor/"
    QString EncOrdner;      // Datenordner + "Enc_data/"
    QString OsmOrdner;      // Datenordner + "Osm_data/"
    QString Wetterordner;   // Datenordner + "Weather_data/" or the setting
};

// The one set of folders of the running program.
Ordner& ordner();

// Fills the folders from QStandardPaths (documents; home folder when there is
// none) and creates them with all missing parents.
void initOrdner();

// Takes the working files' folder for this process. The first running
// Pelagor keeps Datenordner; a further instance (started with a project
// while another runs) gets a folder of its own below it ("Instanz2/", ...)
// as its Datenordner, so no instance imports into or edits the working files
// of another. The chart and OSM caches go with it (EncOrdner and OsmOrdner
// below the instance's folder): an opening clears and converts only the
// caches of its own instance and never the files another instance draws
// from. The weather folder stays shared. Each folder is held by a lock file
// for the life of the process (a lock left by a process that no longer runs
// is taken over, and so is one whose holder cannot be read that is not fresh
// and that no process holds: sperrdateiOhneHalterEntfernen). Returns the
// instance number, 1 for the first, 0 when no folder could be locked (the
// folders then stay).
int sperreDatenordner();
// The data folder shared by all instances (the parent of the weather
// folder); the same as Datenordner in the first instance.
QString gemeinsamerDatenordner();

// Appends "/" when missing.
QString mitSchraegstrich(const QString& folder);

// Creates `ordner` with every missing parent and checks that this process
// can write into it. False when it cannot be had: `grund` then says why, in
// German (a part of the path is a file, no permission, a read-only or full
// disk).
bool ordnerAnlegen(const QString& ordner, QString* grund = nullptr);
// The message for a cache folder that ordnerAnlegen refused, naming the
// folder and the reason.
QString cacheOrdnerFehler(const QString& ordner, const QString& grund);

// A path read from a project file, list file or record: "\" and "/" both
// separate; a leading "/" makes it absolute, as do the Windows forms "C:\"
// and "\\server" (those simply name files that do not exist here).
QString normalisierePfad(const QString& path);
bool istAbsolut(const QString& path);
// Resolves `path` against `base` unless it is absolute.
QString loesePfad(const QString& base, const QString& path);

// Finds a file whose name matches `name` case-insensitively in `folder`
// (as Windows would); returns the full path or an empty string.
QString findeOhneGross(const QString& folder, const QString& name);

// Extension of a file name in upper case, with the dot (".JPG"); empty when none.
QString endungGross(const QString& path);

// Files the program looks up in the current working folder (Help.txt,
// Filter.csv, Default/...): the working folder first, then the installed
// data folder, then the source tree's data. Returns an empty string when
// nowhere to be found.
QString findeProgrammdatei(const QString& relPath);
QStringList programmdatenOrdner();

// Deletes files matching the wildcard `mask` (case-insensitive) directly in
// `folder`. Only inside Datenordner, EncOrdner or OsmOrdner (absolute and
// ending as they do); links are not followed. Returns the number deleted.
int loescheMitMaske(const QString& folder, const QString& mask);
// True when `folder` is one of the folders where deleting by mask is allowed.
bool loeschenErlaubt(const QString& folder);

// Puts a file written through a temporary name in place: its data on the
// disk first, then its new name, and the folder's entries after the rename,
// so that a power loss leaves the earlier file or the whole new one. False,
// with the temporary file dropped and the earlier file in place, when any of
// its data could not be written (the commit alone misses a write that a
// full disk cut short while the last buffered data were written out, and a
// sync that fails) or its name not be put on the disk (the earlier file,
// kept under a second name "<name>.vorher" meanwhile, is then renamed back).
bool festschreiben(QSaveFile& f);

// Writes `data` to `path` through a temporary file and a rename, so that an
// existing file is never left half-written. False on any failure.
bool schreibeSicher(const QString& path, const QByteArray& data);

// Writes of the program's own files that failed (a full disk, a folder that
// cannot be written). Every writer notes its failures here, so that an
// operation made of many writes (a refresh, an import, a conversion) can
// tell the user once. schreibeSicher notes its own.
void merkeSchreibfehler(const QString& path);
int schreibfehlerZahl();
// The files of the failures noted after the first `zahl` (of the last 100).
QStringList schreibfehlerSeit(int zahl);

// Removes the temporary files ("<name>.XXXXXX") that writes through a
// temporary name leave when the program is killed during them: in
// Datenordner, OsmOrdner, EncOrdner and EncOrdner's cell folders, only files
// of that form that were last written before this process started and that
// no process has open (another instance may be writing one). A cache is
// cleaned under its lock (Dateisperre: the wait goes through its hook);
// when the wait is given up, that cache stays as it is. Returns the number
// removed.
int loescheVerwaisteTemporaere();
// The folders directly in `ordner` (links to folders left out), each with
// its "/" at the end.
QStringList unterordner(const QString& ordner);
// The same in the folders `ordner` (each directly, not below), for a cache
// that a tool names on its command line: only the temporary and second
// names ("<name>.Ab12Cd", "<name>.vorher") of files that `eigene` accepts
// by the name they stand for, so that nothing else in a folder the user
// named is touched. The caller holds the cache's lock.
int loescheVerwaisteTemporaere(const QStringList& ordner, const std::function<bool(const QString& name)>& eigene);

// Every open descriptor of the processes whose descriptors this process may
// look at (its user's; every one for root), as the system names its target:
// `jeder(pid, ziel)` with "/path/of/a/file" or "socket:[4711]"; false from
// it passes over the rest of that process's descriptors.
void offeneDeskriptoren(const std::function<bool(const QString& pid, const QByteArray& ziel)>& jeder);

// Waits until the data of the files `dateien` and the entries of the
// folders `ordner` (the names that renames put in them) are on the disk.
// The syncs run a few at a time on a small pool of threads (this one among
// them), so that the system writes them out together and a journal commits
// them at once: a set of files costs about the time of a few syncs, not the
// sum, and however many files a set holds, the threads and descriptors the
// call takes stay bounded. Returns the file or folder whose sync failed (a
// full disk that the buffered writes did not see yet), empty when all are
// there. A file system that cannot sync a folder counts as done for it.
QString aufDenDatentraeger(const std::vector<QFileDevice*>& dateien, const QStringList& ordner = {});
// The same with further files named by their paths (`dateinamen`), each
// opened only for its own sync, so that a set of many closed files never
// holds all of them open at once. A file that cannot be opened counts as
// failed.
QString aufDenDatentraeger(const std::vector<QFileDevice*>& dateien, const QStringList& dateinamen,
                           const QStringList& ordner);
// Keeps the file `quelle` also under `ziel` (a new name): a second link to
// the same data where the file system has them, elsewhere a copy with the
// same time of last change. False when neither could be made.
bool zweitenNamenGeben(const QString& quelle, const QString& ziel);

} // namespace platform
