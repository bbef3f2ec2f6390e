#include "osm/osmkonverter.h"

#include "osm/osmkategorie.h"
#include "osm/osmsatz.h"
#include "osm/osmspeicher.h"
#include "osm/osmtag.h"
#include "osm/osmtext.h"
#include "osm/osmxml.h"
#include "osm/osmzustand.h"
#include "platform/bytecursor.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <cmath>
#include <deque>
#include <zlib.h>

namespace osm {

namespace {

constexpr int MaxMitglieder = 16383;
constexpr int MaxRing = 32767;
constexpr int MaxDurchgaenge = 19999;

// ------------------------------------------------------------ numbers

bool leseInt64(std::string_view s, int64_t& v)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool leseDouble(std::string_view s, double& v)
{
    bool ok = false;
    v = platform::toDouble(s, &ok);
    return ok && std::isfinite(v);
}

// A coordinate in 1e-7 degree; false when missing, unreadable or beyond `grenze`.
bool leseKoordinate(const OsmXmlTag& t, std::string_view name, double grenze, int32_t& out)
{
    std::string_view w;
    double v = 0;
    if (!t.attr(name, w) || !leseDouble(w, v) || std::fabs(v) > grenze)
        return false;
    out = int32_t(platform::roundEven(v * 1e7));
    return true;
}

int32_t saettige(double v)
{
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (v > 2147483647.0)
        return INT32_MAX;
    return int32_t(platform::roundEven(v));
}

// ------------------------------------------------------------ inflate

// Inflates the zlib stream of `quelle` into `ziel`. Empty on success.
QString entpacke(const QString& quelle, const QString& ziel, int64_t grenze)
{
    QFile ein(quelle);
    if (!ein.open(QIODevice::ReadOnly))
        return quelle + QString::fromUtf8(" kann nicht geöffnet werden");
    QFile aus(ziel);
    if (!aus.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString::fromStdString(nichtAngelegt(ziel));
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return QString::fromUtf8("Der Entpacker (zlib) lässt sich nicht starten");
    constexpr qsizetype Stueck = 16 << 20;
    QByteArray inBuf;
    QByteArray outBuf(1 << 20, '\0');
    int64_t gesamt = 0;
    int rc = Z_OK;
    QString fehler;
    while (rc != Z_STREAM_END && fehler.isEmpty()) {
        inBuf = ein.read(Stueck);
        if (inBuf.isEmpty()) {
            fehler = quelle + QString::fromUtf8(": die gepackten Daten enden vorzeitig");
            break;
        }
        zs.next_in = reinterpret_cast<Bytef*>(inBuf.data());
        zs.avail_in = uInt(inBuf.size());
        while (zs.avail_in > 0 && rc != Z_STREAM_END) {
            zs.next_out = reinterpret_cast<Bytef*>(outBuf.data());
            zs.avail_out = uInt(outBuf.size());
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                fehler = quelle + QString::fromUtf8(": keine gültigen zlib-Daten");
                break;
            }
            const qsizetype n = outBuf.size() - qsizetype(zs.avail_out);
            gesamt += n;
            if (gesamt > grenze) {
                fehler = quelle + QString::fromUtf8(": entpackt größer als %1 MB").arg(grenze >> 20);
                break;
            }
            if (aus.write(outBuf.constData(), n) != n) {
                fehler = QString::fromStdString(nichtGeschrieben(ziel));
                break;
            }
        }
    }
    inflateEnd(&zs);
    return fehler;
}

// ------------------------------------------------------------ converter

struct Mitglied {
    int64_t wegId = 0;
    int64_t erster = 0;
    int64_t letzter = 0;
    int64_t iA = 0;
    int64_t iE = 0;
    int rolle = 0;
    bool benutzt = false;
};

struct KopfDaten {
    int kat = 0;
    int sub = 0;
    int32_t satz = 0;
    int32_t mm = 0;
};

class Konverter {
public:
    Konverter(const QString& ordner, const OsmKapazitaeten& kap)
        : ordner_(ordner), kap_(kap)
    {
        stroeme_[0] = &punkteA_;
        stroeme_[1] = &punkteB_;
        stroeme_[2] = &punkteC_;
        for (int i = 0; i < 16; ++i) {
            stroeme_[std::size_t(LinienStrom + i)] = &linien_[std::size_t(i)];
            stroeme_[std::size_t(FlaechenStrom + i)] = &flaechen_[std::size_t(i)];
        }
        stroeme_[KuestenStrom] = &kueste_;
    }

    OsmKonvertErgebnis lauf(const QString& pfad);

private:
    enum class Zustand { Aussen, InKnoten, InWeg, InRelation };
    // The geometry streams in the order of the files: points (.osp), lines
    // (.osl), areas (.osa), coastline (.osk).
    static constexpr int LinienStrom = 3, FlaechenStrom = 19, KuestenStrom = 35, Stroeme = 36;

    // Streams whose buffer is full go to the working file.
    void auslagernWennVoll()
    {
        for (int i = 0; i < Stroeme; ++i)
            if (stroeme_[std::size_t(i)]->size() >= kap_.stromBlock)
                geo_->auslagern(i, *stroeme_[std::size_t(i)]);
    }
    // Writes the streams [von, bis) one after another into the file `pfad`.
    void schreibeStroeme(const QString& pfad, int von, int bis)
    {
        QSaveFile f(pfad);
        if (!f.open(QIODevice::WriteOnly))
            throw OsmDateiFehler(nichtGeschrieben(pfad));
        for (int i = von; i < bis; ++i)
            geo_->schreibeStrom(i, *stroeme_[std::size_t(i)], f);
        if (!platform::festschreiben(f))
            throw OsmDateiFehler(nichtGeschrieben(pfad));
    }

    QString datei(const char* name) const { return ordner_ + QString::fromLatin1(name); }

    bool fertig(const QByteArray& cachename) const
    {
        return !cachename.isEmpty() && QFileInfo::exists(ordner_ + QFile::decodeName(cachename) + ".osp");
    }

    // Undoes a run that did not finish (its run file is there, its points
    // file is not): the attribute and highlight files go back to the lengths
    // they had before it. Records of finished sources all lie below those.
    void rueckgaengig()
    {
        QFile lauf(datei(OsmLaufDatei));
        if (!lauf.exists())
            return;
        const QList<QByteArray> z = lauf.open(QIODevice::ReadOnly) ? lauf.read(4096).split('\n') : QList<QByteArray>();
        lauf.close();
        bool okA = false, okH = false;
        const qint64 laengeA = z.value(1).toLongLong(&okA);
        const qint64 laengeH = z.value(2).toLongLong(&okH);
        if (z.size() >= 3 && okA && okH && !fertig(z.value(0))) {
            auto kuerzen = [](const QString& pfad, qint64 laenge) {
                QFile f(pfad);
                if (laenge >= 0 && f.exists() && f.size() > laenge)
                    f.resize(laenge);
            };
            kuerzen(datei(OsmAttrsDatei), laengeA);
            kuerzen(datei(OsmHeliDatei), laengeH);
        }
        QFile::remove(datei(OsmLaufDatei));
    }

    // Rewrites the catalogue without records of sources that have no points
    // file and without records named `ersetzt`, then with `neu` appended.
    void katalogBereinigen(const QByteArray& ersetzt, const QByteArray& neu = {})
    {
        QFile kat(datei(OsmCatalogDatei));
        QByteArray alt;
        if (kat.open(QIODevice::ReadOnly)) {
            alt = kat.readAll();
            kat.close();
        }
        QByteArray inhalt;
        for (qsizetype p = 0; p + OsmCatalogSatzGroesse <= alt.size(); p += OsmCatalogSatzGroesse) {
            const QByteArray satz = alt.mid(p, OsmCatalogSatzGroesse);
            const QByteArray name = leseCatalog(satz).at(0).Name;
            const QByteArray stamm = name.endsWith(".osx") ? name.chopped(4) : name;
            if (name == ersetzt || !fertig(stamm))
                continue;
            inhalt += satz;
        }
        inhalt += neu;
        if (inhalt == alt)
            return;
        if (!platform::schreibeSicher(datei(OsmCatalogDatei), inhalt))
            throw OsmDateiFehler(nichtGeschrieben(datei(OsmCatalogDatei)));
    }

    void attrText(const QByteArray& t)
    {
        const QByteArray r = attrSaetze(t);
        schreibe(attrs_, r);
        attrZahl_ += r.size() / OsmAttrSatzGroesse;
    }
    void attrKurz(const QByteArray& t)
    {
        schreibe(attrs_, attrSatzKurz(t));
        ++attrZahl_;
    }
    void heli(int32_t v)
    {
        char b[4];
        platform::putI32(b, v);
        heliPuffer_.append(b, 4);
        ++heliZahl_;
    }
    static void schreibe(QFile& f, const QByteArray& b)
    {
        if (f.write(b) != b.size())
            throw OsmDateiFehler(nichtGeschrieben(f.fileName()));
    }

    QByteArray& punktStrom(int k)
    {
        if ((k >= 1 && k <= 29) || (k >= 90 && k <= 99) || k == 118)
            return punkteC_;
        if ((k >= 39 && k <= 59) || (k >= 70 && k <= 79) || (k >= 150 && k <= 159))
            return punkteB_;
        return punkteA_;
    }
    QByteArray* ebenenStrom(int z, bool flaeche)
    {
        if (z < 0 || z > 15)
            return nullptr;
        return flaeche ? &flaechen_[std::size_t(z)] : &linien_[std::size_t(z)];
    }

    void punktStatistik(int32_t b, int32_t l)
    {
        ++z_.Punktzahl;
        z_.SummeBreite += b;
        z_.SummeLaenge += l;
        if (z_.Punktzahl == 1) {
            z_.ErsterPunkt[0] = b;
            z_.ErsterPunkt[1] = l;
        } else if (z_.Punktzahl == 2) {
            z_.ZweiterPunkt[0] = b;
            z_.ZweiterPunkt[1] = l;
        }
    }
    void erweitereBox(int32_t b, int32_t l)
    {
        if (z_.GrenzenGesehen)
            return;
        z_.MinBreite = std::min(z_.MinBreite, b);
        z_.MaxBreite = std::max(z_.MaxBreite, b);
        z_.MinLaenge = std::min(z_.MinLaenge, l);
        z_.MaxLaenge = std::max(z_.MaxLaenge, l);
    }
    bool findeKnoten(int64_t id, int32_t& b, int32_t& l)
    {
        const char* e = knoten_->finde(id);
        if (!e)
            return false;
        b = platform::getI32(e + 8);
        l = platform::getI32(e + 12);
        return true;
    }
    void datum(const OsmXmlTag& t)
    {
        z_.Datum = t.attr("timestamp").left(10);
    }
    void objektBeginn()
    {
        z_.loescheKlassifizierung();
        z_.Zeichenebene = 7;
        z_.Rollenzuschlag = 0;
        z_.Punktzahl = z_.SummeBreite = z_.SummeLaenge = 0;
        z_.PunktImSchwerpunkt = z_.PunktAmAnfang = false;
        z_.Satz = 0;
        satzGesetzt_ = false;
        aussen_.clear();
        innen_.clear();
        ecken_.clear();
    }

    void knotenStart(const OsmXmlTag& t);
    void knotenEnde();
    void wegStart(const OsmXmlTag& t);
    void relationStart(const OsmXmlTag& t);
    void knotenRef(const OsmXmlTag& t);
    void inlinePunkt(const OsmXmlTag& t);
    void mitglied(const OsmXmlTag& t);
    void tagZeile(const OsmXmlTag& t);
    void elementEnde();
    void grenzen(const OsmXmlTag& t);
    void masstab(const OsmXmlTag& t);
    void kategorieWahl();
    void ringeBauen();
    void parse(QIODevice& dev);

    QString ordner_;
    OsmKapazitaeten kap_;
    TOsmObjektZustand z_;
    OsmKonvertErgebnis erg_;
    Zustand zustand_ = Zustand::Aussen;
    bool satzGesetzt_ = false;
    bool ersterWeg_ = true;
    bool ersteRelation_ = true;
    bool knotenGueltig_ = false;

    QFile attrs_;
    int64_t attrZahl_ = 0;
    QFile heli_;
    QByteArray heliPuffer_;
    int64_t heliZahl_ = 0;

    std::unique_ptr<OsmIdSpeicher> knoten_;
    std::unique_ptr<OsmRefSpeicher> refs_;
    std::unique_ptr<OsmIdSpeicher> wege_;
    std::vector<Mitglied> mitglieder_;

    QByteArray punkteA_, punkteB_, punkteC_;
    std::array<QByteArray, 16> linien_, flaechen_;
    QByteArray kueste_;
    std::array<QByteArray*, Stroeme> stroeme_{};
    std::unique_ptr<OsmStromSpeicher> geo_;
    QByteArray aussen_, innen_, ecken_;
};

void Konverter::knotenStart(const OsmXmlTag& t)
{
    if (!t.leer) {
        z_.loescheKlassifizierung();
        satzGesetzt_ = false;
        zustand_ = Zustand::InKnoten;
    }
    datum(t);
    std::string_view w;
    int64_t id = 0;
    int32_t b = 0, l = 0;
    knotenGueltig_ = leseKoordinate(t, "lat", 90.0, b) && leseKoordinate(t, "lon", 180.0, l);
    if (!knotenGueltig_) {
        ++erg_.verworfen;
        return;
    }
    z_.Breite = b;
    z_.Laenge = l;
    erweitereBox(b, l);
    if (!t.attr("id", w) || !leseInt64(w, id))
        return; // a position nobody can refer to
    char e[16];
    std::memcpy(e, &id, 8);
    platform::putI32(e + 8, b);
    platform::putI32(e + 12, l);
    knoten_->anhaengen(e);
    ++erg_.knoten;
}

void Konverter::kategorieWahl()
{
    if (z_.Kategorie != 0)
        return;
    for (int i = 1; i <= 4; ++i) {
        const TOsmNebenkategorie& n = z_.Nebenkategorie[std::size_t(i)];
        if (n.Kategorie > 0) {
            z_.Kategorie = n.Kategorie;
            z_.Subtyp = n.Subtyp;
            z_.Zusatztext = n.Text;
            return;
        }
    }
    if (z_.Gebaeude) {
        z_.Kategorie = 71;
        z_.Subtyp = 1;
        z_.Zusatztext = "Building";
    } else if (!z_.Ersatzname.isEmpty()) {
        z_.Kategorie = 143;
    }
}

void Konverter::knotenEnde()
{
    zustand_ = Zustand::Aussen;
    if (!knotenGueltig_)
        return;
    kategorieWahl();
    const int k = z_.Kategorie;
    if (k < 1 || k > OsmKategorienMax)
        return;
    const int32_t mm = osmmaxmasstab(k, z_.Subtyp, z_);
    z_.Filter[std::size_t(k)] = 1;
    if (k == 96) {
        if (z_.Flaggencode == 0)
            z_.Flaggencode = osmflaggencode(z_.Name);
        z_.Subtyp = z_.Flaggencode;
    } else if (k == 97 && z_.Religionscode > 0) {
        z_.Subtyp = z_.Religionscode;
    }
    if (z_.Name.isEmpty())
        z_.Name = z_.Ersatzname;
    QByteArray& ps = punktStrom(k);
    putKopf(ps, k, z_.Subtyp, z_.Satz, mm);
    const bool begleiter = k == 91 && z_.Nebenkategorie[2].Kategorie == 121;
    if (begleiter) {
        z_.Filter[121] = 1;
        putKopf(punktStrom(121), 121, z_.Nebenkategorie[2].Subtyp + 100, z_.Satz, mm);
    }
    putTextTeile(ps, NameTeil, z_.Name);
    putTextTeile(ps, ZusatztextTeil, z_.Zusatztext);
    if (!z_.Ref.isEmpty())
        putTextTeil(ps, RefTeil, z_.Ref.left(OsmTextTeil));
    putPunkt(ps, Punkt, z_.Breite, z_.Laenge);
    if (begleiter)
        putPunkt(punktStrom(121), Punkt, z_.Breite, z_.Laenge);
    attrKurz("ll" + makebreite(z_.Breite / 1e7) + " / " + makelaenge(z_.Laenge / 1e7));
    if (!z_.Datum.isEmpty()) {
        attrKurz("Date: " + z_.Datum);
        z_.Datum.clear();
    }
    attrKurz("**");
    ++erg_.objekte;
    ++erg_.proKategorie[std::size_t(k)];
    ++erg_.proKategorieArt[0][std::size_t(k)];
}

void Konverter::wegStart(const OsmXmlTag& t)
{
    if (ersterWeg_) {
        ersterWeg_ = false;
        knoten_->teilblockSichern();
    }
    objektBeginn();
    z_.IstFlaeche = true;
    z_.HatKnoten = false;
    z_.ErsterKnoten = z_.LetzterKnoten = 0;
    zustand_ = Zustand::InWeg;
    datum(t);
    std::string_view w;
    z_.WegId = 0;
    if (t.attr("id", w))
        leseInt64(w, z_.WegId);
    ++erg_.wege;
    if (t.leer)
        elementEnde();
}

void Konverter::relationStart(const OsmXmlTag& t)
{
    if (ersteRelation_) {
        ersteRelation_ = false;
        wege_->teilblockSichern();
        refs_->teilblockSichern();
    }
    objektBeginn();
    z_.IstFlaeche = false;
    z_.Multipolygon = false;
    mitglieder_.clear();
    zustand_ = Zustand::InRelation;
    datum(t);
    ++erg_.relationen;
    if (t.leer)
        elementEnde();
}

void Konverter::knotenRef(const OsmXmlTag& t)
{
    std::string_view w;
    int64_t id = 0;
    if (!t.attr("ref", w) || !leseInt64(w, id))
        return;
    int32_t b = 0, l = 0;
    if (findeKnoten(id, b, l)) {
        putPunkt(ecken_, Punkt, b, l);
        punktStatistik(b, l);
    }
    const int64_t index = refs_->anzahl();
    if (index > INT32_MAX)
        return; // the way-node indices are 32-bit: no further references can be kept
    char* e = wege_->aktuell();
    if (!z_.HatKnoten) {
        z_.HatKnoten = true;
        z_.ErsterKnoten = id;
        std::memcpy(e, &z_.WegId, 8);
        platform::putI32(e + 16, int32_t(index));
    }
    platform::putI32(e + 20, int32_t(index));
    z_.LetzterKnoten = id;
    refs_->anhaengen(id);
}

void Konverter::inlinePunkt(const OsmXmlTag& t)
{
    int32_t b = 0, l = 0;
    if (!leseKoordinate(t, "lat", 90.0, b) || !leseKoordinate(t, "lon", 180.0, l)) {
        ++erg_.verworfen;
        return;
    }
    erweitereBox(b, l);
    putPunkt(ecken_, Punkt, b, l);
    punktStatistik(b, l);
}

void Konverter::mitglied(const OsmXmlTag& t)
{
    if (t.attr("type") != "way")
        return;
    const QByteArray rolle = t.attr("role");
    Mitglied m;
    if (rolle == "outer") {
        m.rolle = 1;
    } else if (rolle == "inner") {
        m.rolle = 2;
        z_.Rollenzuschlag = -1;
    } else {
        return;
    }
    std::string_view w;
    if (!t.attr("ref", w) || !leseInt64(w, m.wegId))
        return;
    const char* e = wege_->finde(m.wegId);
    if (!e)
        return;
    m.iA = platform::getI32(e + 16);
    m.iE = platform::getI32(e + 20);
    std::vector<int64_t> ids;
    if (m.iE - m.iA >= MaxRing * 4 || !refs_->bereich(m.iA, m.iA, ids))
        return;
    m.erster = ids[0];
    if (!refs_->bereich(m.iE, m.iE, ids))
        return;
    m.letzter = ids[0];
    z_.IstFlaeche = true;
    if (int(mitglieder_.size()) < MaxMitglieder)
        mitglieder_.push_back(m);
}

void Konverter::tagZeile(const OsmXmlTag& t)
{
    if (!satzGesetzt_) {
        z_.Satz = int32_t(std::min<int64_t>(attrZahl_, INT32_MAX));
        satzGesetzt_ = true;
    }
    const QByteArray zeile = osmparsetagkv(t.attr("k"), t.attr("v"), z_);
    if (!zeile.isEmpty())
        attrText(zeile);
}

void Konverter::ringeBauen()
{
    std::deque<int64_t> ring;
    std::vector<int64_t> ids;
    for (;;) {
        auto start = std::find_if(mitglieder_.begin(), mitglieder_.end(), [](const Mitglied& m) { return !m.benutzt; });
        if (start == mitglieder_.end())
            break;
        start->benutzt = true;
        const int rolle = start->rolle;
        ring.clear();
        int64_t ende = 0;
        auto anhaengen = [&](int64_t id) {
            if (int(ring.size()) < MaxRing)
                ring.push_back(id);
            ende = id;
        };
        auto vorne = [&](int64_t id) {
            if (int(ring.size()) >= MaxRing)
                ring.pop_back();
            ring.push_front(id);
        };
        if (refs_->bereich(start->iA, start->iE, ids))
            for (int64_t id : ids)
                anhaengen(id);
        if (!ring.empty() && ring.front() != ende) {
            for (int durchgang = 0; durchgang < MaxDurchgaenge; ++durchgang) {
                bool verbunden = false;
                for (Mitglied& m : mitglieder_) {
                    if (m.benutzt || m.rolle != rolle)
                        continue;
                    if (ende == m.erster || ende == m.letzter || ring.front() == m.erster
                        || ring.front() == m.letzter) {
                        if (!refs_->bereich(m.iA, m.iE, ids))
                            ids.clear();
                        if (ende == m.erster) {
                            for (int64_t id : ids)
                                anhaengen(id);
                        } else if (ende == m.letzter) {
                            for (auto it = ids.rbegin(); it != ids.rend(); ++it)
                                anhaengen(*it);
                        } else if (ring.front() == m.erster) {
                            for (int64_t id : ids)
                                vorne(id);
                        } else {
                            for (auto it = ids.rbegin(); it != ids.rend(); ++it)
                                vorne(*it);
                        }
                        m.benutzt = true;
                        verbunden = true;
                    }
                }
                const bool alle = std::all_of(mitglieder_.begin(), mitglieder_.end(),
                                              [](const Mitglied& m) { return m.benutzt; });
                if (ring.front() == ende || alle || !verbunden)
                    break; // closed, nothing left, or nothing more can join
            }
        }
        QByteArray& strom = rolle == 1 ? aussen_ : innen_;
        for (int64_t id : ring) {
            int32_t b = 0, l = 0;
            if (findeKnoten(id, b, l)) {
                putPunkt(strom, Punkt, b, l);
                punktStatistik(b, l);
            }
        }
        putRingende(strom, rolle);
        ++erg_.ringe;
    }
}

void Konverter::elementEnde()
{
    const bool relation = zustand_ == Zustand::InRelation;
    zustand_ = Zustand::Aussen;
    if (relation && z_.Multipolygon)
        ++erg_.multipolygone;
    if (relation && z_.Multipolygon && !mitglieder_.empty())
        ringeBauen();
    kategorieWahl();
    int k = z_.Kategorie;
    if (k == 140 || k == 141 || k == 142)
        k = z_.Kategorie = 0;
    if (k >= 1 && k <= OsmKategorienMax && z_.Punktzahl > 0) {
        const int32_t mm = osmmaxmasstab(k, z_.Subtyp, z_);
        z_.Filter[std::size_t(k)] = 1;
        const bool AG = z_.FlaecheJa || z_.Gebaeude;
        const bool G = z_.Gebaeude;
        int& s = z_.Subtyp;
        int& ze = z_.Zeichenebene;
        bool& fl = z_.IstFlaeche;
        bool mitte = false, anfang = false;
        if (k >= 1 && k <= 15) {
            if (z_.Tunnel) { ze = 15; s = 0; }
            else if (z_.Bruecke) ze = 14;
            else if (AG) ze = 5;
            else ze = k == 2 ? 10 : k == 3 ? 9 : k == 4 ? 8 : k == 5 ? 7 : 6;
            fl = (z_.Tunnel || z_.Bruecke) ? false : AG;
        } else if (k >= 16 && k <= 21) {
            ze = AG ? 5 : 6; fl = AG; mitte = true;
        } else if (k == 22) {
            ze = AG ? 5 : 6; fl = AG;
        } else if (k == 24) {
            ze = 7;
        } else if (k == 25) {
            ze = 5; fl = true; mitte = true;
        } else if (k == 26 || k == 27) {
            ze = 7; fl = G; mitte = true;
        } else if (k == 28) {
            ze = 14; fl = false;
        } else if (k == 39) {
            ze = 11; fl = false; mitte = s > 2;
        } else if (k >= 41 && k <= 45) {
            if (z_.Tunnel) { ze = 15; s = 0; }
            else if (z_.Bruecke) ze = 14;
            else ze = 11;
            fl = false;
        } else if (k == 46) {
            ze = 6; fl = s == 3 || G; mitte = s == 1;
        } else if (k == 47 || k == 48) {
            ze = 6; fl = G; mitte = s == 14;
        } else if (k == 49) {
            ze = 2; fl = true;
        } else if (k == 51) {
            ze = s <= 1 ? 4 : 5; mitte = s == 1;
        } else if (k == 52) {
            ze = s <= 1 ? 4 : 5; mitte = true;
        } else if (k == 53) {
            ze = s <= 1 ? 4 : 5; fl = G; mitte = true;
        } else if (k == 54 || k == 55) {
            ze = 5; fl = G;
        } else if (k == 57) {
            ze = 11; anfang = true;
        } else if (k == 58 || (k >= 60 && k <= 64)) {
            ze = 11; fl = G;
        } else if (k == 59) {
            ze = 3; s += z_.Subtypzuschlag;
        } else if (k == 65) {
            ze = 11; fl = G; mitte = true;
        } else if (k == 71) {
            ze = 14; mitte = !z_.Ref.isEmpty();
        } else if ((k >= 72 && k <= 75) || (k >= 77 && k <= 79)) {
            ze = 11;
        } else if (k == 76) {
            ze = 11; if (s == 11) fl = false;
        } else if (k == 81) {
            ze = G ? 7 : 2; fl = true; mitte = s == 1;
        } else if (k == 82) {
            ze = G ? 7 : (s == 8 ? 3 : 1); fl = s != 9; mitte = s != 8 && s != 9;
        } else if (k == 84) {
            ze = G ? 7 : 3; fl = true; mitte = true;
        } else if (k == 85 || k == 89 || (k >= 91 && k <= 95) || k == 98) {
            ze = G ? 7 : 1; fl = true; mitte = true;
        } else if (k == 96) {
            ze = G ? 7 : 1;
            if (z_.Flaggencode == 0)
                z_.Flaggencode = osmflaggencode(z_.Name);
            s = z_.Flaggencode; fl = true; mitte = true;
        } else if (k == 97) {
            ze = G ? 7 : 1;
            if (z_.Religionscode > 0)
                s = z_.Religionscode;
            fl = true; mitte = true;
        } else if (k == 99) {
            ze = 5; fl = true; mitte = true;
        } else if ((k >= 100 && k <= 112) || (k >= 115 && k <= 118) || (k >= 121 && k <= 123)) {
            ze = 7; fl = G; mitte = true;
        } else if (k == 113) {
            ze = 4; fl = true;
        } else if (k == 125) {
            ze = s == 15 ? 6 : 3; fl = G || s == 3 || s == 4 || s == 10;
        } else if (k == 126) {
            ze = (s == 2 || s == 3) ? 2 : 1; fl = true;
        } else if (k == 127) {
            ze = (s == 5 || s == 6) ? 2 : 1; fl = true;
        } else if (k == 128) {
            ze = (s == 2 || s == 5) ? 2 : 1; fl = true;
        } else if (k == 129) {
            ze = 1; fl = s != 2;
        } else if (k == 130) {
            ze = s == 8 ? 6 : 1; fl = true;
        } else if (k == 131 || k == 132) {
            ze = 1; fl = false;
        } else if (k == 133) {
            ze = 5; fl = false;
        } else if ((k >= 134 && k <= 139) || (k >= 143 && k <= 145)) {
            fl = false;
        } else if (k == 151 || k == 152) {
            if (z_.Tunnel) { ze = 15; s = 0; fl = false; }
            else ze = 11;
        } else if (k >= 153 && k <= 157) {
            ze = 11;
        } else if (k == 158) {
            ze = 15; fl = false;
        }
        z_.PunktImSchwerpunkt = mitte;
        z_.PunktAmAnfang = anfang;
        const bool beschriftet = mitte || anfang;

        if (z_.Name.isEmpty())
            z_.Name = z_.Ersatzname;
        if (z_.Name.isEmpty())
            z_.Name = z_.Ref;

        KopfDaten kopf{k, s, z_.Satz, mm};
        const bool begleiter = k == 91 && z_.Nebenkategorie[2].Kategorie == 121;
        if (beschriftet) {
            KopfDaten pk = kopf;
            if (k == 82 && s == 1) {
                pk.mm = 10001;
                kopf.mm = 50001;
            }
            if (k == 71)
                pk.kat = 143;
            putKopf(punktStrom(k), pk.kat, pk.sub, pk.satz, pk.mm);
            if (begleiter) {
                z_.Filter[121] = 1;
                putKopf(punktStrom(121), 121, z_.Nebenkategorie[2].Subtyp + 100, kopf.satz, kopf.mm);
            }
        }
        if (G) {
            z_.Filter[71] = 1;
            kopf.kat = 71;
            ze = 14;
        }
        ze = int(std::clamp<int64_t>(int64_t(ze) + z_.Ebene + z_.Rollenzuschlag, 0, 15));
        if (!relation) {
            if (z_.HatKnoten) {
                fl = fl && z_.ErsterKnoten == z_.LetzterKnoten;
            } else {
                // a way of inline positions only: closed when it ends where it began
                fl = fl && z_.Punktzahl > 2 && ecken_.left(OsmSatzGroesse) == ecken_.right(OsmSatzGroesse);
            }
        }
        QByteArray* ebene = ebenenStrom(ze, fl);
        if (ebene)
            putKopf(*ebene, kopf.kat, kopf.sub, kopf.satz, kopf.mm);

        // Copies are kept aside and added after the object is complete, so
        // that they never come between an object's header and its texts.
        std::vector<std::pair<QByteArray*, QByteArray>> kopien;
        auto kopie = [&](int schicht, int kat, int sub, int32_t kmm) {
            QByteArray b;
            putKopf(b, kat, sub, kopf.satz, kmm);
            b += ecken_;
            putObjektende(b);
            kopien.emplace_back(&linien_[std::size_t(schicht)], b);
        };
        if (k == 150) {
            putKopf(kueste_, kopf.kat, kopf.sub, kopf.satz, 100000000);
        } else if (k >= 41 && k <= 44 && z_.Bruecke && ze > 7) {
            kopie(12, kopf.kat, kopf.sub + 100, 10001);
        } else if (k >= 1 && k <= 15 && ze > 4 && !fl && !z_.Tunnel) {
            if (z_.Bruecke) {
                kopie(13, kopf.kat, kopf.sub + 50, kopf.mm);
                kopie(2, k, kopf.sub + 100, 10001);
            } else {
                kopie(ze - 5, kopf.kat, kopf.sub + 50, kopf.mm);
            }
        }

        QByteArray texte;
        putTextTeile(texte, NameTeil, z_.Name);
        putTextTeile(texte, ZusatztextTeil, z_.Zusatztext);
        if (!z_.Ref.isEmpty())
            putTextTeil(texte, RefTeil, z_.Ref.left(OsmTextTeil));
        if (ebene)
            *ebene += texte;
        if (beschriftet)
            punktStrom(k) += texte;

        if (beschriftet) {
            if (anfang) {
                if (z_.Punktzahl < 2) {
                    z_.Breite = z_.ErsterPunkt[0];
                    z_.Laenge = z_.ErsterPunkt[1];
                } else {
                    z_.Breite = int32_t((int64_t(z_.ErsterPunkt[0]) + z_.ZweiterPunkt[0]) / 2);
                    z_.Laenge = int32_t((int64_t(z_.ErsterPunkt[1]) + z_.ZweiterPunkt[1]) / 2);
                }
            } else {
                z_.Breite = int32_t(z_.SummeBreite / z_.Punktzahl);
                z_.Laenge = int32_t(z_.SummeLaenge / z_.Punktzahl);
            }
            putPunkt(punktStrom(k), Punkt, z_.Breite, z_.Laenge);
            if (begleiter)
                putPunkt(punktStrom(121), Punkt, z_.Breite, z_.Laenge);
        }
        if (ebene) {
            *ebene += aussen_;
            *ebene += innen_;
            *ebene += ecken_;
            putObjektende(*ebene);
        }
        if (k == 150) {
            kueste_ += ecken_;
            putObjektende(kueste_);
        }
        for (auto& [strom, b] : kopien)
            *strom += b;

        if (beschriftet)
            attrKurz("ll" + makebreite(z_.Breite / 1e7) + " / " + makelaenge(z_.Laenge / 1e7));
        if (!z_.Datum.isEmpty()) {
            attrKurz("Date: " + z_.Datum);
            z_.Datum.clear();
        }
        auto heliLauf = [&](const QByteArray& strom) {
            attrKurz("li " + QByteArray::number(heliZahl_));
            for (qsizetype i = 0; i + OsmSatzGroesse <= strom.size(); i += OsmSatzGroesse) {
                const char* p = strom.constData() + i;
                if (platform::getI16(p) != Punkt)
                    continue;
                heli(platform::getI32(p + 4));
                heli(platform::getI32(p + 8));
            }
            heli(0);
            heli(0);
        };
        if (!ecken_.isEmpty())
            heliLauf(ecken_);
        if (!aussen_.isEmpty())
            heliLauf(aussen_);
        attrKurz("**");
        ++erg_.objekte;
        ++erg_.proKategorie[std::size_t(k)];
        ++erg_.proKategorieArt[relation ? 2 : 1][std::size_t(k)];
        if (relation && z_.Multipolygon && !aussen_.isEmpty())
            ++erg_.multipolygoneMitRingen;
    }
    aussen_.clear();
    innen_.clear();
    ecken_.clear();
    if (!relation)
        wege_->commit();
    z_.PunktImSchwerpunkt = z_.PunktAmAnfang = false;
    z_.Multipolygon = false;
}

void Konverter::grenzen(const OsmXmlTag& t)
{
    int32_t s = 0, w = 0, n = 0, o = 0;
    if (!leseKoordinate(t, "minlat", 90.0, s) || !leseKoordinate(t, "minlon", 180.0, w)
        || !leseKoordinate(t, "maxlat", 90.0, n) || !leseKoordinate(t, "maxlon", 180.0, o))
        return;
    if (s >= n || w >= o)
        return;
    z_.MinBreite = s;
    z_.MaxBreite = n;
    z_.MinLaenge = w;
    z_.MaxLaenge = o;
    z_.GrenzenGesehen = true;
    for (QByteArray* strom : {&flaechen_[0], &kueste_}) {
        putPunkt(*strom, GrenzeSW, s, w);
        putPunkt(*strom, GrenzeNO, n, o);
    }
}

void Konverter::masstab(const OsmXmlTag& t)
{
    std::string_view w;
    double v = 0;
    if (t.attr("min", w) && leseDouble(w, v))
        z_.MasstabMin = saettige(v);
    if (t.attr("max", w) && leseDouble(w, v))
        z_.MasstabMax = saettige(v);
}

void Konverter::parse(QIODevice& dev)
{
    OsmXmlLeser leser(&dev);
    OsmXmlTag t;
    while (leser.naechster(t)) {
        switch (zustand_) {
        case Zustand::InKnoten:
            if (t.name == "node" && t.ende)
                knotenEnde();
            else if (t.name == "tag" && !t.ende)
                tagZeile(t);
            break;
        case Zustand::InWeg:
        case Zustand::InRelation:
            if (t.ende) {
                if (t.name == "way" || t.name == "relation")
                    elementEnde();
            } else if (t.name == "nd") {
                if (zustand_ == Zustand::InWeg)
                    knotenRef(t);
            } else if (t.name == "nw") {
                inlinePunkt(t);
            } else if (t.name == "member") {
                if (zustand_ == Zustand::InRelation)
                    mitglied(t);
            } else if (t.name == "tag") {
                tagZeile(t);
            }
            break;
        case Zustand::Aussen:
            if (t.ende)
                break;
            if (t.name == "node")
                knotenStart(t);
            else if (t.name == "way")
                wegStart(t);
            else if (t.name == "relation")
                relationStart(t);
            else if (t.name == "bounds")
                grenzen(t);
            else if (t.name == "scale")
                masstab(t);
            break;
        }
        if (zustand_ == Zustand::Aussen)
            auslagernWennVoll();
        if (heliPuffer_.size() > (64 << 10)) {
            schreibe(heli_, heliPuffer_);
            heliPuffer_.clear();
        }
    }
    // An element cut off by the end of the file writes no object.
    if (leser.fehler())
        throw OsmDateiFehler(QString::fromUtf8("Die Datei enthält ein Element über 64 MB oder lässt sich nicht lesen").toStdString());
}

OsmKonvertErgebnis Konverter::lauf(const QString& pfad)
{
    erg_.cachename = osmCachename(pfad);
    const QByteArray katalogname = erg_.cachename + ".osx";
    const QFileInfo quelle(pfad);

    QString lesen = pfad;
    if (platform::endungGross(pfad) == ".OSMZIP") {
        const QString f = entpacke(pfad, datei(OsmTempDatei), kap_.zipGrenze);
        if (!f.isEmpty()) {
            // a part inflated onto a full disk would keep it full
            QFile::remove(datei(OsmTempDatei));
            erg_.fehler = f;
            return erg_;
        }
        lesen = datei(OsmTempDatei);
    }
    if (platform::endungGross(lesen) != ".OSM") {
        erg_.fehler = pfad + QString::fromUtf8(": keine OSM-Datei");
        return erg_;
    }
    QFile ein(lesen);
    if (!ein.open(QIODevice::ReadOnly)) {
        erg_.fehler = pfad + QString::fromUtf8(" kann nicht geöffnet werden");
        return erg_;
    }

    try {
        QByteArray datumText = "--------";
        const QDateTime mt = quelle.lastModified();
        if (mt.isValid()) {
            const QDate d = mt.date();
            datumText = formatzahl2(d.year()) + '-' + formatzahl2(d.month()) + '-' + formatzahl2(d.day());
        }
        {
            QFile f(datei(OsmFilterDatei));
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray b = f.read(OsmFilterGroesse);
                for (qsizetype i = 0; i < b.size(); ++i)
                    z_.Filter[std::size_t(i)] = uint8_t(b[i]) ? 1 : 0;
            }
        }
        // What an earlier run left unfinished goes first: its attribute and
        // highlight records and its catalogue record.
        rueckgaengig();
        katalogBereinigen(QByteArray());
        // Append-only shared files: a partial record left by an interrupted
        // run is cut off so that record numbers stay aligned.
        auto oeffneAnhang = [&](QFile& f, const char* name, int satzGroesse, const QByteArray& kopf) {
            f.setFileName(datei(name));
            if (!f.open(QIODevice::ReadWrite))
                throw OsmDateiFehler(nichtGeschrieben(f.fileName()));
            const qint64 ganz = f.size() / satzGroesse * satzGroesse;
            if (ganz != f.size() && !f.resize(ganz))
                throw OsmDateiFehler(nichtGeschrieben(f.fileName()));
            if (ganz == 0)
                schreibe(f, kopf);
            if (!f.seek(f.size()))
                throw OsmDateiFehler(nichtGeschrieben(f.fileName()));
            return f.size() / satzGroesse;
        };
        attrZahl_ = oeffneAnhang(attrs_, OsmAttrsDatei, OsmAttrSatzGroesse, attrSatzKurz("Open Street Map"));
        heliZahl_ = oeffneAnhang(heli_, OsmHeliDatei, 4, QByteArray(8, '\0'));
        // The lengths before this run: until its points file exists, a later
        // run cuts both files back to them.
        if (!attrs_.flush() || !heli_.flush() ||
            !platform::schreibeSicher(datei(OsmLaufDatei), erg_.cachename + '\n' + QByteArray::number(attrs_.size()) +
                                                               '\n' + QByteArray::number(heli_.size()) + '\n'))
            throw OsmDateiFehler(nichtGeschrieben(datei(OsmLaufDatei)));
        const int64_t katalogSatz = attrZahl_;
        attrKurz(("OSM: " + osmBasisname(pfad)).left(31));
        attrKurz("Date: " + datumText);
        attrKurz("**");
        z_.Datum.clear();

        knoten_ = std::make_unique<OsmIdSpeicher>(16, kap_.knotenBlock, datei(OsmNodDatei));
        refs_ = std::make_unique<OsmRefSpeicher>(kap_.refBlock, datei(OsmNolDatei));
        wege_ = std::make_unique<OsmIdSpeicher>(24, kap_.wegBlock, datei(OsmWayDatei));
        geo_ = std::make_unique<OsmStromSpeicher>(Stroeme, datei(OsmGeoDatei));

        parse(ein);
        knoten_->abschliessen();
        refs_->abschliessen();
        wege_->abschliessen();
        schreibe(heli_, heliPuffer_);
        heliPuffer_.clear();
        if (!attrs_.flush() || !heli_.flush())
            throw OsmDateiFehler(nichtGeschrieben(datei(OsmAttrsDatei)));
        attrs_.close();
        heli_.close();

        const QString basis = ordner_ + QFile::decodeName(erg_.cachename);
        schreibeStroeme(basis + ".osl", LinienStrom, FlaechenStrom);
        schreibeStroeme(basis + ".osa", FlaechenStrom, KuestenStrom);
        schreibeStroeme(basis + ".osk", KuestenStrom, Stroeme);

        QByteArray filter(OsmFilterGroesse, '\0');
        for (int i = 0; i < OsmFilterGroesse; ++i)
            filter[i] = char(z_.Filter[std::size_t(i)]);
        platform::schreibeSicher(datei(OsmFilterDatei), filter); // stays as it was when it cannot be written

        TOsmCatalogSatz k;
        k.Name = katalogname;
        k.Satz = int32_t(std::min<int64_t>(katalogSatz, INT32_MAX));
        k.MinBreite = z_.MinBreite;
        k.MaxBreite = z_.MaxBreite;
        k.MinLaenge = z_.MinLaenge;
        k.MaxLaenge = z_.MaxLaenge;
        k.MasstabMin = z_.MasstabMin;
        k.MasstabMax = z_.MasstabMax;
        // One record for one cache: an earlier record of this source (left by
        // a run that ended before its points file) is replaced.
        katalogBereinigen(katalogname, schreibeCatalogSatz(k));

        // Last: the points file, whose presence marks the source as converted.
        schreibeStroeme(basis + ".osp", 0, LinienStrom);
        QFile::remove(datei(OsmLaufDatei));
        geo_->entfernen();
        erg_.ok = true;
    } catch (const OsmDateiFehler& e) {
        erg_.fehler = QString::fromStdString(e.what());
    } catch (const std::bad_alloc&) {
        erg_.fehler = QString::fromUtf8("Zu wenig Arbeitsspeicher für ") + pfad;
    }
    if (!erg_.ok) {
        // nothing of a failed run stays behind in the shared files
        attrs_.close();
        heli_.close();
        rueckgaengig();
        if (geo_)
            geo_->entfernen();
        if (lesen != pfad) {
            ein.close();
            QFile::remove(lesen); // the inflated source
        }
    }
    return erg_;
}

} // namespace

OsmKonvertErgebnis osmconvert(const QString& pfad, const QString& ordner, const OsmKapazitaeten& kap)
{
    QString o = ordner.isEmpty() ? platform::ordner().OsmOrdner : platform::mitSchraegstrich(ordner);
    QDir().mkpath(o);
    Konverter k(o, kap);
    return k.lauf(pfad);
}

} // namespace osm
