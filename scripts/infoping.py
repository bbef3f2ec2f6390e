#!/usr/bin/env python3
"""Measures how fast a running Pelagor answers its message window.

Connects to the message socket every INTERVAL seconds for SECONDS seconds,
sends one frame (message, wParam, lParam as three little-endian int32) and
times the one-byte answer. The socket is the one the program makes in
$XDG_RUNTIME_DIR ("Info_Pelagor-<uid>"), unless --socket names it.
One line per try:  t=<s> ms=<answer time> answer=<byte|none|error>

  scripts/infoping.py [--seconds 60] [--interval 0.25] [--code 7] [--socket PATH]

The default frame 0x8190/7 is a message the program does not know: it is
answered (as dropped) by the event loop and changes nothing.
"""
import argparse
import os
import socket
import struct
import sys
import time


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seconds", type=float, default=60.0)
    ap.add_argument("--interval", type=float, default=0.25)
    ap.add_argument("--code", type=int, default=7)
    ap.add_argument("--timeout", type=float, default=5.0)
    ap.add_argument("--socket")
    a = ap.parse_args()
    pfad = a.socket or os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/tmp"), "Info_Pelagor-%d" % os.getuid())
    frame = struct.pack("<iii", 0x8190, a.code, 0)
    start = time.monotonic()
    while time.monotonic() - start < a.seconds:
        t0 = time.monotonic()
        antwort = "none"
        try:
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
                s.settimeout(a.timeout)
                s.connect(pfad)
                s.sendall(frame)
                b = s.recv(1)
                antwort = str(b[0]) if b else "closed"
        except OSError as e:
            antwort = "error:" + type(e).__name__
        t1 = time.monotonic()
        print("t=%.2f ms=%.1f answer=%s" % (t0 - start, (t1 - t0) * 1000.0, antwort), flush=True)
        time.sleep(max(0.0, a.interval - (time.monotonic() - t0)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
