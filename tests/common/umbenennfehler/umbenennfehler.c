/* Preloaded (LD_PRELOAD) into a tool that a test starts: the calls of
 * rename() whose numbers, counted from 1, stand in the environment variable
 * PELAGOR_UMBENENNFEHLER ("2" or "3,7") fail with EIO, as a fault injected
 * by strace (-e inject=rename:error=EIO:when=2) does. With
 * PELAGOR_UMBENENNLOG set, every call is appended to that file as
 * "number TAB old name TAB new name TAB ok|EIO". */
#define _GNU_SOURCE
#include "../nummernliste.h"

#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int zaehler;

static int schlaegtFehl(int nr) { return nummerGenannt("PELAGOR_UMBENENNFEHLER", nr); }

int rename(const char* alt, const char* neu)
{
    static int (*echt)(const char*, const char*);
    if (!echt)
        echt = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const int nr = __atomic_add_fetch(&zaehler, 1, __ATOMIC_SEQ_CST);
    const int fehler = schlaegtFehl(nr);
    const char* log = getenv("PELAGOR_UMBENENNLOG");
    if (log && *log) {
        FILE* f = fopen(log, "a");
        if (f) {
            fprintf(f, "%d\t%s\t%s\t%s\n", nr, alt, neu, fehler ? "EIO" : "ok");
            fclose(f);
        }
    }
    if (fehler) {
        errno = EIO;
        return -1;
    }
    return echt(alt, neu);
}
