#!/usr/bin/env python3
"""Floods the program's UDP position input with NMEA datagrams.

Sends RATE datagrams a second for SECONDS seconds to HOST:PORT. Most are
valid RMC sentences of a ship running north-east from START at SPEED
degrees a minute (so the own-ship symbol visibly moves); one in GARBAGE is
broken in one of several ways:

  checksum   a valid sentence with a wrong checksum
  binary     random bytes, CR/LF and NUL included
  blankx     number fields of a blank and a letter (" x") with a right
             checksum, in RMC, GGA and VTG sentences
  long       an over-long line (300 to 1400 bytes) with a right checksum
  column     ">" in column 21 followed by fields that do not read
  multi      several lines in one datagram, good and bad mixed

Prints one status line a second and a summary at the end:
  sent=<n> seconds=<s> rate=<n/s> good=<n> garbage=<n>

  scripts/udpflut.py [--host 127.0.0.1] [--port 10110] [--rate 10000]
                     [--seconds 60] [--garbage 10] [--start 38.75 -76.45]
"""
import argparse
import random
import socket
import sys
import time


def checksum(body: bytes) -> bytes:
    x = 0
    for b in body:
        x ^= b
    return b"%02X" % x


def sentence(body: bytes, good: bool = True) -> bytes:
    cs = checksum(body)
    if not good:
        cs = b"%02X" % (int(cs, 16) ^ 0x5A)
    return b"$" + body + b"*" + cs + b"\r\n"


def nmea_pos(value: float, lat: bool) -> tuple[bytes, bytes]:
    hemi = (b"N" if value >= 0 else b"S") if lat else (b"E" if value >= 0 else b"W")
    v = abs(value)
    deg = int(v)
    minutes = (v - deg) * 60.0
    text = (b"%02d%07.4f" if lat else b"%03d%07.4f") % (deg, minutes)
    return text, hemi


def rmc(t: float, lat: float, lon: float, good: bool = True) -> bytes:
    tm = time.gmtime(t)
    la, lah = nmea_pos(lat, True)
    lo, loh = nmea_pos(lon, False)
    body = b"GPRMC,%02d%02d%02d.00,A,%s,%s,%s,%s,6.5,45.0,%02d%02d%02d,,,A" % (
        tm.tm_hour, tm.tm_min, tm.tm_sec, la, lah, lo, loh, tm.tm_mday, tm.tm_mon, tm.tm_year % 100)
    return sentence(body, good)


def garbage(rng: random.Random, t: float, lat: float, lon: float) -> tuple[str, bytes]:
    kind = rng.choice(["checksum", "binary", "blankx", "long", "column", "multi"])
    if kind == "checksum":
        return kind, rmc(t, lat, lon, good=False)
    if kind == "binary":
        return kind, bytes(rng.getrandbits(8) for _ in range(rng.randint(1, 200)))
    if kind == "blankx":
        body = rng.choice([
            b"GPVTG, x,T,,M,022.4,N,041.5,K",
            b"GPVTG,054.7,T,,M, x,N, y,K",
            b"GPRMC, x,A,4807.038,N,01131.000,E, x, y,230394,003.1,W",
            b"GPRMC,123519,A,4807.038,N,01131.000,E, x,084.4,230394,003.1,W",
            b"GPGGA, x1234,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
            b"GPGGA,123519, x,N, y,E,1,08,0.9,545.4,M,46.9,M,,",
        ])
        return kind, sentence(body)
    if kind == "long":
        n = rng.randint(300, 1400)
        body = b"GPRMC," + b",".join(b"%d" % rng.randint(0, 99999) for _ in range(n // 6))
        return kind, sentence(body[:n])
    if kind == "column":
        # ">" in column 21: the fixed-column position layout
        head = bytes(rng.choice(b" x.:0123456789") for _ in range(20))
        tail = bytes(rng.choice(b" x.:,0123456789>") for _ in range(rng.randint(0, 90)))
        return kind, head + b">" + tail + b"\r\n"
    # several lines in one datagram
    parts = [rmc(t, lat, lon), garbage(rng, t, lat, lon)[1], b"\r\n\r\n", rmc(t, lat, lon)]
    return kind, b"".join(parts)


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=10110)
    ap.add_argument("--rate", type=int, default=10000, help="datagrams a second")
    ap.add_argument("--seconds", type=float, default=60.0)
    ap.add_argument("--garbage", type=int, default=10, help="one in N datagrams is broken (0: none)")
    ap.add_argument("--start", type=float, nargs=2, default=[38.75, -76.45], metavar=("LAT", "LON"))
    ap.add_argument("--speed", type=float, default=0.01, help="degrees a minute, north and east")
    ap.add_argument("--seed", type=int, default=22)
    a = ap.parse_args()

    rng = random.Random(a.seed)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 4 << 20)
    ziel = (a.host, a.port)

    # The broken datagrams come from a pool made beforehand (the broken RMC
    # and multi-line kinds carry the start position), so that making them
    # does not slow the sender down.
    pool = [garbage(rng, time.time(), a.start[0], a.start[1]) for _ in range(4000)]

    print("start", flush=True)
    start = time.monotonic()
    ende = start + a.seconds
    sent = good = bad = 0
    kinds: dict[str, int] = {}
    next_report = start + 1.0
    # bursts of about 1 ms worth of datagrams, paced against the monotonic clock
    while True:
        now = time.monotonic()
        if now >= ende:
            break
        due = min(int((now - start) * a.rate) + 1, int(a.seconds * a.rate))
        minutes = (now - start) / 60.0
        lat = a.start[0] + a.speed * minutes
        lon = a.start[1] + a.speed * minutes
        gut = rmc(time.time(), lat, lon)
        while sent < due:
            if a.garbage and rng.randrange(a.garbage) == 0:
                kind, d = pool[rng.randrange(len(pool))]
                kinds[kind] = kinds.get(kind, 0) + 1
                bad += 1
            else:
                d = gut
                good += 1
            try:
                sock.sendto(d, ziel)
            except OSError:
                pass  # a full send buffer: the datagram is lost, as on a network
            sent += 1
        if now >= next_report:
            print("t=%.0f sent=%d rate=%.0f lat=%.5f lon=%.5f" % (now - start, sent, sent / (now - start), lat, lon),
                  flush=True)
            next_report += 1.0
        time.sleep(0.0005)
    dauer = time.monotonic() - start
    print("sent=%d seconds=%.1f rate=%.0f good=%d garbage=%d kinds=%s" % (
        sent, dauer, sent / dauer, good, bad, ",".join("%s:%d" % kv for kv in sorted(kinds.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
