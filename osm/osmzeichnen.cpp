#include "osm/osmzeichnen.h"

#include "mapview/dienste.h"
#include "mapview/ebene.h"
#include "osm/osmaform.h"
#include "mapview/einstellungen.h"
#include "mapview/geofenster.h"
#include "mapview/kartenzustand.h"
#include "osm/osmsatz.h"
#include "osm/osmsymbole.h"
#include "osm/osmtext.h"
#include "osm/osmtreffer.h"
#include "platform/dateistempel.h"
#include "platform/grossspeicher.h"
#include "platform/ordner.h"
#include "platform/ressourcen.h"
#include "platform/zahlen.h"

#include <QFile>
#include <algorithm>
#include <QVector>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace osm {

using platform::BrushStyle;
using platform::Canvas;
using platform::Pen;
using platform::PenStyle;
using platform::Rect;
using platform::TColor;

namespace {

constexpr TColor Grau = 0x808080, Silber = 0xC0C0C0, Schwarz = 0x000000, Weiss = 0xFFFFFF,
                 Gruen = 0x008000, Rot = 0x0000FF, Oliv = 0x008080, Meer = 0xFF8040;

struct Dateiliste {
    QByteArray namen[OsmDateiMax];
    TOsmEcken ecken[OsmDateiMax];
    int32_t zahl = 0;
};

Dateiliste& liste()
{
    static Dateiliste l;
    return l;
}

// The cache file of a catalogue name with another extension. A name that
// would leave the cache folder gives an empty path.
QString cachedatei(const QByteArray& name, const char* endung)
{
    QByteArray n = name.left(255);
    if (n.isEmpty() || n.contains('/') || n.contains('\\') || n.contains('\0'))
        return QString();
    const qsizetype punkt = n.lastIndexOf('.');
    if (punkt >= 0)
        n.truncate(punkt);
    n += endung;
    return platform::ordner().OsmOrdner + QFile::decodeName(n);
}

// The geometry files of the last redraws, kept in memory as read, while
// their stamp stays the same. The converter puts a new file in place by
// renaming (another inode); a file written in place gets new times. A file
// is only kept once its last change lies far enough back that a further
// write cannot leave the stamp as it was; until then it is read anew.
// An object of a kept file: its records from its header to the next header
// (or the end), what decides whether it is drawn, and the box of its
// vertices. `nurGeometrie` says that after the header come only texts,
// vertices and ring and object ends: records a painter passes over when it
// does not draw the object, so that those may be left out altogether.
struct GeoObjekt {
    int32_t kopf = 0, ende = 0;
    int32_t maxMasstab = 0, satz = 0;
    uint16_t kategorie = 0, subtyp = 0;
    bool nurGeometrie = true;
    int32_t latMin = INT32_MAX, latMax = INT32_MIN, lonMin = INT32_MAX, lonMax = INT32_MIN;
};

struct GeoInhalt {
    platform::Grossspeicher speicher; // holds the bytes of `daten` for a large file
    QByteArray daten;
    int32_t zahl = 0;              // whole records
    int32_t vorObjekten = 0;       // records before the first header
    std::vector<GeoObjekt> objekte;

    GeoInhalt(platform::Grossspeicher s, QByteArray d) : speicher(std::move(s)), daten(std::move(d))
    {
        zahl = int32_t(std::min<qsizetype>(daten.size() / OsmSatzGroesse, INT32_MAX));
        vorObjekten = zahl;
        GeoObjekt* o = nullptr;
        for (int32_t i = 0; i < zahl; ++i) {
            const char* const p = daten.constData() + qsizetype(i) * OsmSatzGroesse;
            int16_t typ;
            std::memcpy(&typ, p, 2);
            if (typ == Kopf) {
                if (o)
                    o->ende = i;
                else
                    vorObjekten = i;
                objekte.emplace_back();
                o = &objekte.back();
                o->kopf = i;
                std::memcpy(&o->kategorie, p + 4, 2);
                std::memcpy(&o->subtyp, p + 6, 2);
                std::memcpy(&o->satz, p + 8, 4);
                std::memcpy(&o->maxMasstab, p + 12, 4);
                continue;
            }
            if (!o)
                continue;
            switch (typ) {
            case Punkt: {
                int32_t b, l;
                std::memcpy(&b, p + 4, 4);
                std::memcpy(&l, p + 8, 4);
                o->latMin = std::min(o->latMin, b);
                o->latMax = std::max(o->latMax, b);
                o->lonMin = std::min(o->lonMin, l);
                o->lonMax = std::max(o->lonMax, l);
                break;
            }
            case NameTeil:
            case ZusatztextTeil:
            case RefTeil:
            case Ringende:
            case Objektende:
                break;
            default:
                o->nurGeometrie = false;
                break;
            }
        }
        if (o)
            o->ende = zahl;
    }
};

struct Geodatei {
    QString pfad;
    platform::Dateistempel stempel;
    std::shared_ptr<const GeoInhalt> inhalt;
};

// Enough for the files of any view of a city or region; larger files are
// read in blocks each time.
constexpr qint64 GeoHoechstmenge = 256LL * 1024 * 1024;
// from this size on a kept file lies in large pages
constexpr qint64 GeoGrossAb = 1024 * 1024;

std::list<Geodatei>& geodateien()
{
    static std::list<Geodatei> l; // most recently used first
    return l;
}

// The kept contents of `pfad`, read now when it may be kept; null when the
// file is to be read in blocks.
std::shared_ptr<const GeoInhalt> geodatei(const QString& pfad)
{
    std::list<Geodatei>& l = geodateien();
    const platform::Dateistempel st = platform::dateistempel(pfad);
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->pfad != pfad)
            continue;
        if (st.vorhanden && it->stempel == st) {
            l.splice(l.begin(), l, it);
            return l.front().inhalt;
        }
        l.erase(it);
        break;
    }
    if (!st.regulaer || st.groesse > GeoHoechstmenge / 2 || !platform::dateistempelRuhig(st, platform::dateiuhr()))
        return nullptr;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return nullptr;
    // A large file goes to memory that comes in large pages: read into fresh
    // small pages, each 4 KB costs a fault of its own, which on some machines
    // takes longer than reading the bytes.
    platform::Grossspeicher speicher;
    QByteArray d;
    if (st.groesse >= GeoGrossAb) {
        speicher = platform::nimmGrossspeicher(std::size_t(st.groesse));
        d = QByteArray::fromRawData(static_cast<const char*>(speicher.get()), qsizetype(st.groesse));
    } else {
        d = QByteArray(qsizetype(st.groesse), Qt::Uninitialized);
    }
    char* const ziel = speicher ? static_cast<char*>(speicher.get()) : d.data();
    qint64 da = 0;
    while (da < st.groesse) {
        const qint64 n = f.read(ziel + da, st.groesse - da);
        if (n <= 0)
            break;
        da += n;
    }
    // Changed while it was read (cut short, grown, written): not kept.
    char mehr;
    if (da != st.groesse || f.read(&mehr, 1) != 0 || !(platform::dateistempel(pfad) == st))
        return nullptr;
    auto inhalt = std::make_shared<const GeoInhalt>(std::move(speicher), std::move(d));
    l.push_front(Geodatei{pfad, st, inhalt});
    qint64 summe = 0;
    for (auto it = l.begin(); it != l.end();) {
        summe += it->inhalt->daten.size();
        if (summe > GeoHoechstmenge && it != l.begin())
            it = l.erase(it);
        else
            ++it;
    }
    return inhalt;
}

// Hands every record of a geometry file to a function: from the kept
// contents, or read 4096 records at a time straight into one block; a
// record cut by the end of a read is completed by the next one. A partial
// record at the end of the file is left out.
class Satzleser {
public:
    explicit Satzleser(const QString& pfad)
    {
        if (pfad.isEmpty())
            return;
        inhalt_ = geodatei(pfad);
        if (inhalt_) {
            offen_ = true;
            return;
        }
        datei_.setFileName(pfad);
        offen_ = datei_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool offen() const { return offen_; }
    template <class F> void lesen(F&& f)
    {
        lesen(f, [](const GeoObjekt&) { return true; });
    }
    // The same, where the records after the header of an object that
    // `gezeichnet` turns down may be left out when they are only its
    // geometry (from kept files; a file read in blocks gives them all).
    template <class F, class G> void lesen(F&& f, G&& gezeichnet)
    {
        if (!offen_)
            return;
        if (inhalt_) {
            const char* const d = inhalt_->daten.constData();
            saetze(d, inhalt_->vorObjekten, f);
            TOsmSatz kopf; // the header of an object left out, as read from the file
            kopf.Typ = Kopf;
            for (const GeoObjekt& o : inhalt_->objekte) {
                if (o.nurGeometrie && !gezeichnet(o)) {
                    kopf.Kategorie = o.kategorie;
                    kopf.Subtyp = o.subtyp;
                    kopf.Satz = o.satz;
                    kopf.MaxMasstab = o.maxMasstab;
                    f(std::as_const(kopf));
                } else {
                    saetze(d + qsizetype(o.kopf) * OsmSatzGroesse, o.ende - o.kopf, f);
                }
            }
            return;
        }
        if (!datei_.seek(0))
            return;
        constexpr qint64 BlockGroesse = 4096 * OsmSatzGroesse;
        if (block_.empty())
            block_.resize(std::size_t(BlockGroesse));
        qint64 da = 0; // bytes in the block
        for (;;) {
            const qint64 n = datei_.read(block_.data() + da, BlockGroesse - da);
            if (n <= 0)
                break;
            da += n;
            const qint64 zahl = da / OsmSatzGroesse;
            saetze(block_.data(), zahl, f);
            const qint64 rest = da - zahl * OsmSatzGroesse;
            if (rest > 0)
                std::memmove(block_.data(), block_.data() + zahl * OsmSatzGroesse, std::size_t(rest));
            da = rest;
        }
    }

private:
    template <class F> void saetze(const char* daten, qint64 zahl, F& f)
    {
        TOsmSatz& punkt = punkt_; // vertices, most of the records, are decoded here
        TOsmSatz& satz = satz_;   // the others here
        for (qint64 i = 0; i < zahl; ++i) {
            const char* const p = daten + i * OsmSatzGroesse;
            int16_t typ;
            std::memcpy(&typ, p, 2);
            if (typ == Punkt) {
                std::memcpy(&punkt.Breite, p + 4, 4);
                std::memcpy(&punkt.Laenge, p + 8, 4);
                f(std::as_const(punkt));
            } else {
                leseOsmSatz(p, satz);
                f(std::as_const(satz));
            }
        }
    }

    QFile datei_;
    bool offen_ = false;
    std::shared_ptr<const GeoInhalt> inhalt_;
    std::vector<char> block_;
    TOsmSatz punkt_ = [] {
        TOsmSatz p;
        p.Typ = Punkt;
        return p;
    }();
    TOsmSatz satz_;
};

// Saves the canvas's clip on entry and puts it back on leaving.
class ClipSicherung {
public:
    explicit ClipSicherung(Canvas& c) : c_(c)
    {
        if (Karte.KursOben)
            return;
        gesichert_ = true;
        const Rect r = c.clipRect();
        hatteClip_ = !r.isEmpty();
        rechts_ = r.right;
        unten_ = r.bottom;
    }
    ~ClipSicherung()
    {
        if (!gesichert_)
            return;
        if (hatteClip_)
            c_.setClipRect(Rect(0, 0, rechts_, unten_));
        else
            c_.clearClip();
    }

private:
    Canvas& c_;
    bool gesichert_ = false, hatteClip_ = false;
    int rechts_ = 0, unten_ = 0;
};

bool kategorieAn(int k)
{
    return k >= 0 && k < 160 && Ebenen.OsmKategorieAn[k] != 0;
}

void setzeStift(Pen& p, TColor farbe, int breite = 1, PenStyle stil = PenStyle::Solid)
{
    p.color = farbe;
    p.width = breite;
    p.style = stil;
    p.mode = platform::PenMode::Copy;
}

void grundstift(Canvas& c)
{
    c.pen().width = 1;
    c.pen().style = PenStyle::Solid;
    c.pen().mode = platform::PenMode::Copy;
}

// Margin of the view box: wider than any pen or pattern of the map.
constexpr int32_t FensterRand = 16;

// The current object of a line or area file. Its vertices are kept as
// stored until a part ends; a part whose box does not reach the picture is
// never projected. Visibility gathers over the parts of one object, as
// every vertex was tested when it was read, so a part that is drawn gets
// the same pixels as if all had been projected.
struct Objekt {
    using Roh = TGeoInt;
    int32_t kategorie = 0, subtyp = 0, satz = 0;
    QByteArray name, zusatz;
    QVector<QPoint> punkte;   // the part being drawn, projected
    std::vector<Roh> teil;    // the part's kept vertices (at most OsmVertexMax)
    std::vector<TPixelPunkt> pixel; // those projected
    std::vector<Roh> offen;   // vertices of the object not yet tested for visibility
    std::size_t offenImTeil = 0; // of those, the part's own (the last ones)
    int64_t latMin = 0, latMax = 0, lonMin = 0, lonMax = 0; // box of the part
    TOsmSichtbar sicht;

    void neuerTeil()
    {
        punkte.clear();
        teil.clear();
        offenImTeil = 0;
        latMin = lonMin = INT64_MAX;
        latMax = lonMax = INT64_MIN;
    }
    void neu()
    {
        if (!name.isEmpty())
            name.clear();
        if (!zusatz.isEmpty())
            zusatz.clear();
        neuerTeil();
        offen.clear();
        sicht.reset();
    }
    void punkt(const TOsmSatz& s)
    {
        if (teil.size() < std::size_t(OsmVertexMax))
            teil.push_back({s.Breite, s.Laenge});
        if (!sicht.sichtbar) {
            offen.push_back({s.Breite, s.Laenge});
            ++offenImTeil;
        }
        latMin = std::min<int64_t>(latMin, s.Breite);
        latMax = std::max<int64_t>(latMax, s.Breite);
        lonMin = std::min<int64_t>(lonMin, s.Laenge);
        lonMax = std::max<int64_t>(lonMax, s.Laenge);
    }
    // At the end of a part: whether it is drawn; then `punkte` holds it.
    // The part's vertices are projected once: the visibility test takes
    // those of the part from `punkte`, and only vertices of earlier parts
    // or beyond the kept ones are projected for it alone.
    bool teilSichtbar(const TGeoFenster& fenster)
    {
        punkte.clear();
        if (teil.empty() || !fenster.ueberlappt(latMin, latMax, lonMin, lonMax))
            return false;
        pixel.resize(teil.size());
        geointtopixel(teil.data(), teil.size(), pixel.data());
        punkte.resize(qsizetype(teil.size()));
        QPoint* const p = punkte.data();
        for (std::size_t i = 0; i < teil.size(); ++i)
            p[i] = QPoint(pixel[i].x, pixel[i].y);
        const std::size_t frueher = offen.size() - offenImTeil;
        for (std::size_t i = 0; i < offen.size() && !sicht.sichtbar; ++i) {
            int32_t x, y;
            if (i >= frueher && i - frueher < teil.size()) {
                x = p[i - frueher].x();
                y = p[i - frueher].y();
            } else {
                geointtopixel(offen[i].lat, offen[i].lon, x, y);
            }
            osmteilsichtbar(sicht, x, y);
        }
        offen.clear();
        offenImTeil = 0;
        if (!sicht.sichtbar) {
            punkte.clear();
            return false;
        }
        return true;
    }
    void text(const TOsmSatz& s)
    {
        QByteArray& ziel = s.Typ == NameTeil ? name : zusatz;
        if (ziel.size() < 127)
            ziel.append(s.Text.constData(), std::min<qsizetype>(s.Text.size(), 127 - ziel.size()));
    }
    // Stamps every vertex and adds the entry when the part has a label.
    void registrieren() const
    {
        const QByteArray label = !name.isEmpty() ? name : zusatz;
        if (label.isEmpty())
            return;
        osmlinientreffer(punkte.constData(), punkte.size());
        osmtreffereintrag(satz, label);
    }
};

// Common handling of the header, text and vertex records. Returns true when
// the record was consumed.
inline bool objektsatz(Objekt& o, const TOsmSatz& s)
{
    switch (s.Typ) {
    case Kopf:
        o.neu();
        o.satz = s.Satz;
        o.subtyp = s.Subtyp;
        o.kategorie = (double(s.MaxMasstab) > Karte.Masstabnenner && kategorieAn(s.Kategorie)) ? s.Kategorie : 0;
        return true;
    case NameTeil:
    case ZusatztextTeil:
        if (o.kategorie != 0)
            o.text(s);
        return true;
    case Punkt:
        if (o.kategorie != 0)
            o.punkt(s);
        return true;
    default:
        return false;
    }
}

// Whether an object of a line or area file can draw anything: what its
// header record sets (objektsatz), and a part of it in the view box.
bool objektGezeichnet(const GeoObjekt& g, const TGeoFenster& fenster)
{
    return double(g.maxMasstab) > Karte.Masstabnenner && kategorieAn(g.kategorie) &&
           fenster.ueberlappt(g.latMin, g.latMax, g.lonMin, g.lonMax);
}

// The colour at the middle of the part's on-picture vertices, 0 when none.
int32_t osminnenfarbe(const Canvas& c, const QVector<QPoint>& punkte)
{
    int32_t minx = 2000, maxx = 0, miny = 2000, maxy = 0;
    bool xda = false, yda = false;
    for (const QPoint& p : punkte) {
        if (p.x() > 0 && p.x() < Karte.KartenXMax) {
            minx = std::min(minx, int32_t(p.x()));
            maxx = std::max(maxx, int32_t(p.x()));
            xda = true;
        }
        if (p.y() > 0 && p.y() < Karte.KartenYMax) {
            miny = std::min(miny, int32_t(p.y()));
            maxy = std::max(maxy, int32_t(p.y()));
            yda = true;
        }
    }
    if (!xda || !yda)
        return 0;
    return int32_t(c.pixel((minx + maxx) / 2, (miny + maxy) / 2));
}

TOsmFlaechenStil flaeche(TColor umriss, TColor fuellung)
{
    TOsmFlaechenStil s;
    s.art = TOsmFlaechenStil::Flaeche;
    setzeStift(s.stift, umriss);
    s.pinsel.color = fuellung;
    s.pinsel.style = BrushStyle::Solid;
    return s;
}
TOsmFlaechenStil flaeche(TColor farbe) { return flaeche(farbe, farbe); }
TOsmFlaechenStil umriss(TColor farbe, PenStyle stil = PenStyle::Solid)
{
    TOsmFlaechenStil s;
    s.art = TOsmFlaechenStil::Umriss;
    setzeStift(s.stift, farbe, 1, stil);
    s.pinsel.style = BrushStyle::Clear;
    return s;
}
TOsmFlaechenStil muster(const char* name, TColor umrissfarbe)
{
    TOsmFlaechenStil s;
    s.art = TOsmFlaechenStil::Muster;
    setzeStift(s.stift, umrissfarbe);
    s.muster = name;
    return s;
}
TOsmFlaechenStil schraffur(TColor stift, bool mitUmriss, TColor farbe, BrushStyle stil)
{
    TOsmFlaechenStil s = flaeche(stift, farbe);
    s.pinsel.style = stil;
    if (!mitUmriss)
        s.stift.style = PenStyle::Clear;
    return s;
}
TOsmFlaechenStil nichts()
{
    TOsmFlaechenStil s;
    s.art = TOsmFlaechenStil::Nichts;
    return s;
}

bool in(int v, std::initializer_list<int> werte)
{
    for (int w : werte)
        if (v == w)
            return true;
    return false;
}

} // namespace

// --- visible files -----------------------------------------------------------

int32_t osmdateizahl()
{
    return liste().zahl;
}

QByteArray osmdateiname(int i)
{
    if (i < 0 || i >= liste().zahl)
        return QByteArray();
    return liste().namen[i];
}

TOsmEcken osmdateiecken(int i)
{
    if (i < 0 || i >= liste().zahl)
        return TOsmEcken();
    return liste().ecken[i];
}

void osmclean()
{
    treffercleanup();
    Dateiliste& l = liste();
    for (int i = 0; i < OsmDateiMax; ++i) {
        l.namen[i].clear();
        l.ecken[i] = TOsmEcken();
    }
    l.zahl = 0;
}

void osmmakecat()
{
    Dateiliste& l = liste();
    l.zahl = 0;
    QFile f(platform::ordner().OsmOrdner + OsmCatalogDatei);
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (;;) {
        const QByteArray block = f.read(256 * OsmCatalogSatzGroesse);
        for (const TOsmCatalogSatz& k : leseCatalog(block)) {
            TOsmEcken e;
            e.Satz = k.Satz;
            const int32_t br[4] = {k.MinBreite, k.MaxBreite, k.MaxBreite, k.MinBreite};
            const int32_t la[4] = {k.MinLaenge, k.MinLaenge, k.MaxLaenge, k.MaxLaenge};
            int32_t minx = 32000, maxx = -32000, miny = 32000, maxy = -32000;
            for (int i = 0; i < 4; ++i) {
                geointtopixel(br[i], la[i], e.x[i], e.y[i]);
                minx = std::min(minx, e.x[i]);
                maxx = std::max(maxx, e.x[i]);
                miny = std::min(miny, e.y[i]);
                maxy = std::max(maxy, e.y[i]);
            }
            if (!(minx < Karte.KartenXMax - 5 && maxx > 5 && miny < Karte.KartenYMax - 5 && maxy > 5))
                continue;
            const double n = Karte.Masstabnenner;
            if (!(double(k.MasstabMax) <= n && n <= double(k.MasstabMin)))
                continue;
            l.namen[l.zahl] = k.Name;
            l.ecken[l.zahl] = e;
            if (l.zahl < OsmDateiMax - 1)
                ++l.zahl;
        }
        if (block.size() < 256 * OsmCatalogSatzGroesse)
            break;
    }
}

void osmwassereintrag(Canvas& c)
{
    if (!Ebenen.OsmKategorieAn[150])
        return;
    for (int i = 0; i < liste().zahl; ++i)
        zeichneosmkueste(liste().namen[i], c);
}

void osmareaseintrag(Canvas& c)
{
    for (int i = 0; i < liste().zahl; ++i)
        zeichneosmflaechen(liste().namen[i], c);
}

void osmlinieneintrag(Canvas& c)
{
    for (int i = 0; i < liste().zahl; ++i)
        zeichneosmlinien(liste().namen[i], c);
}

void osmpunkteeintrag(Canvas& c)
{
    for (int i = 0; i < liste().zahl; ++i)
        zeichneosmpunkte(liste().namen[i], c);
}

void osmrahmeneintrag(Canvas& c)
{
    for (int i = 0; i < liste().zahl; ++i)
        zeichneosmrahmen(liste().namen[i], liste().ecken[i], c);
}

// --- lines -------------------------------------------------------------------

TOsmLinienStift osmlinienstift(int k, int s)
{
    TOsmLinienStift r;
    Pen& p = r.stift;
    auto setz = [&](TColor f, int b = 1, PenStyle st = PenStyle::Solid) { setzeStift(p, f, b, st); };
    auto strasse = [&](std::initializer_list<int> haupt, TColor f, int b, TColor mantel, int bm, int bb) {
        int basis = 0;
        for (int h : haupt) {
            if (s == h) { setz(f, b); return; }
            if (s == h + 50) { setz(mantel, bm); return; }
            if (s == h + 100) { setz(Schwarz, bb); return; }
            (void)basis;
        }
        setz(Grau, 1, PenStyle::Dot);
    };
    const PenStyle Dot = PenStyle::Dot, Dash = PenStyle::Dash, DashDot = PenStyle::DashDot;
    switch (k) {
    case 1: case 7: case 8: strasse({1}, 0xFEFEFE, 2, Silber, 4, 6); break;
    case 2: strasse({1, 2}, 0x8F7AE2, 4, Grau, 6, 8); break;
    case 3: strasse({1, 2}, 0x88A1F8, 4, Grau, 6, 8); break;
    case 4: strasse({1, 2}, 0x90CEFC, 3, Grau, 5, 7); break;
    case 5: strasse({1, 2}, 0xADFBF4, 3, Grau, 5, 7); break;
    case 6: strasse({1, 2}, 0xFEFEFE, 3, Silber, 5, 7); break;
    case 9: strasse({1}, 0xFEFEFE, 1, Silber, 3, 5); break;
    case 10: strasse({1}, 0xEDEDED, 1, Silber, 3, 5); break;
    case 11:
        if (s == 1) setz(0x499CC6);
        else if (s == 2 || s == 3) setz(0x499CC6, 1, Dash);
        else if (s >= 4 && s <= 6) setz(0x499CC6, 1, Dot);
        else if (s == 7 || s == 8) setz(Weiss, 1, Dash);
        else if (s >= 51 && s <= 56) setz(Silber, 3);
        else if (s == 57 || s == 58) setz(0xFF6666, 3);
        else if (s >= 101 && s <= 199) setz(Schwarz, 5);
        else setz(Grau, 1, Dot);
        break;
    case 12:
        if (s == 1) setz(0xEDEDED);
        else if (s == 2 || s == 3) setz(0x5C68F9, 1, Dot);
        else if (s == 4) setz(Weiss, 1, Dot);
        else if (s >= 51 && s <= 53) setz(0xEDEDED, 3);
        else if (s == 54) setz(0x5C68F9, 3);
        else if (s >= 101 && s <= 199) setz(Schwarz, 5);
        else setz(Grau, 1, Dot);
        break;
    case 13: case 14:
        if (s == 1) setz(k == 13 ? Gruen : 0xFF8080, 1, Dot);
        else if (s == 51) setz(0xEDEDED, 3);
        else if (s == 101) setz(Schwarz, 5);
        else setz(Grau, 1, Dot);
        break;
    case 15:
        if (s == 1) setz(0xD5D5D5);
        else if (s == 2) setz(0xCAC0FF, 3);
        else if (s == 51) setz(Grau, 3);
        else if (s == 52) setz(Grau, 5);
        else if (s == 101) setz(Schwarz, 5);
        else setz(Grau, 1, Dot);
        break;
    case 28:
        if (s == 2) setz(0x6E6E6E, 3);
        else if (s == 7) setz(0xA0D1AE, 3);
        else setz(0xA7ABAC);
        break;
    case 39:
        if (s < 5) setz(Grau, 2);
        else setz(Grau, 1, Dot);
        break;
    case 41:
        if (s == 0) setz(0x404040, 1, Dot);
        else if (s <= 100) {
            r.mitErst = true;
            setzeStift(r.erst, 0x404040, 3);
            setz(Weiss, 1, Dash);
        } else setz(Schwarz, 5);
        break;
    case 42: case 43: case 44:
        if (s >= 1 && s <= 4) setz(0x404040, 2);
        else if (s <= 100) setz(0x404040, 1, Dot);
        else setz(Schwarz, 4);
        break;
    case 45: setz(0x404040, 1, Dot); break;
    case 46: case 47: case 48: case 49: case 58: setz(0x404040); break;
    case 51:
        if (in(s, {2, 4, 5, 6})) setz(0xCCBBBB, 5);
        else if (s == 3) {
            r.mitErst = true;
            setzeStift(r.erst, 0xCCBBBB, 11);
            setz(Weiss, 1, Dash);
        } else setz(0xCCBBBB);
        break;
    case 52: setz(0xCCBBBB); break;
    case 53: setz(0xFF00FF); break;
    case 57:
        if (s < 5) setz(0x404040, 2);
        else setz(0x404040);
        break;
    case 59: {
        TColor f;
        switch (s % 10) {
        case 1: f = Gruen; break;
        case 2: f = 0xFF0000; break;
        case 3: f = Rot; break;
        case 4: f = 0x000080; break;
        case 5: case 6: f = Schwarz; break;
        default: f = 0x808000; break;
        }
        if (s >= 100 && s <= 199) setz(f, 1, DashDot);
        else if (s >= 200 && s <= 299) setz(f, 1, Dot);
        else if (s >= 300 && s <= 399) setz(f, 1, Dash);
        else setz(f, 3);
        break;
    }
    case 62: setz(Grau, 1, Dash); break;
    case 71: setz(0xC9D0D9); break;
    case 118: setz(Rot); break;
    case 125: setz(0x7777FF, 3); break;
    case 129:
        if (s == 1 || (s >= 3 && s <= 8)) setz(Gruen);
        else if (s == 2) setz(0xA1CEA9, 3);
        else setz(Grau);
        break;
    case 130:
        if (s == 11 || s == 12) setz(0x0040FF, 3);
        else setz(Grau);
        break;
    case 132: setz(Schwarz); break;
    case 134: setz(Grau, 1, Dot); break;
    case 135: setz((s == 1 || s == 2) ? 0xFF00FF : 0x0080FF, 1, DashDot); break;
    case 136: setz(Grau, 1, DashDot); break;
    case 137: setz(0x00FF00, 1, DashDot); break;
    case 140: case 141: case 142: setz(Grau, 1, Dot); break;
    case 143: case 144: case 145: setz(0x404040); break;
    case 150:
        r.mitErst = true;
        setzeStift(r.erst, Meer, 3);
        setz(0x0040FF);
        break;
    case 151: if (s == 0) setz(Meer, 1, Dot); else setz(Meer, 5); break;
    case 152: if (s == 0) setz(Meer, 1, Dot); else setz(Meer, 3); break;
    case 153: case 154: case 155: setz(Meer); break;
    case 156: setz(Grau, 2); break;
    case 157: setz(Meer, 1, Dash); break;
    default:
        if ((k >= 16 && k <= 27) || k == 54 || k == 55 || (k >= 60 && k <= 69) || (k >= 72 && k <= 113) ||
            (k >= 115 && k <= 117) || (k >= 121 && k <= 123) || (k >= 126 && k <= 128) || k == 131 || k == 133 ||
            k == 158)
            setz(Grau);
        else
            setz(Rot);
        break;
    }
    return r;
}

void zeichneosmlinien(const QByteArray& name, Canvas& c)
{
    grundstift(c);
    c.brush().style = BrushStyle::Clear;
    Satzleser leser(cachedatei(name, ".osl"));
    if (!leser.offen())
        return;
    Objekt o;
    const TGeoFenster fenster = geofenster(FensterRand);
    auto teilZeichnen = [&] {
        if (o.teilSichtbar(fenster)) {
            const TOsmLinienStift st = osmlinienstift(o.kategorie, o.subtyp);
            if (st.mitErst) {
                c.pen() = st.erst;
                c.polyline(o.punkte);
            }
            c.pen() = st.stift;
            c.polyline(o.punkte);
            grundstift(c);
            o.registrieren();
        }
        o.neuerTeil();
    };
    leser.lesen(
        [&](const TOsmSatz& s) {
            if (objektsatz(o, s) || o.kategorie == 0)
                return;
            if (s.Typ == Ringende) {
                teilZeichnen();
            } else if (s.Typ == Objektende) {
                teilZeichnen();
                o.kategorie = 0;
                o.neu();
            }
        },
        [&](const GeoObjekt& g) { return objektGezeichnet(g, fenster); });
}

// --- areas -------------------------------------------------------------------

TOsmFlaechenStil osmflaechenstil(int k, int s)
{
    const BrushStyle BDiag = BrushStyle::BDiagonal;
    if (k >= 1 && k <= 23) return flaeche(0xEDEDED);
    if (k >= 86 && k <= 96) return flaeche(0xD7F1F0);
    if ((k >= 100 && k <= 112) || k == 27 || k == 71) return flaeche(0xAAB5C2, 0xC9D0D9);
    if ((k >= 72 && k <= 79) || k == 39 || k == 156) return flaeche(Grau);
    if (k >= 150 && k <= 155) return flaeche(Meer);
    if ((k >= 60 && k <= 69) || (k >= 115 && k <= 117) || k == 28 || k == 55 || k == 121 || k == 122 ||
        k == 131 || k == 132 || k == 158)
        return umriss(Grau);
    if ((k >= 41 && k <= 45) || k == 48 || k == 57 || k == 58) return umriss(Schwarz);
    switch (k) {
    case 24: case 46: case 47: return flaeche(Schwarz, 0xBBBBBB);
    case 25: return flaeche(0xEEEEEE);
    case 26: case 99: return flaeche(0xD7F1F0);
    case 49: return flaeche(0xE3D1E6);
    case 51: case 52:
        if (s == 1) return umriss(0xFF00FF);
        if (s == 2) return flaeche(0xE0DADA);
        if (s >= 3 && s <= 6) return flaeche(0xCCBBBB);
        return flaeche(Grau);
    case 53: return s == 1 ? flaeche(0xFE99CC) : flaeche(Grau);
    case 54: return flaeche(0xFE99CC);
    case 59: {
        switch (s % 10) {
        case 1: return flaeche(0x00A000);
        case 2: return flaeche(0xFF2020);
        case 3: return flaeche(0x2020FF);
        case 4: return flaeche(0x0000A0);
        case 5: case 6: return flaeche(0x202020);
        default: return flaeche(0x808000);
        }
    }
    case 81:
        switch (s) {
        case 1: return flaeche(0xBAF1FF);
        case 2: return flaeche(0xB0EBCD);
        case 3: return muster("BMHUNDEPARK", 0xE0FFE0);
        case 4: return flaeche(0xA8ECCF);
        case 5: return flaeche(0xCCFAC8);
        case 8: case 9: return flaeche(Grau, 0xFFFF00);
        default: return umriss(Gruen);
        }
    case 82:
        if (s >= 1 && s <= 3) return flaeche(0xB5E2B5);
        if (s == 6 || s == 7) return flaeche(0x86C626);
        if (s == 8) return flaeche(0xA5D771, 0xCAE1AD);
        if (s == 9) return flaeche(0x90C271, 0xCBE3BD);
        return umriss(Gruen);
    case 84: return flaeche(0xA4E19F, 0xE2FCDF);
    case 85: return umriss(Gruen);
    case 97: return flaeche(Schwarz, 0x8C9CAE);
    case 98:
        if (s == 15) return muster("BMKNAST", 0xC2C6C8);
        if (s >= 21 && s <= 23) return muster("BMFRIEDHOF", Schwarz);
        return flaeche(0xD7F1F0);
    case 113: return s == 1 ? flaeche(0xC5CAFE) : flaeche(0xAAB5C2, 0xC9D0D9);
    case 118: return umriss(Rot);
    case 123:
        if (in(s, {6, 8, 10, 11, 12, 13, 14, 15, 21, 30})) return flaeche(0xAAB5C2, 0xC9D0D9);
        if (s == 28) return flaeche(0xD7F1F0);
        if (s == 34) return flaeche(Schwarz);
        return umriss(0xA0A0A0);
    case 125:
        if (in(s, {3, 4, 10})) return flaeche(0xAAB5C2, 0xC9D0D9);
        if (s == 15) return schraffur(0x7777FF, true, 0x7777FF, BDiag);
        return umriss(0xFF00FF, PenStyle::DashDot);
    case 126:
        switch (s) {
        case 1: return flaeche(0xDFDFE0);
        case 2: return muster("BMGARTEN", 0xB3CFEE);
        case 3: return muster("BMFRIEDHOF", Schwarz);
        case 4: case 5: case 7: return flaeche(0x94ECC5);
        case 8: return flaeche(0xB0EBCD);
        default: return umriss(Grau);
        }
    case 127:
        switch (s) {
        case 1: return flaeche(0xCFCFEE);
        case 2: return flaeche(0xB4C7C7);
        case 3: return flaeche(0xE3D1E6);
        case 4: case 8: case 9: return flaeche(0x7EA8A7);
        case 5: return schraffur(0x0080C0, true, 0x0080C0, BDiag);
        case 6: return flaeche(0xC1D6D6);
        case 7: return flaeche(0xE8EEF1);
        case 10: return muster("BMBERGBAU", 0xB6B6B6);
        case 11: return flaeche(Weiss);
        case 12: return schraffur(0x80FFFF, true, 0x80FFFF, BDiag);
        default: return umriss(Grau);
        }
    case 128:
        switch (s) {
        case 1: return flaeche(0xD5F0EE);
        case 2: return flaeche(0x94BFDE, 0xA4CCEA);
        case 3: return flaeche(0xB4D0E0, 0xCBE8F9);
        case 4: return flaeche(0xA8ECCF);
        case 5: return muster("BMOBST", 0x90E0A0);
        case 6: return flaeche(0xB0EBCD);
        case 7: return muster("BMWALD", 0x90D0A0);
        case 8: return muster("BMWEIN", 0x90E0A0);
        case 9: return muster("BMBRACH", 0xB0E0B0);
        default: return umriss(Grau);
        }
    case 129:
        switch (s) {
        case 1: case 11: return muster("BMWALD", 0x90D0A0);
        case 2: case 3: return umriss(0xA1CEA9);
        case 4: return muster("BMBRACH", 0xB0E0B0);
        case 5: case 8: return flaeche(0x9FD9D6);
        case 6: return muster("BMMUD", Oliv);
        case 7: return flaeche(0xB4E4C6);
        default: return nichts();
        }
    case 130:
        switch (s) {
        case 1: case 2: case 3: return muster("BMFELSEN", 0xF0F0E0);
        case 4: return flaeche(0xB8E5F1);
        case 5: return muster("BMMUD", Oliv);
        case 8: return schraffur(Meer, false, Meer, BrushStyle::Horizontal);
        case 10: return flaeche(0xBAF1FF);
        case 11: case 12: return flaeche(0x0040FF);
        case 13: return muster("BMGLETSCHER", 0xF0F0E0);
        default: return umriss(Grau);
        }
    case 142: return flaeche(Grau, Farben.Hintergrundfarbe);
    default: return umriss(Rot);
    }
}

void zeichneosmflaechen(const QByteArray& name, Canvas& c)
{
    ClipSicherung sicherung(c);
    grundstift(c);
    c.pen().color = Grau;
    c.brush().style = BrushStyle::Solid;
    Satzleser leser(cachedatei(name, ".osa"));
    if (!leser.offen())
        return;
    int32_t lochfarbe = int32_t(Farben.Hintergrundfarbe);
    int32_t x1 = 0, y1 = 0;
    Objekt o;

    const TGeoFenster fenster = geofenster(FensterRand);
    auto teilZeichnen = [&](int rolle) {
        if (!o.teilSichtbar(fenster))
            return;
        grundstift(c);
        c.pen().color = Grau;
        c.brush().style = BrushStyle::Solid;
        if (rolle == 1)
            lochfarbe = osminnenfarbe(c, o.punkte);
        if (rolle == 2) {
            if (lochfarbe > 0) {
                c.pen().color = TColor(lochfarbe);
                c.brush().color = TColor(lochfarbe);
                c.brush().style = BrushStyle::Solid;
                c.polygon(o.punkte);
            }
        } else {
            const TOsmFlaechenStil st = osmflaechenstil(o.kategorie, o.subtyp);
            switch (st.art) {
            case TOsmFlaechenStil::Nichts:
                break;
            case TOsmFlaechenStil::Umriss:
                c.pen() = st.stift;
                c.polyline(o.punkte);
                break;
            case TOsmFlaechenStil::Flaeche:
                c.pen() = st.stift;
                c.brush() = st.pinsel;
                c.polygon(o.punkte);
                break;
            case TOsmFlaechenStil::Muster: {
                c.pen() = st.stift;
                const QImage bild = platform::ladeBild(QString::fromLatin1(st.muster));
                if (!bild.isNull())
                    c.brush().setBitmap(bild);
                else {
                    c.brush().style = BrushStyle::Clear;
                }
                c.polygon(o.punkte);
                c.brush().bitmap = QImage();
                break;
            }
            }
        }
        grundstift(c);
        c.brush().style = BrushStyle::Clear;
        o.registrieren();
    };

    auto satz = [&](const TOsmSatz& s) {
        if (o.kategorie == 0 && (s.Typ == GrenzeSW || s.Typ == GrenzeNO)) {
            if (s.Typ == GrenzeSW) {
                geointtopixel(s.Breite, s.Laenge, x1, y1);
                return;
            }
            int32_t x2, y2;
            geointtopixel(s.Breite, s.Laenge, x2, y2);
            x1 = std::max(x1, 0);
            y1 = std::max(y1, 0);
            x2 = std::max(x2, 0);
            y2 = std::max(y2, 0);
            if (!Karte.KursOben)
                c.setClipRect(Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)));
            return;
        }
        if (objektsatz(o, s) || o.kategorie == 0)
            return;
        if (s.Typ == Ringende) {
            teilZeichnen(s.Rolle);
            o.neuerTeil();
        } else if (s.Typ == Objektende) {
            teilZeichnen(0);
            o.kategorie = 0;
            o.neu();
        }
    };
    leser.lesen(satz, [&](const GeoObjekt& g) { return objektGezeichnet(g, fenster); });
    c.brush().style = BrushStyle::Clear;
}

// --- coastline and sea ---------------------------------------------------------

std::vector<TOsmKuestenSchluss> osmkuestenschluesse(const std::vector<TOsmGeoPunkt>& enden,
                                                    const TOsmGrenzen& g)
{
    std::vector<TOsmKuestenSchluss> r;
    if (g.Nord <= g.Sued || g.Ost <= g.West)
        return r;
    const double cosb = std::cos((double(g.Sued) + g.Nord) / 2e7 * M_PI / 180.0);
    const double hoehe = double(g.Nord) - g.Sued, breite = (double(g.Ost) - g.West) * cosb;
    // An end farther from the bounds than this is a gap in the data, not a cut.
    const double toleranz = std::min(hoehe, breite) * OsmKuestenToleranz;
    auto vor = [](const TOsmGeoPunkt& a, const TOsmGeoPunkt& b) {
        return a.breite != b.breite ? a.breite < b.breite : a.laenge < b.laenge;
    };
    std::vector<TOsmGeoPunkt> sortiert = enden;
    std::sort(sortiert.begin(), sortiert.end(), vor);
    for (const TOsmGeoPunkt& p : enden) {
        // An end shared by two parts joins them; only a single end is open.
        const auto gleich = std::equal_range(sortiert.begin(), sortiert.end(), p, vor);
        if (gleich.second - gleich.first != 1)
            continue;
        if (p.breite < g.Sued || p.breite > g.Nord || p.laenge < g.West || p.laenge > g.Ost)
            continue;
        const double abstand[4] = {double(p.breite) - g.Sued, double(g.Nord) - p.breite,
                                   (double(p.laenge) - g.West) * cosb, (double(g.Ost) - p.laenge) * cosb};
        const int k = int(std::min_element(abstand, abstand + 4) - abstand);
        if (abstand[k] > toleranz)
            continue;
        // The point on that edge, and one a little outside it for the direction.
        const int32_t aussen = int32_t(std::max(1.0, toleranz));
        TOsmGeoPunkt rand = p, weiter = p;
        switch (k) {
        case 0: rand.breite = g.Sued; weiter.breite = g.Sued - aussen; break;
        case 1: rand.breite = g.Nord; weiter.breite = g.Nord + aussen; break;
        case 2: rand.laenge = g.West; weiter.laenge = g.West - int32_t(aussen / cosb); break;
        default: rand.laenge = g.Ost; weiter.laenge = g.Ost + int32_t(aussen / cosb); break;
        }
        int32_t px, py, rx, ry, wx, wy;
        geointtopixel(p.breite, p.laenge, px, py);
        geointtopixel(rand.breite, rand.laenge, rx, ry);
        geointtopixel(weiter.breite, weiter.laenge, wx, wy);
        // Two pixels beyond the edge, so the line meets the clip of the bounds.
        const double dx = wx - rx, dy = wy - ry, l = std::hypot(dx, dy);
        if (l > 0) {
            rx += int32_t(std::lround(2 * dx / l));
            ry += int32_t(std::lround(2 * dy / l));
        }
        r.push_back({QPoint(px, py), QPoint(rx, ry)});
    }
    return r;
}

void zeichneosmkueste(const QByteArray& name, Canvas& c)
{
    ClipSicherung sicherung(c);
    grundstift(c);
    c.pen().color = Meer;
    c.brush().style = BrushStyle::Clear;
    Satzleser leser(cachedatei(name, ".osk"));
    if (!leser.offen())
        return;
    const TColor hg = Farben.Hintergrundfarbe;
    int32_t x1 = -9, y1 = -9, x2 = 0, y2 = 0;
    bool mitGrenzen = false;
    TOsmGrenzen grenzen;
    bool imObjekt = false;
    QVector<QPoint> punkte;
    bool ersterGemerkt = false;
    TOsmGeoPunkt erster, letzter;
    std::vector<TOsmGeoPunkt> enden; // first and last vertex of every drawn part
    auto vertex = [&](const TOsmSatz& s) {
        int32_t x, y;
        geointtopixel(s.Breite, s.Laenge, x, y);
        if (punkte.size() < OsmVertexMax)
            punkte.append(QPoint(x, y));
        if (!ersterGemerkt)
            erster = {s.Breite, s.Laenge};
        ersterGemerkt = true;
        letzter = {s.Breite, s.Laenge};
    };

    // Pass 1: the coastlines and the bounds.
    leser.lesen([&](const TOsmSatz& s) {
        if (s.Typ == Kopf) {
            imObjekt = double(s.MaxMasstab) > Karte.Masstabnenner;
            punkte.clear();
            return;
        }
        if (!imObjekt) {
            if (s.Typ == GrenzeSW) {
                geointtopixel(s.Breite, s.Laenge, x1, y1);
                grenzen.Sued = s.Breite;
                grenzen.West = s.Laenge;
            } else if (s.Typ == GrenzeNO) {
                geointtopixel(s.Breite, s.Laenge, x2, y2);
                x1 = std::max(x1, 0);
                y1 = std::max(y1, 0);
                x2 = std::max(x2, 0);
                y2 = std::max(y2, 0);
                grenzen.Nord = s.Breite;
                grenzen.Ost = s.Laenge;
                grenzen.da = mitGrenzen = true;
            }
            return;
        }
        if (s.Typ == Punkt) {
            vertex(s);
        } else if (s.Typ == Ringende || s.Typ == Objektende) {
            if (!punkte.isEmpty())
                c.polyline(punkte);
            if (ersterGemerkt && punkte.size() > 1) {
                enden.push_back(erster);
                enden.push_back(letzter);
            }
            punkte.clear();
            ersterGemerkt = false;
            if (s.Typ == Objektende)
                imObjekt = false;
        }
    });
    if (x1 < 0)
        return;

    // Pass 2: the sea, flooded from a background pixel on the water side.
    if (!Karte.KursOben)
        c.setClipRect(Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)));
    // An extract cuts its coastline at the last node inside its box, a few
    // metres short of the bounds: the open ends are joined to the bounds so
    // that the fill cannot run through the gap onto the land.
    if (mitGrenzen)
        for (const TOsmKuestenSchluss& z : osmkuestenschluesse(enden, grenzen))
            c.polyline({z.von, z.bis});
    c.brush().style = BrushStyle::Solid;
    c.brush().color = Meer;
    const int32_t xmax = Karte.KartenXMax, ymax = Karte.KartenYMax;
    // A pixel beside the midpoint (mx, my) of segment a-b, one step (sx, sy)
    // away, or two when the first is this coastline's own pixel; false when
    // it does not show the background. A pixel of another coastline in the
    // first step (the far shore of a bay narrower than two pixels) is not
    // stepped over: the pixel beyond would lie on the land behind it.
    auto seite = [&](QPoint a, QPoint b, int32_t mx, int32_t my, int sx, int sy, QPoint& p) {
        int32_t x = mx + sx, y = my + sy;
        if (c.pixel(x, y) != hg) {
            const double lx = double(b.x()) - a.x(), ly = double(b.y()) - a.y();
            const double abstand = std::fabs(lx * (y - a.y()) - ly * (x - a.x())) / std::hypot(lx, ly);
            if (abstand > 0.75) // a one-pixel line stays within half a pixel of its segment
                return false;
            x += sx;
            y += sy;
        }
        p = QPoint(x, y);
        return c.pixel(x, y) == hg;
    };
    struct Saat {
        QPoint p;
        int stimme;
    };
    std::vector<Saat> saaten;
    auto saat = [&] {
        for (qsizetype i = 0; i + 1 < punkte.size(); ++i) {
            const QPoint a = punkte[i], b = punkte[i + 1];
            const int64_t dx = std::llabs(int64_t(b.x()) - a.x()), dy = std::llabs(int64_t(b.y()) - a.y());
            if (std::sqrt(double(dx * dx + dy * dy)) <= 4.0)
                continue;
            int32_t px = int32_t(platform::roundEven((double(a.x()) + b.x()) / 2.0));
            int32_t py = int32_t(platform::roundEven((double(a.y()) + b.y()) / 2.0));
            if (!(px > 3 && px > x1 + 2 && px < xmax - 3 && px < x2 - 2 && py > 3 && py > y2 + 2 &&
                  py < ymax - 3 && py < y1 - 2))
                continue;
            int sx = 0, sy = 0;
            const bool rechts = b.x() > a.x(), runter = b.y() > a.y();
            if (a.x() == b.x())
                sx = runter ? -1 : 1;
            else if (a.y() == b.y())
                sy = rechts ? 1 : -1;
            else if (dx > dy)
                sy = rechts ? 1 : -1;
            else if (dy > dx)
                sx = runter ? -1 : 1;
            else {
                sy = rechts ? 1 : -1;
                sx = runter ? -1 : 1;
            }
            // The water side votes for its area, the land side against its own.
            QPoint p;
            if (seite(a, b, px, py, sx, sy, p))
                saaten.push_back({p, +1});
            if (seite(a, b, px, py, -sx, -sy, p))
                saaten.push_back({p, -1});
        }
    };
    imObjekt = false;
    punkte.clear();
    leser.lesen([&](const TOsmSatz& s) {
        if (s.Typ == Kopf) {
            imObjekt = double(s.MaxMasstab) > Karte.Masstabnenner;
            punkte.clear();
            return;
        }
        if (!imObjekt)
            return;
        if (s.Typ == Punkt) {
            vertex(s);
        } else if (s.Typ == Ringende || s.Typ == Objektende) {
            saat();
            punkte.clear();
            if (s.Typ == Objektende)
                imObjekt = false;
        }
    });

    // Every background area beside a coastline is marked in a colour of its
    // own; an area that more segments see on their water side than on their
    // land side is sea. So a coastline that a small scale folds onto itself
    // (a harbour, a pier) cannot flood the land from one wrong seed.
    std::map<TColor, QPoint> flaechen; // temporary colour -> a pixel of it
    constexpr TColor ersteFarbe = 0x7F0001;
    TColor naechste = ersteFarbe;
    // The runs of each area are kept, so that its final colour is set
    // without searching the area again. That gives the same pixels as
    // flooding the area's colour unless a pixel beside it had one of the
    // temporary colours before (then the flood would take it in too): only
    // when no pixel in the bounds has such a colour.
    std::map<TColor, std::vector<Canvas::Run>> laeufe;
    const bool mitLaeufen = !c.hasColourBetween(ersteFarbe, ersteFarbe + TColor(saaten.size()) + 2);
    for (const Saat& z : saaten) {
        if (c.pixel(z.p.x(), z.p.y()) != hg)
            continue;
        while (naechste == hg || naechste == Meer)
            ++naechste;
        c.brush().color = naechste;
        if (!mitLaeufen || !c.floodFillRuns(z.p.x(), z.p.y(), hg, laeufe[naechste])) {
            laeufe.erase(naechste);
            c.floodFill(z.p.x(), z.p.y(), hg, platform::FillStyle::Surface);
        }
        flaechen[naechste] = z.p;
        ++naechste;
    }
    std::map<TColor, int> stimmen;
    for (const Saat& z : saaten) {
        const TColor f = c.pixel(z.p.x(), z.p.y());
        if (flaechen.count(f))
            stimmen[f] += z.stimme;
    }
    for (const auto& [farbe, p] : flaechen) {
        c.brush().color = stimmen[farbe] > 0 ? Meer : hg;
        if (const auto l = laeufe.find(farbe); l != laeufe.end())
            c.fillRuns(l->second);
        else
            c.floodFill(p.x(), p.y(), farbe, platform::FillStyle::Surface);
    }
    c.brush().style = BrushStyle::Clear;
}

// --- points ------------------------------------------------------------------

namespace {

std::function<QTime()>& uhrquelle()
{
    static std::function<QTime()> u = [] { return QTime::currentTime(); };
    return u;
}

void schriftGrau(Canvas& c)
{
    c.font().name = QStringLiteral("Arial");
    c.font().size = 8;
    c.font().color = Grau;
}

void symbolZeichnen(Canvas& c, const QString& name, int32_t x, int32_t y)
{
    if (name.isEmpty())
        return;
    const QImage bild = platform::ladeBild(name);
    if (!bild.isNull())
        c.drawTransparent(x, y, bild, 0x800080);
}

} // namespace

void osmdateienVergessen() { geodateien().clear(); }

void osmsetzeuhr(std::function<QTime()> uhr)
{
    uhrquelle() = uhr ? std::move(uhr) : [] { return QTime::currentTime(); };
}

void zeichneosmpunkte(const QByteArray& name, Canvas& c)
{
    grundstift(c);
    c.brush().style = BrushStyle::Clear;
    schriftGrau(c);
    Satzleser leser(cachedatei(name, ".osp"));
    if (!leser.offen())
        return;
    int32_t kategorie = 0, subtyp = 0, satz = 0;
    QByteArray pname, zusatz, ref;
    const TGeoFenster punktfenster = geofenster(0);
    leser.lesen([&](const TOsmSatz& s) {
        if (s.Typ == Kopf) {
            subtyp = s.Subtyp;
            satz = s.Satz;
            kategorie = (double(s.MaxMasstab) > Karte.Masstabnenner && kategorieAn(s.Kategorie)) ? s.Kategorie : 0;
            pname.clear();
            zusatz.clear();
            ref.clear();
            return;
        }
        if (kategorie == 0)
            return;
        switch (s.Typ) {
        case NameTeil: pname = (pname + s.Text).left(127); return;
        case ZusatztextTeil: zusatz = (zusatz + s.Text).left(127); return;
        case RefTeil: ref = s.Text.left(127); return;
        case Punkt: break;
        default: return;
        }
        if (!punktfenster.ueberlappt(s.Breite, s.Breite, s.Laenge, s.Laenge))
            return; // cannot be inside the picture
        int32_t x, y;
        geointtopixel(s.Breite, s.Laenge, x, y);
        if (x > 0 && x < Karte.KartenXMax && y > 0 && y < Karte.KartenYMax) {
            c.pen().color = Rot;
            int32_t dx = 7;
            const int32_t dy = 7;
            const TOsmSymbol sym = osmsymbol(kategorie, subtyp);
            const double nenner = Karte.Masstabnenner;
            switch (sym.art) {
            case TOsmSymbol::Flagge: {
                const QImage flagge = platform::ladeBild(sym.name);
                if (!flagge.isNull())
                    c.draw(x - 7, y - 5, flagge);
                c.pen().color = Schwarz;
                c.moveTo(x - 8, y - 5);
                c.lineTo(x - 8, y + 8);
                break;
            }
            case TOsmSymbol::Kreis:
                if (!ref.isEmpty()) {
                    c.pen().color = 0x5812D5;
                    c.brush().color = 0x8F7AE2;
                    c.brush().style = BrushStyle::Solid;
                    c.ellipse(x - 7, y - 7, x + 8, y + 8);
                    c.brush().style = BrushStyle::Clear;
                    c.font().color = Weiss;
                    c.font().size = 7;
                    const QString t = decodexmltext(ref);
                    c.textOut(x - c.textWidth(t) / 2, y - 5, t);
                    c.font().color = Grau;
                    c.font().size = 8;
                }
                break;
            case TOsmSymbol::RefText: {
                const bool zeigen = kategorie == 71
                                        ? (Ebenen.OsmKategorieAn[143] && !ref.isEmpty() && nenner < 3001)
                                        : nenner < 2001;
                if (zeigen) {
                    c.font().color = 0x404040;
                    c.textOut(x - 3, y - 6, decodexmltext(ref));
                }
                break;
            }
            case TOsmSymbol::Symbol:
                if (sym.daneben)
                    dx = -8;
                symbolZeichnen(c, sym.name, x - dx, y - dy);
                if (kategorie == 140 || kategorie == 141 || kategorie == 142 || kategorie == 158) {
                    // Place and sea-mark names stay grey whatever the addresses left.
                    c.font().color = Grau;
                    c.textOut(x, y, decodexmltext(pname));
                } else if (kategorie == 99 && subtyp == 3) {
                    const QTime t = uhrquelle()();
                    const double h = t.hour() + t.minute() / 60.0, m = t.minute();
                    c.pen().color = 0xFF0000;
                    c.moveTo(x, y);
                    c.lineTo(x + int32_t(platform::roundEven(4 * std::sin(h * M_PI / 6))),
                             y - int32_t(platform::roundEven(4 * std::cos(h * M_PI / 6))));
                    c.moveTo(x, y);
                    c.lineTo(x + int32_t(platform::roundEven(8 * std::sin(m * M_PI / 30))),
                             y - int32_t(platform::roundEven(8 * std::cos(m * M_PI / 30))));
                }
                break;
            case TOsmSymbol::Dreieck:
                c.pen().color = Rot;
                c.moveTo(x - 5, y + 5);
                c.lineTo(x, y - 6);
                c.lineTo(x + 5, y + 5);
                c.lineTo(x - 5, y + 5);
                break;
            }
            osmpunkttreffer(x, y, satz, !pname.isEmpty() ? pname : zusatz);
        }
        kategorie = 0;
        pname.clear();
        zusatz.clear();
        ref.clear();
    });
}

// --- file frames ---------------------------------------------------------------

void zeichneosmrahmen(const QByteArray& name, const TOsmEcken& e, Canvas& c)
{
    const QByteArray n = name.left(127);
    const QByteArray label = n.left(std::max<qsizetype>(0, n.size() - 4));
    grundstift(c);
    c.pen().color = Farben.ClGrad;
    c.brush().style = BrushStyle::Clear;
    c.polyline({QPoint(e.x[0], e.y[0]), QPoint(e.x[1], e.y[1]), QPoint(e.x[2], e.y[2]), QPoint(e.x[3], e.y[3]),
                QPoint(e.x[0], e.y[0])});
    const int32_t x = e.x[0], y = e.y[0];
    c.rectangle(x - 1, y - 2, x + 2, y + 1);
    osmrahmentreffer(x, y);
    if (x > 10 && x < Karte.KartenXMax - 30 && y > 10 && y < Karte.KartenYMax - 30) {
        c.font().name = QStringLiteral("Arial");
        c.font().size = 8;
        c.font().color = Grau;
        c.textOut(x, y, decodexmltext(label));
    }
    osmtreffereintrag(e.Satz, "OSM-" + label);
}

namespace {

using mapview::Platz;

bool vorhanden() { return Ebenen.OsmVorhanden != 0; }

// OSM: its passes in the redraw, the hit buffer of its objects.
class Osmebene : public mapview::Ebene {
public:
    Osmebene()
        : Ebene("OSM",
                {
                    {"osmres", Platz::Zuruecksetzen, nullptr,
                     [](Leinwand&) {
                         if (OsmaForm)
                             OsmaForm->osmres();
                     }},
                    {"osmclean", Platz::Leeren, nullptr, [](Leinwand&) { osmclean(); }},
                    {"osmmakecat", Platz::Wasser, vorhanden, [](Leinwand&) { osmmakecat(); }},
                    {"osmwasser", Platz::Wasser, vorhanden, [](Leinwand& c) { osmwassereintrag(c); }},
                    {"osmareas", Platz::OsmFlaechen, vorhanden, [](Leinwand& c) { osmareaseintrag(c); }},
                    {"osmlinien", Platz::OsmLinien, vorhanden, [](Leinwand& c) { osmlinieneintrag(c); }},
                    {"osmpunkte", Platz::OsmPunkte, vorhanden, [](Leinwand& c) { osmpunkteeintrag(c); }},
                    // The frames walk whatever list the catalogue pass left (empty without OSM).
                    {"osmrahmen", Platz::OsmRahmen, [] { return Ebenen.RahmenEin != 0; },
                     [](Leinwand& c) { osmrahmeneintrag(c); }},
                })
    {
    }
    QString hinweis(int32_t x, int32_t y) override { return osmgethint(x, y); }
    int32_t treffer(int32_t x, int32_t y) override { return osmgetidx(x, y); }
    void zeige(int32_t i, int32_t& x, int32_t& y) override
    {
        if (OsmaForm)
            OsmaForm->osmanzeige(i, x, y);
    }
};

} // namespace

void verbindeZeichnen()
{
    mapview::kartenebenen().registriere(std::make_shared<Osmebene>());
}

} // namespace osm
