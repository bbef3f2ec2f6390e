/*
 * Locks a cache folder between processes with an exclusive flock on a lock file inside it, and
 * shares that lock within the process: one mutex-guarded table maps each normalized folder to a
 * single descriptor and a holder count. A lock is first tried without waiting; only then, outside
 * the mutex, does a wait hook or a blocking flock run. Wait spans remember a given-up wait, so
 * later locks in the same span do not wait again.
 */
#include "platform/dateisperre.h"
#include "platform/ordner.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMutex>
#include <map>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The locks this process holds: folder -> open lock file and nesting depth.
struct Gehalten {
    // The descriptor that carries the flock; tiefe counts this process's Dateisperre objects on
    // the folder, and the flock is released only when the count drops to zero.
    int fd = -1;
    int tiefe = 0;
};

QMutex& mutex()
{
    static QMutex m;
    return m;
}
std::map<QString, Gehalten>& gehalten()
{
    static std::map<QString, Gehalten> g;
    return g;
}
Dateisperre::Warten& warteHaken()
{
    static Dateisperre::Warten w;
    return w;
}
Dateisperre::Hinweis& hinweisHaken()
{
    static Dateisperre::Hinweis h;
    return h;
}
// The open wait spans and whether a wait was given up in them.
struct Bereiche {
    int tiefe = 0;
    bool aufgegeben = false;
};
Bereiche& bereiche()
{
    static Bereiche b;
    return b;
}

// Different spellings of one folder (relative, or with '.' or '..') give one key and so one table
// entry.
QString schluessel(const QString& ordner)
{
    return mitSchraegstrich(QDir::cleanPath(QDir(ordner).absolutePath()));
}

int oeffne(const QString& ordner)
{
    QDir().mkpath(ordner);
    const QByteArray pfad = QFile::encodeName(ordner + QString::fromLatin1(SperrDateiname));
    int fd;
    // O_NOFOLLOW refuses a symbolic link at the lock file's name; an interrupted open is retried.
    do
        fd = ::open(pfad.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool flockVersuch(int fd, bool blockieren)
{
    int r;
    do
        r = ::flock(fd, LOCK_EX | (blockieren ? 0 : LOCK_NB));
    while (r != 0 && errno == EINTR);
    return r == 0;
}

} // namespace

Dateisperre::Wartebereich::Wartebereich()
{
    QMutexLocker l(&mutex());
    ++bereiche().tiefe;
}

Dateisperre::Wartebereich::~Wartebereich()
{
    QMutexLocker l(&mutex());
    if (--bereiche().tiefe == 0)
        bereiche().aufgegeben = false;
}

void Dateisperre::setzeWarten(Warten w)
{
    QMutexLocker l(&mutex());
    warteHaken() = std::move(w);
}

void Dateisperre::setzeWartehinweis(Hinweis h)
{
    QMutexLocker l(&mutex());
    hinweisHaken() = std::move(h);
}

QString Dateisperre::wartetext(const QString& ordner)
{
    return QString::fromUtf8("Ein anderes Pelagor-Programm schreibt gerade in den Cache\n%1\nBitte warten ...")
        .arg(QDir::toNativeSeparators(ordner));
}

Dateisperre::Dateisperre(const QString& ordner) : ordner_(schluessel(ordner))
{
    gesperrt_ = nimm(true);
}

Dateisperre::Dateisperre(const QString& ordner, NurVersuch) : ordner_(schluessel(ordner))
{
    gesperrt_ = nimm(false);
}

Dateisperre::~Dateisperre() { freigeben(); }

bool Dateisperre::nimm(bool warten)
{
    Warten haken;
    Hinweis hinweis;
    int fd = -1;
    {
        QMutexLocker l(&mutex());
        auto it = gehalten().find(ordner_);
        if (it != gehalten().end()) {
            // A second descriptor on the file would conflict with this process's own flock, so a
            // repeated lock only raises the count.
            ++it->second.tiefe;
            return true;
        }
        fd = oeffne(ordner_);
        if (fd < 0)
            return false;
        if (flockVersuch(fd, false)) {
            gehalten()[ordner_] = {fd, 1};
            return true;
        }
        // The hooks are copied out here and called after the mutex is released, so a long wait
        // does not hold up locks on other folders.
        haken = warteHaken();
        hinweis = hinweisHaken();
        // a wait given up in this span is not offered again
        if (bereiche().aufgegeben)
            warten = false;
    }
    bool ok = false;
    if (warten) {
        if (haken) {
            ok = haken(ordner_, [fd] { return flockVersuch(fd, false); });
        } else {
            if (hinweis)
                hinweis(ordner_);
            ok = flockVersuch(fd, true);
        }
    }
    QMutexLocker l(&mutex());
    if (!ok) {
        // A give-up is noted only when a wait was allowed and a span is open.
        if (warten && bereiche().tiefe > 0)
            bereiche().aufgegeben = true;
        ::close(fd);
        return false;
    }
    // The mutex was free during the wait; if an entry appeared meanwhile, the new descriptor is
    // closed and the existing entry is counted instead, which keeps one descriptor per folder.
    auto it = gehalten().find(ordner_);
    if (it != gehalten().end()) {
        // taken meanwhile by this process on another path of the same folder
        ::close(fd);
        ++it->second.tiefe;
        return true;
    }
    gehalten()[ordner_] = {fd, 1};
    return true;
}

void Dateisperre::freigeben()
{
    if (!gesperrt_)
        return;
    // Cleared first, so a second call does nothing.
    gesperrt_ = false;
    QMutexLocker l(&mutex());
    auto it = gehalten().find(ordner_);
    if (it == gehalten().end())
        return;
    if (--it->second.tiefe > 0)
        return;
    ::flock(it->second.fd, LOCK_UN);
    ::close(it->second.fd);
    gehalten().erase(it);
}

bool sperrdateiOhneHalterEntfernen(const QString& datei)
{
    // one remover at a time, as QLockFile itself removes a stale lock
    QLockFile entfernen(datei + QStringLiteral(".rmlock"));
    // If another remover is already at work, this call gives up at once instead of waiting.
    if (!entfernen.tryLock(0))
        return false;
    const QByteArray pfad = QFile::encodeName(datei);
    int fd;
    do
        fd = ::open(pfad.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct Schliessen {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{fd};
    // A process that holds the file is alive, whatever the file says; so
    // is one that cannot be asked (a file system without flock).
    if (!flockVersuch(fd, false))
        return false;
    struct stat offen {}, benannt {};
    // The name must still refer to the regular file that was opened and locked; a file replaced in
    // between is left alone.
    if (::fstat(fd, &offen) != 0 || !S_ISREG(offen.st_mode) || ::stat(pfad.constData(), &benannt) != 0 ||
        benannt.st_dev != offen.st_dev || benannt.st_ino != offen.st_ino)
        return false;
    // Fresh: the instance that made it may not have taken its flock yet.
    timespec jetzt {};
    ::clock_gettime(CLOCK_REALTIME, &jetzt);
    const long long alter = static_cast<long long>(jetzt.tv_sec) - static_cast<long long>(offen.st_mtim.tv_sec);
    // Both signs count, so a modification time that lies ahead of this clock within the bound also
    // keeps the file.
    if (alter < SperrdateiFrische && alter > -SperrdateiFrische)
        return false;
    qint64 pid = 0;
    QString rechner, programm;
    // A file from which QLockFile can read holder information is kept; only a file without it is
    // unlinked.
    if (QLockFile(datei).getLockInfo(&pid, &rechner, &programm))
        return false;
    return ::unlink(pfad.constData()) == 0;
}

} // namespace platform
