#!/usr/bin/env python3
"""Draws the OSM point symbols (16 x 16, purple #800080 transparent) and the
embassy flags in resources/osm/symbole/ and resources/osm/flaggen/ (own
drawings). The names are read from osm/osmsymbole.cpp. Run from the
repository root."""

import sys as _sys

if len(_sys.argv) > 1:
    # No arguments: --help prints the usage, anything else is a wrong call.
    _hilfe = _sys.argv[1] in ("-h", "--help")
    print("usage: python3 tools/osmsymbole.py   (no arguments; run from the repository root)\n" + __doc__,
          file=_sys.stdout if _hilfe else _sys.stderr)
    _sys.exit(0 if _hilfe else 2)

import hashlib, os, re

src = open("osm/osmsymbole.cpp").read()
namen = sorted(set(re.findall(r'"([a-z_]+)"', src)) - {""})
flaggen = sorted(set(re.findall(r'"(FLG_[A-Z_]+)"', src)))

TRANSP = "#800080"

def schreibe(pfad, feld, farben):
    """feld: rows of colour indices; farben: list of '#RRGGBB'."""
    codes = "abcdefghijklmnop"
    h, w = len(feld), len(feld[0])
    z = ['/* XPM */', 'static char *bild[] = {', '"%d %d %d 1",' % (w, h, len(farben))]
    z += ['"%s c %s",' % (codes[i], f) for i, f in enumerate(farben)]
    z += ['"%s"%s' % ("".join(codes[v] for v in r), "," if i < h - 1 else "") for i, r in enumerate(feld)]
    z.append('};')
    os.makedirs(os.path.dirname(pfad), exist_ok=True)
    open(pfad, "w").write("\n".join(z) + "\n")

GRUPPEN = [
    ("amenity", "#8A5A1E"), ("shop", "#A8389E"), ("tourism", "#1C7FC0"), ("highway", "#606060"),
    ("railway", "#303030"), ("public_transport", "#2050C0"), ("aeroway", "#50508C"), ("aerialway", "#50508C"),
    ("barrier", "#505050"), ("man_made", "#6A6A6A"), ("power", "#8C8C20"), ("leisure", "#1C8A5E"),
    ("emergency", "#D02020"), ("historic", "#7A4A10"), ("military", "#6B4226"), ("landuse", "#5E8A30"),
    ("natural", "#3E7A2E"), ("place", "#202020"), ("waterway", "#1C5AA8"), ("traffic_sign", "#C02020"),
    ("office", "#4060A0"), ("craft", "#8B5A2B"),
]

def gruppe(name):
    for p, f in GRUPPEN:
        if name.startswith(p + "_"):
            return f
    return "#606060"

def leer():
    return [[0] * 16 for _ in range(16)]

def scheibe(feld, farbe_idx, rand_idx, r=6.5):
    for y in range(16):
        for x in range(16):
            d = ((x - 7) ** 2 + (y - 7) ** 2) ** 0.5
            if d <= r - 1:
                feld[y][x] = farbe_idx
            elif d <= r:
                feld[y][x] = rand_idx

def zeichen(feld, name, idx):
    # a small mark of its own per symbol: a 5 x 5 pattern taken from the name
    h = hashlib.md5(name.encode()).digest()
    bits = int.from_bytes(h[:4], "little")
    for j in range(5):
        for i in range(3):
            if bits >> (j * 3 + i) & 1:
                feld[5 + j][5 + i] = idx
                feld[5 + j][9 - i] = idx  # mirrored, so the mark is symmetric

def seezeichen(name):
    feld = leer()
    farben = [TRANSP, "#000000"]
    def farbe(f):
        farben.append(f)
        return len(farben) - 1
    gelb, rot, gruen, schwarz = farbe("#F0D000"), farbe("#E02020"), farbe("#20A040"), 1
    if name.startswith("beacon"):
        for y in range(3, 15):
            feld[y][7] = schwarz
        obere = {"yellow": [gelb], "isolated_danger": [schwarz, rot, schwarz],
                 "lateral_red": [rot], "lateral_green": [gruen]}
        for k, bands in obere.items():
            if name.endswith(k):
                for i, b in enumerate(bands * 3):
                    if i < 6:
                        for x in range(5, 10):
                            feld[3 + i][x] = b
        if "cardinal" in name:
            oben = {"north": (schwarz, gelb), "south": (gelb, schwarz), "east": (schwarz, gelb), "west": (gelb, schwarz)}
            a, b = oben[name.rsplit("_", 1)[1]]
            for y in range(3, 9):
                for x in range(5, 10):
                    feld[y][x] = a if y < 6 else b
            feld[1][7] = feld[2][6] = feld[2][8] = schwarz
        return feld, farben
    # buoys: a can or cone on a waterline
    form = {"yellow": (gelb, gelb), "isolated_danger": (schwarz, rot), "lateral_port_red": (rot, rot),
            "lateral_starboard_green": (gruen, gruen)}
    a = b = gelb
    for k, v in form.items():
        if name.endswith(k):
            a, b = v
    if "cardinal" in name:
        oben = {"north": (schwarz, gelb), "south": (gelb, schwarz), "east": (schwarz, gelb), "west": (gelb, schwarz)}
        a, b = oben[name.rsplit("_", 1)[1]]
    kegel = "green" in name
    for y in range(4, 13):
        breite = (y - 3) // 2 + 1 if kegel else 3
        for x in range(7 - breite, 8 + breite):
            feld[y][x] = a if y < 8 else b
    for x in range(2, 14):
        feld[13][x] = 1
    return feld, farben

def symbol(name):
    if name.startswith(("buoy_", "beacon_")):
        return seezeichen(name)
    feld = leer()
    farben = [TRANSP, gruppe(name), "#FFFFFF", "#202020"]
    scheibe(feld, 1, 3)
    if not name.endswith("_default"):
        zeichen(feld, name, 2)
    else:
        feld[7][7] = 2
    return feld, farben

for n in namen:
    feld, farben = symbol(n)
    schreibe(os.path.join("resources", "osm", "symbole", n.upper() + ".xpm"), feld, farben)

# Flags: 15 x 9, simplified drawings of each country's flag (stripes,
# crosses, discs, triangles and small emblems of a few pixels), so that every
# flag differs from every other; FLG_DEFAULT is a white flag with a grey border.
W, R, S, G, B, Y, O = "#FFFFFF", "#D01020", "#000000", "#109040", "#1030A0", "#F0C800", "#F08000"
LB, NV, MR, BR, DG, TQ = "#6CACE4", "#012169", "#8D1B3D", "#8B5A2B", "#006233", "#00A3DD"
FW, FH = 15, 9


class Flagge:
    def __init__(self, farbe=W):
        self.p = [[farbe] * FW for _ in range(FH)]

    def setz(self, x, y, c):
        if 0 <= x < FW and 0 <= y < FH:
            self.p[y][x] = c
        return self

    def rechteck(self, x0, y0, x1, y1, c):  # inclusive
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.setz(x, y, c)
        return self

    def h(self, *farben, gew=None):
        gew = gew or [1] * len(farben)
        grenzen, summe = [], 0
        for g in gew:
            summe += g
            grenzen.append(summe)
        for y in range(FH):
            pos = (y + 0.5) * summe / FH
            k = next(i for i, g in enumerate(grenzen) if pos < g)
            self.rechteck(0, y, FW - 1, y, farben[k])
        return self

    def v(self, *farben, gew=None):
        gew = gew or [1] * len(farben)
        grenzen, summe = [], 0
        for g in gew:
            summe += g
            grenzen.append(summe)
        for x in range(FW):
            pos = (x + 0.5) * summe / FW
            k = next(i for i, g in enumerate(grenzen) if pos < g)
            self.rechteck(x, 0, x, FH - 1, farben[k])
        return self

    def scheibe(self, c, cx=7, cy=4, r2=5):
        for y in range(FH):
            for x in range(FW):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r2:
                    self.setz(x, y, c)
        return self

    def keil(self, c, tiefe=6):  # triangle at the hoist
        for y in range(FH):
            d = min(y, FH - 1 - y)
            for x in range(0, round(tiefe * (d + 1) / ((FH + 1) / 2))):
                self.setz(x, y, c)
        return self

    def kreuz(self, c, x0=4, dicke=1):  # Nordic cross
        self.rechteck(x0, 0, x0 + dicke - 1, FH - 1, c)
        m = FH // 2 - (dicke - 1) // 2
        self.rechteck(0, m, FW - 1, m + dicke - 1, c)
        return self

    def plus(self, c, cx=7, cy=4, arm=2):
        self.rechteck(cx - arm, cy, cx + arm, cy, c)
        self.rechteck(cx, cy - arm, cx, cy + arm, c)
        return self

    def stern(self, c, x, y):
        return self.plus(c, x, y, 1)

    def saltire(self, c):
        for x in range(FW):
            y = round(x * (FH - 1) / (FW - 1))
            self.setz(x, y, c)
            self.setz(x, FH - 1 - y, c)
        return self

    def diagonale(self, c, breite=1, steigend=True):
        for x in range(FW):
            y = round(x * (FH - 1) / (FW - 1))
            y = FH - 1 - y if steigend else y
            for d in range(-breite, breite + 1):
                self.setz(x, y + d, c)
        return self

    def punkte(self, c, liste):
        for x, y in liste:
            self.setz(x, y, c)
        return self


def F(farbe=W):
    return Flagge(farbe)


def uk(f, x0=0, y0=0, w=FW, h=FH):
    for y in range(h):
        for x in range(w):
            c = NV
            if round(x * (h - 1) / (w - 1)) in (y,) or round(x * (h - 1) / (w - 1)) == h - 1 - y:
                c = W
            if abs(y - h // 2) <= (1 if h > 5 else 0) or abs(x - w // 2) <= (1 if w > 8 else 0):
                c = W
            if y == h // 2 or x == w // 2:
                c = R
            f.setz(x0 + x, y0 + y, c)
    return f


def usa():
    f = F().h(*([R, W] * 4 + [R]))
    f.rechteck(0, 0, 6, 4, NV)
    return f.punkte(W, [(1, 1), (3, 1), (5, 1), (2, 2), (4, 2), (1, 3), (3, 3), (5, 3)])


def dtland():
    return F().h(S, R, Y)


ZEICHNUNG = {
    "FLG_AEGYPTEN": lambda: F().h(R, W, S).scheibe(Y, r2=1),
    "FLG_AEQUATORIALGUINEA": lambda: F().h(G, W, R).keil(B, 4),
    "FLG_AETHIOPIEN": lambda: F().h(G, Y, R).scheibe(B, r2=2),
    "FLG_AFGHANISTAN": lambda: F().v(S, R, G).plus(W, arm=1),
    "FLG_ALBANIEN": lambda: F(R).rechteck(5, 2, 9, 6, S).punkte(R, [(7, 2), (5, 6), (9, 6)]),
    "FLG_ALGERIEN": lambda: F().v(G, W).scheibe(R, r2=5).scheibe(W, cx=8, r2=3),
    "FLG_ANGOLA": lambda: F().h(R, S).scheibe(Y, r2=2).scheibe(S, cx=8, cy=4, r2=0),
    "FLG_ARGENTINIEN": lambda: F().h(LB, W, LB).scheibe(Y, r2=1),
    "FLG_ARMENIEN": lambda: F().h(R, B, O),
    "FLG_ASERBAIDSCHAN": lambda: F().h(TQ, R, G).scheibe(W, r2=1),
    "FLG_AUSTRALIEN": lambda: uk(F(NV), 0, 0, 7, 5).stern(W, 3, 7).punkte(W, [(11, 1), (13, 3), (10, 4), (12, 6)]),
    "FLG_BAHRAIN": lambda: F(R).rechteck(0, 0, 3, FH - 1, W).punkte(W, [(4, 0), (4, 2), (4, 4), (4, 6), (4, 8)]),
    "FLG_BANGLADESCH": lambda: F(DG).scheibe(R, cx=6, r2=6),
    "FLG_BELGIEN": lambda: F().v(S, Y, R),
    "FLG_BENIN": lambda: F().h(Y, R).rechteck(0, 0, 5, FH - 1, G),
    "FLG_BOLIVIEN": lambda: F().h(R, Y, G),
    "FLG_BOSNIEN": lambda: F(B).punkte(Y, [(x, y) for y in range(FH) for x in range(4 + y, 12)])
    .punkte(W, [(3, 0), (4, 2), (5, 4), (6, 6), (7, 8)]),
    "FLG_BRASILIEN": lambda: F(G).punkte(Y, [(x, y) for y in range(FH) for x in range(FW)
                                              if abs(x - 7) / 6.5 + abs(y - 4) / 4 <= 1]).scheibe(B, r2=3),
    "FLG_BRUNEI": lambda: F(Y).diagonale(W, 1, False).diagonale(S, 0, False).scheibe(R, r2=1),
    "FLG_BULGARIEN": lambda: F().h(W, G, R),
    "FLG_BURKINAFASO": lambda: F().h(R, G).stern(Y, 7, 4),
    "FLG_BURUNDI": lambda: F(R).punkte(G, [(x, y) for y in range(FH) for x in range(FW)
                                            if abs(y - 4) * 15 > abs(x - 7) * 9]).saltire(W).scheibe(W, r2=3)
    .punkte(R, [(7, 3), (6, 5), (8, 5)]),
    "FLG_CHILE": lambda: F().h(W, R).rechteck(0, 0, 4, 3, B).punkte(W, [(2, 1), (2, 2), (1, 2), (3, 2)]),
    "FLG_CHINA": lambda: F(R).stern(Y, 2, 2).punkte(Y, [(5, 1), (6, 2), (6, 3), (5, 4)]),
    "FLG_COSTARICA": lambda: F().h(B, W, R, W, B, gew=[1, 1, 2, 1, 1]),
    "FLG_DANMARK": lambda: F(R).kreuz(W, 4, 1),
    "FLG_DEUTSCHLAND": dtland,
    "FLG_DEUTSCHLAND_BB": lambda: F().h(R, W).rechteck(6, 3, 8, 5, R),
    "FLG_DEUTSCHLAND_BE": lambda: F().h(R, W, R, gew=[1, 3, 1]).rechteck(6, 3, 8, 5, S),
    "FLG_DEUTSCHLAND_BW": lambda: F().h(S, Y),
    "FLG_DEUTSCHLAND_BY": lambda: F().punkte(LB, [(x, y) for y in range(FH) for x in range(FW) if (x + y) % 2 == 0]),
    "FLG_DEUTSCHLAND_HB": lambda: F().h(*([R, W] * 4 + [R])).punkte(
        W, [(x, y) for y in range(FH) for x in range(2) if (x + y) % 2 == 0]).punkte(
        R, [(x, y) for y in range(FH) for x in range(2) if (x + y) % 2 == 1]),
    "FLG_DEUTSCHLAND_HE": lambda: F().h(R, W).rechteck(6, 2, 8, 6, B).punkte(W, [(7, 3), (7, 5)]).punkte(R, [(7, 4)]),
    "FLG_DEUTSCHLAND_HH": lambda: F(R).rechteck(5, 3, 9, 6, W).punkte(R, [(7, 5), (7, 6)]).punkte(W, [(5, 2), (7, 2), (9, 2)]),
    "FLG_DEUTSCHLAND_MV": lambda: F().h(B, W, Y, W, R, gew=[2, 1, 2, 1, 2]),
    "FLG_DEUTSCHLAND_NI": lambda: dtland().rechteck(6, 2, 8, 6, R).rechteck(7, 3, 7, 5, W),
    "FLG_DEUTSCHLAND_NW": lambda: F().h(G, W, R).scheibe(Y, r2=0),
    "FLG_DEUTSCHLAND_RP": lambda: dtland().rechteck(1, 1, 3, 3, Y).setz(2, 2, R),
    "FLG_DEUTSCHLAND_SH": lambda: F().h(B, W, R),
    "FLG_DEUTSCHLAND_SL": lambda: dtland().rechteck(6, 2, 8, 6, B).rechteck(7, 3, 7, 5, W),
    "FLG_DEUTSCHLAND_SN": lambda: F().h(W, G),
    "FLG_DEUTSCHLAND_ST": lambda: F().h(S, Y).rechteck(6, 2, 8, 6, W).setz(7, 4, S),
    "FLG_DEUTSCHLAND_TH": lambda: F().h(W, R).rechteck(6, 2, 8, 6, B).punkte(R, [(7, 3), (7, 5)]).punkte(W, [(7, 4)]),
    "FLG_DOMREP": lambda: F(B).rechteck(7, 0, 14, 3, R).rechteck(0, 5, 6, 8, R).kreuz(W, 6, 1).scheibe(G, r2=0),
    "FLG_DSCHIBUTI": lambda: F().h(LB, G).keil(W, 7).stern(R, 2, 4),
    "FLG_ECUADOR": lambda: F().h(Y, B, R, gew=[2, 1, 1]).scheibe(BR, r2=1),
    "FLG_ELFENBEIN": lambda: F().v(O, W, G),
    "FLG_ELSALVADOR": lambda: F().h(B, W, B).scheibe(Y, r2=1).setz(7, 4, G),
    "FLG_ERITREA": lambda: F().h(G, B).punkte(R, [(x, y) for y in range(FH) for x in range(FW)
                                                   if x <= 14 - abs(y - 4) * 14 / 4]).scheibe(Y, cx=3, r2=2),
    "FLG_ESTLAND": lambda: F().h(TQ, S, W),
    "FLG_EU": lambda: F(B).punkte(Y, [(7, 1), (9, 2), (10, 4), (9, 6), (7, 7), (5, 6), (4, 4), (5, 2)]),
    "FLG_FINNLAND": lambda: F(W).kreuz(NV, 4, 2),
    "FLG_FRANKREICH": lambda: F().v(B, W, R),
    "FLG_GABUN": lambda: F().h(G, Y, B),
    "FLG_GEORGIEN": lambda: F(W).kreuz(R, 7, 1).punkte(R, [(3, 2), (11, 2), (3, 6), (11, 6)]),
    "FLG_GHANA": lambda: F().h(R, Y, G).stern(S, 7, 4),
    "FLG_GRIECHENLAND": lambda: F().h(*([B, W] * 4 + [B])).rechteck(0, 0, 4, 4, B).plus(W, 2, 2, 2),
    "FLG_GUATEMALA": lambda: F().v(LB, W, LB).scheibe(G, r2=1),
    "FLG_GUINEA": lambda: F().v(R, Y, G),
    "FLG_HAITI": lambda: F().h(B, R).rechteck(6, 3, 8, 5, W),
    "FLG_HONDURAS": lambda: F().h(TQ, W, TQ).punkte(TQ, [(5, 3), (9, 3), (7, 4), (5, 5), (9, 5)]),
    "FLG_HONGKONG": lambda: F(R).punkte(W, [(7, 2), (7, 3), (5, 3), (9, 3), (6, 4), (7, 4), (8, 4), (5, 6), (6, 5), (9, 6), (8, 5)]),
    "FLG_INDIEN": lambda: F().h(O, W, G).scheibe(NV, r2=1).setz(7, 4, W),
    "FLG_INDONESIEN": lambda: F().h(R, W),
    "FLG_IRAK": lambda: F().h(R, W, S).punkte(G, [(5, 4), (7, 4), (9, 4), (8, 3)]),
    "FLG_IRAN": lambda: F().h(G, W, R).plus(R, arm=1),
    "FLG_IRLAND": lambda: F().v(G, W, O),
    "FLG_ISLAND": lambda: F(B).kreuz(W, 3, 3).kreuz(R, 4, 1),
    "FLG_ISRAEL": lambda: F(W).rechteck(0, 1, 14, 1, B).rechteck(0, 7, 14, 7, B).punkte(
        B, [(7, 2), (6, 3), (8, 3), (5, 4), (9, 4), (6, 5), (8, 5), (7, 6)]),
    "FLG_ITALIEN": lambda: F().v(G, W, R),
    "FLG_JAMAIKA": lambda: F(G).punkte(S, [(x, y) for y in range(FH) for x in range(FW)
                                            if abs(y - 4) * 15 < abs(x - 7) * 9]).saltire(Y),
    "FLG_JAPAN": lambda: F(W).scheibe(R, r2=5),
    "FLG_JEMEN": lambda: F().h(R, W, S),
    "FLG_JORDANIEN": lambda: F().h(S, W, G).keil(R, 7).setz(2, 4, W),
    "FLG_KAMBODSCHA": lambda: F().h(B, R, B, gew=[1, 2, 1]).rechteck(5, 3, 9, 5, W).punkte(R, [(6, 3), (8, 3)]),
    "FLG_KAMERUN": lambda: F().v(G, R, Y).stern(Y, 7, 4),
    "FLG_KANADA": lambda: F().v(R, W, R, gew=[1, 2, 1]).plus(R, arm=2).punkte(R, [(6, 3), (8, 3)]),
    "FLG_KAPVERDE": lambda: F(B).rechteck(0, 5, 14, 5, W).rechteck(0, 6, 14, 6, R).punkte(
        Y, [(4, 3), (6, 3), (3, 5), (7, 5), (4, 7), (6, 7)]),
    "FLG_KASACHSTAN": lambda: F(TQ).scheibe(Y, r2=3).rechteck(1, 0, 1, FH - 1, Y),
    "FLG_KATAR": lambda: F(MR).rechteck(0, 0, 4, FH - 1, W).punkte(W, [(5, 0), (5, 2), (5, 4), (5, 6), (5, 8)]),
    "FLG_KENIA": lambda: F().h(S, W, R, W, G, gew=[3, 1, 3, 1, 3]).rechteck(6, 1, 8, 7, R).rechteck(7, 2, 7, 6, S),
    "FLG_KIRGISISTAN": lambda: F(R).scheibe(Y, r2=5).scheibe(R, r2=1),
    "FLG_KOLUMBIEN": lambda: F().h(Y, B, R, gew=[2, 1, 1]),
    "FLG_KONGOD": lambda: F(TQ).diagonale(Y, 2).diagonale(R, 1).stern(Y, 2, 2),
    "FLG_KOSOVO": lambda: F(B).rechteck(5, 4, 10, 7, Y).punkte(W, [(4, 2), (6, 1), (8, 1), (10, 1), (12, 2)]),
    "FLG_KROATIEN": lambda: F().h(R, W, B).punkte(R, [(6, 2), (8, 2), (7, 3), (6, 4), (8, 4), (7, 5)]).punkte(
        W, [(7, 2), (6, 3), (8, 3), (7, 4), (6, 5), (8, 5)]),
    "FLG_KUBA": lambda: F().h(B, W, B, W, B).keil(R, 6).setz(2, 4, W),
    "FLG_KUWAIT": lambda: F().h(G, W, R).punkte(S, [(x, y) for y in range(FH) for x in range(FW)
                                                     if x <= 2 or (x <= 4 and 2 <= y <= 6)]),
    "FLG_LAOS": lambda: F().h(R, NV, R, gew=[1, 2, 1]).scheibe(W, r2=2),
    "FLG_LETTLAND": lambda: F().h(MR, W, MR, gew=[2, 1, 2]),
    "FLG_LIBANON": lambda: F().h(R, W, R, gew=[1, 2, 1]).punkte(G, [(7, 3), (6, 4), (7, 4), (8, 4), (7, 5)]),
    "FLG_LIBYEN": lambda: F().h(R, S, G, gew=[1, 2, 1]).scheibe(W, r2=2).scheibe(S, cx=8, r2=1),
    "FLG_LICHTENSTEIN": lambda: F().h(B, R).rechteck(2, 1, 4, 2, Y),
    "FLG_LITAUEN": lambda: F().h(Y, G, R),
    "FLG_LUXEMBURG": lambda: F().h(R, W, LB),
    "FLG_MACAO": lambda: F(G).punkte(W, [(7, 3), (6, 4), (7, 4), (8, 4), (5, 5), (9, 5), (6, 6), (8, 6)]).punkte(
        Y, [(7, 1), (5, 2), (9, 2)]),
    "FLG_MALAWI": lambda: F().h(S, R, G).scheibe(R, cx=7, cy=1, r2=2),
    "FLG_MALAYSIA": lambda: F().h(*([R, W] * 4 + [R])).rechteck(0, 0, 6, 4, NV).scheibe(Y, cx=2, cy=2, r2=2)
    .scheibe(NV, cx=3, cy=2, r2=1).setz(5, 2, Y),
    "FLG_MALI": lambda: F().v(G, Y, R),
    "FLG_MALTESER": lambda: F(R).plus(W, arm=3).rechteck(6, 3, 8, 5, W),
    "FLG_MAROKKO": lambda: F(R).punkte(G, [(7, 2), (6, 3), (8, 3), (5, 4), (9, 4), (6, 5), (8, 5), (7, 6)]),
    "FLG_MAURETANIEN": lambda: F(DG).rechteck(0, 0, 14, 0, R).rechteck(0, 8, 14, 8, R).scheibe(Y, cy=5, r2=2)
    .scheibe(DG, cy=4, r2=1).setz(7, 2, Y),
    "FLG_MAZEDONIEN": lambda: F(R).saltire(Y).plus(Y, arm=7).scheibe(Y, r2=2),
    "FLG_MEXIKO": lambda: F().v(DG, W, R).scheibe(BR, r2=1),
    "FLG_MOLDAVIEN": lambda: F().v(B, Y, R).rechteck(6, 3, 8, 5, BR),
    "FLG_MOSAMBIK": lambda: F().h(G, W, S, W, Y, gew=[3, 1, 3, 1, 3]).keil(R, 6).setz(2, 4, Y),
    "FLG_MYANMAR": lambda: F().h(Y, G, R).plus(W, arm=2),
    "FLG_NAMIBIA": lambda: F(G).punkte(B, [(x, y) for y in range(FH) for x in range(FW) if x * 9 < (8 - y) * 15])
    .diagonale(W, 1).diagonale(R, 0).scheibe(Y, cx=2, cy=1, r2=1),
    "FLG_NEUSEELAND": lambda: uk(F(NV), 0, 0, 7, 5).punkte(R, [(11, 2), (13, 4), (10, 5), (11, 7)]),
    "FLG_NICARAGUA": lambda: F().h(B, W, B).punkte(G, [(7, 3), (6, 4), (8, 4)]).punkte(Y, [(7, 5)]),
    "FLG_NIEDERLANDE": lambda: F().h(R, W, B),
    "FLG_NIGER": lambda: F().h(O, W, G).scheibe(O, r2=1),
    "FLG_NIGERIA": lambda: F().v(G, W, G),
    "FLG_NORDKOREA": lambda: F().h(B, W, R, W, B, gew=[2, 1, 6, 1, 2]).scheibe(W, cx=4, r2=3).stern(R, 4, 4),
    "FLG_NORWEGEN": lambda: F(R).kreuz(W, 3, 3).kreuz(NV, 4, 1),
    "FLG_OESTERREICH": lambda: F().h(R, W, R),
    "FLG_OMAN": lambda: F().h(W, R, G).rechteck(0, 0, 3, FH - 1, R).punkte(W, [(1, 1), (2, 1)]),
    "FLG_PAKISTAN": lambda: F(DG).rechteck(0, 0, 3, FH - 1, W).scheibe(W, cx=9, r2=5).scheibe(DG, cx=10, cy=3, r2=4)
    .setz(12, 2, W),
    "FLG_PALAESTINA": lambda: F().h(S, W, G).keil(R, 6),
    "FLG_PANAMA": lambda: F(W).rechteck(7, 0, 14, 3, R).rechteck(0, 5, 6, 8, B).stern(B, 3, 2).stern(R, 11, 6),
    "FLG_PARAGUAY": lambda: F().h(R, W, B).scheibe(G, r2=1).setz(7, 4, Y),
    "FLG_PERU": lambda: F().v(R, W, R),
    "FLG_PHILIPPINEN": lambda: F().h(B, R).keil(W, 7).scheibe(Y, cx=2, r2=1),
    "FLG_POLEN": lambda: F().h(W, R),
    "FLG_PORTUGAL": lambda: F().v(DG, R, gew=[2, 3]).scheibe(Y, cx=6, r2=3).rechteck(5, 3, 7, 5, R)
    .setz(6, 4, W),
    "FLG_RUMAENIEN": lambda: F().v(NV, Y, R),
    "FLG_RUSSLAND": lambda: F().h(W, B, R),
    "FLG_SAMBIA": lambda: F(G).rechteck(9, 4, 10, 8, R).rechteck(11, 4, 12, 8, S).rechteck(13, 4, 14, 8, O)
    .punkte(O, [(10, 1), (11, 2), (12, 1)]),
    "FLG_SAUDIARABIEN": lambda: F(DG).rechteck(3, 3, 11, 3, W).rechteck(4, 6, 10, 6, W).setz(11, 5, W),
    "FLG_SCHWEDEN": lambda: F(B).kreuz(Y, 4, 1),
    "FLG_SCHWEIZ": lambda: F(R).plus(W, arm=2).rechteck(6, 3, 8, 5, W).setz(7, 4, W),
    "FLG_SENEGAL": lambda: F().v(G, Y, R).stern(G, 7, 4),
    "FLG_SIERRALEONE": lambda: F().h(G, W, B),
    "FLG_SIMBABWE": lambda: F().h(G, Y, R, S, R, Y, G).keil(W, 6).setz(2, 4, R),
    "FLG_SINGAPUR": lambda: F().h(R, W).scheibe(W, cx=3, cy=2, r2=2).scheibe(R, cx=4, cy=2, r2=1)
    .punkte(W, [(6, 1), (7, 2), (6, 3)]),
    "FLG_SLOWAKEI": lambda: F().h(W, B, R).rechteck(3, 2, 6, 6, R).plus(W, 4, 4, 1).rechteck(3, 6, 6, 6, B),
    "FLG_SLOWENIEN": lambda: F().h(W, B, R).rechteck(2, 1, 4, 4, B).punkte(W, [(3, 3), (2, 4), (4, 4)]).punkte(
        R, [(2, 1), (4, 1)]),
    "FLG_SOMALIA": lambda: F(LB).stern(W, 7, 4).punkte(W, [(6, 5), (8, 5)]),
    "FLG_SPANIEN": lambda: F().h(R, Y, R, gew=[1, 2, 1]).rechteck(3, 3, 4, 5, R),
    "FLG_SRILANKA": lambda: F(Y).rechteck(1, 1, 2, 7, G).rechteck(3, 1, 4, 7, O).rechteck(6, 1, 13, 7, MR)
    .rechteck(8, 3, 11, 5, Y),
    "FLG_SUDAN": lambda: F().h(R, W, S).keil(G, 6),
    "FLG_SUEDAFRIKA": lambda: F().h(R, W, B, gew=[3, 3, 3]).punkte(G, [(x, y) for y in range(FH) for x in range(FW)
                                                                       if abs(y - 4) <= 1 and x >= 4
                                                                       or abs(abs(y - 4) * 15 / 9 - x) <= 1.2])
    .keil(S, 4),
    "FLG_SUEDKOREA": lambda: F(W).scheibe(R, r2=4).rechteck(5, 5, 9, 6, B).punkte(S, [(2, 1), (12, 1), (2, 7), (12, 7)]),
    "FLG_SYRIEN": lambda: F().h(R, W, S).punkte(G, [(5, 4), (9, 4)]),
    "FLG_TADSCHIKISTAN": lambda: F().h(R, W, G, gew=[2, 3, 2]).punkte(Y, [(6, 4), (7, 3), (8, 4)]),
    "FLG_TAIWAN": lambda: F(R).rechteck(0, 0, 6, 4, B).scheibe(W, cx=3, cy=2, r2=2),
    "FLG_TANSANIA": lambda: F(B).punkte(G, [(x, y) for y in range(FH) for x in range(FW) if x * 9 < (8 - y) * 15])
    .diagonale(Y, 2).diagonale(S, 1),
    "FLG_THAILAND": lambda: F().h(R, W, NV, W, R, gew=[1, 1, 2, 1, 1]),
    "FLG_TSCHAD": lambda: F().v("#002664", "#FECB00", "#C60C30"),
    "FLG_TSCHECHIEN": lambda: F().h(W, R).keil(B, 7),
    "FLG_TUERKEI": lambda: F(R).scheibe(W, cx=5, r2=5).scheibe(R, cx=6, r2=3).stern(W, 9, 4),
    "FLG_TUNESIEN": lambda: F(R).scheibe(W, r2=8).scheibe(R, cx=7, r2=2).setz(8, 4, W),
    "FLG_TURKMENISTAN": lambda: F(G).rechteck(2, 0, 4, FH - 1, MR).punkte(O, [(3, 1), (3, 3), (3, 5), (3, 7)])
    .scheibe(W, cx=8, cy=2, r2=1),
    "FLG_UGANDA": lambda: F().h(S, Y, R, S, Y, R).scheibe(W, r2=3).setz(7, 4, S),
    "FLG_UK": lambda: uk(F()),
    "FLG_UKRAINE": lambda: F().h("#0057B7", "#FFD700"),
    "FLG_UNGARN": lambda: F().h(R, W, G),
    "FLG_URUGUAY": lambda: F().h(*([W, B] * 4 + [W])).rechteck(0, 0, 4, 4, W).scheibe(Y, cx=2, cy=2, r2=1),
    "FLG_USA": usa,
    "FLG_USBEKISTAN": lambda: F().h(TQ, R, W, R, G, gew=[3, 1, 3, 1, 3]).scheibe(W, cx=2, cy=1, r2=1),
    "FLG_VAE": lambda: F().h(G, W, S).rechteck(0, 0, 3, FH - 1, R),
    "FLG_VATIKAN": lambda: F().v(Y, W).punkte(Y, [(10, 3), (11, 4), (10, 5)]).punkte(LB, [(12, 3), (11, 5)]),
    "FLG_VENEZUELA": lambda: F().h(Y, B, R).punkte(W, [(4, 4), (5, 3), (7, 3), (9, 3), (10, 4)]),
    "FLG_WEISSRUSSLAND": lambda: F().h(R, G, gew=[2, 1]).rechteck(0, 0, 2, FH - 1, W).punkte(
        R, [(1, y) for y in range(0, FH, 2)]),
    "FLG_ZYPERN": lambda: F(W).rechteck(4, 2, 10, 4, "#D57800").punkte(G, [(5, 6), (6, 7), (8, 7), (9, 6)]),
}


def bild(name):
    if name == "FLG_DEFAULT":
        f = F(W)
        for x0, y0, x1, y1 in ((0, 0, FW - 1, 0), (0, FH - 1, FW - 1, FH - 1), (0, 0, 0, FH - 1), (FW - 1, 0, FW - 1, FH - 1)):
            f.rechteck(x0, y0, x1, y1, "#808080")
    else:
        f = ZEICHNUNG[name]()
    farben = sorted(set(c for r in f.p for c in r))
    feld = [[farben.index(c) for c in r] for r in f.p]
    return feld, farben


# Every flag must differ from every other.
fehlend = [n for n in flaggen if n != "FLG_DEFAULT" and n not in ZEICHNUNG]
assert not fehlend, fehlend
gesehen = {}
for n in flaggen:
    feld, farben = bild(n)
    schluessel = tuple(tuple(farben[v] for v in r) for r in feld)
    assert schluessel not in gesehen, (n, gesehen.get(schluessel))
    gesehen[schluessel] = n
for n in flaggen:
    feld, farben = bild(n)
    schreibe(os.path.join("resources", "osm", "flaggen", n + ".xpm"), feld, farben)
print(len(namen), "symbols,", len(flaggen), "flags")
