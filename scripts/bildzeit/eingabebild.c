// Time from an input event to the first change of the map on the screen.
//   eingabebild MAPX MAPY MAPW MAPH ART N [SCALEX SCALEY SCALEW SCALEH]
// ART: edge (left clicks at the right and left edge of the map, alternately),
//      wheel (wheel up, then down, alternately), key (Ctrl+End / Ctrl+Home)
// Samples a row and a column through the map's centre until one differs from
// the picture before the input; prints each time in ms and the median.
// Once the picture has settled, it checks that the input did what was meant:
// edge and key moved the picture (the row or the column is the one before,
// shifted) and left the scale as it was; wheel changed the scale. The scale
// is read from the region SCALE... of the screen (the scale box of the tool
// bar): without it, the scale is not checked. An input without a change in
// 3 s, or with another change (a window opened over the map, an object
// picked instead of a pan) is reported and left out of the median; the exit
// status is then 1.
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

// The share of the n samples after[i] equal to vor[quelle(i)] (or to a
// neighbour of it), over those
// whose source lies within the line and beside a change of colour (a plain
// area looks alike whatever is done to it): 0 when fewer than a quarter of
// the samples have their source in the line, -1 when too few of those lie
// beside a change of colour to tell.
static double gleich(const unsigned* vor, const unsigned* nach, int n, double verschiebung, double faktor, int mitte)
{
    int treffer = 0, zahl = 0, drin = 0;
    for (int i = 0; i < n; ++i) {
        // the sample i shows what was at q before
        const double v = (i - mitte) / faktor + mitte - verschiebung;
        const int q = v >= 0 ? (int)(v + 0.5) : -(int)(0.5 - v);
        if (q < 0 || q >= n) continue;
        ++drin;
        if (!((q > 0 && vor[q - 1] != vor[q]) || (q + 1 < n && vor[q + 1] != vor[q]))) continue;
        ++zahl;
        // within a pixel: a step of the map that is no whole number of
        // pixels rounds some edges one way and some the other
        treffer += vor[q] == nach[i] || (q > 0 && vor[q - 1] == nach[i]) || (q + 1 < n && vor[q + 1] == nach[i]);
    }
    if (drin * 4 < n) return 0;
    return zahl < 16 ? -1 : (double)treffer / zahl;
}

// Whether the line (n samples) moved: the best share of a shift of at least
// 2 pixels (1 when the line is too plain to tell).
static double verschoben(const unsigned* vor, const unsigned* nach, int n)
{
    double best = -1;
    for (int s = -n * 3 / 4; s <= n * 3 / 4; ++s) {
        if (s > -2 && s < 2) continue;
        const double g = gleich(vor, nach, n, s, 1, 0);
        if (g > best) best = g;
    }
    return best < 0 ? 1 : best;
}

// The pixels of a region of the screen, into buf (w * h).
static void region(Display* d, Window w, int x, int y, int b, int h, unsigned* buf)
{
    XImage* r = XGetImage(d, w, x, y, b, h, AllPlanes, ZPixmap);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < b; ++i) buf[j * b + i] = r ? XGetPixel(r, i, j) : 0;
    if (r) XDestroyImage(r);
}

int main(int argc, char** argv)
{
    if (argc != 7 && argc != 11) return 2;
    int mx = atoi(argv[1]), my = atoi(argv[2]), mb = atoi(argv[3]), mh = atoi(argv[4]);
    const int mit = argc == 11;
    const int sx = mit ? atoi(argv[7]) : 0, sy = mit ? atoi(argv[8]) : 0, sb = mit ? atoi(argv[9]) : 1,
              sh = mit ? atoi(argv[10]) : 1;
    const size_t sgroesse = (size_t)sb * sh * sizeof(unsigned);
    unsigned *skala = malloc(sgroesse), *skala2 = malloc(sgroesse);
    const char* art = argv[5];
    int n = atoi(argv[6]);
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    Window root = DefaultRootWindow(d);
    size_t groesse = (size_t)(mb + mh) * sizeof(unsigned);
    unsigned *vorher = malloc(groesse), *jetzt1 = malloc(groesse), *zuletzt = malloc(groesse);
    double* t = calloc(n, sizeof(double));
    int gezaehlt = 0, verfehlt = 0;
    unsigned strg = XKeysymToKeycode(d, XK_Control_L), ende = XKeysymToKeycode(d, XK_End), anfang = XKeysymToKeycode(d, XK_Home);
    for (int i = 0; i < n; ++i) {
        int x = mx + mb / 2, y = my + mh / 2;
        if (!strcmp(art, "edge")) x = i % 2 == 0 ? mx + mb - 3 : mx + 2;
        XTestFakeMotionEvent(d, -1, x, y, 0);
        XSync(d, False);
        usleep(400000);
        probe(d, root, mx, my, mb, mh, vorher);
        if (mit) region(d, root, sx, sy, sb, sh, skala);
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
        if (t1 < 0) {
            printf("%s %d: the map did not change within 3 s (not counted)\n", art, i);
            ++verfehlt;
            fflush(stdout);
            usleep(300000);
            continue;
        }
        // the picture as it settles: unchanged for 100 ms (at most 2 s)
        memcpy(zuletzt, jetzt1, groesse);
        for (double ruhig = jetzt(), bis = jetzt() + 2000; jetzt() - ruhig < 100 && jetzt() < bis;) {
            usleep(2000);
            probe(d, root, mx, my, mb, mh, jetzt1);
            if (memcmp(zuletzt, jetzt1, groesse)) {
                memcpy(zuletzt, jetzt1, groesse);
                ruhig = jetzt();
            }
        }
        // the scale box, and the row, then the column
        int neueSkala = -1;
        if (mit) {
            region(d, root, sx, sy, sb, sh, skala2);
            neueSkala = memcmp(skala, skala2, sgroesse) != 0;
        }
        double teil = 1, genug = 0;
        const char* soll;
        if (!strcmp(art, "wheel")) {
            soll = "change the scale";
            if (neueSkala == 0) teil = 0, genug = 1;
        } else {
            soll = "move";
            const double a = verschoben(vorher, zuletzt, mb), b = verschoben(vorher + mb, zuletzt + mb, mh);
            teil = a > b ? a : b;
            genug = 0.9;
            if (neueSkala == 1) teil = 0, soll = "keep its scale";
        }
        if (teil < genug) {
            printf("%s %d: the map changed after %.1f ms but did not %s (not counted)\n", art, i, t1 - t0, soll);
            ++verfehlt;
        } else {
            t[gezaehlt] = t1 - t0;
            printf("%s %d %.1f ms\n", art, i, t[gezaehlt]);
            ++gezaehlt;
        }
        fflush(stdout);
        usleep(300000);
    }
    if (gezaehlt > 0) {
        qsort(t, gezaehlt, sizeof(double), cmp);
        printf("%s median %.1f ms (min %.1f max %.1f, n=%d)", art, t[gezaehlt / 2], t[0], t[gezaehlt - 1], gezaehlt);
    } else {
        printf("%s: no input did what was meant", art);
    }
    if (verfehlt) printf("; %d of %d inputs not counted", verfehlt, n);
    printf("\n");
    return verfehlt ? 1 : 0;
}
