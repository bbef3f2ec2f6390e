#!/usr/bin/env python3
"""Draws the OSM point symbols (16 x 16, purple #800080 transparent) and the
embassy flags in resources/osm/symbole/ and resources/osm/flaggen/ (own
drawings). The names are read from osm/osmsymbole.cpp. Run from the
repository root."""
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

# Flags: 15 x 9, bands in the country's colours where they are plain
# stripes; every other flag is the white flag with a grey border.
W, R, S, G, B, Y, O = "#FFFFFF", "#D01020", "#000000", "#109040", "#1030A0", "#F0C800", "#F08000"
STREIFEN = {
    "FLG_DEUTSCHLAND": ("h", [S, R, Y]), "FLG_FRANKREICH": ("v", [B, W, R]), "FLG_ITALIEN": ("v", [G, W, R]),
    "FLG_BELGIEN": ("v", [S, Y, R]), "FLG_NIEDERLANDE": ("h", [R, W, B]), "FLG_OESTERREICH": ("h", [R, W, R]),
    "FLG_RUSSLAND": ("h", [W, B, R]), "FLG_IRLAND": ("v", [G, W, O]), "FLG_UNGARN": ("h", [R, W, G]),
    "FLG_BULGARIEN": ("h", [W, G, R]), "FLG_RUMAENIEN": ("v", [B, Y, R]), "FLG_LITAUEN": ("h", [Y, G, R]),
    "FLG_ESTLAND": ("h", [B, S, W]), "FLG_LETTLAND": ("h", ["#9E3039", W, "#9E3039"]), "FLG_POLEN": ("h", [W, R]),
    "FLG_UKRAINE": ("h", ["#0057B7", "#FFD700"]), "FLG_SPANIEN": ("h", [R, Y, Y, R]), "FLG_JAPAN": ("h", [W]),
    "FLG_MALI": ("v", [G, Y, R]), "FLG_GUINEA": ("v", [R, Y, G]), "FLG_TSCHAD": ("v", [B, Y, R]),
    "FLG_NIGERIA": ("v", [G, W, G]), "FLG_ELFENBEIN": ("v", [O, W, G]), "FLG_JEMEN": ("h", [R, W, S]),
    "FLG_JAPAN_": ("h", [W]), "FLG_MONACO": ("h", [R, W]), "FLG_INDONESIEN": ("h", [R, W]),
    "FLG_JEMEN_": ("h", [R, W, S]), "FLG_GABUN": ("h", [G, Y, B]), "FLG_SIERRALEONE": ("h", [G, W, B]),
    "FLG_ARMENIEN": ("h", [R, B, O]), "FLG_BOLIVIEN": ("h", [R, Y, G]), "FLG_KOLUMBIEN": ("h", [Y, Y, B, R]),
    "FLG_PERU": ("v", [R, W, R]), "FLG_EU": ("h", [B]), "FLG_UK": ("h", [B]),
}

def flagge(name):
    w, h = 15, 9
    farben = [W, "#808080"]
    feld = [[0] * w for _ in range(h)]
    if name in STREIFEN:
        art, bands = STREIFEN[name]
        farben = sorted(set(bands), key=bands.index) + ["#808080"]
        for y in range(h):
            for x in range(w):
                i = (y * len(bands) // h) if art == "h" else (x * len(bands) // w)
                feld[y][x] = farben.index(bands[i])
        if name == "FLG_JAPAN":
            farben.append(R)
            for y in range(h):
                for x in range(w):
                    if (x - 7) ** 2 + (y - 4) ** 2 <= 5:
                        feld[y][x] = len(farben) - 1
        rand = farben.index("#808080")
    else:
        rand = 1
    for x in range(w):
        feld[0][x] = feld[h - 1][x] = rand
    for y in range(h):
        feld[y][0] = feld[y][w - 1] = rand
    return feld, farben

for n in flaggen:
    feld, farben = flagge(n)
    schreibe(os.path.join("resources", "osm", "flaggen", n + ".xpm"), feld, farben)
print(len(namen), "symbols,", len(flaggen), "flags")
