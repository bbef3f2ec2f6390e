#pragma once
// Locks between processes.
//
// A lock on a shared folder between processes: an exclusive flock on the
// folder's lock file "Cache.lock". Every process that writes into or clears
// a chart or OSM cache (the program, the command-line tools converting into
// the same folder) holds it for the whole change, so that no two of them
// write the same cache at once and no one clears a cache another is writing.
//
// Within one process the lock counts: a nested lock on the same folder (an
// import that calls a conversion that locks again) takes no second flock.
// The lock file is never deleted (the deletions by mask leave it).
#include <QString>
#include <functional>

namespace platform {

// The name of the lock file in a locked folder.
inline constexpr const char* SperrDateiname = "Cache.lock";

class Dateisperre {
public:
    // Locks `ordner` (its lock file is created when missing). When another
    // process holds it, the wait goes through the wait hook (see below) or,
    // without one, blocks until the lock is free. `gesperrt()` tells whether
    // the lock was taken (false: the wait was cancelled, or the lock file
    // cannot be opened).
    explicit Dateisperre(const QString& ordner);
    // Only tries: never waits.
    struct NurVersuch {};
    Dateisperre(const QString& ordner, NurVersuch);
    ~Dateisperre();
    Dateisperre(const Dateisperre&) = delete;
    Dateisperre& operator=(const Dateisperre&) = delete;

    bool gesperrt() const { return gesperrt_; }
    void freigeben();

    // How a process waits while another holds the lock. The hook receives
    // the folder and a function that tries the lock once without waiting
    // (true: taken); it calls that function until it returns true (then the
    // hook returns true) or the user gives up (then false). A window program
    // sets one that shows the wait and offers to cancel it; without a hook
    // the wait blocks.
    using Warten = std::function<bool(const QString& ordner, const std::function<bool()>& versuche)>;
    static void setzeWarten(Warten w);
    // Without a wait hook: called once before the wait blocks, with the
    // folder (a command-line tool says on its standard error that it waits
    // and for what).
    using Hinweis = std::function<void(const QString& ordner)>;
    static void setzeWartehinweis(Hinweis h);
    // What a wait for the cache `ordner` tells the user: the program's box
    // and the tools say the same.
    static QString wartetext(const QString& ordner);

    // One step the user takes (the start, opening a project, a folder of
    // files) may lock its caches many times. While a Wartebereich lives
    // (they nest), a wait that the user gave up holds for the rest of it:
    // every later lock only tries, without waiting and without asking again.
    // When the outermost one ends, the next lock waits as before.
    class Wartebereich {
    public:
        Wartebereich();
        ~Wartebereich();
        Wartebereich(const Wartebereich&) = delete;
        Wartebereich& operator=(const Wartebereich&) = delete;
    };

private:
    bool nimm(bool warten);
    QString ordner_;
    bool gesperrt_ = false;
};

// A lock file of QLockFile's kind (the instance lock "Pelagor.lock") whose
// holder QLockFile cannot read: empty, as a power cut right after a start
// leaves it (its holder written but not yet on the disk), or junk. QLockFile
// takes such a file as stale only by its age, and never with a stale time of
// 0. It is left over when it is not fresh (last changed SperrdateiFrische
// seconds ago or longer) and no process holds it: QLockFile holds its file
// under an flock from right after making it, before it writes its holder
// into it, for as long as it holds the lock. Such a file is removed (under
// QLockFile's own "<file>.rmlock", so that no two processes remove at once),
// so that the next tryLock() takes it; any other file stays as it is (a
// holder that can be read is QLockFile's to judge). True when it was removed.
inline constexpr int SperrdateiFrische = 30;
bool sperrdateiOhneHalterEntfernen(const QString& datei);

} // namespace platform
