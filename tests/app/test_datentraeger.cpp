// The converters against a power loss: every file they give a name in a
// cache (a chart cell's files, the catalogues, the OSM sets, the shared
// files a renumbering rewrites) is on the disk before it is named, and the
// folder that holds the name is synced after; the file that says a set is
// complete (a cell's Linien.dat, an OSM set's points file) is gone on the
// disk before anything else of its folder changes, and comes back only once
// the rest is back on the disk; the mark of a renumbering goes only once
// what it marked is on the disk. A sync that fails fails the run as a power
// loss at that point would: the cache is the earlier one, or marked so that
// the next run repairs it, never without an earlier set. The syncs,
// namings and deletions of a tool run are written down by a preloaded
// library (tests/common/sicherungslog/), which also fails chosen syncs and
// cuts a run off at a chosen call.
#include "tests/common/testutil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

using Inhalt = std::map<QString, QByteArray>;

// Runs a tool with the log `log`; `syncfehler` ("3"): the syncs that fail;
// `abbruch` > 0: the run is killed after the call of that line of the log.
testutil::Werkzeuglauf starte(const QString& name, const QStringList& args, const QString& log,
                              const QString& syncfehler = {}, int abbruch = 0)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    testutil::vorladen(env, "sicherungslog");
    env.insert("PELAGOR_SICHERUNGSLOG", log);
    env.insert("PELAGOR_SYNCFEHLER", syncfehler);
    env.insert("PELAGOR_ABBRUCH", abbruch > 0 ? QString::number(abbruch) : QString());
    p.setProcessEnvironment(env);
    return testutil::werkzeugLaufen(p, name, args);
}

// What the log of a run inside `cache` shows against the rules: the names
// given before their data were synced, those whose folder was not synced
// after, the changes made while a set's completeness file was gone but its
// folder not yet synced, and a mark (or a completeness file put back) that
// went while names given in its folder were not yet on the disk; `namen` counts
// the names checked, `syncs` the syncs made and `fehler` those that failed
// as asked.
struct Pruefung {
    QStringList ohneDaten, ohneOrdner, vorDerMarke, markeZuFrueh;
    int namen = 0, syncs = 0, fehler = 0, zeilen = 0;
};

bool istVollstaendigkeit(const QString& pfad)
{
    return pfad.endsWith(QLatin1String("/Linien.dat")) || pfad.endsWith(QLatin1String(".osp"));
}

Pruefung pruefe(const QString& log, const QString& cache)
{
    // a temporary name ("X.dat.Ab12Cd") or a second name kept while a set is
    // put in place: no name of the cache
    static const QRegularExpression zwischenname(QStringLiteral("\\.[A-Za-z0-9]{1,8}\\.([A-Za-z0-9]{6})$"));
    Pruefung p;
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return p;
    std::set<QString> gesichert;                // files (device:inode) whose data were synced
    std::map<QString, QStringList> offen;       // folder -> names waiting for its sync
    std::map<QString, QString> markeWeg;        // folder -> completeness file gone, not yet synced
    auto aenderung = [&](const QString& pfad) {
        const auto m = markeWeg.find(QFileInfo(pfad).absolutePath());
        if (m != markeWeg.end() && !zwischenname.match(pfad).hasMatch())
            p.vorDerMarke << pfad + " after " + m->second;
    };
    auto imCache = [&](const QString& pfad) {
        // (the kept earlier state in Osmvorher/ is no part of the cache)
        return pfad.startsWith(cache + '/') && !pfad.contains(QStringLiteral("/Osmvorher")) &&
               !zwischenname.match(pfad).hasMatch();
    };
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        const QStringList t = QString::fromUtf8(zeile).split('\t');
        if (t.size() >= 2)
            ++p.zeilen;
        if (t.size() == 3 && t[0] == "fail")
            ++p.fehler;
        if (t.size() == 3 && t[0] == "sync") {
            ++p.syncs;
            gesichert.insert(t[1]);
            offen.erase(QDir::cleanPath(t[2]));
            markeWeg.erase(QDir::cleanPath(t[2]));
            continue;
        }
        if (t.size() == 2 && t[0] == "gone" && imCache(QDir::cleanPath(t[1]))) {
            const QString pfad = QDir::cleanPath(t[1]), ordner = QFileInfo(pfad).absolutePath();
            if (pfad.endsWith(QLatin1String("/Osmumbau.osx")) && !offen[ordner].isEmpty())
                p.markeZuFrueh << pfad + " before " + offen[ordner].join(", ") + " were on the disk";
            aenderung(pfad);
            // (a name taken away again needs no sync)
            offen[ordner].removeAll(pfad);
            if (istVollstaendigkeit(pfad))
                markeWeg[ordner] = pfad;
            continue;
        }
        if (t.size() != 4 || t[0] != "name")
            continue;
        const QString datei = t[1], neu = QDir::cleanPath(t[3]), ordner = QFileInfo(neu).absolutePath();
        const bool daten = t[2] == "-" || gesichert.count(datei);
        if (!imCache(neu))
            continue;
        if (t[2].endsWith(QLatin1String(".vorher"))) {
            // an earlier file put back (its data went to the disk when it
            // was made; its name, before the mark goes or the file that says
            // its set is complete comes back, below)
            if (neu.endsWith(QLatin1String("/Linien.dat")) && !offen[ordner].isEmpty())
                p.markeZuFrueh << neu + " back before " + offen[ordner].join(", ") + " were on the disk";
            if (markeWeg.count(ordner) && markeWeg[ordner] == neu)
                markeWeg.erase(ordner);
            else
                aenderung(neu);
            if (!neu.endsWith(QLatin1String("/Linien.dat")))
                offen[ordner] << neu;
            continue;
        }
        ++p.namen;
        aenderung(neu);
        if (!daten)
            p.ohneDaten << neu;
        offen[ordner] << neu;
    }
    for (const auto& [ordner, namen] : offen)
        p.ohneOrdner << namen;
    return p;
}

void kopiere(const QString& von, const QString& nach)
{
    QFile::remove(nach);
    ASSERT_TRUE(QFile::copy(von, nach)) << von.toStdString();
}

void ordnerKopieren(const QString& von, const QString& nach)
{
    QDir(nach).removeRecursively();
    ASSERT_EQ(QProcess::execute("cp", {"-a", von, nach}), 0);
}

void schreibe(const QString& pfad, const QByteArray& b, const QDateTime& zeit)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
}

// A small OSM source: a bench and `wege` named roads over four nodes.
QByteArray osmQuelle(double lat, int wege)
{
    QByteArray x = "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\">\n";
    for (int i = 1; i <= 4; ++i)
        x += "<node id=\"" + QByteArray::number(i) + "\" lat=\"" + QByteArray::number(lat + (i > 2) * 0.01, 'f', 7) +
             "\" lon=\"" + QByteArray::number(10 + (i == 2 || i == 3) * 0.01, 'f', 7) + "\"/>\n";
    x += "<node id=\"5\" lat=\"" + QByteArray::number(lat, 'f', 7) + "\" lon=\"10.005\"><tag k=\"amenity\" v=\"bench\"/></node>\n";
    for (int w = 0; w < wege; ++w)
        x += "<way id=\"" + QByteArray::number(10 + w) +
             "\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/><tag k=\"highway\" v=\"residential\"/>"
             "<tag k=\"name\" v=\"Weg " + QByteArray::number(w) + "\"/></way>\n";
    return x + "</osm>\n";
}

// The working stores of the OSM converter: nothing of them is drawn, and a
// run may keep the earlier ones when the new ones cannot be put in place.
Inhalt ohneArbeitsdateien(Inhalt m)
{
    for (const char* n : {"Osmnod.osx", "Osmnol.osx", "Osmway.osx"})
        m.erase(n);
    return m;
}

// The caches the runs below start from, and the runs: a new chart cell, a
// changed cell over its cache, a first and a second OSM source, a changed
// OSM source whose set is the last (its records are cut off) and one whose
// set lies before another (the later set is renumbered). For each, the
// cache before and after a run that does not fail, and the cache that
// converting the run's source into an empty cache gives (what the next run
// makes of a cache marked to be cleared).
struct Laeufe {
    QTemporaryDir tmp;
    QString zelle = tmp.path() + "/GB4GDAL1.000", a = tmp.path() + "/a.osm", b = tmp.path() + "/b.osm";
    QString cache = tmp.path() + "/cache";
    struct Lauf {
        const char* name;
        QString werkzeug, quelle, vorher;
        bool osm;
        Inhalt alt, neu, allein;
        QStringList args(const QString& cache) const
        {
            return osm ? QStringList{"--cache", cache, quelle} : QStringList{quelle, cache};
        }
    };
    std::vector<Lauf> laeufe;

    // The renumbering (the last run) from its earlier cache, once without a
    // fault, its calls written down in `log`.
    void umbauMitLog(const QString& log)
    {
        const Lauf& l = laeufe.back();
        ASSERT_NO_FATAL_FAILURE(ordnerKopieren(l.vorher, cache));
        QFile::remove(log);
        ASSERT_EQ(starte(l.werkzeug, l.args(cache), log).code, 0);
    }

    void aufbauen()
    {
        const QDateTime t0 = QDateTime::currentDateTime().addDays(-10);
        ASSERT_NO_FATAL_FAILURE(kopiere(testutil::fixture("enc/GB4GDAL1.000"), zelle));
        ASSERT_NO_FATAL_FAILURE(schreibe(a, osmQuelle(54.1, 2), t0));
        ASSERT_NO_FATAL_FAILURE(schreibe(b, osmQuelle(54.2, 3), t0));
        const QString leer = tmp.path() + "/leer", encZelle = tmp.path() + "/enczelle", osmA = tmp.path() + "/osma",
                      osmAB = tmp.path() + "/osmab";
        QDir().mkpath(leer);
        const QString log = tmp.path() + "/aufbau";
        ASSERT_EQ(starte("encconvert", {zelle, encZelle}, log).code, 0);
        ASSERT_EQ(starte("osmconvert", {"--cache", osmA, a}, log).code, 0);
        ASSERT_EQ(starte("osmconvert", {"--cache", osmAB, a, b}, log).code, 0);
        // the changed sources
        {
            QFile f(zelle);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(2), QFileDevice::FileModificationTime));
        }
        ASSERT_NO_FATAL_FAILURE(schreibe(a, osmQuelle(54.1, 4), t0.addDays(1)));
        laeufe = {
            {"a new cell", "encconvert", zelle, leer, false, {}, {}, {}},
            {"a changed cell over its cache", "encconvert", zelle, encZelle, false, {}, {}, {}},
            {"a first OSM source", "osmconvert", a, leer, true, {}, {}, {}},
            {"a second OSM source", "osmconvert", b, osmA, true, {}, {}, {}},
            {"a changed OSM source converted again", "osmconvert", a, osmA, true, {}, {}, {}},
            {"a changed OSM source before another, renumbering it", "osmconvert", a, osmAB, true, {}, {}, {}},
        };
        for (Lauf& l : laeufe) {
            l.alt = testutil::ordnerinhalt(l.vorher);
            ASSERT_NO_FATAL_FAILURE(ordnerKopieren(l.vorher, cache));
            ASSERT_EQ(starte(l.werkzeug, l.args(cache), log).code, 0) << l.name;
            l.neu = testutil::ordnerinhalt(cache);
            QDir(cache).removeRecursively();
            ASSERT_EQ(starte(l.werkzeug, l.args(cache), log).code, 0) << l.name;
            l.allein = testutil::ordnerinhalt(cache);
            QDir(cache).removeRecursively();
        }
    }

    // How a failed run left the cache: "old", "new" (the run failed after
    // its set was in place), "marked" (the OSM cache's mark, or a cell
    // without its Linien.dat, which the next run converts again) or, when
    // none of them, what is wrong.
    static QString ausgang(const Lauf& l, const Inhalt& ist)
    {
        if (ist == l.alt)
            return "old";
        if (ohneArbeitsdateien(ist) == ohneArbeitsdateien(l.neu))
            return "new";
        if (l.osm && ist.count("Osmumbau.osx"))
            return "marked";
        if (!l.osm && ist.count("GB4GDAL1/Punkte.dat") && !ist.count("GB4GDAL1/Linien.dat"))
            return "marked";
        return "neither old nor marked:" + QString::fromStdString(testutil::ordnerunterschiede(l.alt, ist));
    }

    // The next run that does not fail: the cache as after a run that never
    // failed (for a cleared OSM cache, as the source's own conversion).
    void naechsterLauf(const Lauf& l, bool markiert)
    {
        ASSERT_EQ(starte(l.werkzeug, l.args(cache), tmp.path() + "/danach").code, 0);
        const Inhalt danach = testutil::ordnerinhalt(cache);
        const Inhalt& soll = l.osm && markiert ? l.allein : l.neu;
        EXPECT_TRUE(ohneArbeitsdateien(danach) == ohneArbeitsdateien(soll)) << testutil::ordnerunterschiede(soll, danach);
    }
};

} // namespace

TEST(Datentraeger, EveryNameInACacheFollowsItsDataAndPrecedesItsFolderSync)
{
    QTemporaryDir tmp;
    const QString enc = tmp.path() + "/enc", osm = tmp.path() + "/osm";
    const QString zelle = tmp.path() + "/GB4GDAL1.000", a = tmp.path() + "/a.osm", b = tmp.path() + "/b.osm";
    ASSERT_NO_FATAL_FAILURE(kopiere(testutil::fixture("enc/GB4GDAL1.000"), zelle));
    ASSERT_NO_FATAL_FAILURE(kopiere(testutil::fixture("osm/seed.osm"), a));
    ASSERT_NO_FATAL_FAILURE(kopiere(testutil::fixture("osm/seed.osm"), b));
    auto neuerDatum = [](const QString& pfad) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(2), QFileDevice::FileModificationTime));
    };
    const struct {
        const char* name;
        QString werkzeug;
        QStringList args;
        QString cache;
        std::function<void()> vorher;
    } laeufe[] = {
        {"a new cell", "encconvert", {zelle, enc}, enc, {}},
        {"a changed cell over its cache", "encconvert", {zelle, enc}, enc, [&] { neuerDatum(zelle); }},
        {"a first OSM source", "osmconvert", {"--cache", osm, a}, osm, {}},
        {"a second OSM source", "osmconvert", {"--cache", osm, b}, osm, {}},
        // the earlier set of a goes, and the sets after it are renumbered
        {"a changed OSM source before another", "osmconvert", {"--cache", osm, a}, osm, [&] { neuerDatum(a); }},
    };
    int n = 0;
    for (const auto& l : laeufe) {
        SCOPED_TRACE(l.name);
        if (l.vorher)
            ASSERT_NO_FATAL_FAILURE(l.vorher());
        const QString log = tmp.path() + QStringLiteral("/log%1").arg(++n);
        const testutil::Werkzeuglauf w = starte(l.werkzeug, l.args, log);
        ASSERT_EQ(w.code, 0) << w.aus.constData() << w.fehler.constData();
        const Pruefung p = pruefe(log, QDir::cleanPath(l.cache));
        EXPECT_GE(p.namen, 3) << "the run named its files";
        EXPECT_EQ(p.ohneDaten.join('\n').toStdString(), "") << "named before their data were on the disk";
        EXPECT_EQ(p.ohneOrdner.join('\n').toStdString(), "") << "named, and the folder never synced after";
        EXPECT_EQ(p.vorDerMarke.join('\n').toStdString(), "")
            << "changed while a set's completeness file was gone in the process only";
        EXPECT_EQ(p.markeZuFrueh.join('\n').toStdString(), "");
    }
}

// Each run with one sync failing, at each sync it makes: a run that goes on
// leaves the cache it leaves without the failure; a run that fails leaves
// the earlier cache (or, when it failed only after its set was in place, the
// new one) or a cache marked for the next run, never one without an earlier
// set; every name it gave on the way is on the disk, and no mark went before
// what it marked was there.
TEST(Datentraeger, ASyncFailingAtEachStepLeavesTheCacheOldOrMarked)
{
    Laeufe t;
    ASSERT_NO_FATAL_FAILURE(t.aufbauen());
    for (const Laeufe::Lauf& l : t.laeufe) {
        SCOPED_TRACE(l.name);
        ASSERT_NO_FATAL_FAILURE(ordnerKopieren(l.vorher, t.cache));
        const QString log = t.tmp.path() + "/log";
        QFile::remove(log);
        ASSERT_EQ(starte(l.werkzeug, l.args(t.cache), log).code, 0);
        const int syncs = pruefe(log, QDir::cleanPath(t.cache)).syncs;
        ASSERT_GE(syncs, 2);
        int gescheitert = 0;
        for (int k = 1; k <= syncs; ++k) {
            SCOPED_TRACE("sync " + std::to_string(k) + " of " + std::to_string(syncs) + " failing");
            ASSERT_NO_FATAL_FAILURE(ordnerKopieren(l.vorher, t.cache));
            QFile::remove(log);
            const testutil::Werkzeuglauf w = starte(l.werkzeug, l.args(t.cache), log, QString::number(k));
            const Pruefung p = pruefe(log, QDir::cleanPath(t.cache));
            EXPECT_EQ(p.fehler, 1) << "the run made that sync";
            EXPECT_EQ(p.ohneOrdner.join('\n').toStdString(), "") << "named, and the folder never synced after";
            EXPECT_EQ(p.ohneDaten.join('\n').toStdString(), "") << "named before their data were on the disk";
            EXPECT_EQ(p.vorDerMarke.join('\n').toStdString(), "")
                << "changed while a set's completeness file was gone in the process only";
            EXPECT_EQ(p.markeZuFrueh.join('\n').toStdString(), "");
            const Inhalt ist = testutil::ordnerinhalt(t.cache);
            EXPECT_FALSE(ist.count("Osmvorher")) << "the kept state goes";
            if (w.code == 0) {
                EXPECT_TRUE(ohneArbeitsdateien(ist) == ohneArbeitsdateien(l.neu))
                    << "a failure unnoticed:" << testutil::ordnerunterschiede(l.neu, ist);
                continue;
            }
            ++gescheitert;
            EXPECT_EQ(w.code, l.osm ? 1 : 4) << w.fehler.constData();
            const QString wie = Laeufe::ausgang(l, ist);
            EXPECT_TRUE(wie == "old" || wie == "new" || wie == "marked") << wie.toStdString();
            if (wie == "marked")
                ASSERT_NO_FATAL_FAILURE(t.naechsterLauf(l, true));
        }
        EXPECT_GT(gescheitert, 0) << "a failing sync fails the run";
    }
}

// A renumbering whose run fails at a sync, with a second sync failing at
// each later step, while the earlier state is put back among them: the
// cache is the earlier one or marked, and no mark went early.
TEST(Datentraeger, ASecondSyncFailingWhileTheEarlierSetComesBackLosesNothing)
{
    Laeufe t;
    ASSERT_NO_FATAL_FAILURE(t.aufbauen());
    const Laeufe::Lauf& l = t.laeufe.back();
    const QString log = t.tmp.path() + "/log";
    // the syncs of a run that fails at the first sync of the new set's data,
    // and at the folder's sync after its names
    ASSERT_NO_FATAL_FAILURE(t.umbauMitLog(log));
    int datenDesSatzes = 0, ordnerDesSatzes = 0, n = 0;
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bool geschrieben = false, benannt = false;
        for (const QByteArray& z : f.readAll().split('\n')) {
            const QList<QByteArray> t = z.split('\t');
            const QString ziel = QFileInfo(QString::fromUtf8(t.value(3))).fileName();
            // the new set's files under their temporary names, then its
            // points file in its place
            if (t.value(0) == "name" && ziel.startsWith("a_") && ziel.contains(".osl."))
                geschrieben = true;
            if (t.value(0) == "name" && ziel.startsWith("a_") && ziel.endsWith(".osp") && geschrieben)
                benannt = true;
            if (t.value(0) != "sync")
                continue;
            ++n;
            if (geschrieben && !datenDesSatzes)
                datenDesSatzes = n;
            if (benannt && !ordnerDesSatzes && QFileInfo(QString::fromUtf8(t.value(2))).fileName() == "cache")
                ordnerDesSatzes = n;
        }
    }
    ASSERT_GT(datenDesSatzes, 0);
    ASSERT_GT(ordnerDesSatzes, datenDesSatzes);
    int markiert = 0, alt = 0;
    for (const int k : {datenDesSatzes, ordnerDesSatzes}) {
        QFile::remove(log);
        ASSERT_NO_FATAL_FAILURE(ordnerKopieren(l.vorher, t.cache));
        ASSERT_EQ(starte(l.werkzeug, l.args(t.cache), log, QString::number(k)).code, 1);
        const int syncs = pruefe(log, QDir::cleanPath(t.cache)).syncs + 1;
        for (int m = k + 1; m <= syncs; ++m) {
            SCOPED_TRACE("syncs " + std::to_string(k) + " and " + std::to_string(m) + " of " + std::to_string(syncs) +
                         " failing");
            QFile::remove(log);
            ASSERT_NO_FATAL_FAILURE(ordnerKopieren(l.vorher, t.cache));
            const testutil::Werkzeuglauf w =
                starte(l.werkzeug, l.args(t.cache), log, QString::number(k) + ',' + QString::number(m));
            EXPECT_EQ(w.code, 1);
            const Pruefung p = pruefe(log, QDir::cleanPath(t.cache));
            EXPECT_EQ(p.fehler, 2);
            EXPECT_EQ(p.markeZuFrueh.join('\n').toStdString(), "");
            const Inhalt ist = testutil::ordnerinhalt(t.cache);
            const QString wie = Laeufe::ausgang(l, ist);
            EXPECT_TRUE(wie == "old" || wie == "marked") << wie.toStdString();
            if (wie == "marked") {
                ++markiert;
                ASSERT_NO_FATAL_FAILURE(t.naechsterLauf(l, true));
            } else {
                ++alt;
            }
        }
    }
    EXPECT_GT(alt, 0);
}

// A re-conversion that renumbers a later set, killed after each call it
// makes (twice at the same point, as a user who tries again): the next run
// gives the cache of a run that was never cut off, or, where the cut left
// the cache marked, that of the source alone. Records of the dropped set
// never stay behind in the shared files, nor grow with each cut.
TEST(Datentraeger, AKillAtAnyPointOfARenumberingLeavesNoRecordsOfTheDroppedSet)
{
    Laeufe t;
    ASSERT_NO_FATAL_FAILURE(t.aufbauen());
    const Laeufe::Lauf& l = t.laeufe.back();
    const QString log = t.tmp.path() + "/log";
    ASSERT_NO_FATAL_FAILURE(t.umbauMitLog(log));
    const int zeilen = pruefe(log, QDir::cleanPath(t.cache)).zeilen;
    ASSERT_GT(zeilen, 20);
    int wieNeu = 0, geleert = 0;
    for (int n = 1; n <= zeilen; ++n) {
        SCOPED_TRACE("killed after call " + std::to_string(n) + " of " + std::to_string(zeilen));
        ASSERT_NO_FATAL_FAILURE(ordnerKopieren(l.vorher, t.cache));
        for (int mal = 0; mal < 2; ++mal)
            starte(l.werkzeug, l.args(t.cache), {}, {}, n);
        ASSERT_EQ(starte(l.werkzeug, l.args(t.cache), {}).code, 0);
        const Inhalt ist = ohneArbeitsdateien(testutil::ordnerinhalt(t.cache));
        if (ist == ohneArbeitsdateien(l.neu)) {
            ++wieNeu;
        } else if (ist == ohneArbeitsdateien(l.allein)) {
            ++geleert;
        } else {
            const auto groesse = [](const Inhalt& m) { return m.count("Osmattrs.osx") ? m.at("Osmattrs.osx").size() : 0; };
            ADD_FAILURE() << "attribute file " << groesse(ist) << " bytes, " << groesse(l.neu)
                          << " after a run not cut off;" << testutil::ordnerunterschiede(l.neu, ist);
        }
    }
    EXPECT_GT(wieNeu, 0);
}
