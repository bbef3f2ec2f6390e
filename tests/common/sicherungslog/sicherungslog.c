/* Preloaded (LD_PRELOAD) into a tool that a test starts: writes down, in the
 * order they happen, the syncs of files and folders and the calls that give
 * a file its name, to the file named by PELAGOR_SICHERUNGSLOG:
 *   "sync" TAB file TAB path          fsync() or fdatasync() of a file or folder
 *   "name" TAB file TAB old TAB new   rename(), renameat(), renameat2(), linkat()
 *   "name" TAB "-" TAB "-" TAB new    mkdir(), mkdirat() (a new folder's name)
 *   "gone" TAB path                   unlink(), unlinkat(), rmdir() that succeeded
 *   "fail" TAB file TAB path          a sync failed as asked (below)
 * "file" is "device:inode", the same under every name of the file. A path
 * is the one /proc/self/fd shows for a descriptor (a file made with
 * O_TMPFILE shows "/folder/#inode (deleted)"), else as given, made absolute.
 * The calls themselves are passed on unchanged, but for two faults a test
 * may ask for:
 *   PELAGOR_SYNCFEHLER ("3" or "2,5"): the calls of fsync() and fdatasync()
 *     with those numbers (counted together from 1, in the order they begin)
 *     fail with EIO and sync nothing, as a fault injected by strace
 *     (-e inject=fsync:error=EIO) does;
 *   PELAGOR_ABBRUCH ("12"): the process kills itself (SIGKILL) right after
 *     the call whose line is the 12th that it writes down (counted whether
 *     or not a log is written): a run cut off at a chosen point. */
#define _GNU_SOURCE
#include "../nummernliste.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int zeilen, syncs;

/* writes a line down; returns its number (from 1) */
static int schreibe(const char* zeile)
{
    const int fehler = errno;
    const char* log = getenv("PELAGOR_SICHERUNGSLOG");
    if (log && *log) {
        const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            /* one write per line: lines of several threads never mix */
            const ssize_t n = write(fd, zeile, strlen(zeile));
            (void)n;
            close(fd);
        }
    }
    errno = fehler;
    return __atomic_add_fetch(&zeilen, 1, __ATOMIC_SEQ_CST);
}

/* after the call of the line `nr` */
static void abbruch(int nr)
{
    if (nummerGenannt("PELAGOR_ABBRUCH", nr))
        kill(getpid(), SIGKILL);
}

static void vonDeskriptor(int fd, char* pfad, size_t groesse)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, pfad, groesse - 1);
    pfad[n > 0 ? n : 0] = 0;
}

static void absolut(int dirfd, const char* name, char* pfad, size_t groesse)
{
    if (strncmp(name, "/proc/self/fd/", 14) == 0) {
        vonDeskriptor(atoi(name + 14), pfad, groesse);
        return;
    }
    char basis[PATH_MAX] = "";
    if (name[0] != '/') {
        if (dirfd == AT_FDCWD) {
            if (!getcwd(basis, sizeof basis))
                basis[0] = 0;
        } else {
            vonDeskriptor(dirfd, basis, sizeof basis);
        }
    }
    snprintf(pfad, groesse, "%s%s%s", basis, basis[0] ? "/" : "", name);
}

static void kennung(const struct stat* st, char* k, size_t groesse)
{
    snprintf(k, groesse, "%llu:%llu", (unsigned long long)st->st_dev, (unsigned long long)st->st_ino);
}

static int gesichert(int fd, const char* was)
{
    char pfad[PATH_MAX], k[64] = "-", zeile[PATH_MAX + 96];
    struct stat st;
    if (fstat(fd, &st) == 0)
        kennung(&st, k, sizeof k);
    vonDeskriptor(fd, pfad, sizeof pfad);
    snprintf(zeile, sizeof zeile, "%s\t%s\t%s\n", was, k, pfad);
    return schreibe(zeile);
}

/* true when this sync is one that is to fail (and says so) */
static int syncFaellt(int fd)
{
    if (!nummerGenannt("PELAGOR_SYNCFEHLER", __atomic_add_fetch(&syncs, 1, __ATOMIC_SEQ_CST)))
        return 0;
    abbruch(gesichert(fd, "fail"));
    errno = EIO;
    return 1;
}

static int name(int altfd, const char* alt, int neufd, const char* neu)
{
    char a[PATH_MAX] = "-", n[PATH_MAX], k[64] = "-", zeile[2 * PATH_MAX + 96];
    struct stat st;
    if (alt) {
        absolut(altfd, alt, a, sizeof a);
        if (strncmp(alt, "/proc/self/fd/", 14) == 0 ? fstat(atoi(alt + 14), &st) == 0 : stat(a, &st) == 0)
            kennung(&st, k, sizeof k);
    }
    absolut(neufd, neu, n, sizeof n);
    snprintf(zeile, sizeof zeile, "name\t%s\t%s\t%s\n", k, a, n);
    return schreibe(zeile);
}

/* the call of the C library that this one stands for */
#define ECHT(fn)                                                                                                  \
    static __typeof__(fn)* echt;                                                                                  \
    if (!echt)                                                                                                    \
    echt = (__typeof__(fn)*)dlsym(RTLD_NEXT, #fn)

/* a sync through the C library's `echt`: failed when it is to fail,
 * written down when it succeeds */
static int sichere(int fd, int (*echt)(int))
{
    if (syncFaellt(fd))
        return -1;
    const int r = echt(fd);
    if (r == 0)
        abbruch(gesichert(fd, "sync"));
    return r;
}

int fsync(int fd)
{
    ECHT(fsync);
    return sichere(fd, echt);
}

int fdatasync(int fd)
{
    ECHT(fdatasync);
    return sichere(fd, echt);
}

int rename(const char* alt, const char* neu)
{
    ECHT(rename);
    const int nr = name(AT_FDCWD, alt, AT_FDCWD, neu);
    const int r = echt(alt, neu);
    abbruch(nr);
    return r;
}

int renameat(int altfd, const char* alt, int neufd, const char* neu)
{
    ECHT(renameat);
    const int nr = name(altfd, alt, neufd, neu);
    const int r = echt(altfd, alt, neufd, neu);
    abbruch(nr);
    return r;
}

int renameat2(int altfd, const char* alt, int neufd, const char* neu, unsigned int flags)
{
    ECHT(renameat2);
    const int nr = name(altfd, alt, neufd, neu);
    const int r = echt(altfd, alt, neufd, neu, flags);
    abbruch(nr);
    return r;
}

int linkat(int altfd, const char* alt, int neufd, const char* neu, int flags)
{
    ECHT(linkat);
    const int nr = name(altfd, alt, neufd, neu);
    const int r = echt(altfd, alt, neufd, neu, flags);
    abbruch(nr);
    return r;
}

int mkdir(const char* pfad, mode_t modus)
{
    ECHT(mkdir);
    const int r = echt(pfad, modus);
    if (r == 0)
        abbruch(name(AT_FDCWD, NULL, AT_FDCWD, pfad));
    return r;
}

int mkdirat(int fd, const char* pfad, mode_t modus)
{
    ECHT(mkdirat);
    const int r = echt(fd, pfad, modus);
    if (r == 0)
        abbruch(name(AT_FDCWD, NULL, fd, pfad));
    return r;
}

static int weg(int fd, const char* pfad)
{
    char p[PATH_MAX], zeile[PATH_MAX + 16];
    absolut(fd, pfad, p, sizeof p);
    snprintf(zeile, sizeof zeile, "gone\t%s\n", p);
    return schreibe(zeile);
}

int unlink(const char* pfad)
{
    ECHT(unlink);
    const int r = echt(pfad);
    if (r == 0)
        abbruch(weg(AT_FDCWD, pfad));
    return r;
}

int unlinkat(int fd, const char* pfad, int flags)
{
    ECHT(unlinkat);
    const int r = echt(fd, pfad, flags);
    if (r == 0)
        abbruch(weg(fd, pfad));
    return r;
}

int rmdir(const char* pfad)
{
    ECHT(rmdir);
    const int r = echt(pfad);
    if (r == 0)
        abbruch(weg(AT_FDCWD, pfad));
    return r;
}
