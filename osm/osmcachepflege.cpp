#include "osm/osmcachepflege.h"

#include "osm/osmsatz.h"
#include "osm/osmspeicher.h"
#include "platform/bytecursor.h"
#include "platform/dateisatz.h"
#include "platform/ordner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace osm {

namespace {

struct Quelle {
    QByteArray cachename;
    QString pfad;
};

QString absolut(const QString& pfad) { return QFileInfo(pfad).absoluteFilePath(); }

std::vector<Quelle> leseQuellen(const QString& ordner)
{
    std::vector<Quelle> v;
    QFile f(ordner + OsmQuellenDatei);
    if (!f.open(QIODevice::ReadOnly))
        return v;
    const QList<QByteArray> zeilen = f.readAll().split('\n');
    for (const QByteArray& z : zeilen) {
        const qsizetype tab = z.indexOf('\t');
        if (tab > 0)
            v.push_back({z.left(tab), QFile::decodeName(z.mid(tab + 1))});
    }
    return v;
}

QByteArray quellenText(const std::vector<Quelle>& v)
{
    QByteArray b;
    for (const Quelle& q : v)
        b += q.cachename + '\t' + QFile::encodeName(q.pfad) + '\n';
    return b;
}

bool schreibeQuellen(const QString& ordner, const std::vector<Quelle>& v)
{
    const QByteArray b = quellenText(v);
    if (b.isEmpty())
        return !QFile::exists(ordner + OsmQuellenDatei) || QFile::remove(ordner + OsmQuellenDatei);
    return platform::schreibeSicher(ordner + OsmQuellenDatei, b);
}

bool hatPunkte(const QString& ordner, const QByteArray& cachename)
{
    return QFileInfo::exists(ordner + QFile::decodeName(cachename) + ".osp");
}

// Walks the records of size `groesse` of a file in blocks.
bool jederSatz(const QString& pfad, int groesse, const std::function<void(qint64 nr, char* satz)>& f)
{
    QFile in(pfad);
    if (!in.open(QIODevice::ReadOnly))
        return !in.exists();
    qint64 nr = 0;
    for (;;) {
        QByteArray block = in.read(qint64(groesse) * 65536);
        if (block.isEmpty())
            break;
        const qsizetype ganz = block.size() / groesse * groesse;
        for (qsizetype p = 0; p < ganz; p += groesse)
            f(nr++, block.data() + p);
        if (ganz != block.size())
            break; // a trailing partial record is not a record
    }
    return in.error() == QFile::NoError;
}

// The number of a "li " line (a highlight run) when the record begins a text.
bool liNummer(const char* satz, qint64& n)
{
    const int laenge = uint8_t(satz[0]);
    if (laenge < 4 || laenge > OsmAttrTeil || std::memcmp(satz + 1, "li ", 3) != 0)
        return false;
    n = 0;
    for (int i = 4; i <= laenge; ++i) {
        if (satz[i] < '0' || satz[i] > '9' || n > (qint64(1) << 40))
            return false;
        n = n * 10 + (satz[i] - '0');
    }
    return true;
}

// Copies the records of `pfad` into `aus`, leaving out [von, bis) and passing
// each kept record through `aendern`.
bool kopiereOhne(const QString& pfad, int groesse, qint64 von, qint64 bis,
                 const std::function<void(qint64 nr, char* satz)>& aendern, QIODevice& aus)
{
    QByteArray puffer;
    bool gut = true;
    const bool gelesen = jederSatz(pfad, groesse, [&](qint64 nr, char* satz) {
        if (nr >= von && nr < bis)
            return;
        if (aendern)
            aendern(nr, satz);
        puffer.append(satz, groesse);
        if (puffer.size() >= (1 << 20)) {
            gut = gut && aus.write(puffer) == puffer.size();
            puffer.clear();
        }
    });
    gut = gut && aus.write(puffer) == puffer.size();
    return gelesen && gut;
}

// Takes out the files of the sets `namen`: every points file first, and
// their going on the disk before any other file of them goes (without its
// points file a set counts as unfinished, on the disk too). False when the
// folder could not be synced: the other files then stay, and the next
// run's cleaning takes out the unfinished sets. A set whose points file
// cannot be removed stays whole.
bool entferneSaetze(const QString& ordner, const std::vector<QByteArray>& namen)
{
    std::vector<QString> staemme;
    for (const QByteArray& n : namen) {
        const QString stamm = ordner + QFile::decodeName(n);
        if (QFile::remove(stamm + Geometrieendungen[0]) || !QFileInfo::exists(stamm + Geometrieendungen[0]))
            staemme.push_back(stamm);
    }
    const bool weitere = std::any_of(staemme.begin(), staemme.end(), [](const QString& stamm) {
        return std::any_of(std::begin(Geometrieendungen) + 1, std::end(Geometrieendungen),
                           [&](const char* e) { return QFileInfo::exists(stamm + e); });
    });
    if (!weitere)
        return true;
    if (!platform::aufDenDatentraeger({}, {ordner}).isEmpty())
        return false;
    for (const QString& stamm : staemme)
        for (const char* e : Geometrieendungen)
            QFile::remove(stamm + e);
    return true;
}

bool entferneSatz(const QString& ordner, const QByteArray& cachename)
{
    return entferneSaetze(ordner, {cachename});
}

// True when both names lead to the same file (two links to its data).
bool dieselbeDatei(const QString& a, const QString& b)
{
    struct stat x, y;
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0 &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

QByteArray katalogname(const QByteArray& cachename) { return cachename + ".osx"; }

// Takes out one set. Empty on success.
QString entferneFassung(const QString& ordner, const QByteArray& cachename)
{
    QByteArray katalog;
    {
        QFile k(ordner + OsmCatalogDatei);
        if (k.open(QIODevice::ReadOnly))
            katalog = k.readAll();
    }
    katalog.truncate(katalog.size() / OsmCatalogSatzGroesse * OsmCatalogSatzGroesse);
    const std::vector<TOsmCatalogSatz> saetze = leseCatalog(katalog);
    std::size_t i = 0;
    while (i < saetze.size() && saetze[i].Name != katalogname(cachename))
        ++i;
    // (a set whose files cannot all go fails as a renumbering that cannot
    // be put in place: the caller's kept state brings the cache back)
    auto satzWeg = [&]() -> QString {
        return entferneSatz(ordner, cachename) ? QString() : QString::fromStdString(nichtGeschrieben(ordner));
    };
    if (i == saetze.size())
        return satzWeg();

    const QString attrsPfad = ordner + OsmAttrsDatei;
    const QString heliPfad = ordner + OsmHeliDatei;
    const qint64 attrZahl = QFileInfo(attrsPfad).size() / OsmAttrSatzGroesse;
    const qint64 heliZahl = QFileInfo(heliPfad).size() / 4;
    // The set's attribute records run from its catalogue `Satz` to the next
    // set's (sets are appended in catalogue order).
    const qint64 a0 = saetze[i].Satz;
    const qint64 a1 = i + 1 < saetze.size() ? saetze[i + 1].Satz : attrZahl;
    if (a0 < 1 || a1 < a0 || a1 > attrZahl) {
        // numbers that do not fit together: take out the set, leave the records
        return satzWeg();
    }
    // Its highlight records run from its first "li " number to the first of
    // the sets after it.
    qint64 h0 = -1, h1 = -1;
    bool anfang = true;
    jederSatz(attrsPfad, OsmAttrSatzGroesse, [&](qint64 nr, char* satz) {
        qint64 n = 0;
        if (anfang && nr >= a0 && liNummer(satz, n)) {
            if (nr < a1 && h0 < 0)
                h0 = n;
            else if (nr >= a1 && h1 < 0)
                h1 = n;
        }
        anfang = uint8_t(satz[0]) != 32;
    });
    if (h1 < 0)
        h1 = heliZahl;
    if (h0 < 0)
        h0 = h1;
    if (h0 < 2 || h1 < h0 || h1 > heliZahl)
        return satzWeg();
    const qint64 dA = a1 - a0, dH = h1 - h0;

    // Everything is written aside first and put in place together.
    platform::Dateisatz dateien;
    const QString fehler = QString::fromUtf8("Der OSM-Zwischenspeicher in ") + ordner +
                           QString::fromUtf8(" kann nicht neu nummeriert werden (Datenträger voll oder schreibgeschützt?)");

    // (each file is closed once written: however many sets follow, the
    // renumbering holds one of them open)
    QFileDevice* attrs = dateien.neu(attrsPfad);
    anfang = true;
    if (!attrs ||
        !kopiereOhne(attrsPfad, OsmAttrSatzGroesse, a0, a1,
                     [&](qint64, char* satz) {
                         qint64 n = 0;
                         const bool warAnfang = anfang;
                         anfang = uint8_t(satz[0]) != 32;
                         if (dH > 0 && warAnfang && liNummer(satz, n) && n >= h1)
                             std::memcpy(satz, attrSatzKurz("li " + QByteArray::number(n - dH)).constData(),
                                         OsmAttrSatzGroesse);
                     },
                     *attrs) ||
        !dateien.abschliessen(attrs))
        return fehler;
    if (dH > 0) {
        QFileDevice* heli = dateien.neu(heliPfad);
        if (!heli || !kopiereOhne(heliPfad, 4, h0, h1, {}, *heli) || !dateien.abschliessen(heli))
            return fehler;
    }
    // The headers of the later sets point at their attribute records.
    QByteArray neuerKatalog;
    for (std::size_t j = 0; j < saetze.size(); ++j) {
        if (j == i)
            continue;
        QByteArray satz = katalog.mid(qsizetype(j) * OsmCatalogSatzGroesse, OsmCatalogSatzGroesse);
        if (saetze[j].Satz >= a1 && dA > 0) {
            platform::putI32(satz.data() + 224, int32_t(saetze[j].Satz - dA));
            const QByteArray stamm = satzname(saetze[j].Name);
            for (const char* e : Geometrieendungen) {
                const QString pfad = ordner + QFile::decodeName(stamm) + e;
                if (!QFileInfo::exists(pfad))
                    continue;
                QFileDevice* g = dateien.neu(pfad);
                if (!g ||
                    !kopiereOhne(pfad, OsmSatzGroesse, 0, 0,
                                 [&](qint64, char* s) {
                                     if (platform::getI16(s) != Kopf)
                                         return;
                                     const int32_t alt = platform::getI32(s + 8);
                                     if (alt >= a1)
                                         platform::putI32(s + 8, int32_t(alt - dA));
                                 },
                                 *g) ||
                    !dateien.abschliessen(g))
                    return fehler;
            }
        }
        neuerKatalog += satz;
    }
    QFileDevice* kat = dateien.neu(ordner + OsmCatalogDatei);
    if (!kat || kat->write(neuerKatalog) != neuerKatalog.size())
        return fehler;

    // The shared files and the catalogue without the set first, then its own
    // files: a run cut off between them leaves a set that no catalogue
    // record lists, which the next run's cleaning takes out, and never a
    // record of the set without its files, whose attribute records no later
    // renumbering would find.
    switch (dateien.einsetzen(ordner + OsmUmbauDatei)) {
    case platform::Einsetzung::Ganz:
        return satzWeg();
    case platform::Einsetzung::Unveraendert:
        // the cache as it was
        return fehler;
    case platform::Einsetzung::Gemischt:
        break;
    }
    // some files renumbered, others not: nothing in the cache can be trusted
    osmUmbauAufraeumen(ordner);
    return fehler;
}

} // namespace

void osmSatzEntfernen(const QString& ordner, const QByteArray& cachename)
{
    entferneSatz(ordner, cachename);
}

void osmUmbauAufraeumen(const QString& ordner)
{
    if (!QFileInfo::exists(ordner + OsmUmbauDatei))
        return;
    std::vector<QByteArray> saetze;
    QFile k(ordner + OsmCatalogDatei);
    if (k.open(QIODevice::ReadOnly))
        for (const TOsmCatalogSatz& s : leseCatalog(k.readAll()))
            saetze.push_back(satzname(s.Name));
    k.close();
    for (const Quelle& q : leseQuellen(ordner))
        saetze.push_back(q.cachename);
    entferneSaetze(ordner, saetze);
    for (const char* n : {OsmCatalogDatei, OsmAttrsDatei, OsmHeliDatei, OsmFilterDatei, OsmLaufDatei, OsmQuellenDatei})
        QFile::remove(ordner + n);
    // the mark goes last, once the rest is gone on the disk too (else it
    // stays for the next run)
    if (platform::aufDenDatentraeger({}, {ordner}).isEmpty())
        QFile::remove(ordner + OsmUmbauDatei);
}

void osmResteEntfernen(const QString& ordner)
{
    osmUmbauAufraeumen(ordner);
    // the sets the catalogue lists (a catalogue that cannot be read lists
    // nothing that can be trusted: then nothing is taken out)
    QFile k(ordner + OsmCatalogDatei);
    if (k.exists() && !k.open(QIODevice::ReadOnly))
        return;
    std::vector<QByteArray> gelistet;
    for (const TOsmCatalogSatz& s : leseCatalog(k.isOpen() ? k.readAll() : QByteArray()))
        gelistet.push_back(satzname(s.Name));
    if (k.isOpen() && k.error() != QFile::NoError)
        return;
    k.close();
    QStringList muster;
    for (const char* e : Geometrieendungen)
        muster << QString::fromLatin1("*") + e;
    std::vector<QByteArray> reste;
    for (const QString& n : QDir(ordner).entryList(muster, QDir::Files | QDir::Hidden)) {
        const QByteArray stamm = QFile::encodeName(n.left(n.lastIndexOf('.')));
        if ((!hatPunkte(ordner, stamm) || std::find(gelistet.begin(), gelistet.end(), stamm) == gelistet.end()) &&
            std::find(reste.begin(), reste.end(), stamm) == reste.end())
            reste.push_back(stamm);
    }
    entferneSaetze(ordner, reste);
    platform::loescheVerwaisteTemporaere({ordner}, [](const QString& name) {
        return name.endsWith(QLatin1String(".osx")) ||
               std::any_of(std::begin(Geometrieendungen), std::end(Geometrieendungen),
                           [&](const char* e) { return name.endsWith(QLatin1String(e)); });
    });
}

QString osmAlteFassungEntfernen(const QString& ordner, const QString& pfad)
{
    osmUmbauAufraeumen(ordner);
    const QString quelle = absolut(pfad);
    std::vector<Quelle> quellen = leseQuellen(ordner);
    for (auto it = quellen.begin(); it != quellen.end();) {
        if (it->pfad != quelle) {
            ++it;
            continue;
        }
        const QString f = entferneFassung(ordner, it->cachename);
        if (!f.isEmpty())
            return f;
        it = quellen.erase(it);
        if (!schreibeQuellen(ordner, quellen))
            return QString::fromStdString(nichtGeschrieben(ordner + OsmQuellenDatei));
    }
    return {};
}

bool osmVorherSichern(const QString& ordner)
{
    osmVorherVerwerfen(ordner);
    const QString vorher = ordner + OsmVorherOrdner + '/';
    if (!QDir().mkpath(vorher))
        return false;
    // Everything that taking out a set replaces or deletes: the shared files
    // are written anew (never in place, but for the records a run appends
    // to the attribute and highlight files, which a failed run cuts off
    // again), the sets' files renumbered or deleted.
    QStringList namen;
    for (const char* n : {OsmCatalogDatei, OsmAttrsDatei, OsmHeliDatei, OsmFilterDatei, OsmQuellenDatei})
        namen << QString::fromLatin1(n);
    QStringList muster;
    for (const char* e : Geometrieendungen)
        muster << QString::fromLatin1("*") + e;
    namen << QDir(ordner).entryList(muster, QDir::Files | QDir::Hidden);
    for (const QString& n : namen) {
        const QString quelle = ordner + n;
        if (!QFileInfo(quelle).isFile())
            continue; // (what is no file is not replaced either)
        if (!platform::zweitenNamenGeben(quelle, vorher + n)) {
            osmVorherVerwerfen(ordner);
            return false;
        }
    }
    return true;
}

bool osmVorherZurueck(const QString& ordner)
{
    const QString vorher = ordner + OsmVorherOrdner + '/';
    // Until all are back the files do not fit together: the renumbering's
    // mark stays when the set is left mixed (or the run is cut off), and the
    // next run clears the cache. When nothing could be put back, the cache
    // stays as the failed run left it: without the earlier set.
    // (a place that holds the kept file itself, a link to the same data,
    // needs nothing: the records a run appended to it are cut off already)
    QStringList namen;
    for (const QString& n : QDir(vorher).entryList(QDir::Files | QDir::Hidden))
        if (!dieselbeDatei(vorher + n, ordner + n))
            namen << n;
    // A try that changed nothing (a rename or a sync that failed, every
    // file back in the folder) is made once more before the kept state is
    // given up.
    platform::Einsetzung e = platform::Einsetzung::Unveraendert;
    for (int versuch = 0; versuch < 2 && e == platform::Einsetzung::Unveraendert; ++versuch) {
        platform::Dateisatz satz;
        for (const QString& n : namen)
            satz.verschiebe(vorher + n, ordner + n);
        e = satz.einsetzen(ordner + OsmUmbauDatei);
    }
    osmVorherVerwerfen(ordner);
    return e == platform::Einsetzung::Ganz;
}

void osmVorherVerwerfen(const QString& ordner)
{
    const QString vorher = ordner + OsmVorherOrdner;
    if (QFileInfo::exists(vorher))
        QDir(vorher).removeRecursively();
}

QByteArray osmQuellenMit(const QString& ordner, const QByteArray& cachename, const QString& pfad)
{
    std::vector<Quelle> quellen = leseQuellen(ordner);
    std::erase_if(quellen, [&](const Quelle& q) { return q.cachename == cachename || !hatPunkte(ordner, q.cachename); });
    quellen.push_back({cachename, absolut(pfad)});
    return quellenText(quellen);
}

} // namespace osm
