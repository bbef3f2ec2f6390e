#!/usr/bin/env python3
"""Times how long a program's window takes to open a menu after a click.

Moves the pointer to X,Y, presses and releases the left button there (XTest)
and polls the X server every millisecond until one more top-level window is
viewable (the menu). Prints "ms=<time from the click to the menu>" or
"ms=none" when nothing opened within the time limit. Uses the display of
$DISPLAY through libX11/libXtst (no Python X packages needed).

  scripts/menuzeit.py X Y [--timeout 5]
"""
import argparse
import ctypes
import ctypes.util
import sys
import time


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IsViewable = 2


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("x", type=int)
    ap.add_argument("y", type=int)
    ap.add_argument("--timeout", type=float, default=5.0)
    a = ap.parse_args()

    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

    dpy = x11.XOpenDisplay(None)
    if not dpy:
        print("ms=none (no display)")
        return 1
    root = x11.XDefaultRootWindow(dpy)

    def viewable() -> int:
        r, p = ctypes.c_ulong(), ctypes.c_ulong()
        kinder = ctypes.POINTER(ctypes.c_ulong)()
        n = ctypes.c_uint()
        if not x11.XQueryTree(dpy, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kinder), ctypes.byref(n)):
            return 0
        zahl = 0
        attr = XWindowAttributes()
        for i in range(n.value):
            if x11.XGetWindowAttributes(dpy, kinder[i], ctypes.byref(attr)) and attr.map_state == IsViewable:
                zahl += 1
        if kinder:
            x11.XFree(kinder)
        return zahl

    xtst.XTestFakeMotionEvent(dpy, -1, a.x, a.y, 0)
    x11.XSync(dpy, 0)
    time.sleep(0.2)
    vorher = viewable()
    t0 = time.monotonic()
    xtst.XTestFakeButtonEvent(dpy, 1, 1, 0)
    xtst.XTestFakeButtonEvent(dpy, 1, 0, 0)
    x11.XFlush(dpy)
    while time.monotonic() - t0 < a.timeout:
        if viewable() > vorher:
            print("ms=%.1f" % ((time.monotonic() - t0) * 1000.0))
            return 0
        time.sleep(0.001)
    print("ms=none")
    return 2


if __name__ == "__main__":
    sys.exit(main())
