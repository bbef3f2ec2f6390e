// Time from the start of a program to the moment its window shows a given
// picture in a region of the screen:
//   startbild MAPX MAPY MAPW MAPH REFDATEI N -- PROGRAMM ARGS...
// Without REFDATEI present: starts once, waits until the row and the column
// through the region's centre have changed and then stayed as they are for
// 5 s (the first start may convert the project's files first), stores them
// as the reference and ends the program. Else starts the program N times and
// times each start until the row and the column equal the reference (the
// program is ended after each). Every wait ends at what it waits for, or when
// the program has ended, at the latest after 10 minutes (a start beside a
// few dozen busy processes takes far longer than on a quiet machine); a
// start that never showed the picture is reported, left out of the median,
// and makes the exit status 1.
// Built with: cc -O2 -o startbild startbild.c -lX11
// e.g. with a project that lists the Monaco OSM, on a 2000x1250 Xvfb screen:
//   startbild 300 150 1550 950 /tmp/ref 1 -- Pelagor /S1920X1080 PelagorMonaco.txt   (reference, converts)
//   startbild 300 150 1550 950 /tmp/ref 7 -- Pelagor /S1920X1080 PelagorMonaco.txt   (the timed starts)
#include "bildzeit.h"
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static pid_t starte(char** argv)
{
    pid_t p = fork();
    if (p == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    return p;
}
static void ende(pid_t p)
{
    kill(p, SIGTERM);
    waitpid(p, NULL, 0);
}
// whether the program has ended by itself (it is reaped then)
static int beendet(pid_t p)
{
    return waitpid(p, NULL, WNOHANG) == p;
}
// the longest wait for a picture (ms)
#define GRENZE 600000.0
// how long the reference picture stays unchanged (ms)
#define RUHE 5000.0

int main(int argc, char** argv)
{
    if (argc < 9 || strcmp(argv[7], "--")) return 2;
    int mx = atoi(argv[1]), my = atoi(argv[2]), mb = atoi(argv[3]), mh = atoi(argv[4]);
    const char* ref = argv[5];
    int n = atoi(argv[6]);
    char** prog = argv + 8;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    Window root = DefaultRootWindow(d);
    size_t groesse = (size_t)(mb + mh) * sizeof(unsigned);
    unsigned *soll = malloc(groesse), *ist = malloc(groesse);
    FILE* f = fopen(ref, "rb");
    if (!f) {
        unsigned* vorher = malloc(groesse);
        double t0 = jetzt(), seit = -1;
        pid_t p = starte(prog);
        probe(d, root, mx, my, mb, mh, vorher);
        memcpy(soll, vorher, groesse);
        int geaendert = 0, lebt = 1;
        while (jetzt() - t0 < GRENZE && (lebt = !beendet(p))) {
            usleep(100000);
            probe(d, root, mx, my, mb, mh, ist);
            if (memcmp(ist, soll, groesse)) {
                geaendert = geaendert || memcmp(ist, vorher, groesse) != 0;
                memcpy(soll, ist, groesse);
                seit = jetzt();
            } else if (geaendert && jetzt() - seit >= RUHE) {
                break;
            }
        }
        if (lebt) ende(p);
        free(vorher);
        if (!lebt || !geaendert || jetzt() - seit < RUHE) {
            fprintf(stderr, "%s\n", !lebt ? "the program ended before its picture stood"
                                           : "the picture did not stand still within the limit");
            return 1;
        }
        f = fopen(ref, "wb");
        fwrite(soll, 1, groesse, f);
        fclose(f);
        printf("reference stored\n");
        return 0;
    }
    if (fread(soll, 1, groesse, f) != groesse) return 1;
    fclose(f);
    double* t = calloc(n, sizeof(double));
    int gezeigt = 0;
    for (int i = 0; i < n; ++i) {
        sleep(1);
        double t0 = jetzt();
        pid_t p = starte(prog);
        double t1 = -1;
        int lebt = 1;
        while (jetzt() - t0 < GRENZE) {
            probe(d, root, mx, my, mb, mh, ist);
            if (!memcmp(ist, soll, groesse)) {
                t1 = jetzt();
                break;
            }
            if (beendet(p)) {
                lebt = 0;
                break;
            }
            usleep(1000);
        }
        if (lebt) ende(p);
        if (t1 < 0) {
            printf("start %d: %s\n", i, lebt ? "the picture did not come within the limit" : "the program ended first");
        } else {
            t[gezeigt++] = t1 - t0;
            printf("start %d %.0f ms\n", i, t1 - t0);
        }
        fflush(stdout);
    }
    if (gezeigt == 0) return 1;
    qsort(t, gezeigt, sizeof(double), cmp);
    printf("start median %.0f ms (min %.0f max %.0f, n=%d)\n", t[gezeigt / 2], t[0], t[gezeigt - 1], gezeigt);
    return gezeigt == n ? 0 : 1;
}
