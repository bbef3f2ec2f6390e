// The cells of the view and the drawing of their areas, lines and soundings.
#include "enc/enczeichnen.h"

#include "enc/enckern.h"
#include "enc/encleser.h"
#include "enc/encsaetze.h"
#include "enc/encvektordatei.h"
#include "mapview/einstellungen.h"
#include "mapview/geofenster.h"
#include "mapview/kartenzustand.h"
#include "platform/bandzeichnung.h"
#include "platform/canvas.h"
#include "platform/cp1252.h"
#include "platform/figurkuerzung.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QFile>
#include <QHash>
#include <vector>
#include <QPoint>
#include <QVector>
#include <algorithm>
#include <memory>
#include <tuple>

using platform::BrushStyle;
using platform::Canvas;
using platform::PenStyle;
using platform::TColor;
using platform::rgb;

namespace {

constexpr TColor Weiss = rgb(0xFFFFFF);
constexpr TColor Grau = rgb(0x808080);
constexpr TColor Silber = rgb(0xC0C0C0);

// Geological-layer fill colours by area flag 101..159.
TColor schichtfarbe(int i)
{
    if (i >= 101 && i <= 112) return rgb(0xFF6400);
    switch (i) {
    case 113: case 130: return rgb(0xFF80FF);
    case 114: return rgb(0xA0A0A0);
    case 121: case 122: return rgb(0xB4B464);
    case 123: case 144: return rgb(0xFFDC78);
    case 125: return rgb(0xFFB450);
    case 126: case 127: return rgb(0xFF8C28);
    default: break;
    }
    if (i >= 115 && i <= 120) return rgb(0xFF6400);
    if (i == 124 || i == 128 || i == 129 || i == 131 || i == 151 || i == 152 || i == 159) return rgb(0xFF6400);
    if (i >= 132 && i <= 135) return rgb(0xB4B464);
    if (i >= 136 && i <= 140) return rgb(0xFFDC78);
    if (i >= 141 && i <= 143) return rgb(0xFFB450);
    if (i >= 145 && i <= 150) return rgb(0x000000);
    if (i >= 153 && i <= 155) return rgb(0xFFDC78);
    if (i >= 156 && i <= 158) return rgb(0xB4B464);
    return rgb(0xFF6400);
}

// The drawing buffer of an object holds at most this many vertices.
constexpr int PufferGroesse = 120000;

// Tracks whether a shape touches the picture.
struct Sichtbarkeit {
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0, xMax = 0, yMax = 0;
    bool sichtbar = false;
    void beginne(int32_t xm, int32_t ym)
    {
        xMax = xm;
        yMax = ym;
        minX = xm;
        maxX = 0;
        minY = ym;
        maxY = 0;
        sichtbar = false;
    }
    void punkt(int32_t x, int32_t y)
    {
        if (sichtbar) return;
        if (x > 0 && x < xMax && y > 0 && y < yMax) {
            sichtbar = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        if ((minX < 0 && maxX > xMax) || (minY < 0 && maxY > yMax)) sichtbar = true;
    }
};

// Projects the vertices of one part of a pass: through the view's
// projection taken before the pass where threads may share it, else
// through geointtopixel (the pass then runs in one part).
struct Projektor {
    const TProjektion* geteilt = nullptr;
    bool benutzt = false; // geointtopixel would have been called
    void operator()(const TGeoInt* punkte, std::size_t zahl, TPixelPunkt* pixel)
    {
        benutzt = true;
        if (geteilt) geteilt->pixel(punkte, zahl, pixel);
        else geointtopixel(punkte, zahl, pixel);
    }
};

// The vertices of the object being read, kept as stored (1/10,000,000
// degree) until the object's end shows whether its box reaches the picture
// at all. Most vertices of a cell lie outside the view: they are never
// projected. The drawing buffer's rules (the cap of puffern, the dropped
// closing vertex of an area) act on the stored vertices in the same order,
// so an object that is drawn gets exactly the pixels it got before.
struct Objektpunkte {
    std::vector<TGeoInt> alle;   // every vertex since the header, for Sichtbarkeit
    std::vector<TGeoInt> puffer; // the drawing buffer, unprojected
    std::size_t projiziert = 0;  // vertices of `alle` already given to Sichtbarkeit
    std::size_t berechnet = 0;   // vertices of `alle` whose pixels are known
    std::vector<TPixelPunkt> pixel; // their pixels
    int64_t latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;
    // The drawing buffer is the front of `alle` until an area's closing
    // vertex left it and a further ring of the same object follows.
    bool gekappt = false, abweichend = false;
    void beginne()
    {
        alle.clear();
        puffer.clear();
        projiziert = berechnet = 0;
        gekappt = abweichend = false;
        latMin = lonMin = INT64_MAX;
        latMax = lonMax = INT64_MIN;
    }
    void punkt(int32_t lat, int32_t lon)
    {
        abweichend = abweichend || gekappt;
        alle.push_back({lat, lon});
        // as puffern: the last place is overwritten once the buffer is full
        if (puffer.size() < std::size_t(PufferGroesse - 1)) puffer.push_back({lat, lon});
        else puffer.back() = {lat, lon};
        latMin = std::min<int64_t>(latMin, lat);
        latMax = std::max<int64_t>(latMax, lat);
        lonMin = std::min<int64_t>(lonMin, lon);
        lonMax = std::max<int64_t>(lonMax, lon);
    }
    // Whether the object touches the picture, by the same test as when every
    // vertex was projected as it was read. The vertices are projected a few
    // at a time, those beyond the one that decides are kept for the drawing.
    bool sichtbar(const TGeoFenster& fenster, Sichtbarkeit& sicht, Projektor& projiziere)
    {
        if (alle.empty() || !fenster.ueberlappt(latMin, latMax, lonMin, lonMax)) return false;
        pixel.resize(alle.size());
        constexpr std::size_t Schub = 32;
        while (projiziert < alle.size() && !sicht.sichtbar) {
            if (projiziert == berechnet) {
                const std::size_t n = std::min(Schub, alle.size() - berechnet);
                projiziere(alle.data() + berechnet, n, pixel.data() + berechnet);
                berechnet += n;
            }
            sicht.punkt(pixel[projiziert].x, pixel[projiziert].y);
            ++projiziert;
        }
        return sicht.sichtbar;
    }
    void projiziere(QVector<QPoint>& p, Projektor& projektor)
    {
        const std::size_t n = puffer.size();
        p.resize(qsizetype(n));
        // While the buffer is the front of `alle` (it never filled up, no
        // closing vertex left it before more followed) the vertices
        // projected for the test above are not projected again.
        const std::size_t schon =
            !abweichend && alle.size() < std::size_t(PufferGroesse - 1) ? std::min(berechnet, n) : 0;
        if (pixel.size() < n) pixel.resize(n);
        projektor(puffer.data() + schon, n - schon, pixel.data() + schon);
        static_assert(sizeof(QPoint) == sizeof(TPixelPunkt));
        QPoint* ziel = p.data();
        for (std::size_t i = 0; i < n; ++i) ziel[i] = QPoint(pixel[i].x, pixel[i].y);
    }
};

} // namespace

namespace {

// What decides which shapes of a file are drawn and at which pixels: the
// view and its box, and the display category.
struct Dateiblick {
    TKartenZustand k;
    TGeoFenster fenster;
    int32_t kat = 0;
    bool operator==(const Dateiblick& o) const
    {
        auto felder = [](const Dateiblick& b) {
            const TKartenZustand& k = b.k;
            return std::tie(k.Hochwert, k.Rechtswert, k.Masstab, k.Masstabnenner, k.TabellenPixelProGrad, k.PixelProGrad,
                            k.Projektion, k.ProjektionsUrsprung, k.CosFaktor, k.FesteBreite, k.Drehwinkel, k.KursOben,
                            k.KartenXMax, k.KartenYMax, k.KartenMitteX, k.KartenMitteY, k.Exportmodus, b.fenster.aktiv,
                            b.fenster.latMin, b.fenster.latMax, b.fenster.lonMin, b.fenster.lonMax, b.kat);
        };
        return felder(*this) == felder(o);
    }
};

// Copies `quelle` into `ziel`, whose buffer is reused where it is its own.
void kopiere(QVector<QPoint>& ziel, const QVector<QPoint>& quelle)
{
    ziel.resize(quelle.size());
    std::copy(quelle.cbegin(), quelle.cend(), ziel.begin());
}

// The shapes of one file in one view, as a pass reads and projects them:
// in parts (runs of whole groups) at the same time, then drawn from here in
// the file's order. A redraw of an unchanged view (the own ship moved, a
// target came in) draws them again without reading the file. The figures
// and their buffers stay for the next view, which mostly needs as many.
struct Zeichenliste {
    struct Figur {
        int32_t klasse = 0, schluessel = 0, flag = 0;
        bool neuerKopf = false; // the pen and brush started over before it
        QVector<QPoint> punkte; // as projected
        // the vertices shortened for a canvas (valid when `gekuerztGilt`)
        QVector<QPoint> gekuerzt;
        platform::Kuerzung kuerzung;
        bool gekuerztGilt = false;
        void kuerze(const platform::Kuerzung& k, bool flaeche)
        {
            kopiere(gekuerzt, punkte);
            platform::kuerzeFigur(gekuerzt, k, flaeche);
            kuerzung = k;
            gekuerztGilt = true;
        }
    };
    struct Teil {
        std::vector<Figur> figuren; // the part's shapes are the first `zahl`
        std::size_t zahl = 0;
        bool kopfDanach = false;  // the pen and brush started over after its last shape
        bool projiziert = false;  // it projected (geointtopixel ends a turned view)
        Figur& neu(int32_t klasse, int32_t schluessel, int32_t flag, bool neuerKopf)
        {
            if (zahl == figuren.size()) figuren.emplace_back();
            Figur& e = figuren[zahl++];
            e.klasse = klasse;
            e.schluessel = schluessel;
            e.flag = flag;
            e.neuerKopf = neuerKopf;
            e.gekuerztGilt = false;
            return e;
        }
    };
    // Whether the list holds the shapes of `f` in view `b`; else it is
    // emptied for them.
    bool gilt(const std::shared_ptr<const enc::Vektordatei>& f, const Dateiblick& b)
    {
        if (fertig && datei.lock() == f && blick == b) return true;
        datei = f;
        blick = b;
        fertig = false;
        return false;
    }
    template <class F>
    void fuerJede(F&& f)
    {
        for (std::size_t t = 0; t < teilZahl; ++t)
            for (std::size_t i = 0; i < teile[t].zahl; ++i) f(teile[t].figuren[i]);
    }

    std::weak_ptr<const enc::Vektordatei> datei;
    Dateiblick blick;
    std::vector<Teil> teile; // the first `teilZahl` hold the shapes
    std::size_t teilZahl = 0;
    bool fertig = false;      // it holds the shapes of that view
    bool schlussKopf = false; // the pen and brush started over after the last shape
    double drehwinkel = 0;    // the view's turn as the projection left it
};

} // namespace

// The buffers the drawing reuses from one shape and one cell to the next.
struct enc::TEncDarstellung::Puffer {
    QHash<QString, Zeichenliste> listen; // by file
};

enc::TEncDarstellung::TEncDarstellung() : puffer(std::make_unique<Puffer>()) {}
enc::TEncDarstellung::~TEncDarstellung() = default;
enc::TEncDarstellung::TEncDarstellung(TEncDarstellung&&) noexcept = default;
enc::TEncDarstellung& enc::TEncDarstellung::operator=(TEncDarstellung&&) noexcept = default;

namespace {

// Walks the groups of a vector file along with the records: at a header,
// passes over the rest of its group when none of its records can have an
// effect (below the scale limit, or outside the view box), leaving the
// record number and the last record's kind as reading it through would.
class Gruppenfolge {
public:
    // from group `ab` on
    explicit Gruppenfolge(const enc::Vektordatei& d, std::size_t ab = 0) : d_(d), n_(ab) {}
    void ueberspringe(int32_t& i, int32_t& letzteArt, bool unterGrenze, const TGeoFenster& fenster)
    {
        const auto& g = d_.gruppen();
        while (n_ < g.size() && g[n_].kopf < i) ++n_;
        if (n_ >= g.size() || g[n_].kopf != i) return;
        const enc::Vektordatei::Gruppe& gr = g[n_];
        if (!gr.ueberspringbar || gr.ende <= i + 1) return;
        if (!unterGrenze && !enc::Vektordatei::ausserhalb(gr, fenster)) return;
        i = gr.ende - 1;
        letzteArt = TEncVektorSatz::lesen(d_.satz(i)).art;
    }

private:
    const enc::Vektordatei& d_;
    std::size_t n_;
};

// Margin of the view box: wider than any pen or pattern of the chart.
constexpr int32_t FensterRand = 16;

// A run of whole groups of a file, read as one part of a pass.
struct Teilgrenze {
    int32_t von = 0, bis = 0; // records
    std::size_t gruppe = 0;   // the first group from `von` on
};

// The fewest records of a part: sharing out fewer would cost more than it
// saves.
constexpr int32_t TeilMindestens = 8192;

// Cuts records 0 .. ende - 1 into up to `zahl` parts of about as many records,
// each but the first beginning at a header.
std::vector<Teilgrenze> teilgrenzen(const enc::Vektordatei& f, int32_t ende, int zahl)
{
    std::vector<Teilgrenze> t{{0, ende, 0}};
    const auto& g = f.gruppen();
    for (int k = 1; k < zahl; ++k) {
        const auto ziel = int32_t(int64_t(ende) * k / zahl);
        const auto it = std::lower_bound(g.begin(), g.end(), ziel,
                                         [](const enc::Vektordatei::Gruppe& a, int32_t z) { return a.kopf < z; });
        if (it == g.end() || it->kopf >= ende) break;
        if (it->kopf <= t.back().von) continue;
        t.back().bis = it->kopf;
        t.push_back({it->kopf, ende, std::size_t(it - g.begin())});
    }
    return t;
}

// What every part of a pass over a file reads: the same for all.
struct Durchgang {
    const enc::Vektordatei* datei = nullptr;
    const enc::TEncDarstellung* ds = nullptr;
    double nenner = 0;
    TGeoFenster fenster;
    int32_t kat = 0;
    int32_t xMax = 0, yMax = 0;
    const TProjektion* projektion = nullptr; // null: geointtopixel, in one part
    platform::Pen stift;     // the canvas's at the start of the pass
    platform::Brush pinsel;  // the same, without a pattern
    platform::Kuerzung rahmen; // the canvas's clip and size
    // The shortening of a figure drawn with `s` and `p` on the canvas.
    platform::Kuerzung kuerzung(const platform::Pen& s, platform::BrushStyle p) const
    {
        platform::Kuerzung k = rahmen;
        k.stiftBreite = s.width;
        k.modus = s.mode;
        k.pinsel = p;
        return k;
    }
};

// Reads the records of file `f` that a pass in the list's view and display
// category reads into `liste`: `teil` reads the records of one part into its
// Teil, the parts run at the same time where the view's projection allows it.
template <class Teilpass>
void baueListe(Zeichenliste& liste, const enc::Vektordatei& f, Canvas& c, Teilpass teil)
{
    const TProjektion projektion;
    Durchgang d;
    d.datei = &f;
    d.ds = &enc::darstellung();
    d.nenner = Karte.Masstabnenner;
    d.fenster = liste.blick.fenster;
    d.kat = liste.blick.kat;
    d.xMax = Karte.KartenXMax;
    d.yMax = Karte.KartenYMax;
    d.projektion = projektion.nebenlaeufig() ? &projektion : nullptr;
    d.stift = c.pen();
    d.pinsel.color = c.brush().color;
    d.pinsel.style = c.brush().style;
    d.rahmen = platform::kuerzung(c);

    const int32_t ende = f.bisTrenner(EncTrennerBasis + d.kat);
    const int faeden = platform::Bandzeichnung::faeden(c);
    const int zahl = d.projektion && faeden > 1 ? int(std::min<int64_t>(4 * faeden, ende / TeilMindestens)) : 1;
    const std::vector<Teilgrenze> grenzen = teilgrenzen(f, ende, std::max(zahl, 1));
    if (liste.teile.size() < grenzen.size()) liste.teile.resize(grenzen.size());
    liste.teilZahl = grenzen.size();
    platform::Bandzeichnung::gemeinsam(c, int(grenzen.size()), [&](int i) {
        Zeichenliste::Teil& t = liste.teile[std::size_t(i)];
        t.zahl = 0;
        Projektor projektor{d.projektion};
        // the object being read: one buffer per thread, as large as the largest object it read
        static thread_local Objektpunkte obj;
        teil(d, grenzen[std::size_t(i)], t, obj, projektor);
        t.projiziert = projektor.benutzt;
        // buffers kept for the next view, not for every view ever drawn
        if (t.figuren.size() > 2 * t.zahl + 64) t.figuren.resize(t.zahl);
    });
    bool projiziert = false;
    for (std::size_t i = 0; i < liste.teilZahl; ++i) projiziert = projiziert || liste.teile[i].projiziert;
    // as geointtopixel leaves the map state
    if (projiziert && d.projektion) Karte.Drehwinkel = 0;
    liste.schlussKopf = liste.teile[liste.teilZahl - 1].kopfDanach;
    liste.drehwinkel = Karte.Drehwinkel;
    liste.fertig = true;
}

QString zellpfad(const QByteArray& zelle, const char* datei)
{
    return platform::ordner().EncOrdner + platform::fromCp1252(zelle) + QLatin1String(datei);
}

char zeichenAn(const QByteArray& s, int i) { return i < s.size() ? s[i] : '\0'; }

bool dreiFlaechen(const QByteArray& zelle)
{
    const char z = zeichenAn(zelle, 2);
    return z == 'B' || (z >= '5' && z <= '7');
}

// Val of characters 7 and 8 of a polar cell name.
bool polarNummer(const QByteArray& name, int& wert)
{
    const QByteArray t = name.mid(6, 2);
    if (t.isEmpty()) return false;
    int i = 0, vz = 1;
    if (t[0] == '+' || t[0] == '-') {
        vz = t[0] == '-' ? -1 : 1;
        i = 1;
    }
    if (i >= t.size()) return false;
    int w = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        w = w * 10 + (t[i] - '0');
    }
    wert = vz * w;
    return true;
}

} // namespace

const std::array<TColor, 16> EncFarbtabelle = {
    rgb(0x808080), rgb(0xFFFFFF), rgb(0x000000), rgb(0xFF0000), rgb(0x00FF00), rgb(0x0000FF),
    rgb(0xFFFF00), rgb(0x808080), rgb(0x800000), rgb(0x800000), rgb(0x800080), rgb(0xFFFF00),
    rgb(0x00FFFF), rgb(0xFF00FF), rgb(0x008000), rgb(0xFFFFFF)};

// --- Cells of the view ----------------------------------------------------------

bool encsichtbar(char zweck, char detail)
{
    const double d = Karte.Masstabnenner;
    switch (zweck) {
    case '1': return d < 2000000000.0;
    case '2': return d < 1100000;
    case '3': return d < 410000;
    case '4': return d < 110000;
    case '5': return d < 41000;
    case '6': return d < 16000;
    case '7': return d < 410000;
    case 'B': return d < 16000;
    default: break;
    }
    switch (detail) {
    case '1': return d > 39000000 && d < 2000000000.0;
    case '2': return d > 9000000 && d < 62600000;
    case '3': return d > 1900000 && d < 12600000;
    case '4': return d > 390000 && d < 2600000;
    case '5': return d > 90000 && d < 626000;
    case '6': return d > 19000 && d < 126000;
    case '7': return d > 3900 && d < 26000;
    case '8': return d > 900 && d < 6260;
    case '9': return d > 1 && d < 1600;
    default: return true;
    }
}

void encmakecat()
{
    enc::TEncZellwahl& zw = enc::zellwahl();
    enc::leereTreffer();
    for (auto& z : zw.Zellenliste) z.clear();
    zw.Gruppenanfang = -1;
    zw.Listenende = -1;
    if (Einst.S57Cat <= 0) return;

    enc::Satzleser<256, 64> katalog(platform::ordner().EncOrdner + "Catalog.dat");
    if (!katalog.offen()) return;
    const TKartenZustand& k = Karte;
    const int32_t xm = k.KartenXMax, ym = k.KartenYMax;
    unsigned char groesster = '0';

    auto anhaengen = [&zw](const QByteArray& name) {
        if (zw.Listenende < EncZellenAnzahl - 1) {
            ++zw.Listenende;
        } else {
            std::move(zw.Zellenliste.begin() + 1, zw.Zellenliste.end(), zw.Zellenliste.begin());
        }
        zw.Zellenliste[std::size_t(zw.Listenende)] = name;
    };

    while (const char* p = katalog.naechster()) {
        TCatalogSatz s;
        std::memcpy(s.b.data(), p, 256);
        const QByteArray name = s.name();
        int32_t minX = 30000, maxX = -30000, minY = 30000, maxY = -30000;
        const int32_t ecken[4][2] = {{s.sued(), s.west()}, {s.sued(), s.ost()}, {s.nord(), s.west()}, {s.nord(), s.ost()}};
        for (const auto& e : ecken) {
            int32_t x = 0, y = 0;
            geointtopixel(e[0], e[1], x, y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        if (k.Hochwert > 80 || k.Hochwert < -80) {
            int n = 0;
            if (zeichenAn(name, 0) != '7' || !polarNummer(name, n)) continue;
            if (k.Hochwert > 80 ? n > 17 : n < 8) continue;
            anhaengen(name);
            zw.Gruppenanfang = zw.Listenende;
            continue;
        }
        const unsigned char zweck = static_cast<unsigned char>(zeichenAn(name, 2));
        if (!encsichtbar(char(zweck), zeichenAn(name, 3))) continue;
        if (!(minX < xm - 5 && maxX > 5 && maxY > 5 && minY < ym - 5)) continue;
        if (!(maxX - minX > 50 || maxY - minY > 50)) continue;
        if (s.band() < 2 && minX < 5 && maxX > xm - 5 && minY < 5 && maxY > ym - 5) {
            zw.Gruppenanfang = 0;
            zw.Listenende = 0;
            zw.Zellenliste[0] = name;
        } else {
            anhaengen(name);
        }
        if ((zweck < '8' || zweck == 'B') && zweck > groesster) {
            zw.Gruppenanfang = zw.Listenende;
            groesster = zweck;
        }
    }
}

// --- Palette ------------------------------------------------------------------

namespace {
TColor farbe4() { return Einst.Savedepth > 0 ? rgb(0xC000FF) : rgb(0xFF00FF); }
} // namespace

void encsetfarben(bool tag)
{
    enc::TEncDarstellung& ds = enc::darstellung();
    ds.Nachtmodus = tag ? 0 : 1;
    ds.Farbe1 = tag ? rgb(0x000000) : rgb(0x808080);
    ds.Farbe2 = tag ? rgb(0xC08000) : rgb(0x404000);
    ds.Farbe3 = tag ? rgb(0xFFC000) : rgb(0x202000);
    ds.Farbe4 = farbe4();
}

namespace enc {
TColor encschichtfarbe(int code) { return schichtfarbe(code); }
void setzeFarbe4() { darstellung().Farbe4 = farbe4(); }
} // namespace enc

TColor enctiefenfarbe(int32_t k)
{
    enc::TEncDarstellung& ds = enc::darstellung();
    if (k < 0 || k > 99) return rgb(0x00FF00);
    const bool nacht = ds.Nachtmodus != 0;
    const int32_t s = Einst.Savedepth;
    if (k == 0) return rgb(0x000000);
    if (k >= 2 && k <= 7) return rgb(0xFFFF00);
    if (k == 8) return nacht ? rgb(0x404040) : rgb(0xC0C0C0);
    if (s >= 1 && s <= 9999) { // two tones around the safety depth
        if (k == 1) return nacht ? rgb(0x303000) : rgb(0xFFD966);
        if (k == 9) return nacht ? rgb(0x002000) : rgb(0x99E566);
        const int32_t t = s <= 39 ? s + 10 : (s - 60) / 10 + 60;
        if (k < t) return nacht ? rgb(0x303030) : rgb(0x99FFFF);
        return nacht ? rgb(0x080808) : rgb(0xCCFFFF);
    }
    if (k == 1) return nacht ? rgb(0x303000) : rgb(0xFFFFC0);
    if (k == 9) return nacht ? rgb(0x002000) : rgb(0x80C080);
    if (s >= 10000) { // bathymetric
        struct Stufe { int bis; uint32_t tag, nacht; };
        static constexpr Stufe stufen[] = {
            {14, 0x0000FF, 0x525252}, {19, 0x0020FF, 0x505050}, {29, 0x0040FF, 0x4C4C4C},
            {51, 0x0060FF, 0x484848}, {60, 0x0080FF, 0x444444}, {61, 0x00A0FF, 0x404040},
            {64, 0x00FFFF, 0x242424}, {70, 0x20FFFF, 0x202020}, {71, 0x40FFFF, 0x1C1C1C},
            {72, 0x60FFFF, 0x181818}, {73, 0x80FFFF, 0x141414}, {74, 0xA0FFFF, 0x101010},
            {75, 0xC0FFFF, 0x0C0C0C}, {76, 0xE0FFFF, 0x080808}, {77, 0xF0FFFF, 0x040404},
            {99, 0xFFFFFF, 0x000000}};
        for (const Stufe& st : stufen)
            if (k <= st.bis) return rgb(nacht ? st.nacht : st.tag);
    }
    // graded
    struct Stufe { int bis; uint32_t tag, nacht; };
    static constexpr Stufe stufen[] = {{11, 0x4080FF, 0x303030}, {14, 0x60A0FF, 0x282828}, {19, 0x80C0FF, 0x202020},
                                       {29, 0xA0E0FF, 0x181818}, {61, 0xC0FFFF, 0x080808}, {99, 0xE0FFFF, 0x000000}};
    for (const Stufe& st : stufen)
        if (k <= st.bis) return rgb(nacht ? st.nacht : st.tag);
    return rgb(0x00FF00);
}

// --- Areas --------------------------------------------------------------------

namespace {

// Geological layer: draws itself.
void schichtflaeche(Canvas& c, const QVector<QPoint>& p, int i, int32_t kat)
{
    if (i <= 100 || i >= 160) {
        c.pen().color = Grau;
        c.polyline(p);
        return;
    }
    const TColor k = schichtfarbe(i);
    c.brush().color = k;
    c.pen().color = k;
    c.brush().style = kat == 1 ? BrushStyle::Clear : kat == 2 ? BrushStyle::DiagCross : BrushStyle::Solid;
    c.polygon(p);
    if (kat < 2) return;
    auto muster = [&](int quelle, BrushStyle st) {
        const TColor m = schichtfarbe(quelle);
        c.brush().color = m;
        c.brush().style = st;
        c.polygon(p);
        c.pen().color = m;
    };
    // The pattern polygon is outlined in the pattern colour.
    auto einmal = [&](int quelle, BrushStyle st) {
        c.pen().color = schichtfarbe(quelle);
        c.brush().color = schichtfarbe(quelle);
        c.brush().style = st;
        c.polygon(p);
    };
    switch (i) {
    case 132: case 143: einmal(123, BrushStyle::BDiagonal); break;
    case 133: case 134: case 135: case 137: case 140: einmal(125, BrushStyle::BDiagonal); break;
    case 136: case 141: case 154: case 159: einmal(121, BrushStyle::BDiagonal); break;
    case 138: case 139: case 144:
        muster(125, BrushStyle::FDiagonal);
        einmal(121, BrushStyle::BDiagonal);
        break;
    case 142:
        muster(121, BrushStyle::FDiagonal);
        einmal(123, BrushStyle::BDiagonal);
        break;
    case 152: einmal(123, BrushStyle::Cross); break;
    case 155: einmal(121, BrushStyle::Cross); break;
    case 157: einmal(124, BrushStyle::BDiagonal); break;
    case 158: einmal(124, BrushStyle::Cross); break;
    default: break;
    }
}

} // namespace

namespace {

// The pen and brush every area of a header starts with.
void kopfstift(platform::Pen& stift, platform::Brush& pinsel, const enc::TEncDarstellung& ds)
{
    pinsel.style = BrushStyle::Solid;
    pinsel.color = Weiss;
    stift.width = 1;
    stift.style = PenStyle::Solid;
    stift.color = ds.Farbe1;
}
void kopfstift(Canvas& c, const enc::TEncDarstellung& ds) { kopfstift(c.pen(), c.brush(), ds); }

enum class Flaechenart { Nicht, Schicht, Vieleck };

// Sets the pen and brush of an area's class; Nicht where the class is not
// drawn (nothing set), Schicht for the geological layers, which
// schichtflaeche draws.
Flaechenart flaechenstift(platform::Pen& stift, platform::Brush& pinsel, const enc::TEncDarstellung& ds,
                          int32_t klasse, int32_t schluessel, int32_t flag, int32_t kat)
{
    TColor L = Weiss, F = Weiss;
    BrushStyle stil = BrushStyle::Solid;
    switch (klasse) {
    case 2: stil = BrushStyle::DiagCross; L = ds.Farbe2; break;
    case 11:
        stil = kat == 1 ? BrushStyle::DiagCross : BrushStyle::Solid;
        L = Grau;
        F = ds.Farbe2;
        break;
    case 12: case 13: case 35: case 38: case 59: case 87: case 125:
        stil = BrushStyle::DiagCross;
        L = ds.Farbe2;
        F = ds.Farbe3;
        break;
    case 23: case 69: case 79: case 114: L = enctiefenfarbe(10); break;
    case 42:
        stil = flag > 0 ? BrushStyle::Cross : BrushStyle::Solid;
        L = enctiefenfarbe(schluessel);
        break;
    case 45: L = ds.Farbe1; F = enctiefenfarbe(10); break;
    case 46: L = Grau; F = enctiefenfarbe(schluessel); break;
    case 57: case 65: case 95: L = Grau; F = ds.Farbe2; break;
    case 61: case 122:
        stil = BrushStyle::DiagCross;
        stift.width = 2;
        L = Grau;
        F = ds.Farbe2;
        break;
    case 64: stil = BrushStyle::BDiagonal; L = rgb(0x00E0FF); break;
    case 71: case 73: L = enctiefenfarbe(1); break;
    case 86: stil = BrushStyle::DiagCross; L = enctiefenfarbe(9); break;
    case 127: case 128: stil = BrushStyle::DiagCross; L = Grau; F = Grau; break;
    case 135:
        if (ds.TtwAn) {
            stil = BrushStyle::BDiagonal;
            L = F = rgb(0x0000FF);
        } else if (kat == 3) {
            stil = BrushStyle::Clear;
            L = ds.Farbe4;
        } else {
            return Flaechenart::Nicht;
        }
        break;
    case 147:
        stil = BrushStyle::BDiagonal;
        stift.style = PenStyle::Dash;
        L = ds.Farbe4;
        break;
    case 150: stil = BrushStyle::DiagCross; L = ds.Farbe4; break;
    case 151: stil = BrushStyle::DiagCross; L = Grau; break;
    case 154: L = Grau; F = enctiefenfarbe(8); break;
    case 155: stil = BrushStyle::DiagCross; L = rgb(0x00FF00); break;
    case 20517:
        return Flaechenart::Schicht;
    case 20542: L = Silber; F = rgb(0x404040); break;
    default: break;
    }
    stift.color = L;
    pinsel.style = stil;
    if (stil != BrushStyle::Clear) pinsel.color = F != Weiss ? F : L;
    return Flaechenart::Vieleck;
}
Flaechenart flaechenstift(Canvas& c, const enc::TEncDarstellung& ds, int32_t klasse, int32_t schluessel, int32_t flag,
                          int32_t kat)
{
    return flaechenstift(c.pen(), c.brush(), ds, klasse, schluessel, flag, kat);
}

// Draws a shape of the list as a polygon or a polyline, shortened for the
// pen, brush and clip it is drawn with (kept for the next time they are the
// same).
void zeichneFigur(Canvas& c, Zeichenliste::Figur& e, bool flaeche)
{
    const platform::Kuerzung k = platform::kuerzung(c);
    if (!e.gekuerztGilt || e.kuerzung != k) e.kuerze(k, flaeche);
    if (flaeche) c.polygon(e.gekuerzt);
    else c.polyline(e.gekuerzt);
}

// The list of the file at `pfad` (a handful of files are drawn at a time).
Zeichenliste& zeichenliste(enc::TEncDarstellung& ds, const QString& pfad)
{
    auto& listen = ds.puffer->listen;
    if (!listen.contains(pfad) && listen.size() >= 64) listen.clear();
    return listen[pfad];
}

// Reads the areas of one part of a pass.
void flaechenTeil(const Durchgang& d, const Teilgrenze& g, Zeichenliste::Teil& t, Objektpunkte& obj,
                  Projektor& projektor)
{
    const enc::Vektordatei& f = *d.datei;
    // the pen and brush the canvas will have, for shortening the figures
    platform::Pen stift = d.stift;
    platform::Brush pinsel = d.pinsel;
    bool kopfOffen = false;
    obj.beginne();
    Sichtbarkeit sicht;
    sicht.beginne(d.xMax, d.yMax);
    int32_t letzteArt = 0, klasse = 0, schluessel = 0, flag = 0;
    double grenze = EncImmer;
    Gruppenfolge gruppen(f, g.gruppe);
    for (int32_t i = g.von; i < g.bis; ++i) {
        const TEncVektorSatz s = TEncVektorSatz::lesen(f.satz(i));
        letzteArt = s.art;
        if (s.art == EncKopf) {
            kopfstift(stift, pinsel, *d.ds);
            kopfOffen = true;
            klasse = s.klasse();
            schluessel = s.wert();
            flag = s.flag();
            grenze = s.c;
            obj.beginne();
            sicht.beginne(d.xMax, d.yMax);
            gruppen.ueberspringe(i, letzteArt, grenze < d.nenner, d.fenster);
            continue;
        }
        if (grenze < d.nenner) continue;
        if (s.art == EncEckpunkt) {
            obj.punkt(s.a, s.b);
            continue;
        }
        if (s.art != EncEnde || !obj.sichtbar(d.fenster, sicht, projektor)) continue;
        if (!obj.puffer.empty()) {
            obj.puffer.pop_back(); // the closing vertex
            obj.gekappt = true;
        }
        Zeichenliste::Figur& e = t.neu(klasse, schluessel, flag, kopfOffen);
        kopfOffen = false;
        obj.projiziere(e.punkte, projektor);
        if (flaechenstift(stift, pinsel, *d.ds, klasse, schluessel, flag, d.kat) == Flaechenart::Vieleck)
            e.kuerze(d.kuerzung(stift, pinsel.style), true);
    }
    t.kopfDanach = kopfOffen;
}

} // namespace

void encdrawflaechen(const QByteArray& zelle, Canvas& c, int32_t datei, int32_t kat)
{
    enc::TEncDarstellung& ds = enc::darstellung();
    if (!enc::zellfilterErlaubt(zelle)) return;
    const char* name = datei == 1 ? "/Flaechen1.dat" : datei == 2 ? "/Flaechen2.dat" : datei == 3 ? "/Flaechen3.dat" : "/Flaechen.dat";
    const QString pfad = zellpfad(zelle, name);
    const auto f = enc::vektordatei(pfad);
    if (!f) return;

    // Read and projected once per file and view; a pen or brush of another
    // day, category or clip only draws them otherwise.
    Zeichenliste& liste = zeichenliste(ds, pfad);
    if (!liste.gilt(f, Dateiblick{Karte, geofenster(FensterRand), kat})) baueListe(liste, *f, c, flaechenTeil);
    liste.fuerJede([&](Zeichenliste::Figur& e) {
        if (e.neuerKopf) kopfstift(c, ds);
        const Flaechenart art = flaechenstift(c, ds, e.klasse, e.schluessel, e.flag, kat);
        if (art == Flaechenart::Schicht) schichtflaeche(c, e.punkte, e.flag, kat);
        else if (art == Flaechenart::Vieleck) zeichneFigur(c, e, true);
    });
    if (liste.schlussKopf) kopfstift(c, ds);
    Karte.Drehwinkel = liste.drehwinkel;
}

// --- Lines --------------------------------------------------------------------

namespace {

struct Linienstift {
    bool zeichnen = false;
    TColor farbe = 0;
    int breite = 1;
    PenStyle stil = PenStyle::Solid;
};

bool in(int32_t k, std::initializer_list<int32_t> l) { return std::find(l.begin(), l.end(), k) != l.end(); }
bool zwischen(int32_t k, int32_t a, int32_t b) { return k >= a && k <= b; }

Linienstift linienstift(int32_t k, int32_t wert)
{
    enc::TEncDarstellung& ds = enc::darstellung();
    Linienstift s;
    s.zeichnen = true;
    auto setze = [&](TColor f, PenStyle st, int b = 1) {
        s.farbe = f;
        s.stil = st;
        s.breite = b;
        return s;
    };
    const auto S = PenStyle::Solid, D = PenStyle::Dash, P = PenStyle::Dot;
    if (in(k, {1, 30, 42, 43, 71, 93, 109, 126, 127, 143, 20513, 40107}) || zwischen(k, 20502, 20507)) return setze(Grau, S);
    if (in(k, {10, 34, 61, 95, 107, 122, 157, 20487})) return setze(Grau, S, 2);
    if (in(k, {21, 37, 50, 51, 54, 62, 63, 66, 78, 82, 85, 132, 134, 156, 158, 22010}) || zwischen(k, 136, 142) ||
        zwischen(k, 160, 163))
        return setze(Grau, D);
    if (in(k, {47, 55, 86, 94, 119, 121, 130, 131, 151, 20486, 20489, 20499, 20508, 20523, 20533, 40106, 40117, 40123}) ||
        zwischen(k, 20528, 20530))
        return setze(Grau, P);
    if (in(k, {3, 68, 73, 145, 149, 20544})) return setze(ds.Farbe4, S);
    if (in(k, {4, 20, 27, 40, 41, 48, 67, 83, 84, 88, 91, 92, 96, 99, 100, 104, 108, 112, 120, 133, 135, 146, 152,
               20485, 20510, 20526, 22009}))
        return setze(ds.Farbe4, D);
    if (in(k, {22, 20500, 20515, 20518})) return setze(ds.Farbe4, P);
    if (in(k, {11, 52, 72, 74, 20491, 20498})) return setze(ds.Farbe2, S);
    if (in(k, {26, 38, 49, 116, 117, 20488, 20522})) return setze(ds.Farbe2, S, 2);
    if (k == 97) return setze(ds.Farbe2, D);
    if (k == 20527) return setze(ds.Farbe2, P);
    if (in(k, {98, 40116})) return setze(ds.Farbe1, S);
    if (in(k, {159, 40112})) return setze(ds.Farbe1, S, 2);
    if (in(k, {80, 89})) return setze(ds.Farbe1, D);
    if (k == 40101) return setze(ds.Farbe1, P);
    if (in(k, {20539, 20541, 20542})) return setze(Silber, S);
    if (k == 60) return setze(Silber, D);
    if (in(k, {20540, 20543}) || zwischen(k, 20534, 20538)) return setze(Silber, P);
    if (in(k, {21006, 40118})) return setze(rgb(0x0000FF), S);
    if (in(k, {20484, 20495, 20511})) return setze(rgb(0x0000FF), P);
    if (k == 20496) return setze(rgb(0x000080), P);
    if (k == 20717) return setze(rgb(0xFF0000), P);
    if (k == 23) return setze(enctiefenfarbe(10), S);
    if (k == 114) return setze(enctiefenfarbe(10), S, 2);
    if (k == 53) return setze(wert == 2 ? ds.Farbe1 : ds.Farbe4, D);
    if (zwischen(k, 500, 504)) return setze(wert >= 1 && wert <= 13 ? EncFarbtabelle[std::size_t(wert)] : Grau, S);
    if (k == 20514 || k == 20531)
        return setze(wert >= 0 && wert <= 15 ? EncFarbtabelle[std::size_t(wert)] : Grau, k == 20514 ? S : P);
    if (k == 106) return setze(ds.Farbe2, S, 3); // railway: the caller adds the dashes
    s.zeichnen = false;
    return s;
}

} // namespace

namespace {

// The pen every record of the line file starts with.
void linienanfang(Canvas& c, const enc::TEncDarstellung& ds)
{
    c.pen().width = 1;
    c.pen().style = PenStyle::Solid;
    c.pen().color = ds.Farbe1;
}

// Draws line `e` with its pen `st`, shortened as the list keeps it;
// railways get their dashes on top.
void zeichneLinie(Canvas& c, const enc::TEncDarstellung& ds, const Linienstift& st, Zeichenliste::Figur& e)
{
    c.pen().color = st.farbe;
    c.pen().width = st.breite;
    c.pen().style = st.stil;
    if (e.klasse == 106) {
        c.polyline(e.punkte);
        c.pen().width = 1;
        c.pen().style = PenStyle::Dash;
        c.pen().color = ds.Farbe3;
        c.polyline(e.punkte);
    } else {
        zeichneFigur(c, e, false);
    }
}

// Reads the lines of one part of a pass.
void linienTeil(const Durchgang& d, const Teilgrenze& g, Zeichenliste::Teil& t, Objektpunkte& obj,
                Projektor& projektor)
{
    const enc::Vektordatei& f = *d.datei;
    bool angefangen = false; // the pen started over after the last line
    obj.beginne();
    Sichtbarkeit sicht;
    sicht.beginne(d.xMax, d.yMax);
    int32_t letzteArt = 0, klasse = 0, wert = 0;
    double grenze = EncImmer;
    Gruppenfolge gruppen(f, g.gruppe);
    for (int32_t i = g.von; i < g.bis; ++i) {
        const TEncVektorSatz s = TEncVektorSatz::lesen(f.satz(i));
        letzteArt = s.art;
        angefangen = true; // every record starts the pen over
        if (s.art == EncKopf) {
            klasse = s.klasse();
            wert = s.wert();
            grenze = s.c;
            obj.beginne();
            sicht.beginne(d.xMax, d.yMax);
            gruppen.ueberspringe(i, letzteArt, grenze < d.nenner, d.fenster);
            continue;
        }
        if (grenze < d.nenner) continue;
        if (s.art != EncEckpunkt && s.art != EncEnde) continue;
        obj.punkt(s.a, s.b);
        if (s.art != EncEnde || !obj.sichtbar(d.fenster, sicht, projektor)) continue;
        const Linienstift st = linienstift(klasse, wert);
        if (!st.zeichnen) {
            projektor.benutzt = true; // as projecting it would
            continue;
        }
        angefangen = false;
        Zeichenliste::Figur& e = t.neu(klasse, wert, 0, false);
        obj.projiziere(e.punkte, projektor);
        platform::Pen stift = d.stift;
        stift.width = st.breite;
        if (klasse != 106) e.kuerze(d.kuerzung(stift, BrushStyle::Clear), false);
    }
    t.kopfDanach = angefangen;
}

} // namespace

void encdrawlinien(const QByteArray& zelle, Canvas& c, int32_t kat)
{
    enc::TEncDarstellung& ds = enc::darstellung();
    if (!enc::zellfilterErlaubt(zelle)) return;
    const QString pfad = zellpfad(zelle, "/Linien.dat");
    const auto f = enc::vektordatei(pfad);
    if (!f) return;
    c.brush().style = BrushStyle::Clear;

    // As the areas: read once per file and view; only lines drawn are listed.
    Zeichenliste& liste = zeichenliste(ds, pfad);
    if (!liste.gilt(f, Dateiblick{Karte, geofenster(FensterRand), kat})) baueListe(liste, *f, c, linienTeil);
    liste.fuerJede([&](Zeichenliste::Figur& e) {
        linienanfang(c, ds);
        zeichneLinie(c, ds, linienstift(e.klasse, e.schluessel), e);
    });
    if (liste.schlussKopf) linienanfang(c, ds);
    Karte.Drehwinkel = liste.drehwinkel;
}

// --- Soundings ----------------------------------------------------------------

void encdrawtiefen(Canvas& c, int32_t index)
{
    enc::TEncZellwahl& zw = enc::zellwahl();
    if (index < 0 || index >= EncZellenAnzahl) return;
    const auto f = enc::vektordatei(zellpfad(zw.Zellenliste[std::size_t(index)], "/Punkte3d.dat"));
    if (!f) return;
    c.brush().style = BrushStyle::Clear;
    c.font().color = Grau;
    const double nenner = Karte.Masstabnenner;
    const int32_t xm = Karte.KartenXMax, ym = Karte.KartenYMax;
    const TGeoFenster fenster = geofenster(0);
    double grenze = EncImmer;
    Gruppenfolge gruppen(*f);
    for (int32_t i = 0; i < f->anzahl(); ++i) {
        const TEncVektorSatz s = TEncVektorSatz::lesen(f->satz(i));
        if (s.art == EncKopf) {
            grenze = s.c;
            int32_t art = 0;
            gruppen.ueberspringe(i, art, grenze < nenner, fenster);
            continue;
        }
        if (grenze < nenner) continue;
        if (!fenster.ueberlappt(s.a, s.a, s.b, s.b)) continue; // cannot be inside the picture
        int32_t x = 0, y = 0;
        geointtopixel(s.a, s.b, x, y);
        if (!(x > 5 && x < xm - 5 && y > 5 && y < ym - 5)) continue;
        const QByteArray t = platform::strFixed(double(s.c) / 10000.0, 3, 1);
        const qsizetype punkt = t.indexOf('.');
        const QString ganz = QString::fromLatin1(punkt < 0 ? t : t.left(punkt)).trimmed();
        c.textOut(x - 4, y - 6, ganz);
        if (punkt >= 0 && punkt + 1 < t.size() && t[punkt + 1] != '0') {
            const int w = c.textWidth(ganz);
            c.font().size = 7;
            c.textOut(x + w - 4, y - 1, QString(QChar::fromLatin1(t[punkt + 1])));
            c.font().size = 8;
        }
    }
}

// --- Draw passes --------------------------------------------------------------

namespace {

int32_t gruppenanfang() { return std::max(enc::zellwahl().Gruppenanfang, 0); }

void basis(Canvas& c, int32_t kat, bool hafen)
{
    enc::TEncZellwahl& zw = enc::zellwahl();
    const int32_t g = gruppenanfang();
    for (int32_t i = 0; i < g && i <= zw.Listenende; ++i) {
        const QByteArray& z = zw.Zellenliste[std::size_t(i)];
        if (dreiFlaechen(z)) {
            encdrawflaechen(z, c, 1, kat);
            encdrawflaechen(z, c, 2, kat);
            encdrawflaechen(z, c, 3, kat);
        } else {
            encdrawflaechen(z, c, 0, kat);
        }
        encdrawlinien(z, c, kat);
        encdrawpunkte(c, i, kat);
    }
    for (int32_t i = g; i <= zw.Listenende; ++i) {
        const QByteArray& z = zw.Zellenliste[std::size_t(i)];
        if (dreiFlaechen(z)) {
            if (!hafen) encdrawflaechen(z, c, 1, kat);
            encdrawflaechen(z, c, 2, kat);
        } else {
            encdrawflaechen(z, c, 0, kat);
        }
    }
}

} // namespace

void encbasiseintrag(Canvas& c, int32_t kat) { basis(c, kat, false); }
void encbasiseintraghafen(Canvas& c, int32_t kat) { basis(c, kat, true); }

void encflaechen1eintrag(Canvas& c, int32_t kat)
{
    enc::TEncZellwahl& zw = enc::zellwahl();
    for (int32_t i = gruppenanfang(); i <= zw.Listenende; ++i)
        if (dreiFlaechen(zw.Zellenliste[std::size_t(i)])) encdrawflaechen(zw.Zellenliste[std::size_t(i)], c, 1, kat);
}

void encflaechen3eintrag(Canvas& c, int32_t kat)
{
    enc::TEncZellwahl& zw = enc::zellwahl();
    for (int32_t i = gruppenanfang(); i <= zw.Listenende; ++i)
        if (dreiFlaechen(zw.Zellenliste[std::size_t(i)])) encdrawflaechen(zw.Zellenliste[std::size_t(i)], c, 3, kat);
}

void enclinieneintrag(Canvas& c, int32_t kat)
{
    enc::TEncZellwahl& zw = enc::zellwahl();
    for (int32_t i = gruppenanfang(); i <= zw.Listenende; ++i) encdrawlinien(zw.Zellenliste[std::size_t(i)], c, kat);
}

void encpunkteeintrag(Canvas& c, int32_t kat)
{
    enc::TEncZellwahl& zw = enc::zellwahl();
    for (int32_t i = gruppenanfang(); i <= zw.Listenende; ++i) encdrawpunkte(c, i, kat);
}

void enctiefeneintrag(Canvas& c)
{
    enc::TEncZellwahl& zw = enc::zellwahl();
    for (int32_t i = 0; i <= zw.Listenende; ++i) encdrawtiefen(c, i);
}
