#include "enc/encimport.h"

#include "enc/enckern.h"

#include "enc/enckonvert.h"
#include "enc/encvektordatei.h"
#include "mapview/meldungen.h"
#include "platform/cp1252.h"
#include "platform/dateimeldung.h"
#include "platform/dateisatz.h"
#include "platform/dateisperre.h"
#include "platform/datumzeit.h"
#include "platform/ordner.h"
#include "platform/zahlen.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <optional>

double encKernelDatumZeit()
{
    const int32_t d = enc::importzustand().KernelDatum;
    return platform::encodeDate(d / 10000, (d / 100) % 100, d % 100);
}

void encsethinweis(const QString& text) { enc::importzustand().Hinweistext = platform::toCp1252(text).left(127); }

namespace enc {

namespace {

const char* const Cachedateien[] = {"Flaechen.dat", "Flaechen1.dat", "Flaechen2.dat", "Flaechen3.dat",
                                    "Linien.dat",   "Punkte.dat",    "Punkte3d.dat",  "Katalog.dat"};
// The cell's own catalogue record, written with its cache before Linien.dat:
// a complete cache can always be put back into Catalog.dat without converting
// again (a batch import writes the catalogue only at its end, so a cancelled
// or killed run leaves complete caches that Catalog.dat does not list).
const char* const Zellkatalog = "Katalog.dat";

bool liesZellkatalog(const QString& zellordner, Katalogwerte& k)
{
    QFile f(zellordner + Zellkatalog);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.read(257);
    if (b.size() != 256) return false;
    TCatalogSatz c;
    std::memcpy(c.b.data(), b.constData(), 256);
    k.sued = c.sued(), k.west = c.west(), k.nord = c.nord(), k.ost = c.ost(), k.band = c.band();
    return true;
}

// Called for every record and spatial pointer of a conversion: it reads the
// monotonic clock only (no time-zone look-up) and turns the activity picture
// at most every 100 ms, one of twelve pictures per second as before.
void aktivitaetsschritt(void*)
{
    // the clock is read at every 64th step only (a step takes well under a
    // microsecond)
    TEncImport& z = importzustand();
    if ((z.schritt++ & 63u) != 0) return;
    if (!z.uhr.isValid()) z.uhr.start();
    const qint64 jetzt = z.uhr.elapsed();
    if (jetzt - z.letzterSchritt < 100) return;
    z.letzterSchritt = jetzt;
    int bild = int(jetzt % 1000) / 84;
    if (bild != z.letztesBild) {
        z.letztesBild = bild;
        if (z.anzeige) z.anzeige->aktivitaet(bild);
    }
}

QString encOrdner() { return platform::mitSchraegstrich(platform::ordner().EncOrdner); }

double dateizeit(const QString& pfad, bool* ok)
{
    QFileInfo fi(pfad);
    if (!fi.exists()) { *ok = false; return 0; }
    QDateTime t = fi.lastModified();
    if (!t.isValid()) { *ok = false; return 0; }
    *ok = true;
    return platform::fromQDateTime(t.toLocalTime());
}

void setzeDateizeit(const QString& pfad, double zeit)
{
    // the file-date form of the platform starts in 1980
    if (zeit < platform::encodeDate(1980, 1, 1)) return;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadWrite)) return;
    QDateTime t = platform::toQDateTime(zeit, Qt::LocalTime);
    f.setFileTime(t, QFileDevice::FileModificationTime);
}

QString zellnameVon(const QString& datei)
{
    QString n = QFileInfo(platform::normalisierePfad(datei)).fileName();
    int p = int(n.indexOf('.'));
    return p < 0 ? QString() : n.left(p).left(255);
}

// ".001" and above: update files of a cell.
bool istAktualisierungsname(const QString& datei)
{
    QString e = platform::endungGross(datei);
    if (e.size() != 4) return false;
    bool ok = false;
    int n = e.mid(1).toInt(&ok);
    return ok && e[1].isDigit() && e[2].isDigit() && e[3].isDigit() && n > 0;
}

bool schreibe(const QString& pfad, const QByteArray& daten)
{
    return platform::schreibeSicher(pfad, daten);
}

// The cache files of a cell, each made of the streams that follow each other
// in it: all are written to temporary files first and must be whole on the
// disk there (a full disk shows here) before anything of the cell's cache is
// replaced. Then they are put in place as one set, in the order given, with
// Linien.dat (which marks a complete cache) last: it goes before the first
// file is replaced and comes back last. A failure leaves the cache as it
// was; when not even that can be had, the cell is left without Linien.dat,
// so it is not drawn and is converted again at the next import. The cell
// folder's entries go to the disk after the renames, and with them those of
// `neuerOrdnerIn` (the chart folder, when the cell's folder is new).
struct Cachedatei {
    QString pfad;
    QByteArrayList teile;
};

bool schreibe(const std::vector<Cachedatei>& dateien, const QString& neuerOrdnerIn)
{
    auto fehler = [](const QString& pfad) {
        platform::merkeSchreibfehler(pfad);
        return false;
    };
    platform::Dateisatz satz;
    if (!neuerOrdnerIn.isEmpty()) satz.ordnerDazu(neuerOrdnerIn);
    for (const Cachedatei& d : dateien) {
        QFileDevice* f = satz.neu(d.pfad);
        if (!f) return fehler(d.pfad);
        for (const QByteArray& t : d.teile)
            if (!t.isEmpty() && f->write(t) != t.size()) return fehler(d.pfad);
    }
    if (!satz.aufDenDatentraeger()) return fehler(satz.fehlerdatei());
    if (satz.einsetzen({}, true) != platform::Einsetzung::Ganz) return fehler(satz.fehlerdatei());
    return true;
}

// Takes out a cell folder that a conversion made and could not complete:
// the cache files it may hold, then the folder (only when it is empty then).
// Linien.dat goes first, and so on the disk before the others go (when the
// folder cannot be synced they stay: a cell without it is converted again).
void zellordnerEntfernen(const QString& zellordner)
{
    if (QFile::remove(zellordner + "Linien.dat") && !platform::aufDenDatentraeger({}, {zellordner}).isEmpty()) return;
    for (const char* n : Cachedateien) QFile::remove(zellordner + n);
    QDir().rmdir(zellordner);
}

// Enters the cell's record into Catalog.dat (a single conversion; a batch
// import rebuilds the whole catalogue). A record of the same cell is
// replaced where it stands, so converting a cell again never lists it twice;
// with `nurWennFehlt` an existing record stays as it is (a cache that was
// complete already).
bool katalogErgaenzen(const QString& ordner, const QString& zelle, const Katalogwerte& k, bool nurWennFehlt)
{
    TCatalogSatz c;
    c.setName(platform::toCp1252(zelle).left(215));
    c.setGrenzen(k.sued, k.west, k.nord, k.ost);
    c.setKernelDatum(enc::importzustand().KernelDatum);
    c.setBand(k.band);
    QFile alt(ordner + "Catalog.dat");
    QByteArray inhalt;
    if (alt.open(QIODevice::ReadOnly)) {
        inhalt = alt.readAll();
        alt.close();
    }
    inhalt.truncate(inhalt.size() - inhalt.size() % 256);
    for (qsizetype p = 0; p + 256 <= inhalt.size(); p += 256) {
        TCatalogSatz vorhanden;
        std::memcpy(vorhanden.b.data(), inhalt.constData() + p, 256);
        if (vorhanden.name().toUpper() != c.name().toUpper()) continue;
        if (nurWennFehlt || std::memcmp(inhalt.constData() + p, c.b.data(), 256) == 0) return true;
        inhalt.replace(p, 256, QByteArray(c.b.data(), 256));
        return schreibe(ordner + "Catalog.dat", inhalt);
    }
    inhalt.append(c.b.data(), 256);
    return schreibe(ordner + "Catalog.dat", inhalt);
}

// The messages of an import from `von` on are about the file `datei`: those
// told already for the file as it is are not shown again (they stay in the
// list of the import's messages).
void einmalFuer(enc::TEncImport& z, const QString& datei, qsizetype von)
{
    for (qsizetype i = von; i < z.meldungen.size(); ++i)
        if (!platform::dateimeldungNeu(datei, z.meldungen[i])) z.gesagt << z.meldungen[i];
}

bool zelleKonvertieren(const QString& file);

// The cell conversion itself; the caller holds the one-at-a-time guard. What
// it has to say about the cell is shown once for the cell file as it is.
bool encloadIntern(const QString& file)
{
    enc::TEncImport& z = enc::importzustand();
    const qsizetype von = z.meldungen.size();
    const bool r = zelleKonvertieren(file);
    einmalFuer(z, file, von);
    return r;
}

bool zelleKonvertieren(const QString& file)
{
    enc::TEncImport& z = enc::importzustand();
    const QString zelle = zellnameVon(file);
    z.bericht = Konvertierungsbericht{};
    z.zelleKomplett = false;
    if (zelle.isEmpty()) {
        z.meldungen << QStringLiteral("%1: Dateiname ohne \".\", keine ENC-Zelle").arg(file);
        return false;
    }
    if (platform::endungGross(file) == QLatin1String(".031")) {
        z.meldungen << QStringLiteral("%1: Katalogdatei eines Austauschsatzes, keine ENC-Zelle; die Zellen (*.000) "
                                      "liegen in den Unterordnern")
                           .arg(file);
        return false;
    }
    if (istAktualisierungsname(file)) {
        z.meldungen << QStringLiteral("%1: Aktualisierungsdatei, wird nicht als Basiszelle konvertiert").arg(file);
        return false;
    }
    const QString ordner = encOrdner();
    if (ordner.isEmpty() || !QDir::isAbsolutePath(ordner)) {
        z.meldungen << QStringLiteral("Kein ENC-Ordner");
        return false;
    }

    if (z.anzeige) z.anzeige->zelleBeginnt(zelle);
    z.letztesBild = 99;
    const QString zellordner = ordner + zelle + "/";
    const bool ordnerNeu = !QFileInfo::exists(zellordner);
    QDir().mkpath(zellordner);

    bool ok = false;
    double T = dateizeit(file, &ok);
    if (!ok) T = 10.0;
    double P = dateizeit(zellordner + "Punkte.dat", &ok);
    P = ok ? P + 0.5 : 0;
    double L = dateizeit(zellordner + "Linien.dat", &ok);
    L = ok ? L + 0.5 : 0;
    const double kernel = encKernelDatumZeit();

    bool konvertiert = false;
    // a cache without its own catalogue record (written by an older version)
    // is converted again, so that it can always be listed
    Katalogwerte gespeichert;
    const bool mitKatalog = L > 0 && liesZellkatalog(zellordner, gespeichert);
    if (T > P || kernel > L || !mitKatalog) {
        // the tables of one cell live for its conversion only
        auto k = std::make_unique<EncKonverter>();
        k->beginne(zelle);
        k->aktivitaet = aktivitaetsschritt;
        QFile f(file);
        EncKonverter::Ergebnis erg;
        if (f.open(QIODevice::ReadOnly)) {
            erg = k->lese(&f);
            f.close();
        } else {
            // nothing of it can be used: no empty cell in its place
            erg.abgelehnt = true;
            erg.meldungen << QStringLiteral("Datei kann nicht gelesen werden (%1): nicht konvertiert").arg(f.errorString());
        }
        for (const QString& m : erg.meldungen) z.meldungen << zelle + ": " + m;
        z.bericht = k->bericht;
        z.bericht.abgelehnt = erg.abgelehnt;
        if (erg.abgelehnt) {
            ++z.abgelehnt;
            if (ordnerNeu) QDir().rmdir(zellordner);
        } else {
            EncKonverter::Dateien d = k->abschliessen();
            const Katalogwerte kw = k->katalogwerte(zelle);
            TCatalogSatz eigen;
            eigen.setName(platform::toCp1252(zelle).left(215));
            eigen.setGrenzen(kw.sued, kw.west, kw.nord, kw.ost);
            eigen.setKernelDatum(z.KernelDatum);
            eigen.setBand(kw.band);
            std::vector<Cachedatei> dateien;
            dateien.push_back({zellordner + Zellkatalog, {QByteArray(eigen.b.data(), 256)}});
            dateien.push_back({zellordner + "Punkte3d.dat", d.punkte3d});
            if (k->dreiFlaechen()) {
                dateien.push_back({zellordner + "Flaechen1.dat", d.flaechen1});
                dateien.push_back({zellordner + "Flaechen2.dat", d.flaechen2});
                dateien.push_back({zellordner + "Flaechen3.dat", d.flaechen3});
            } else {
                dateien.push_back({zellordner + "Flaechen.dat", d.flaechen});
            }
            dateien.push_back({zellordner + "Punkte.dat", d.punkte});
            dateien.push_back({zellordner + "Linien.dat", d.linien});
            // Linien.dat marks a complete cache: it goes first and comes back last.
            bool gut = schreibe(dateien, ordnerNeu ? ordner : QString());
            vektordateienVergessen(); // the redraw reads the new files
            if (gut) {
                setzeDateizeit(zellordner + "Punkte.dat", T);
                setzeDateizeit(zellordner + "Linien.dat", kernel);
                // a new cell that the catalogue cannot list goes again
                if (z.Sammelimport == 0 && !katalogErgaenzen(ordner, zelle, kw, false) && ordnerNeu) gut = false;
            }
            if (!gut) {
                // a failed conversion leaves the cache as it was: an old cache
                // of the cell stays whole, a new cell leaves no folder
                if (ordnerNeu) zellordnerEntfernen(zellordner);
                z.meldungen << QStringLiteral("%1: Cache-Dateien konnten nicht geschrieben werden").arg(zelle);
            } else {
                z.katalog = kw;
                z.zelleKomplett = true;
                konvertiert = true;
                mapview::melde<mapview::Meldung::KarteKonvertiert>();
            }
        }
    } else {
        // up to date: still listed in the catalogue (a run that ended between
        // the cache and the catalogue left it out)
        z.katalog = gespeichert;
        z.zelleKomplett = true;
        if (z.Sammelimport == 0) katalogErgaenzen(ordner, zelle, z.katalog, true);
    }
    if (z.anzeige) z.anzeige->zelleEndet();
    return konvertiert;
}

void zeigeMeldungen();

// One import at a time in this process, and in the chart cache one process
// at a time: the cache's lock is held for the whole import (a wait for
// another process that is cancelled imports nothing). A cache folder that
// cannot be had imports nothing either, and says why.
struct Waechter {
    bool frei;
    std::optional<platform::Dateisperre> sperre;
    explicit Waechter(const QString& datei) : frei(!importzustand().laeuft)
    {
        QString grund;
        if (frei && !platform::ordnerAnlegen(encOrdner(), &grund)) {
            frei = false;
            importzustand().meldungen = QStringList{platform::cacheOrdnerFehler(encOrdner(), grund)};
            // told once for the file to be imported, as it is
            einmalFuer(importzustand(), datei, 0);
            zeigeMeldungen();
        }
        if (frei) {
            sperre.emplace(encOrdner());
            frei = sperre->gesperrt();
        }
        if (frei) {
            importzustand().laeuft = true;
            importzustand().meldungen.clear();
            importzustand().gesagt.clear();
            importzustand().abgelehnt = 0;
        }
    }
    ~Waechter()
    {
        if (frei) importzustand().laeuft = false;
    }
};

// A folder or list import as the window sees it: shown from its first cell
// to its end, also when the import ends early.
class Sammellauf {
public:
    Sammellauf()
    {
        if (EncAnzeige* a = importzustand().anzeige) a->sammelBeginnt();
    }
    ~Sammellauf() { ende(); }
    Sammellauf(const Sammellauf&) = delete;
    Sammellauf& operator=(const Sammellauf&) = delete;
    void ende()
    {
        if (offen_ && importzustand().anzeige) importzustand().anzeige->sammelEndet();
        offen_ = false;
    }

private:
    bool offen_ = true;
};

void zeigeMeldungen()
{
    enc::TEncImport& z = enc::importzustand();
    QStringList neu;
    for (const QString& m : z.meldungen)
        if (!z.gesagt.removeOne(m)) neu << m;
    z.gesagt.clear();
    if (z.anzeige && !neu.isEmpty()) z.anzeige->meldung(neu.join('\n'));
}

// Case-insensitive order of the sorted list: blanks before digits before letters.
bool kleiner(const QByteArray& a, const QByteArray& b)
{
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        unsigned char x = uchar(a[i]), y = uchar(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

void einfuegen(std::vector<QByteArray>& liste, const QByteArray& zeile)
{
    auto it = std::upper_bound(liste.begin(), liste.end(), zeile, kleiner);
    liste.insert(it, zeile);
}

QByteArray katalogzeile(const QByteArray& key, const QByteArray& name, int32_t s, int32_t w, int32_t n, int32_t o, int32_t band)
{
    return key + ' ' + name + " >" + encintfeld(s) + encintfeld(w) + encintfeld(n) + encintfeld(o) + ' ' +
           platform::strInt(band);
}

void alteKatalogzeilen(std::vector<QByteArray>& liste)
{
    QFile f(encOrdner() + "Catalog.dat");
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray alles = f.readAll();
    for (qsizetype p = 0; p + 256 <= alles.size(); p += 256) {
        TCatalogSatz c;
        std::memcpy(c.b.data(), alles.constData() + p, 256);
        const QByteArray name = c.name();
        einfuegen(liste, katalogzeile(encsortkey(name), name + ".000", c.sued(), c.west(), c.nord(), c.ost(), c.band()));
    }
}

const QByteArray Endeintrag = "zzzzzzzz";

int32_t spalteGanz(const QByteArray& rest, int von, int laenge)
{
    QByteArray t = rest.mid(von, laenge).trimmed();
    int code = 0;
    int v = platform::valInt(t, &code);
    return code == 0 ? v : 0;
}

void mischenUndSchreiben(std::vector<QByteArray>& liste, bool grossschreiben)
{
    einfuegen(liste, Endeintrag);
    einfuegen(liste, Endeintrag);
    for (std::size_t i = 1; i < liste.size();) {
        if (liste[i] == Endeintrag) break;
        if (liste[i].mid(11, 8).toUpper() == liste[i - 1].mid(11, 8).toUpper()) {
            liste.erase(liste.begin() + qsizetype(i - 1));
        } else {
            ++i;
        }
    }
    QByteArray inhalt;
    for (const QByteArray& z : liste) {
        if (z == Endeintrag) break;
        QByteArray zeile = z.mid(11);
        int p = int(zeile.indexOf(" >"));
        if (p < 0) continue;
        QByteArray name = zeile.left(p);
        int s = int(std::max(name.lastIndexOf('\\'), std::max(name.lastIndexOf('/'), name.lastIndexOf(':'))));
        name = name.mid(s + 1);
        int punkt = int(name.indexOf('.'));
        if (punkt >= 0) name = name.left(punkt);
        if (grossschreiben) name = name.toUpper();
        const QByteArray rest = zeile.mid(p + 2);
        TCatalogSatz c;
        c.setName(name.left(215));
        c.setGrenzen(spalteGanz(rest, 0, 12), spalteGanz(rest, 12, 12), spalteGanz(rest, 24, 12), spalteGanz(rest, 36, 12));
        c.setKernelDatum(enc::importzustand().KernelDatum);
        c.setBand(spalteGanz(rest, 49, 1));
        inhalt.append(c.b.data(), 256);
    }
    schreibe(encOrdner() + "Catalog.dat", inhalt);
}

// Copies the exchange set's texts and pictures flat into EncOrdner.
void hilfsdateienKopieren(const QString& ordner, bool ordnerImport)
{
    const QFileInfoList eintraege = QDir(ordner).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& fi : eintraege) {
        if (fi.isSymLink() || !fi.isFile()) continue;
        const QString name = fi.fileName();
        int p = int(name.lastIndexOf('.'));
        if (p < 0) continue;
        QString ext = name.mid(p);
        if (ordnerImport) {
            ext = ext.toUpper();
            if (ext == ".IED" || ext == ".DAT") continue;
        } else if (ext == ".ied" || ext == ".dat") {
            continue;
        }
        if (ext.size() < 2 || ext[1] <= QChar('0')) continue;
        enccopy(fi.filePath(), encOrdner() + name);
    }
}

int rundeFortschritt(int m, int n) { return n > 0 ? int(platform::roundEven(17.0 * m / n)) : 0; }

QString ordnerVon(const QString& file)
{
    QString p = platform::normalisierePfad(file);
    // a folder named without its trailing separator is that folder, not its parent
    if (!p.endsWith('/') && QFileInfo(p).isDir()) return p + '/';
    int s = int(p.lastIndexOf('/'));
    return s < 0 ? QStringLiteral("./") : p.left(s + 1);
}

} // namespace

void setzeAnzeige(EncAnzeige* a) { importzustand().anzeige = a; }
EncAnzeige* anzeige() { return importzustand().anzeige; }
const Katalogwerte& letzteKatalogwerte() { return importzustand().katalog; }
const QStringList& letzteMeldungen() { return importzustand().meldungen; }
int letzteAbgelehnte() { return importzustand().abgelehnt; }
const Konvertierungsbericht& letzterBericht() { return importzustand().bericht; }

} // namespace enc

using namespace enc;

bool encload(const QString& file)
{
    Waechter w(file);
    if (!w.frei) return false; // a conversion never starts inside another
    bool r = encloadIntern(file);
    zeigeMeldungen();
    return r;
}

void encloadall(const QString& file)
{
    enc::TEncImport& z = enc::importzustand();
    Waechter w(file);
    if (!w.frei) return;
    Sammellauf lauf;
    const QString ordner = ordnerVon(file);
    z.Sammelimport = 1;
    z.Abbruch = 0;
    if (z.anzeige) {
        z.anzeige->abbruchFreigeben();
        z.anzeige->dateiFortschritt(0);
    }
    hilfsdateienKopieren(ordner, true);
    std::vector<QByteArray> liste;
    alteKatalogzeilen(liste);
    const QFileInfoList eintraege = QDir(ordner).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    auto istZelle = [](const QFileInfo& fi) {
        const QString e = platform::endungGross(fi.fileName());
        return e == ".000" || e == ".DAT";
    };
    const int n = int(std::count_if(eintraege.begin(), eintraege.end(), istZelle));
    int m = 0;
    for (const QFileInfo& fi : eintraege) {
        if (z.Abbruch) break;
        if (!istZelle(fi)) continue;
        if (encloadIntern(fi.filePath())) {
            ++m;
            if (z.anzeige) z.anzeige->dateiFortschritt(rundeFortschritt(m, n));
        }
        if (z.zelleKomplett) {
            const QByteArray name = platform::toCp1252(zellnameVon(fi.fileName()).toUpper());
            const Katalogwerte& k = z.katalog;
            einfuegen(liste, katalogzeile(encsortkey(name), name + ".000", k.sued, k.west, k.nord, k.ost, k.band));
        }
    }
    mischenUndSchreiben(liste, true);
    z.Sammelimport = 0;
    if (z.Abbruch) z.meldungen.prepend(platform::fromCp1252(z.Hinweistext));
    if (n == 0) {
        const qsizetype von = z.meldungen.size();
        // Nothing to import here: say what the folder holds, above all the
        // cells of an exchange set's sub-folders (ENC_ROOT/<cell>/<cell>.000).
        QStringList unten;
        QDirIterator it(ordner, {QStringLiteral("*.000")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext() && unten.size() < 1000)
            unten << QDir(ordner).relativeFilePath(it.next());
        unten.sort();
        if (unten.isEmpty())
            z.meldungen << QStringLiteral("%1: keine ENC-Zelle (*.000) in diesem Ordner oder seinen Unterordnern, "
                                          "nichts importiert")
                               .arg(ordner);
        else
            z.meldungen << QStringLiteral("%1: keine ENC-Zelle (*.000) in diesem Ordner, nichts importiert; in "
                                          "Unterordnern liegen %2 Zellen (%3%4). Bitte den Ordner einer Zelle wählen.")
                               .arg(ordner)
                               .arg(unten.size())
                               .arg(unten.mid(0, 3).join(QStringLiteral(", ")))
                               .arg(unten.size() > 3 ? QStringLiteral(", ...") : QString());
        einmalFuer(z, ordner, von);
    }
    lauf.ende();
    zeigeMeldungen();
}

void encloadliste(const QString& listfile)
{
    enc::TEncImport& z = enc::importzustand();
    Waechter w(listfile);
    if (!w.frei) return;
    Sammellauf lauf;
    z.Sammelimport = 1;
    z.Abbruch = 0;
    if (z.anzeige) {
        z.anzeige->abbruchFreigeben();
        z.anzeige->dateiFortschritt(0);
    }
    if (listfile.contains(".039") || listfile.contains(".040")) {
        const QString ordner = ordnerVon(listfile);
        std::vector<QByteArray> liste;
        hilfsdateienKopieren(ordner, false);
        alteKatalogzeilen(liste);
        QFile f(platform::normalisierePfad(listfile));
        if (f.open(QIODevice::ReadOnly)) {
            while (!f.atEnd()) {
                QByteArray zeile = f.readLine();
                while (zeile.endsWith('\n') || zeile.endsWith('\r')) zeile.chop(1);
                int p = int(zeile.indexOf(" >"));
                if (p < 0) continue;
                const QByteArray zelle = zeile.left(p);
                if (!QFileInfo(ordner + platform::normalisierePfad(platform::fromCp1252(zelle))).isFile()) continue;
                const QByteArray rest = zeile.mid(p + 2);
                auto grad = [&](int von) {
                    QByteArray t = rest.mid(von, 12).trimmed();
                    bool ok = false;
                    double v = platform::toDouble(std::string_view(t.constData(), std::size_t(t.size())), &ok);
                    return ok ? int32_t(std::clamp<long long>(platform::roundEven(v * 10000000.0), INT32_MIN, INT32_MAX)) : 0;
                };
                einfuegen(liste, katalogzeile(encsortkey(zelle), zelle, grad(0), grad(12), grad(24), grad(36),
                                              spalteGanz(rest, 49, 1)));
            }
        }
        mischenUndSchreiben(liste, false);
        // import in catalogue order; the old catalogue's cells take part too
        std::vector<QByteArray> zeilen;
        for (const QByteArray& eintrag : liste) {
            if (eintrag == Endeintrag) break;
            zeilen.push_back(eintrag);
        }
        const int L = int(zeilen.size());
        int i = 0;
        for (const QByteArray& eintrag : zeilen) {
            if (z.Abbruch) break;
            QByteArray zeile = eintrag.mid(11);
            int p = int(zeile.indexOf(" >"));
            if (p >= 0) {
                QString datei = ordner + platform::normalisierePfad(platform::fromCp1252(zeile.left(p)));
                if (QFileInfo(datei).isFile()) encloadIntern(datei);
            }
            ++i;
            if (z.anzeige) z.anzeige->dateiFortschritt(rundeFortschritt(i, L));
        }
        if (z.Abbruch) z.meldungen.prepend(platform::fromCp1252(z.Hinweistext));
    }
    z.Sammelimport = 0;
    lauf.ende();
    zeigeMeldungen();
}

void encdel()
{
    const QString ordner = encOrdner();
    // only inside the chart cache folder of this program
    if (!platform::loeschenErlaubt(ordner)) return;
    const platform::Dateisperre sperre(ordner);
    if (!sperre.gesperrt()) return;
    const QFileInfoList eintraege = QDir(ordner).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : eintraege) {
        if (fi.isSymLink()) {
            QFile::remove(fi.absoluteFilePath()); // the link itself, never its target
            continue;
        }
        if (fi.isDir()) {
            if (fi.fileName().startsWith('.')) continue;
            for (const char* n : Cachedateien) {
                QFileInfo d(fi.absoluteFilePath() + "/" + n);
                if (d.exists() || d.isSymLink()) QFile::remove(d.absoluteFilePath());
            }
            QDir().rmdir(fi.absoluteFilePath());
        }
    }
    platform::loescheMitMaske(ordner, "*");
    vektordateienVergessen();
}

int encVerwaisteEntfernen(const QString& ordner)
{
    const QString o = platform::mitSchraegstrich(ordner);
    return platform::loescheVerwaisteTemporaere(QStringList{o} + platform::unterordner(o), [](const QString& name) {
        return name == QLatin1String("Catalog.dat") ||
               std::any_of(std::begin(Cachedateien), std::end(Cachedateien), [&](const char* n) { return name == QLatin1String(n); });
    });
}

void enccopy(const QString& source, const QString& target)
{
    QFile q(source);
    if (!q.open(QIODevice::ReadOnly)) return;
    QSaveFile z(target);
    if (!z.open(QIODevice::WriteOnly)) return;
    char puffer[8192];
    for (;;) {
        qint64 n = q.read(puffer, sizeof puffer);
        if (n <= 0) break;
        if (z.write(puffer, n) != n) {
            z.cancelWriting();
            return;
        }
    }
    const QDateTime t = QFileInfo(q).lastModified();
    if (!platform::festschreiben(z)) return;
    QFile f(target);
    if (f.open(QIODevice::ReadWrite)) {
        // two-second resolution of the platform's file dates
        QDateTime g = t.addMSecs(-(t.toMSecsSinceEpoch() % 2000));
        f.setFileTime(g, QFileDevice::FileModificationTime);
    }
}

QByteArray encsortkey(const QByteArray& text)
{
    const char c = text.size() >= 3 ? text[2] : ' ';
    QByteArray k(2, ' ');
    if (c == 'B') {
        k[0] = '6';
        k[1] = '1';
    } else if (uchar(c) > uchar('9')) {
        char v = text.size() >= 4 ? text[3] : ' ';
        if (v == '0') v = ':';
        k[0] = char(uchar(v) + 16);
        char gross = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        switch (gross) {
        case 'A': k[1] = 'D'; break;
        case 'C': k[1] = 'E'; break;
        case 'E': k[1] = 'F'; break;
        case 'I': k[1] = 'C'; break;
        case 'L': k[1] = 'I'; break;
        case 'M': k[1] = 'G'; break;
        case 'N': k[1] = 'B'; break;
        case 'R': k[1] = 'H'; break;
        case 'S': k[1] = 'J'; break;
        default: k[1] = 'A';
        }
    } else {
        k[0] = c;
        k[1] = '0';
    }
    return k + QByteArray(8, ' ');
}

QByteArray encintfeld(int32_t value) { return platform::strInt(value, 12); }
