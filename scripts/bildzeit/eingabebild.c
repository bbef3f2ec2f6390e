// Time from an input event to the first change of the map on the screen.
//   eingabebild MAPX MAPY MAPW MAPH ART N
// ART: edge (left clicks at the right and left edge of the map, alternately),
//      wheel (wheel up, then down, alternately), key (Ctrl+End / Ctrl+Home)
// Samples a row and a column through the map's centre until one differs from
// the picture before the input; prints each time in ms and the median.
// Built with: cc -O2 -o eingabebild eingabebild.c /usr/lib/x86_64-linux-gnu/libXtst.so.6 -lX11
// (the XTest calls are declared here: the library is there without its header).
// Run against the program under Xvfb with the map at MAPX MAPY (screen pixels)
// of MAPW x MAPH, e.g. the sample project started as
//   Pelagor /S1920X1080 .../PelagorBeispiel.txt
// on a 2000x1250 screen: eingabebild 300 150 1550 950 key 15
#include "bildzeit.h"
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

extern int XTestFakeMotionEvent(Display*, int, int, int, unsigned long);
extern int XTestFakeButtonEvent(Display*, unsigned int, int, unsigned long);
extern int XTestFakeKeyEvent(Display*, unsigned int, int, unsigned long);

int main(int argc, char** argv)
{
    if (argc < 7) return 2;
    int mx = atoi(argv[1]), my = atoi(argv[2]), mb = atoi(argv[3]), mh = atoi(argv[4]);
    const char* art = argv[5];
    int n = atoi(argv[6]);
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    Window root = DefaultRootWindow(d);
    size_t groesse = (size_t)(mb + mh) * sizeof(unsigned);
    unsigned *vorher = malloc(groesse), *jetzt1 = malloc(groesse);
    double* t = calloc(n, sizeof(double));
    unsigned strg = XKeysymToKeycode(d, XK_Control_L), ende = XKeysymToKeycode(d, XK_End), anfang = XKeysymToKeycode(d, XK_Home);
    for (int i = 0; i < n; ++i) {
        int x = mx + mb / 2, y = my + mh / 2;
        if (!strcmp(art, "edge")) x = i % 2 == 0 ? mx + mb - 3 : mx + 2;
        XTestFakeMotionEvent(d, -1, x, y, 0);
        XSync(d, False);
        usleep(400000);
        probe(d, root, mx, my, mb, mh, vorher);
        double t0 = jetzt();
        if (!strcmp(art, "edge")) {
            XTestFakeButtonEvent(d, 1, True, 0);
            XTestFakeButtonEvent(d, 1, False, 0);
        } else if (!strcmp(art, "wheel")) {
            XTestFakeButtonEvent(d, i % 2 == 0 ? 4 : 5, True, 0);
            XTestFakeButtonEvent(d, i % 2 == 0 ? 4 : 5, False, 0);
        } else {
            XTestFakeKeyEvent(d, strg, True, 0);
            XTestFakeKeyEvent(d, i % 2 == 0 ? ende : anfang, True, 0);
            XTestFakeKeyEvent(d, i % 2 == 0 ? ende : anfang, False, 0);
            XTestFakeKeyEvent(d, strg, False, 0);
        }
        XFlush(d);
        double t1 = -1;
        while (jetzt() - t0 < 3000) {
            probe(d, root, mx, my, mb, mh, jetzt1);
            if (memcmp(vorher, jetzt1, groesse)) {
                t1 = jetzt();
                break;
            }
            usleep(500);
        }
        t[i] = t1 < 0 ? 9999 : t1 - t0;
        printf("%s %d %.1f ms\n", art, i, t[i]);
        fflush(stdout);
        usleep(300000);
    }
    qsort(t, n, sizeof(double), cmp);
    printf("%s median %.1f ms (min %.1f max %.1f, n=%d)\n", art, t[n / 2], t[0], t[n - 1], n);
    return 0;
}
