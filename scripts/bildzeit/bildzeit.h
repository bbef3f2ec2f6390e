// What both timing tools share: the clock, the order of times for the
// median and the probe of the screen (a row and a column through the centre
// of a region, one pixel a cell: the row first, then the column).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

static double jetzt(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int cmp(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static void probe(Display* d, Window w, int x, int y, int b, int h, unsigned* buf)
{
    XImage* r = XGetImage(d, w, x, y + h / 2, b, 1, AllPlanes, ZPixmap);
    XImage* s = XGetImage(d, w, x + b / 2, y, 1, h, AllPlanes, ZPixmap);
    for (int i = 0; i < b; ++i) buf[i] = r ? XGetPixel(r, i, 0) : 0;
    for (int i = 0; i < h; ++i) buf[b + i] = s ? XGetPixel(s, 0, i) : 0;
    if (r) XDestroyImage(r);
    if (s) XDestroyImage(s);
}
