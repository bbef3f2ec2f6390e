/* Preloaded (LD_PRELOAD) into a tool that a test starts: writes down, in the
 * order they happen, the syncs of files and folders and the calls that give
 * a file its name, to the file named by PELAGOR_SICHERUNGSLOG:
 *   "sync" TAB file TAB path          fsync() or fdatasync() of a file or folder
 *   "name" TAB file TAB old TAB new   rename(), renameat(), renameat2(), linkat()
 *   "name" TAB "-" TAB "-" TAB new    mkdir(), mkdirat() (a new folder's name)
 *   "gone" TAB path                   unlink(), unlinkat() that succeeded
 * "file" is "device:inode", the same under every name of the file. A path
 * is the one /proc/self/fd shows for a descriptor (a file made with
 * O_TMPFILE shows "/folder/#inode (deleted)"), else as given, made absolute.
 * The calls themselves are passed on unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static void schreibe(const char* zeile)
{
    const char* log = getenv("PELAGOR_SICHERUNGSLOG");
    if (!log || !*log)
        return;
    const int fehler = errno;
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        /* one write per line: lines of several threads never mix */
        const ssize_t n = write(fd, zeile, strlen(zeile));
        (void)n;
        close(fd);
    }
    errno = fehler;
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

static void gesichert(int fd)
{
    char pfad[PATH_MAX], k[64] = "-", zeile[PATH_MAX + 96];
    struct stat st;
    if (fstat(fd, &st) == 0)
        kennung(&st, k, sizeof k);
    vonDeskriptor(fd, pfad, sizeof pfad);
    snprintf(zeile, sizeof zeile, "sync\t%s\t%s\n", k, pfad);
    schreibe(zeile);
}

static void name(int altfd, const char* alt, int neufd, const char* neu)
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
    schreibe(zeile);
}

/* the call of the C library that this one stands for */
#define ECHT(fn)                                                                                                  \
    static __typeof__(fn)* echt;                                                                                  \
    if (!echt)                                                                                                    \
    echt = (__typeof__(fn)*)dlsym(RTLD_NEXT, #fn)

int fsync(int fd)
{
    ECHT(fsync);
    const int r = echt(fd);
    if (r == 0)
        gesichert(fd);
    return r;
}

int fdatasync(int fd)
{
    ECHT(fdatasync);
    const int r = echt(fd);
    if (r == 0)
        gesichert(fd);
    return r;
}

int rename(const char* alt, const char* neu)
{
    ECHT(rename);
    name(AT_FDCWD, alt, AT_FDCWD, neu);
    return echt(alt, neu);
}

int renameat(int altfd, const char* alt, int neufd, const char* neu)
{
    ECHT(renameat);
    name(altfd, alt, neufd, neu);
    return echt(altfd, alt, neufd, neu);
}

int renameat2(int altfd, const char* alt, int neufd, const char* neu, unsigned int flags)
{
    ECHT(renameat2);
    name(altfd, alt, neufd, neu);
    return echt(altfd, alt, neufd, neu, flags);
}

int linkat(int altfd, const char* alt, int neufd, const char* neu, int flags)
{
    ECHT(linkat);
    name(altfd, alt, neufd, neu);
    return echt(altfd, alt, neufd, neu, flags);
}

int mkdir(const char* pfad, mode_t modus)
{
    ECHT(mkdir);
    const int r = echt(pfad, modus);
    if (r == 0)
        name(AT_FDCWD, NULL, AT_FDCWD, pfad);
    return r;
}

int mkdirat(int fd, const char* pfad, mode_t modus)
{
    ECHT(mkdirat);
    const int r = echt(fd, pfad, modus);
    if (r == 0)
        name(AT_FDCWD, NULL, fd, pfad);
    return r;
}

static void weg(int fd, const char* pfad)
{
    char p[PATH_MAX], zeile[PATH_MAX + 16];
    absolut(fd, pfad, p, sizeof p);
    snprintf(zeile, sizeof zeile, "gone\t%s\n", p);
    schreibe(zeile);
}

int unlink(const char* pfad)
{
    ECHT(unlink);
    const int r = echt(pfad);
    if (r == 0)
        weg(AT_FDCWD, pfad);
    return r;
}

int unlinkat(int fd, const char* pfad, int flags)
{
    ECHT(unlinkat);
    const int r = echt(fd, pfad, flags);
    if (r == 0)
        weg(fd, pfad);
    return r;
}
