/* Preloaded (LD_PRELOAD) into a program that a test starts: a kill that
 * comes while the program writes, at the moment the system's buffered write
 * moves on from one page of the file to the next. The system checks for a
 * deadly signal between the pages of a write; when one is there, the write
 * ends after the pages done so far, and what stood in the file after them
 * (or its end) stays.
 *
 * The calls of write() and pwrite() into a file whose path contains the text
 * in PELAGOR_SCHREIBSCHNITT and that reach over a page boundary of the file
 * (a multiple of 4096) are counted from 1; the one whose number stands in
 * PELAGOR_SCHREIBSCHNITT_NR (1 when unset) writes up to that boundary only,
 * and the process is then killed (SIGKILL). Every other call goes through. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { Seite = 4096 };

static int zaehler;

/* The offset at which a write through `fd` at `pos` (-1: the file's own
 * position) begins; -1 when it cannot be told. */
static off_t beginn(int fd, off_t pos)
{
    if (pos >= 0)
        return pos;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_APPEND)) {
        struct stat st;
        return fstat(fd, &st) == 0 ? st.st_size : -1;
    }
    return lseek(fd, 0, SEEK_CUR);
}

/* The number of bytes this call may write: all of `n`, or up to the page
 * boundary when it is the call to be cut (*schnitt set then). */
static size_t erlaubt(int fd, off_t pos, size_t n, int* schnitt)
{
    *schnitt = 0;
    const char* muster = getenv("PELAGOR_SCHREIBSCHNITT");
    if (!muster || !*muster || n == 0)
        return n;
    char link[64], pfad[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t l = readlink(link, pfad, sizeof pfad - 1);
    if (l <= 0)
        return n;
    pfad[l] = 0;
    if (!strstr(pfad, muster))
        return n;
    const off_t a = beginn(fd, pos);
    if (a < 0)
        return n;
    const off_t grenze = (a / Seite + 1) * Seite;
    if ((off_t)(a + n) <= grenze)
        return n;
    const char* nr = getenv("PELAGOR_SCHREIBSCHNITT_NR");
    const int gewollt = nr && *nr ? atoi(nr) : 1;
    if (__atomic_add_fetch(&zaehler, 1, __ATOMIC_SEQ_CST) != gewollt)
        return n;
    *schnitt = 1;
    return (size_t)(grenze - a);
}

ssize_t write(int fd, const void* puffer, size_t n)
{
    int schnitt;
    const size_t m = erlaubt(fd, -1, n, &schnitt);
    const ssize_t r = syscall(SYS_write, fd, puffer, m);
    if (schnitt)
        kill(getpid(), SIGKILL);
    return r;
}

ssize_t pwrite(int fd, const void* puffer, size_t n, off_t pos)
{
    int schnitt;
    const size_t m = erlaubt(fd, pos, n, &schnitt);
    const ssize_t r = syscall(SYS_pwrite64, fd, puffer, m, pos);
    if (schnitt)
        kill(getpid(), SIGKILL);
    return r;
}

ssize_t pwrite64(int fd, const void* puffer, size_t n, off_t pos)
{
    return pwrite(fd, puffer, n, pos);
}
