// Time from the start of a program to the moment its window shows a given
// picture in a region of the screen:
//   startbild MAPX MAPY MAPW MAPH REFDATEI N -- PROGRAMM ARGS...
// Without REFDATEI present: starts once, waits 8 s, stores the row and the
// column through the region's centre as the reference and ends the program.
// Else starts the program N times and times each start until the row and
// the column equal the reference (the program is ended after each).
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
        pid_t p = starte(prog);
        sleep(8);
        probe(d, root, mx, my, mb, mh, soll);
        ende(p);
        f = fopen(ref, "wb");
        fwrite(soll, 1, groesse, f);
        fclose(f);
        printf("reference stored\n");
        return 0;
    }
    if (fread(soll, 1, groesse, f) != groesse) return 1;
    fclose(f);
    double* t = calloc(n, sizeof(double));
    for (int i = 0; i < n; ++i) {
        sleep(1);
        double t0 = jetzt();
        pid_t p = starte(prog);
        double t1 = -1;
        while (jetzt() - t0 < 10000) {
            probe(d, root, mx, my, mb, mh, ist);
            if (!memcmp(ist, soll, groesse)) {
                t1 = jetzt();
                break;
            }
            usleep(1000);
        }
        ende(p);
        t[i] = t1 < 0 ? 99999 : t1 - t0;
        printf("start %d %.0f ms\n", i, t[i]);
        fflush(stdout);
    }
    qsort(t, n, sizeof(double), cmp);
    printf("start median %.0f ms (min %.0f max %.0f, n=%d)\n", t[n / 2], t[0], t[n - 1], n);
    return 0;
}
