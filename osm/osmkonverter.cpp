#include "osm/osmkonverter.h"

#include "coords/xmldatei.h"
#include "osm/osmcachepflege.h"
#include "osm/osmdarstellung.h"
#include "osm/osmkategorie.h"
#include "osm/osmsatz.h"
#include "osm/osmspeicher.h"
#include "osm/osmtag.h"
#include "osm/osmtext.h"
#include "osm/osmxml.h"
#include "osm/osmzustand.h"
#include "platform/bytecursor.h"
#include "platform/dateisatz.h"
#include "platform/dateisperre.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // ids as OSM files write them: up to 18 digits
    if (!s.empty() && s.size() <= 18) {
        int64_t z = 0;
        std::size_t i = 0;
        for (unsigned ziffer; i < s.size() && (ziffer = unsigned(uint8_t(s[i])) - '0') <= 9; ++i)
            z = z * 10 + ziffer;
        if (i == s.size()) {
            v = z;
            return true;
        }
    }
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

// A coordinate as OSM files write it ("-12.3456789": at most three digits
// before the point and seven after) read straight into 1e-7 degree, which is
// exactly what reading it as a number and rounding gives; false for any other
// form.
bool leseGradText(std::string_view w, int64_t& e7)
{
    std::size_t i = 0;
    const bool minus = !w.empty() && w[0] == '-';
    if (minus)
        ++i;
    // (the digits are counted before they are taken: a long run of them
    // would overflow the sum)
    int64_t z = 0;
    const std::size_t ganzVon = i;
    for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) {
        if (i - ganzVon == 3)
            return false;
        z = z * 10 + (w[i] - '0');
    }
    if (i == ganzVon)
        return false;
    int stellen = 0;
    if (i < w.size() && w[i] == '.') {
        for (++i; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i, ++stellen) {
            if (stellen == 7)
                return false;
            z = z * 10 + (w[i] - '0');
        }
        if (stellen == 0)
            return false;
    }
    if (i != w.size())
        return false;
    for (; stellen < 7; ++stellen)
        z *= 10;
    e7 = minus ? -z : z;
    return true;
}

// A coordinate in 1e-7 degree; false when missing, unreadable or beyond `grenze`.
bool leseKoordinate(const OsmXmlTag& t, std::string_view name, double grenze, int32_t& out)
{
    std::string_view w;
    if (!t.attr(name, w))
        return false;
    int64_t e7 = 0;
    if (leseGradText(w, e7)) {
        if (std::abs(e7) > int64_t(grenze) * 10000000)
            return false;
        out = int32_t(e7);
        return true;
    }
    double v = 0;
    if (!leseDouble(w, v) || std::fabs(v) > grenze)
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

// ------------------------------------------------------------ end of the document

// A source is whole when its root element ends: "</osm>" is its last tag.
// A file cut short (a download broken off, a copy that stopped) ends before
// it, often inside an element; it is refused like a packed source cut short,
// so that it never replaces a complete earlier set of the same file.
QString endetVorzeitig(const QString& quelle)
{
    return quelle + QString::fromUtf8(": die Datei endet vorzeitig (ohne Abschluss </osm>), sie ist unvollständig");
}

// Anything but blanks and comments after the root's end: two documents, or
// the pieces of several copies, glued together. Refused like a file cut short.
QString folgtNachDemEnde(const QString& quelle)
{
    return quelle + QString::fromUtf8(": nach dem Abschluss </osm> folgen weitere Daten, die Datei ist unvollständig "
                                      "oder beschädigt");
}

// The end of a document as read before the conversion (its last bytes
// before the blanks at its end, coords::dokumentende): Ganz when it ends with
// the root's end tag, Abgeschnitten when that tag is nowhere in it, Unklar
// when something else follows it or a comment or instruction closes the text
// (the reading itself then decides); Unlesbar when it cannot be read.
enum class Schluss { Ganz, Abgeschnitten, Unklar, Unlesbar };
constexpr qsizetype SchlussLaenge = 4096;

Schluss schlussVon(QIODevice& d)
{
    const std::optional<QByteArray> ende = coords::dokumentende(d, SchlussLaenge);
    if (!ende)
        return Schluss::Unlesbar;
    if (coords::endetMitEndtag(*ende, "osm"))
        return Schluss::Ganz;
    const QByteArrayView t = QByteArrayView(*ende).trimmed();
    if (t.contains("</osm") || t.endsWith("-->") || t.endsWith("?>"))
        return Schluss::Unklar;
    return Schluss::Abgeschnitten;
}

// ------------------------------------------------------------ inflate

// The content of a packed source (one zlib stream), inflated while it is
// read: nothing of it is written to disk. More than `grenze` bytes, damaged
// data and a stream cut short end the reading with an error (fehler()).
class Entpacker : public QIODevice {
public:
    Entpacker(const QString& quelle, int64_t grenze) : datei_(quelle), quelle_(quelle), grenze_(grenze) {}
    ~Entpacker() override
    {
        if (bereit_)
            inflateEnd(&zs_);
    }
    Entpacker(const Entpacker&) = delete;
    Entpacker& operator=(const Entpacker&) = delete;

    bool oeffnen()
    {
        if (!datei_.open(QIODevice::ReadOnly)) {
            fehler_ = quelle_ + QString::fromUtf8(" kann nicht geöffnet werden");
            return false;
        }
        if (inflateInit(&zs_) != Z_OK) {
            fehler_ = QString::fromUtf8("Der Entpacker (zlib) lässt sich nicht starten");
            return false;
        }
        bereit_ = true;
        return QIODevice::open(QIODevice::ReadOnly);
    }
    const QString& fehler() const { return fehler_; }
    bool isSequential() const override { return true; }

    // Inflates the whole stream once without keeping it: empty when it is
    // sound, within the limit and holds a whole document, else why not.
    static QString pruefe(const QString& quelle, int64_t grenze)
    {
        Entpacker e(quelle, grenze);
        if (!e.oeffnen())
            return e.fehler();
        const Schluss s = schlussVon(e);
        if (!e.fehler().isEmpty())
            return e.fehler();
        if (s == Schluss::Abgeschnitten)
            return endetVorzeitig(quelle);
        if (s == Schluss::Unlesbar)
            return quelle + QString::fromUtf8(" kann nicht gelesen werden");
        return {};
    }

protected:
    qint64 readData(char* daten, qint64 max) override
    {
        if (!fehler_.isEmpty())
            return -1;
        if (ende_ || max <= 0)
            return 0;
        zs_.next_out = reinterpret_cast<Bytef*>(daten);
        zs_.avail_out = uInt(std::min<qint64>(max, 1 << 30));
        const uInt platz = zs_.avail_out;
        while (zs_.avail_out > 0 && !ende_) {
            if (zs_.avail_in == 0) {
                const qint64 n = datei_.read(ein_, sizeof ein_);
                if (n <= 0) {
                    fehler_ = quelle_ + QString::fromUtf8(": die gepackten Daten enden vorzeitig");
                    return -1;
                }
                zs_.next_in = reinterpret_cast<Bytef*>(ein_);
                zs_.avail_in = uInt(n);
            }
            const int rc = inflate(&zs_, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                ende_ = true;
            else if (rc != Z_OK) {
                fehler_ = quelle_ + QString::fromUtf8(": keine gültigen zlib-Daten");
                return -1;
            }
        }
        const qint64 n = qint64(platz - zs_.avail_out);
        gesamt_ += n;
        if (gesamt_ > grenze_) {
            fehler_ = quelle_ + QString::fromUtf8(": entpackt größer als %1 MB").arg(grenze_ >> 20);
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile datei_;
    QString quelle_;
    int64_t grenze_ = 0;
    z_stream zs_{};
    bool bereit_ = false;
    bool ende_ = false;
    int64_t gesamt_ = 0;
    QString fehler_;
    char ein_[1 << 16];
};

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

    // Streams whose buffer is full go to the working file (looked at once
    // objects were written since the last time).
    void auslagernWennVoll()
    {
        if (!gewachsen_)
            return;
        gewachsen_ = false;
        for (int i = 0; i < Stroeme; ++i)
            if (stroeme_[std::size_t(i)]->size() >= kap_.stromBlock)
                geo_->auslagern(i, *stroeme_[std::size_t(i)]);
    }
    // Writes the streams [von, bis) one after another into the new file of
    // the set for the place `pfad`.
    void schreibeStroeme(platform::Dateisatz& satz, const QString& pfad, int von, int bis)
    {
        QFileDevice* f = satz.neu(pfad);
        if (!f)
            throw OsmDateiFehler(nichtGeschrieben(pfad));
        for (int i = von; i < bis; ++i)
            geo_->schreibeStrom(i, *stroeme_[std::size_t(i)], *f);
    }

    QString datei(const char* name) const { return ordner_ + QString::fromLatin1(name); }
    QString arbeitsdatei(const char* name) const { return datei(name) + QLatin1String(OsmArbeitsendung); }
    void arbeitsdateienSchliessen()
    {
        knoten_.reset();
        refs_.reset();
        wege_.reset();
    }

    // The working stores of this run replace those of the last one: all
    // three, or none when they cannot be put in place (they are not part of
    // what is drawn, so the converted set stands either way). A store this
    // run kept in memory leaves none.
    void arbeitsdateienEinsetzen()
    {
        const char* const namen[] = {OsmNodDatei, OsmNolDatei, OsmWayDatei};
        bool gespeichert[3] = {};
        platform::Dateisatz satz;
        for (int i = 0; i < 3; ++i)
            if ((gespeichert[i] = QFileInfo::exists(arbeitsdatei(namen[i]))))
                satz.verschiebe(arbeitsdatei(namen[i]), datei(namen[i]));
        const platform::Einsetzung e = satz.einsetzen();
        for (int i = 0; i < 3; ++i) {
            QFile::remove(arbeitsdatei(namen[i])); // (one put in place is gone from here)
            if ((e == platform::Einsetzung::Ganz && !gespeichert[i]) || e == platform::Einsetzung::Gemischt)
                QFile::remove(datei(namen[i])); // (a mixture is of no use)
        }
    }

    bool fertig(const QByteArray& cachename) const
    {
        return !cachename.isEmpty() && QFileInfo::exists(ordner_ + QFile::decodeName(cachename) + ".osp");
    }

    // Undoes a run that did not finish (its run file is there, its points
    // file is not): the attribute and highlight files go back to the lengths
    // they had before it. Records of finished sources all lie below those.
    // False when they could not be cut back, or not on the disk: the run
    // file then stays for the next run.
    bool rueckgaengig()
    {
        QFile lauf(datei(OsmLaufDatei));
        if (!lauf.exists())
            return true;
        const QList<QByteArray> z = lauf.open(QIODevice::ReadOnly) ? lauf.read(4096).split('\n') : QList<QByteArray>();
        lauf.close();
        bool okA = false, okH = false;
        const qint64 laengeA = z.value(1).toLongLong(&okA);
        const qint64 laengeH = z.value(2).toLongLong(&okH);
        if (z.size() >= 3 && okA && okH && !fertig(z.value(0))) {
            // cut back, and so on the disk before the run file goes
            QFile a(datei(OsmAttrsDatei)), h(datei(OsmHeliDatei));
            std::vector<QFileDevice*> gekuerzt;
            for (auto [f, laenge] : {std::pair{&a, laengeA}, std::pair{&h, laengeH}}) {
                if (laenge < 0 || !f->exists() || f->size() <= laenge)
                    continue;
                if (!f->open(QIODevice::ReadWrite) || !f->resize(laenge))
                    return false;
                gekuerzt.push_back(f);
            }
            if (!platform::aufDenDatentraeger(gekuerzt).isEmpty())
                return false;
        }
        return QFile::remove(datei(OsmLaufDatei)) || !QFileInfo::exists(datei(OsmLaufDatei));
    }

    // Marks the cache as one whose records cannot be trusted (the mark of a
    // renumbering cut off): the next run clears it.
    void markieren()
    {
        QFile m(datei(OsmUmbauDatei));
        if (m.open(QIODevice::WriteOnly | QIODevice::Append))
            m.close();
        platform::aufDenDatentraeger({}, {ordner_});
    }

    // The catalogue without records of sources that have no points file and
    // without records named `ersetzt`, then with `neu` appended.
    QByteArray katalogOhne(const QByteArray& ersetzt, const QByteArray& neu, QByteArray* alt = nullptr) const
    {
        QFile kat(datei(OsmCatalogDatei));
        QByteArray bisher;
        if (kat.open(QIODevice::ReadOnly)) {
            bisher = kat.readAll();
            kat.close();
        }
        QByteArray inhalt;
        for (qsizetype p = 0; p + OsmCatalogSatzGroesse <= bisher.size(); p += OsmCatalogSatzGroesse) {
            const QByteArray satz = bisher.mid(p, OsmCatalogSatzGroesse);
            const QByteArray name = leseCatalog(satz).at(0).Name;
            const QByteArray stamm = satzname(name);
            if (name == ersetzt || !fertig(stamm))
                continue;
            inhalt += satz;
        }
        if (alt)
            *alt = bisher;
        return inhalt + neu;
    }
    // Rewrites the catalogue without records of sources that have no points file.
    void katalogBereinigen()
    {
        QByteArray alt;
        const QByteArray inhalt = katalogOhne({}, {}, &alt);
        if (inhalt == alt)
            return;
        if (!platform::schreibeSicher(datei(OsmCatalogDatei), inhalt))
            throw OsmDateiFehler(nichtGeschrieben(datei(OsmCatalogDatei)));
    }

    // Attribute records gather in a buffer that goes to the file in pieces.
    void attrText(std::string_view t)
    {
        const qsizetype vorher = attrPuffer_.size();
        putAttrSaetze(attrPuffer_, t);
        attrZahl_ += (attrPuffer_.size() - vorher) / OsmAttrSatzGroesse;
    }
    void attrKurz(std::string_view t)
    {
        putAttrSatzKurz(attrPuffer_, t);
        ++attrZahl_;
    }
    void attrKurz(const QByteArray& t) { attrKurz(std::string_view(t.constData(), std::size_t(t.size()))); }
    void attrKurz(const char* t) { attrKurz(std::string_view(t)); }
    // The label position as "ll" + latitude + " / " + longitude.
    void attrPosition()
    {
        attrKurz("ll" + makebreite(z_.Breite / 1e7) + " / " + makelaenge(z_.Laenge / 1e7));
    }
    void attrDatum()
    {
        if (z_.Datum.isEmpty())
            return;
        char t[16] = "Date: ";
        std::memcpy(t + 6, z_.Datum.constData(), std::size_t(z_.Datum.size()));
        attrKurz(std::string_view(t, 6 + std::size_t(z_.Datum.size())));
        z_.Datum.resize(0);
    }
    void puffernLeeren(QFile& f, QByteArray& puffer)
    {
        schreibe(f, puffer);
        puffer.resize(0);
    }
    static void schreibe(QFile& f, const QByteArray& b)
    {
        if (f.write(b) != b.size())
            throw OsmDateiFehler(nichtGeschrieben(f.fileName()));
    }

    QByteArray& punktStrom(int k) { return *stroeme_[std::size_t(osmpunktblock(k))]; }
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
        std::string_view w;
        if (!t.attr("timestamp", w))
            w = {};
        w = w.substr(0, 10);
        if (z_.Datum.size() != qsizetype(w.size()))
            z_.Datum.resize(qsizetype(w.size()));
        if (!w.empty())
            std::memcpy(z_.Datum.data(), w.data(), w.size());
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
        objektStroemeLeeren();
    }
    // The per-object streams keep their memory for the next object.
    void objektStroemeLeeren()
    {
        aussen_.resize(0);
        innen_.resize(0);
        ecken_.resize(0);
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
    void subtypAusCode(int k);
    bool begleiter(int k) const { return k == 91 && z_.Nebenkategorie[2].Kategorie == 121; }
    void putTexte(QByteArray& strom);
    void zaehle(int k, int art);
    void objektSchreiben(const OsmDarstellung& d, bool relation);
    void darstellungUebernehmen(const OsmDarstellung& d, int k);
    void namenErgaenzen();
    void beschriftungsKoepfe(KopfDaten& kopf);
    void ebeneFestlegen(bool relation);
    void kopienVormerken(const KopfDaten& kopf);
    void beschriftungsPunkt(int k);
    void geometrieSchreiben(QByteArray* ebene, int k);
    void kopienSchreiben();
    void heliLauf(const QByteArray& strom);
    void objektAttribute(bool beschriftet);
    void grenzen(const OsmXmlTag& t);
    void masstab(const OsmXmlTag& t);
    void kategorieWahl();
    void ringeBauen();
    // false when the document ends before its root element's end tag;
    // `pfad` names the source in a refusal
    bool parse(QIODevice& dev, const QString& pfad);

    QString ordner_;
    OsmKapazitaeten kap_;
    TOsmObjektZustand z_;
    OsmKonvertErgebnis erg_;
    Zustand zustand_ = Zustand::Aussen;
    bool satzGesetzt_ = false;
    bool ersterWeg_ = true;
    bool ersteRelation_ = true;
    bool knotenGueltig_ = false;
    bool gewachsen_ = false; // the geometry streams grew

    QFile attrs_;
    QByteArray attrPuffer_;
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
    OsmTagZeile tagZeile_;
    QByteArray texte_;          // the texts of the object being written
    std::vector<int64_t> ids_;  // node ids read back for a member way
    // Copies of a way to other line layers, added once the object is complete
    // so that they never come between an object's header and its texts.
    struct Kopie {
        int schicht;
        KopfDaten kopf;
    };
    std::array<Kopie, 2> kopien_{};
    int kopienZahl_ = 0;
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

// Category 96 takes its subtype from the flag code, 97 from the religion
// code, for nodes, ways and relations alike.
void Konverter::subtypAusCode(int k)
{
    if (k == 96) {
        if (z_.Flaggencode == 0)
            z_.Flaggencode = osmflaggencode(z_.Name);
        z_.Subtyp = z_.Flaggencode;
    } else if (k == 97 && z_.Religionscode > 0) {
        z_.Subtyp = z_.Religionscode;
    }
}

// The Name and Zusatztext pieces and one Ref piece.
void Konverter::putTexte(QByteArray& strom)
{
    putTextTeile(strom, NameTeil, z_.Name);
    putTextTeile(strom, ZusatztextTeil, z_.Zusatztext);
    if (!z_.Ref.isEmpty())
        putTextTeil(strom, RefTeil, z_.Ref.left(OsmTextTeil));
}

// `art`: 0 node, 1 way, 2 relation.
void Konverter::zaehle(int k, int art)
{
    ++erg_.objekte;
    ++erg_.proKategorie[std::size_t(k)];
    ++erg_.proKategorieArt[std::size_t(art)][std::size_t(k)];
}

void Konverter::knotenEnde()
{
    zustand_ = Zustand::Aussen;
    gewachsen_ = true;
    if (!knotenGueltig_)
        return;
    kategorieWahl();
    const int k = z_.Kategorie;
    if (k < 1 || k > OsmKategorienMax)
        return;
    const int32_t mm = osmmaxmasstab(k, z_.Subtyp, z_);
    z_.Filter[std::size_t(k)] = 1;
    subtypAusCode(k);
    if (z_.Name.isEmpty())
        z_.Name = z_.Ersatzname;
    QByteArray& ps = punktStrom(k);
    putKopf(ps, k, z_.Subtyp, z_.Satz, mm);
    const bool mitBegleiter = begleiter(k);
    if (mitBegleiter) {
        z_.Filter[121] = 1;
        putKopf(punktStrom(121), 121, z_.Nebenkategorie[2].Subtyp + 100, z_.Satz, mm);
    }
    putTexte(ps);
    putPunkt(ps, Punkt, z_.Breite, z_.Laenge);
    if (mitBegleiter)
        putPunkt(punktStrom(121), Punkt, z_.Breite, z_.Laenge);
    attrPosition();
    attrDatum();
    attrKurz("**");
    zaehle(k, 0);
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
    std::string_view typ, rolle;
    if (!t.attr("type", typ) || typ != "way")
        return;
    if (!t.attr("role", rolle))
        rolle = {};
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
    if (m.iE - m.iA >= MaxRing * 4 || !refs_->bereich(m.iA, m.iA, ids_))
        return;
    m.erster = ids_[0];
    if (!refs_->bereich(m.iE, m.iE, ids_))
        return;
    m.letzter = ids_[0];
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
    std::string_view k, v;
    if (!t.attr("k", k))
        k = {};
    if (!t.attr("v", v))
        v = {};
    osmparsetagkv(k, v, z_, tagZeile_);
    if (tagZeile_.laenge > 0)
        attrText(tagZeile_.sicht());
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
    gewachsen_ = true;
    if (relation && z_.Multipolygon) {
        ++erg_.multipolygone;
        if (!mitglieder_.empty())
            ringeBauen();
    }
    kategorieWahl();
    const OsmDarstellung d = osmdarstellung(z_.Kategorie, z_);
    if (!d.schreiben)
        z_.Kategorie = 0;
    const int k = z_.Kategorie;
    if (k >= 1 && k <= OsmKategorienMax && z_.Punktzahl > 0)
        objektSchreiben(d, relation);
    objektStroemeLeeren();
    if (!relation)
        wege_->commit();
    z_.PunktImSchwerpunkt = z_.PunktAmAnfang = false;
    z_.Multipolygon = false;
}

// A way or relation with its category and points: headers, copies, texts,
// label point, geometry and attribute records.
void Konverter::objektSchreiben(const OsmDarstellung& d, bool relation)
{
    const int k = z_.Kategorie;
    const int32_t mm = osmmaxmasstab(k, z_.Subtyp, z_);
    z_.Filter[std::size_t(k)] = 1;
    darstellungUebernehmen(d, k);
    const bool beschriftet = z_.PunktImSchwerpunkt || z_.PunktAmAnfang;
    namenErgaenzen();

    KopfDaten kopf{k, z_.Subtyp, z_.Satz, mm};
    if (beschriftet)
        beschriftungsKoepfe(kopf);
    if (z_.Gebaeude) {
        z_.Filter[71] = 1;
        kopf.kat = 71;
        z_.Zeichenebene = 14;
    }
    ebeneFestlegen(relation);
    QByteArray* ebene = ebenenStrom(z_.Zeichenebene, z_.IstFlaeche);
    if (ebene)
        putKopf(*ebene, kopf.kat, kopf.sub, kopf.satz, kopf.mm);
    kopienVormerken(kopf);

    texte_.resize(0);
    putTexte(texte_);
    if (ebene)
        *ebene += texte_;
    if (beschriftet) {
        punktStrom(k) += texte_;
        beschriftungsPunkt(k);
    }
    geometrieSchreiben(ebene, k);
    kopienSchreiben();
    objektAttribute(beschriftet);
    zaehle(k, relation ? 2 : 1);
    if (relation && z_.Multipolygon && !aussen_.isEmpty())
        ++erg_.multipolygoneMitRingen;
}

// Draw layer, area flag, subtype and label position from the category's rules.
void Konverter::darstellungUebernehmen(const OsmDarstellung& d, int k)
{
    z_.Zeichenebene = d.ebene;
    z_.IstFlaeche = d.flaeche;
    z_.Subtyp = d.subtyp;
    subtypAusCode(k);
    z_.PunktImSchwerpunkt = d.mitte;
    z_.PunktAmAnfang = d.anfang;
}

void Konverter::namenErgaenzen()
{
    if (z_.Name.isEmpty())
        z_.Name = z_.Ersatzname;
    if (z_.Name.isEmpty())
        z_.Name = z_.Ref;
}

// The header of the label point (and of its companion). Category 82 with
// subtype 1 labels up to 1:10,000 and draws up to 1:50,000; the label of a
// building carries category 143.
void Konverter::beschriftungsKoepfe(KopfDaten& kopf)
{
    const int k = kopf.kat;
    KopfDaten pk = kopf;
    if (k == 82 && kopf.sub == 1) {
        pk.mm = 10001;
        kopf.mm = 50001;
    }
    if (k == 71)
        pk.kat = 143;
    putKopf(punktStrom(k), pk.kat, pk.sub, pk.satz, pk.mm);
    if (begleiter(k)) {
        z_.Filter[121] = 1;
        putKopf(punktStrom(121), 121, z_.Nebenkategorie[2].Subtyp + 100, kopf.satz, kopf.mm);
    }
}

// The layer offsets of the tags and roles, clamped; a way is an area only
// when it is closed.
void Konverter::ebeneFestlegen(bool relation)
{
    z_.Zeichenebene = int(std::clamp<int64_t>(int64_t(z_.Zeichenebene) + z_.Ebene + z_.Rollenzuschlag, 0, 15));
    if (relation || !z_.IstFlaeche)
        return;
    if (z_.HatKnoten) {
        z_.IstFlaeche = z_.ErsterKnoten == z_.LetzterKnoten;
    } else {
        // a way of inline positions only: closed when it ends where it began
        z_.IstFlaeche = z_.Punktzahl > 2
                        && std::memcmp(ecken_.constData(), ecken_.constData() + ecken_.size() - OsmSatzGroesse,
                                       OsmSatzGroesse) == 0;
    }
}

// The coastline header, or the bridge and casing copies of roads and railways.
void Konverter::kopienVormerken(const KopfDaten& kopf)
{
    const int k = z_.Kategorie;
    const int ze = z_.Zeichenebene;
    kopienZahl_ = 0;
    auto kopie = [&](int schicht, int kat, int sub, int32_t kmm) {
        kopien_[std::size_t(kopienZahl_++)] = {schicht, {kat, sub, kopf.satz, kmm}};
    };
    if (k == 150) {
        putKopf(kueste_, kopf.kat, kopf.sub, kopf.satz, 100000000);
    } else if (k >= 41 && k <= 44 && z_.Bruecke && ze > 7) {
        kopie(12, kopf.kat, kopf.sub + 100, 10001);
    } else if (k >= 1 && k <= 15 && ze > 4 && !z_.IstFlaeche && !z_.Tunnel) {
        if (z_.Bruecke) {
            kopie(13, kopf.kat, kopf.sub + 50, kopf.mm);
            kopie(2, k, kopf.sub + 100, 10001);
        } else {
            kopie(ze - 5, kopf.kat, kopf.sub + 50, kopf.mm);
        }
    }
}

void Konverter::kopienSchreiben()
{
    for (int i = 0; i < kopienZahl_; ++i) {
        const Kopie& c = kopien_[std::size_t(i)];
        QByteArray& strom = linien_[std::size_t(c.schicht)];
        putKopf(strom, c.kopf.kat, c.kopf.sub, c.kopf.satz, c.kopf.mm);
        strom += ecken_;
        putObjektende(strom);
    }
    kopienZahl_ = 0;
}

// At the first segment: the first point, or the middle of the first two;
// at the centre: the mean of all points.
void Konverter::beschriftungsPunkt(int k)
{
    if (z_.PunktAmAnfang) {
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
    if (begleiter(k))
        putPunkt(punktStrom(121), Punkt, z_.Breite, z_.Laenge);
}

void Konverter::geometrieSchreiben(QByteArray* ebene, int k)
{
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
}

// "li " + the first highlight record, then the points of `strom` and 0, 0.
void Konverter::heliLauf(const QByteArray& strom)
{
    char t[32] = "li ";
    const auto r = std::to_chars(t + 3, t + sizeof t, heliZahl_);
    attrKurz(std::string_view(t, std::size_t(r.ptr - t)));
    const qsizetype saetze = strom.size() / OsmSatzGroesse;
    const qsizetype alt = heliPuffer_.size();
    heliPuffer_.resize(alt + (saetze + 1) * 8);
    char* h = heliPuffer_.data() + alt;
    for (qsizetype i = 0; i < saetze; ++i) {
        const char* p = strom.constData() + i * OsmSatzGroesse;
        if (platform::getI16(p) != Punkt)
            continue;
        std::memcpy(h, p + 4, 8); // latitude and longitude as they stand
        h += 8;
    }
    std::memset(h, 0, 8);
    h += 8;
    const qsizetype neu = qsizetype(h - heliPuffer_.constData());
    heliZahl_ += (neu - alt) / 4;
    heliPuffer_.resize(neu);
}

void Konverter::objektAttribute(bool beschriftet)
{
    if (beschriftet)
        attrPosition();
    attrDatum();
    if (!ecken_.isEmpty())
        heliLauf(ecken_);
    if (!aussen_.isEmpty())
        heliLauf(aussen_);
    attrKurz("**");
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
    gewachsen_ = true;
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

bool Konverter::parse(QIODevice& dev, const QString& pfad)
{
    OsmXmlLeser leser(&dev, kap_.elementGrenze);
    OsmXmlTag t;
    bool wurzelZu = false;
    while (leser.naechster(t)) {
        if (t.ende && t.name == "osm") {
            // The document ends with its root: what follows it may be blanks
            // and comments, nothing else (a second document glued on, the
            // rest of another copy) is taken.
            wurzelZu = true;
            if (!leser.nurLeereUndKommentare() && !leser.fehler())
                throw OsmDateiFehler(folgtNachDemEnde(pfad).toStdString());
            break;
        }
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
        if (heliPuffer_.size() > (64 << 10))
            puffernLeeren(heli_, heliPuffer_);
        if (attrPuffer_.size() > (64 << 10))
            puffernLeeren(attrs_, attrPuffer_);
    }
    // A tag beyond the limit or a failed read ends the conversion; a file
    // cut short is told by the missing end tag of its root.
    if (leser.fehler())
        throw OsmDateiFehler(QString::fromUtf8("Die Datei enthält ein Element über 64 MB oder lässt sich nicht lesen").toStdString());
    return wurzelZu;
}

OsmKonvertErgebnis Konverter::lauf(const QString& pfad)
{
    erg_.cachename = osmCachename(pfad);
    const QByteArray katalogname = erg_.cachename + ".osx";
    const QFileInfo quelle(pfad);

    // A packed source is read as it is inflated, never unpacked onto the
    // disk; a damaged one, or one larger than the limit, is refused before
    // the cache is touched.
    std::unique_ptr<QIODevice> ein;
    Entpacker* gepackt = nullptr;
    const QString endung = platform::endungGross(pfad);
    if (endung == ".OSMZIP") {
        if (const QString f = Entpacker::pruefe(pfad, kap_.zipGrenze); !f.isEmpty()) {
            erg_.fehler = f;
            return erg_;
        }
        auto e = std::make_unique<Entpacker>(pfad, kap_.zipGrenze);
        gepackt = e.get();
        ein = std::move(e);
        if (!gepackt->oeffnen()) {
            erg_.fehler = gepackt->fehler();
            return erg_;
        }
    } else if (endung == ".OSM") {
        ein = std::make_unique<QFile>(pfad);
        if (!ein->open(QIODevice::ReadOnly)) {
            erg_.fehler = pfad + QString::fromUtf8(" kann nicht geöffnet werden");
            return erg_;
        }
        // a file cut short is refused before the cache is touched
        switch (schlussVon(*ein)) {
        case Schluss::Unlesbar:
            erg_.fehler = pfad + QString::fromUtf8(" kann nicht gelesen werden");
            return erg_;
        case Schluss::Abgeschnitten:
            erg_.fehler = endetVorzeitig(pfad);
            return erg_;
        case Schluss::Ganz:
        case Schluss::Unklar:
            break;
        }
        if (!ein->seek(0)) {
            erg_.fehler = pfad + QString::fromUtf8(" kann nicht gelesen werden");
            return erg_;
        }
    } else {
        erg_.fehler = pfad + QString::fromUtf8(": keine OSM-Datei");
        return erg_;
    }

    // what a failed run puts back
    bool attrsDa = true, heliDa = true, eigeneDateien = false, vorherGesichert = false;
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
        osmVorherVerwerfen(ordner_);
        osmResteEntfernen(ordner_);
        if (!rueckgaengig())
            throw OsmDateiFehler(nichtGeschrieben(datei(OsmAttrsDatei)));
        katalogBereinigen();
        // One set per source: an earlier conversion of this file goes, and
        // comes back when this run fails.
        if (!osmVorherSichern(ordner_))
            throw OsmDateiFehler(nichtGeschrieben(datei(OsmVorherOrdner)));
        vorherGesichert = true;
        if (const QString alt = osmAlteFassungEntfernen(ordner_, pfad); !alt.isEmpty())
            throw OsmDateiFehler(alt.toStdString());
        // from here on the set's files of this name are this run's
        eigeneDateien = true;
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
        attrsDa = QFileInfo::exists(datei(OsmAttrsDatei));
        heliDa = QFileInfo::exists(datei(OsmHeliDatei));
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

        knoten_ = std::make_unique<OsmIdSpeicher>(16, kap_.knotenBlock, arbeitsdatei(OsmNodDatei));
        refs_ = std::make_unique<OsmRefSpeicher>(kap_.refBlock, arbeitsdatei(OsmNolDatei));
        wege_ = std::make_unique<OsmIdSpeicher>(24, kap_.wegBlock, arbeitsdatei(OsmWayDatei));
        geo_ = std::make_unique<OsmStromSpeicher>(Stroeme, datei(OsmGeoDatei));

        bool ganz = false;
        try {
            ganz = parse(*ein, pfad);
        } catch (const OsmDateiFehler&) {
            // a packed source that changed since it was checked
            if (gepackt && !gepackt->fehler().isEmpty())
                throw OsmDateiFehler(gepackt->fehler().toStdString());
            throw;
        }
        if (gepackt && !gepackt->fehler().isEmpty())
            throw OsmDateiFehler(gepackt->fehler().toStdString());
        // (a source that changed since its end was looked at)
        if (!ganz)
            throw OsmDateiFehler(endetVorzeitig(pfad).toStdString());
        knoten_->abschliessen();
        refs_->abschliessen();
        wege_->abschliessen();
        puffernLeeren(heli_, heliPuffer_);
        puffernLeeren(attrs_, attrPuffer_);
        if (!attrs_.flush() || !heli_.flush())
            throw OsmDateiFehler(nichtGeschrieben(datei(OsmAttrsDatei)));

        // What the run leaves goes in as one set: the records appended to the
        // shared files, the geometry files, the filter, the catalogue with
        // the new record, the sources file, and last the points file, whose
        // presence marks the source as converted. All are on the disk before
        // the first is named.
        platform::Dateisatz satz;
        satz.dazu(attrs_);
        satz.dazu(heli_);
        const QString basis = ordner_ + QFile::decodeName(erg_.cachename);
        schreibeStroeme(satz, basis + ".osl", LinienStrom, FlaechenStrom);
        schreibeStroeme(satz, basis + ".osa", FlaechenStrom, KuestenStrom);
        schreibeStroeme(satz, basis + ".osk", KuestenStrom, Stroeme);

        QByteArray filter(OsmFilterGroesse, '\0');
        for (int i = 0; i < OsmFilterGroesse; ++i)
            filter[i] = char(z_.Filter[std::size_t(i)]);
        // (stays as it was when it cannot be made)
        if (QFileDevice* f = satz.neu(datei(OsmFilterDatei)))
            f->write(filter);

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
        const QByteArray katalog = katalogOhne(katalogname, schreibeCatalogSatz(k));
        QFileDevice* kat = satz.neu(datei(OsmCatalogDatei));
        if (!kat || kat->write(katalog) != katalog.size())
            throw OsmDateiFehler(nichtGeschrieben(datei(OsmCatalogDatei)));
        // (a set its source is not noted for would never be replaced)
        const QByteArray quellen = osmQuellenMit(ordner_, erg_.cachename, pfad);
        QFileDevice* q = satz.neu(datei(OsmQuellenDatei));
        if (!q || q->write(quellen) != quellen.size())
            throw OsmDateiFehler(nichtGeschrieben(datei(OsmQuellenDatei)));
        schreibeStroeme(satz, basis + ".osp", 0, LinienStrom);
        if (satz.einsetzen({}, true) != platform::Einsetzung::Ganz)
            throw OsmDateiFehler(nichtGeschrieben(satz.fehlerdatei()));
        attrs_.close();
        heli_.close();
        QFile::remove(datei(OsmLaufDatei));
        geo_->entfernen();
        arbeitsdateienSchliessen();
        arbeitsdateienEinsetzen();
        osmVorherVerwerfen(ordner_);
        erg_.ok = true;
    } catch (const OsmDateiFehler& e) {
        erg_.fehler = QString::fromStdString(e.what());
    } catch (const std::bad_alloc&) {
        erg_.fehler = QString::fromUtf8("Zu wenig Arbeitsspeicher für ") + pfad;
    }
    if (!erg_.ok) {
        // A failed run leaves the cache as it was: nothing of it stays
        // behind in the shared files, its own files and working files go,
        // and a shared file it made goes again.
        attrs_.close();
        heli_.close();
        // (its points file first: a run that got as far as that is cut back too)
        if (eigeneDateien)
            osmSatzEntfernen(ordner_, erg_.cachename);
        const bool zurueckgeschnitten = rueckgaengig();
        if (geo_)
            geo_->entfernen();
        arbeitsdateienSchliessen();
        for (const char* n : {OsmNodDatei, OsmNolDatei, OsmWayDatei})
            QFile::remove(arbeitsdatei(n));
        if (eigeneDateien) {
            try {
                katalogBereinigen();
            } catch (const OsmDateiFehler&) {
                // the next run takes the record out
            }
        }
        if (!attrsDa)
            QFile::remove(datei(OsmAttrsDatei));
        if (!heliDa)
            QFile::remove(datei(OsmHeliDatei));
        // and what taking out the earlier set replaced or deleted comes back.
        // (Not while records of this run may be left in the shared files:
        // the run file stays for them, and its lengths are those of the
        // files this run appended to, not of the kept ones. The cache is
        // then marked, and the next run clears it.)
        if (vorherGesichert && !zurueckgeschnitten) {
            osmVorherVerwerfen(ordner_);
            markieren();
        }
        if (vorherGesichert && (!zurueckgeschnitten || !osmVorherZurueck(ordner_)))
            erg_.fehler += QString::fromUtf8("\nDie frühere Umwandlung der Datei konnte nicht zurückgeholt werden, sie "
                                             "wird beim nächsten Laden neu erstellt.");
    }
    return erg_;
}

} // namespace

OsmKonvertErgebnis osmconvert(const QString& pfad, const QString& ordner, const OsmKapazitaeten& kap)
{
    QString o = ordner.isEmpty() ? platform::ordner().OsmOrdner : platform::mitSchraegstrich(ordner);
    QString grund;
    if (!platform::ordnerAnlegen(o, &grund)) {
        OsmKonvertErgebnis e;
        e.fehler = platform::cacheOrdnerFehler(o, grund) + '\n' + QDir::toNativeSeparators(pfad);
        return e;
    }
    // the shared files of the cache are written by one process at a time
    const platform::Dateisperre sperre(o);
    if (!sperre.gesperrt()) {
        OsmKonvertErgebnis e;
        e.fehler = QString::fromUtf8("Warten auf den OSM-Cache abgebrochen: ") + pfad;
        return e;
    }
    Konverter k(o, kap);
    return k.lauf(pfad);
}

} // namespace osm
