#pragma once
// A set of files that belong together (the files of a chart cell's cache,
// the shared files of the OSM cache) put in place as one: afterwards every
// place holds the new file, or every place holds what it held before, or
// the set is marked as mixed so that the next start clears it. A power loss
// leaves the same: the new files are on the disk before any is named, and
// the folders' entries after the renames.
//
// Putting a set in place:
//  1. every file that a new one replaces is first kept under a second name,
//     "<place>.vorher" (a hard link, a copy with the same modification time
//     where the file system has no links); when one cannot be kept, nothing
//     is changed;
//  2. the mark of a set half in place is made, when the caller names one;
//  3. with `letzteMarktGanz` the earlier file of the set's last place (the
//     file whose presence says the set is complete) is taken away;
//  4. the data of every new file (and of the files written in place that
//     belong to the set) go to the disk, and the folder with the mark and
//     the emptied last place: the syncs run together on a few threads and
//     are waited for once;
//  5. the new files are renamed into their places in the order given;
//  6. the folders of the places go to the disk.
// A sync that fails fails the set as a rename does: the set is not in place.
// When a step fails, every file already moved is put back (the kept file
// renamed over it, or the new one removed where there was none; a file
// moved in goes back where it came from), then the folders go to the disk,
// then the last place's file comes back, and only then the mark goes. When a
// step of that fails too, the set is mixed: the mark of step 2 stays and
// the last place stays empty (step 3), and the caller's next start knows it.
// Every rename goes through umbenennen(), and every result is checked. A
// mark that was there before the set began (another set's, left mixed) is
// not the set's own: it stays whatever happens.
//
// A run killed meanwhile leaves the mark (or the missing last file) and
// "<place>.vorher" files; the latter have the form of a temporary name and
// go with the other left-over temporary files at the next start
// (loescheVerwaisteTemporaere).
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFileDevice;

namespace platform {

enum class Einsetzung {
    Ganz,         // every place holds its new file
    Unveraendert, // nothing was put in place: every place holds what it held
    Gemischt,     // a rename failed and so did putting back: the places hold
                  // new and earlier files; the mark stays, the last place is empty
};

class Dateisatz {
public:
    Dateisatz();
    ~Dateisatz(); // new files that were not put in place go
    Dateisatz(const Dateisatz&) = delete;
    Dateisatz& operator=(const Dateisatz&) = delete;

    // A new file for the place `ziel`, open for writing under a temporary
    // name beside it ("<ziel>.XXXXXX"), with the permissions of the file it
    // replaces. nullptr when it cannot be made.
    QFileDevice* neu(const QString& ziel);
    // Writes out and closes a file that neu() gave, once it is complete: its
    // data go to the disk with the set all the same (it is opened again for
    // that alone), and a set of many files does not hold them all open.
    // False when its data could not be written (fehlerdatei() names it).
    bool abschliessen(QFileDevice* datei);
    // A complete file that exists already (in the same file system) is moved
    // to `ziel` as it is. When the set is not put in place it stays where it
    // is, or goes back there (in a file system without hard links it may be
    // lost where an earlier file took its place again).
    void verschiebe(const QString& datei, const QString& ziel);
    // A file that belongs to the set but is written in place (records
    // appended to it): its data go to the disk with the new files. It must
    // stay open until the set is put in place.
    void dazu(QFileDevice& datei);
    // A further folder whose entries go to the disk after the renames (the
    // parent of a folder made for the set).
    void ordnerDazu(const QString& ordner);

    // Writes the new files out and waits until they are on the disk (a few
    // at a time, waited for once). False when one cannot be put there (a
    // full disk); fehlerdatei() names it. einsetzen() does this itself when
    // it was not called.
    bool aufDenDatentraeger();

    // Puts the set in place as described above. `umbauMarke`: a file made
    // before the first rename and removed once every place is new or every
    // place as before, on the disk. `letzteMarktGanz`: the last place's file
    // says the set is complete. Call once.
    Einsetzung einsetzen(const QString& umbauMarke = {}, bool letzteMarktGanz = false);

    // The place of the step that failed, empty when none did.
    const QString& fehlerdatei() const { return fehler_; }

private:
    struct Eintrag;
    // what einsetzen() did so far, for putting back
    struct Zustand {
        QString umbauMarke;
        bool letzteMarktGanz = false;
        bool eigeneMarke = false; // the mark was made by this set
        bool letzteWeg = false;   // the last place's earlier file was taken away
    };
    Einsetzung zurueck(std::size_t bis, const QString& fehler, const Zustand& z);
    bool platzZurueck(Eintrag& e, bool leer);
    QStringList ordnerDerPlaetze() const;
    void sicherungenEntfernen();
    bool sichern(const QStringList& ordner);

    std::vector<std::unique_ptr<Eintrag>> eintraege_;
    std::vector<QFileDevice*> dazu_;
    QStringList ordnerDazu_;
    bool gesichert_ = false;
    QString fehler_;
};

// The rename every set uses: ::rename unless a test puts its own in (one
// that fails at a chosen step); nullptr puts ::rename back.
using Umbenenner = int (*)(const char* alt, const char* neu);
void setzeUmbenenner(Umbenenner u);
// Renames `alt` to `neu` through the rename set above; false on failure.
bool umbenennen(const QString& alt, const QString& neu);

} // namespace platform
